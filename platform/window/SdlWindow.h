#pragma once

#include "platform/device/Key.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/frontend/FrontEnd.h"
#include "platform/ui/Font.h"
#include "platform/window/Picture.h"

#include <bitset>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class BodyPoses;
class CanvasRenderer;
class ClipSynthesizer;
class GameObject;
class SceneRenderer;
class SoundMixer;
struct SoundSnapshot;

// The game in a window: SDL2 with an OpenGL 3.3 core context draws the 3D view and the canvases each
// frame, SDL's audio device plays the sources, and the keyboard, the mouse and the window's size go
// to the models (Input keys, the UI event system's pointer in screen pixels from the bottom-left,
// the engine's screen size). Held keys are released when the window loses the keyboard, so that
// none stays down. A minimised window puts the application in the background: no frames run and
// the sound holds until the window is restored, and the time away reaches the engine's real clock,
// not the next frame. Frames pace to the display (vsync); where the display does not pace them, to the
// application's target frame rate or the display's refresh rate.
//
// Open it after the engine exists; one window at a time.
class SdlWindow final : public FrontEnd {
  public:
    struct Options {
        std::string title = "Highway Racer";
        int width = 1280;
        int height = 720;
        bool vsync = true;
        bool sound = true;
        std::filesystem::path fontFile = Font::kBundledFile;
    };

    // Null, with the reason in `error`, where no window can be opened (no display, no OpenGL 3.3, no
    // font). A missing audio device only leaves the game silent, with a warning.
    static std::unique_ptr<SdlWindow> Open(const Options& options, std::string& error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool ProcessInput() override;
    // DrawFrame, the frame's sound, the buffer swap and pacing.
    double Present() override;

    // Draws the models into the back buffer (what Present shows next); ReadPixels reads it back.
    void DrawFrame();
    Picture ReadPixels() const;

    // The drawable size in pixels.
    Vec2 size() const;
    const SceneRenderer& scene() const { return *scene_; }
    const CanvasRenderer& canvas() const { return *canvas_; }
    // Whether sound reaches a device.
    bool audible() const { return audioDevice_ != 0; }

  private:
    struct Session;

    SdlWindow() = default;
    void HandOverSound();
    // Blocks while the window is minimised; false when the player closed it meanwhile.
    bool WaitInBackground();
    void ReleaseHeldKeys();

    std::unique_ptr<Session> session_;  // SDL and TTF initialisation, undone last
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<CanvasRenderer> canvas_;
    std::unique_ptr<ClipSynthesizer> clips_;
    std::unique_ptr<SoundMixer> mixer_;
    std::unique_ptr<SoundSnapshot> snapshot_;
    unsigned audioDevice_ = 0;
    BodyPoses* poses_ = nullptr;
    std::bitset<kKeyCount> heldKeys_;
    Ref<GameObject> pressed_;
    bool pointerHeld_ = false;
    bool coveredBefore_ = false;  // a full-screen ad had the screen at the last input
    bool vsync_ = false;
    double refreshSeconds_ = 1.0 / 60.0;
    std::chrono::steady_clock::time_point lastPresent_;
};

}  // namespace platform
