/*
 * Loads the boot scene and steps the session until the main menu is the active scene or the boot
 * bound runs out. The condition handed to StepUntil also does the visit's work: it answers the
 * consent dialog and notes each stage as it comes up.
 */
#include "app/BootVisit.h"

#include "app/GameBounds.h"
#include "app/Session.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "scenes/BootScene.h"
#include "scenes/MainMenuScene.h"

namespace app {

namespace {

bool Active(const char* name) {
    return platform::GameObject::Find(name) != nullptr;
}

}  // namespace

BootVisit::BootVisit(const RunOptions& options, Session& session) : options_(options), session_(session) {}

bool BootVisit::Visit() {
    platform::Scenes().LoadScene(scenes::kBootScene);
    session_.Step();
    session_.Note("boot scene");
    // These flags outlive the single checks, so a window that stays up over many of them is
    // answered and noted once.
    bool dialogSeen = false;
    bool loadingSeen = false;
    const bool opened = session_.StepUntil(bounds::Boot(), [&] {
        // Tested first, so nothing more is pressed or noted once the menu is open.
        if (platform::Scenes().ActiveScene().name == scenes::kMainMenuScene) return true;
        if (!dialogSeen && Active("ConsentWindow")) {
            dialogSeen = true;
            session_.Note("consent dialog shown");
            const char* button = options_.acceptConsent ? "AcceptButton" : "DeclineButton";
            if (platform::GameObject* object = platform::GameObject::Find(button)) {
                if (auto* press = object->GetComponent<platform::Button>()) press->Click();
                session_.Note(options_.acceptConsent ? "consent accepted" : "consent declined");
            }
        }
        if (!loadingSeen && Active("LoadingScreen_Persistent")) {
            loadingSeen = true;
            // Tells a boot that went straight to loading from one that asked for consent first.
            session_.Note(dialogSeen ? "loading screen shown" : "loading screen shown (no consent dialog)");
        }
        return false;
    });
    session_.Note(opened ? "main menu opened" : "the main menu did not open");
    return opened;
}

}  // namespace app
