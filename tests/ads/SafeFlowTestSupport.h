#pragma once

#include "ads/SafeInterstitialFlow.h"
#include "game/IShowroomOrbit.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScreenFade.h"

#include "FlowTestSupport.h"

#include <functional>

namespace game::testing {

// Stands in for the showroom camera: the orbit a flow reads and writes.
class OrbitProbe : public platform::Behaviour, public IShowroomOrbit {
  public:
    ShowroomOrbit Orbit() const override { return orbit; }
    void SetOrbit(ShowroomOrbit next) override { orbit = next; }

    ShowroomOrbit orbit{10.0f, true};
};

// A staged flow with every stage it can drive: the menu's canvas group, a screen fade (0.5 s) and the
// camera. The pre-ad pause is 1 s; `configure` sets the flow's fields before it wakes.
class SafeFlowTest : public AdFlowTest {
  protected:
    template <typename Flow>
    Flow& AddFlow(bool withStages, const std::function<void(Flow&)>& configure = {}) {
        platform::GameObject& object = platform::GameObject::Create("Flow");
        object.SetActive(false);
        Flow& flow = object.template AddComponent<Flow>();
        flow.preAdDelayRange = {1.0f, 1.0f};
        if (withStages) {
            menu = &platform::GameObject::Create("Menu").AddComponent<platform::CanvasGroup>();
            platform::GameObject& cover = platform::GameObject::Create("Fade");
            coverGroup = &cover.AddComponent<platform::CanvasGroup>();
            fade = &cover.AddComponent<platform::ScreenFade>();
            camera = &platform::GameObject::Create("Camera").AddComponent<OrbitProbe>();
            flow.screenFade = *fade;
            flow.showroomCamera = *camera;
        }
        if (configure) configure(flow);
        object.SetActive(true);
        Step();  // Start
        LoadAd();
        return flow;
    }

    // Steps frames until `done` holds, at most `seconds`; the time it took.
    double StepUntil(const std::function<bool()>& done, double seconds) {
        double elapsed = 0.0;
        while (!done() && elapsed < seconds) {
            Step();
            elapsed += kFrame;
        }
        return elapsed;
    }

    platform::CanvasGroup* menu = nullptr;
    platform::CanvasGroup* coverGroup = nullptr;
    platform::ScreenFade* fade = nullptr;
    OrbitProbe* camera = nullptr;
};

}  // namespace game::testing
