/*
 * Checks that a click on a UI element creates a short-lived sound under the main camera, and that
 * nothing is created when the camera or the clip is absent. Clicks go through the event system to
 * the element, or straight to its handler when the clip is what matters. The clickSound reference
 * shows the outcome: it is set while the emitter exists and empty otherwise.
 */
#include "game/TZ_CreateAudioSource.h"
#include "game/TZ_UIButtonSound.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include "tests/support/HudTestSupport.h"
#include <gtest/gtest.h>

namespace game {

namespace {

class TZ_UIButtonSoundTest : public hud_testing::HudTest {
  protected:
    TZ_UIButtonSoundTest() {
        platform::GameObject& canvas = platform::GameObject::Create("Canvas");
        canvas.AddComponent<platform::Canvas>();
        platform::GameObject& element = platform::GameObject::Create("Pause");
        element.transform().SetParent(&canvas.transform(), false);
        element.AddComponent<platform::RectTransform>().SetSizeDelta({200.0f, 100.0f});
        element.AddComponent<platform::Image>();
        sound = &element.AddComponent<TZ_UIButtonSound>();
    }

    // Kept out of the constructor so that a test can run without a main camera. The tag is what
    // matters: a camera component alone is not enough.
    platform::GameObject& MakeMainCamera() {
        platform::GameObject& camera = platform::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<platform::Camera>();
        return camera;
    }

    // The element sits in the middle of the default 1920 x 1080 screen.
    void ClickTheElement() { platform::EventSystem::Current().Click({960.0f, 540.0f}); }

    // Not owned: the component belongs to the element created in the constructor.
    TZ_UIButtonSound* sound = nullptr;
};

TEST_F(TZ_UIButtonSoundTest, AClickSoundsOnTheMainCameraAndThroughThePause) {
    platform::GameObject& camera = MakeMainCamera();
    platform::AudioListener::SetPaused(true);
    ClickTheElement();

    ASSERT_TRUE(sound->clickSound);
    const platform::AudioSource& click = *sound->clickSound;
    EXPECT_EQ(click.gameObject().name(), "click");
    // The emitter hangs under a named container, which in turn hangs under the camera, so the two
    // parent steps check both levels.
    EXPECT_EQ(click.transform().parent()->name(), TZ_CreateAudioSource::kContainerName);
    EXPECT_EQ(click.transform().parent()->parent(), &camera.transform());
    EXPECT_EQ(click.spatialBlend, 0.0f);
    EXPECT_EQ(click.volume, 1.0f);
    EXPECT_TRUE(click.ignoreListenerPause);
    EXPECT_TRUE(click.isPlaying());

    // The 0.15 s clip's emitter removes itself.
    StepFrames(16);
    // The reference turns empty by itself once the emitter is destroyed; the test does not clear
    // it.
    EXPECT_FALSE(sound->clickSound);
}

TEST_F(TZ_UIButtonSoundTest, WithoutAMainCameraItStaysSilent) {
    platform::GameObject::Create("Untagged camera").AddComponent<platform::Camera>();
    ClickTheElement();
    EXPECT_FALSE(sound->clickSound);
    // Looks through the whole scene, so a source created somewhere without being stored in
    // clickSound would also be caught.
    EXPECT_TRUE(platform::FindObjectsOfType<platform::AudioSource>().empty());
}

class TZ_UIButtonSoundNoClipTest : public hud_testing::HudTest {
  protected:
    // Passes an empty JSON object to the base fixture, so no click clip is configured.
    TZ_UIButtonSoundNoClipTest() : HudTest("{}") {}
};

TEST_F(TZ_UIButtonSoundNoClipTest, WithoutTheTuningAssetsClipItStaysSilent) {
    platform::GameObject& camera = platform::GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<platform::Camera>();
    TZ_UIButtonSound& silent = platform::GameObject::Create("Button").AddComponent<TZ_UIButtonSound>();
    // Calls the handler directly, so no canvas or hit test is needed. The tagged camera is
    // present, which leaves the absent clip as the reason for the silence.
    silent.OnPointerClick({});
    EXPECT_FALSE(silent.clickSound);
    // No child at all, so not even the container for sounds is created under the camera.
    EXPECT_EQ(camera.transform().childCount(), 0u);
}

}  // namespace

}  // namespace game
