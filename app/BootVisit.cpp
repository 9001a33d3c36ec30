/*
 * Steps the game from the boot scene until the main menu's scene is active, recording each stage
 * through note_. The scene is checked before every step, so the visit stops without running a
 * further frame once the menu is there. dialogSeen and loadingSeen are latches that keep each
 * stage from being handled twice.
 */
#include "app/BootVisit.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "scenes/BootScene.h"
#include "scenes/MainMenuScene.h"

#include <utility>

namespace app {

namespace {

// Three bounded hosted-services waits of 10 s, the start-up gate's 8 s cap, and a margin.
constexpr double kLongestBootSeconds = 3 * 10.0 + 8.0 + 5.0;

bool Active(const char* name) {
    return platform::GameObject::Find(name) != nullptr;
}

}  // namespace

BootVisit::BootVisit(const RunOptions& options, std::function<void()> step,
                     std::function<void(std::string)> note)
    : options_(options), step_(std::move(step)), note_(std::move(note)) {}

bool BootVisit::Visit(double frameDelta) {
    platform::Scenes().LoadScene(scenes::kBootScene);
    step_();
    note_("boot scene");
    bool dialogSeen = false;
    bool loadingSeen = false;
    // Turns the 43 s limit into a frame count: a delta of 0.02 s gives about 2150 frames.
    // frameDelta must be above zero.
    const auto frames = static_cast<long long>(kLongestBootSeconds / frameDelta);
    for (long long frame = 0; frame < frames; ++frame) {
        if (platform::Scenes().ActiveScene().name == scenes::kMainMenuScene) {
            note_("main menu opened");
            return true;
        }
        if (!dialogSeen && Active("ConsentWindow")) {
            // Set on first sight, so the button is clicked once even if the window stays up for
            // more frames.
            dialogSeen = true;
            note_("consent dialog shown");
            const char* button = options_.acceptConsent ? "AcceptButton" : "DeclineButton";
            if (platform::GameObject* object = platform::GameObject::Find(button)) {
                if (auto* press = object->GetComponent<platform::Button>()) press->Click();
                note_(options_.acceptConsent ? "consent accepted" : "consent declined");
            }
        }
        if (!loadingSeen && Active("LoadingScreen_Persistent")) {
            loadingSeen = true;
            note_(dialogSeen ? "loading screen shown" : "loading screen shown (no consent dialog)");
        }
        step_();
    }
    note_("the main menu did not open");
    return false;
}

}  // namespace app
