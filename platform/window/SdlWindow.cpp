/*
 * Runs the game's desktop window on SDL: input, picture, sound output and frame pacing. Open
 * builds the video session, the GL context and the renderers, which it cannot do without, then the
 * sound, which it can. Each frame, ProcessInput passes the waiting events to the engine, and
 * Present draws, hands the sound to the mixer, swaps the buffers and returns the seconds passed.
 * SDL calls the mixer on its own audio thread, so the device must be closed before the mixer goes.
 * Held keys and the held pointer are remembered here, so they can be let go when the window loses
 * its input.
 */
#include "platform/window/SdlWindow.h"

#include "platform/audio/AudioClips.h"
#include "platform/core/Log.h"
#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/window/BodyPoses.h"
#include "platform/window/CanvasRenderer.h"
#include "platform/window/ClipSynthesizer.h"
#include "platform/window/Gl.h"
#include "platform/window/KeyMap.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/SoundMixer.h"
#include "platform/window/SoundSnapshot.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <thread>

namespace platform {
namespace {

constexpr int kAudioBlockFrames = 1024;  // about 21 ms at 48 kHz
constexpr double kLongestFrame = 0.25;   // a stall (a dragged window, a debugger) is not game time

// SDL calls this on its audio thread with a size in bytes: 1024 stereo frames of 4-byte floats are
// 8192 bytes, a span of 2048 samples.
void MixCallback(void* mixer, Uint8* stream, int bytes) {
    static_cast<SoundMixer*>(mixer)->Mix(
        std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace

// SDL's video and SDL_ttf for the window's lifetime; audio is opened on its own, as it may fail alone.
struct SdlWindow::Session {
    Session() {
        // With only an X display named, ask for X alone: a failure then says why, instead of SDL
        // trying its other drivers.
        if (std::getenv("WAYLAND_DISPLAY") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        // A constructor that throws gets no destructor call, so each failure below first shuts
        // down what was already started.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("no video: ") + SDL_GetError());
        // SDL falls back to drivers that show nothing (offscreen, a console framebuffer): a window
        // nobody sees is no window.
        const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
        if (driver != "x11" && driver != "wayland") {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("no display (the video driver would be '" + driver + "')");
        }
        if (TTF_Init() != 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error(std::string("no font renderer: ") + TTF_GetError());
        }
    }
    // SDL_Quit ends every subsystem, audio included. The window's destructor body closes the
    // device, the context and the window before its members, this session among them, are
    // destroyed.
    ~Session() {
        TTF_Quit();
        SDL_Quit();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// Returns null and sets `error` when the window, the context or a renderer cannot be made; the
// half-built window then cleans up through its destructor, which checks each handle. Missing sound
// is only logged.
std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, std::string& error) {
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    try {
        window->session_ = std::make_unique<Session>();
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window->window_ = SDL_CreateWindow(
            options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(options.width, 1),
            std::max(options.height, 1), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window->window_ == nullptr) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
        window->context_ = SDL_GL_CreateContext(window->window_);
        if (window->context_ == nullptr)
            throw std::runtime_error(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        // True only when vsync was asked for and the driver accepted it; Present paces the frames
        // itself otherwise.
        window->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
        if (!options.vsync) SDL_GL_SetSwapInterval(0);
        SDL_DisplayMode mode;
        // Used for pacing without vsync: 60 Hz gives about 16.7 ms. If the rate is unknown,
        // refreshSeconds_ keeps the value it had.
        if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window->window_), &mode) == 0 &&
            mode.refresh_rate > 0)
            window->refreshSeconds_ = 1.0 / mode.refresh_rate;

        // Both renderers come after the context, as making their GL objects needs a current one.
        window->scene_ = std::make_unique<SceneRenderer>();
        window->canvas_ = std::make_unique<CanvasRenderer>(options.fontFile);
    } catch (const std::exception& failure) {
        error = failure.what();
        return nullptr;
    }
    window->poses_ = &BodyPoses::Ensure();
    Screen::Current().SetSize(window->size());

    window->clips_ = std::make_unique<ClipSynthesizer>(AudioClips::All());
    window->mixer_ = std::make_unique<SoundMixer>(*window->clips_);
    window->snapshot_ = std::make_unique<SoundSnapshot>();
    if (options.sound) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning("No sound: {}", SDL_GetError());
        } else {
            // The last argument of SDL_OpenAudioDevice allows no changes, so SDL converts for the
            // hardware where needed and MixCallback can rely on stereo floats.
            SDL_AudioSpec wanted{};
            wanted.freq = ClipSynthesizer::kSampleRate;
            wanted.format = AUDIO_F32SYS;
            wanted.channels = 2;
            wanted.samples = kAudioBlockFrames;
            wanted.callback = MixCallback;
            // A bare pointer that the audio thread uses until the device is closed.
            wanted.userdata = window->mixer_.get();
            window->audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
            if (window->audioDevice_ == 0) {
                Log::Warning("No sound: {}", SDL_GetError());
            } else {
                // SDL opens devices paused; the callback starts running from here.
                SDL_PauseAudioDevice(window->audioDevice_, 0);
            }
        }
    }
    // Taken last, so the time spent loading is not counted in the first frame.
    window->lastPresent_ = std::chrono::steady_clock::now();
    return window;
}

SdlWindow::~SdlWindow() {
    // The audio thread reads the mixer and the clips: stop it first.
    if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
    ReleaseHeldKeys();
    // The renderers delete their GL objects, which needs the context that is deleted next.
    canvas_.reset();
    scene_.reset();
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

// The size in drawable pixels, which is larger than the window's size in points on a high-density
// display. The viewport, the engine's screen and the pictures read back all use it.
Vec2 SdlWindow::size() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// Sends a release for each key this window has pressed and not yet released, then forgets them.
// Calling it again does nothing, so the places that need it can overlap.
void SdlWindow::ReleaseHeldKeys() {
    for (std::size_t index = 0; index < kKeyCount; ++index) {
        if (heldKeys_.test(index)) Input::ReleaseKey(static_cast<Key>(index));
    }
    heldKeys_.reset();
}

// Handles all waiting events and returns false once the window should close. The rest of the queue
// is still handled after a quit.
bool SdlWindow::ProcessInput() {
    // Mouse positions come in window points from the top-left; the game counts drawable pixels from
    // the bottom-left.
    const auto pointer = [this](int x, int y) {
        // Points are scaled to pixels at their centre, and y is flipped. In a window of 800 by 600
        // points with 1600 by 1200 pixels, (0, 0) becomes (1, 1199).
        int pointsWide = 1;
        int pointsHigh = 1;
        SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
        const Vec2 pixels = size();
        const float scaleX = pixels.x / static_cast<float>(std::max(pointsWide, 1));
        const float scaleY = pixels.y / static_cast<float>(std::max(pointsHigh, 1));
        return Vec2{(static_cast<float>(x) + 0.5f) * scaleX,
                    pixels.y - (static_cast<float>(y) + 0.5f) * scaleY};
    };
    // A full-screen ad takes the screen, and with it the keys and the pointer: what is held when it
    // comes up is let go without a click, and the game hears no input under it.
    const bool covered = Engine::Current().Covered();
    // Only on the frame the cover comes up; after that nothing is held, as input is dropped below.
    if (covered && !coveredBefore_) {
        ReleaseHeldKeys();
        if (pointerHeld_) {
            pointerHeld_ = false;
            pressed_.Reset();
            EventSystem::Current().CancelPress();
        }
    }
    coveredBefore_ = covered;
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        const bool input = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP ||
                           event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                           event.type == SDL_MOUSEMOTION;
        // Quit and window events still pass while covered, so the window can be closed, resized or
        // minimised.
        if (covered && input) continue;
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The system's auto-repeat is not a new press.
                if (event.key.repeat != 0) break;
                const std::optional<Key> key = KeyAt(event.key.keysym.scancode);
                if (!key) break;
                const auto index = static_cast<std::size_t>(*key);
                if (event.type == SDL_KEYDOWN) {
                    Input::PressKey(*key);
                    // Recorded so that ReleaseHeldKeys can let the key go if its key-up does not
                    // arrive.
                    heldKeys_.set(index);
                } else {
                    Input::ReleaseKey(*key);
                    heldKeys_.reset(index);
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    const Vec2 at = pointer(event.button.x, event.button.y);
                    // What lies under the pointer is kept for DrawFrame, which hands it to the
                    // canvas for as long as the button is held.
                    const Graphic* hit = EventSystem::Current().Raycast(at);
                    pressed_ = hit != nullptr ? Ref<GameObject>(hit->gameObject()) : Ref<GameObject>();
                    pointerHeld_ = true;
                    EventSystem::Current().PointerDown(at);
                }
                break;
            case SDL_MOUSEMOTION:
                if (pointerHeld_) EventSystem::Current().PointerMove(pointer(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                // Ignores a release whose press was not taken here or was cancelled by a cover, so
                // it cannot end as a click.
                if (event.button.button == SDL_BUTTON_LEFT && pointerHeld_) {
                    pointerHeld_ = false;
                    pressed_.Reset();
                    EventSystem::Current().PointerUp(pointer(event.button.x, event.button.y));
                }
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    Screen::Current().SetSize(size());
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Key-ups may go to another window from now on, which would leave these keys
                    // stuck down.
                    ReleaseHeldKeys();
                    Engine::Current().SetPresence(ApplicationPresence::Unfocused);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    Engine::Current().SetPresence(ApplicationPresence::Focused);
                } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // Blocks until the window is back. A quit seen earlier in this loop or during
                    // the wait is kept.
                    open = WaitInBackground() && open;
                }
                break;
            default:
                break;
        }
    }
    return open;
}

// Holds the game still while the window is minimised: no frames run and the sound is paused.
// Returns false if a quit ended the wait.
bool SdlWindow::WaitInBackground() {
    Engine& engine = Engine::Current();
    ReleaseHeldKeys();
    engine.SetPresence(ApplicationPresence::Background);
    if (audioDevice_ != 0) SDL_PauseAudioDevice(audioDevice_, 1);
    const auto left = std::chrono::steady_clock::now();
    bool open = true;
    SDL_Event event;
    // Sleeps until an event arrives. Events other than a quit or the window's return are taken
    // from the queue and dropped.
    while (open && SDL_WaitEvent(&event) != 0) {
        if (event.type == SDL_QUIT) open = false;
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN))
            break;
    }
    const auto now = std::chrono::steady_clock::now();
    if (audioDevice_ != 0) SDL_PauseAudioDevice(audioDevice_, 0);
    // Also reached after a quit, so the engine hears of the return and the seconds away in both
    // cases.
    engine.SetPresence(ApplicationPresence::Focused, std::chrono::duration<double>(now - left).count());
    // The time away is not the next frame's: the engine has it already.
    lastPresent_ = now;
    return open;
}

void SdlWindow::DrawFrame() {
    const Vec2 viewport = size();
    if (Engine::Current().Covered()) {
        canvas_->DrawAdStandIn(viewport);
        return;
    }
    const FrameClock& clock = Engine::Current().Clock();
    // How far the clock is toward the next physics step: 0.005 s gathered with a step of 0.02 s
    // gives 0.25. The clamp holds it within one step.
    const auto fraction =
        static_cast<float>(std::clamp(clock.fixedAccumulator / FrameClock::kFixedDeltaTime, 0.0, 1.0));
    scene_->Draw(viewport, poses_, fraction);
    // Drawn after the scene, so the UI lies on top of it.
    canvas_->Draw(viewport, pointerHeld_ ? pressed_.Get() : nullptr);
    if (Engine::Current().Preferences().SavingFails()) canvas_->DrawSaveNotice(viewport);
}

// Reads the back buffer, whose contents are undefined after a swap, so it has to follow a
// DrawFrame that has not been presented yet.
Picture SdlWindow::ReadPixels() const {
    const Vec2 viewport = size();
    Picture picture;
    picture.width = static_cast<int>(viewport.x);
    picture.height = static_cast<int>(viewport.y);
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) *
                        4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    // GL reads bottom row first; pictures keep the top row first.
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    // Swaps rows from both ends toward the middle: with 5 rows, 0 with 4 and 1 with 3, while row 2
    // stays.
    for (int row = 0; row < picture.height / 2; ++row) {
        std::swap_ranges(
            picture.rgba.begin() + static_cast<std::ptrdiff_t>(row * stride),
            picture.rgba.begin() + static_cast<std::ptrdiff_t>((row + 1) * stride),
            picture.rgba.begin() + static_cast<std::ptrdiff_t>((picture.height - 1 - row) * stride));
    }
    return picture;
}

// Fills the one snapshot kept for this and submits it to the mixer once per frame. Without a
// device nobody would play it.
void SdlWindow::HandOverSound() {
    if (audioDevice_ == 0) return;
    SoundSnapshot::Capture(*clips_, *snapshot_);
    mixer_->Submit(*snapshot_);
}

// Shows one frame, waits if it came too early, and returns the seconds since the last one, at most
// kLongestFrame.
double SdlWindow::Present() {
    DrawFrame();
    HandOverSound();
    SDL_GL_SwapWindow(window_);
    using Seconds = std::chrono::duration<double>;
    const int target = Application::TargetFrameRate();
    // A target of 30 gives 33.3 ms between frames. Without a target, vsync already makes the swap
    // wait, so no time is added; without vsync either, one refresh period keeps the loop from
    // spinning.
    const double shortest = target > 0 ? 1.0 / target : vsync_ ? 0.0 : refreshSeconds_;
    const auto earliest =
        lastPresent_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(Seconds(shortest));
    if (std::chrono::steady_clock::now() < earliest) std::this_thread::sleep_until(earliest);
    // Read again after the sleep, so the waiting time counts in this frame's delta.
    const auto now = std::chrono::steady_clock::now();
    const double delta = std::clamp(Seconds(now - lastPresent_).count(), 0.0, kLongestFrame);
    lastPresent_ = now;
    return delta;
}

}  // namespace platform
