/*
 * Keeps keyboard state as frame stamps instead of flags that need a reset. Feed queues each press
 * or release for the next frame, and nothing is applied until a query calls Current, which works
 * through the queue and stamps the keys it changes. The key and button queries then compare those
 * stamps with the engine's current frame, or read the held flag.
 */
#include "platform/device/Input.h"

#include "platform/core/Log.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

namespace platform {
namespace {

struct KeyState {
    bool held = false;
    std::uint64_t downFrame = 0;  // frames count from 1, so 0 means never
    std::uint64_t upFrame = 0;
    // The last change in either direction; the next one takes effect a frame later at the
    // earliest.
    std::uint64_t changeFrame = 0;
};

struct PendingChange {
    Key key;
    bool press;
    std::uint64_t dueFrame;
};

struct InputState {
    std::array<KeyState, kKeyCount> keys{};
    std::vector<PendingChange> pending;
    std::map<std::string, std::vector<Key>, std::less<>> buttons{
        {"Submit", {Key::Return, Key::KeypadEnter}},
        {"Cancel", {Key::Escape}},
    };
};

std::uint64_t CurrentFrame() {
    return Engine::Current().Clock().frameCount;
}

bool InFrame(std::uint64_t stamp) {
    // The zero test keeps an untouched key from reading as just changed when the frame count is
    // itself 0.
    return stamp != 0 && stamp == CurrentFrame();
}

std::size_t Index(Key key) {
    return static_cast<std::size_t>(key);
}

// Applies the changes that are due by the current frame, in the order they were fed.
InputState& Current() {
    InputState& state = EngineStatic<InputState>();
    if (state.pending.empty()) return state;
    const std::uint64_t frame = CurrentFrame();
    std::array<bool, kKeyCount> blocked{};
    std::erase_if(state.pending, [&](const PendingChange& change) {
        const std::size_t index = Index(change.key);
        KeyState& key = state.keys.at(index);
        // A press and release both fed in frame 10 are due in 11: the press gets 11, which pushes
        // the release to 12. If the first query comes in frame 15, both are applied with those
        // stamps, so neither reads as new.
        const std::uint64_t effective = std::max(change.dueFrame, key.changeFrame + 1);
        if (blocked.at(index) || effective > frame) {
            blocked.at(index) = true;  // later changes of this key keep their order
            return false;
        }
        // A repeated press of a held key is dropped without a stamp, so it gives no second down
        // frame.
        if (change.press != key.held) {
            key.held = change.press;
            (change.press ? key.downFrame : key.upFrame) = effective;
            key.changeFrame = effective;
        }
        return true;
    });
    return state;
}

void Feed(Key key, bool press) {
    if (key == Key::Count) return;
    EngineStatic<InputState>().pending.push_back({key, press, CurrentFrame() + 1});
}

// Whether a key of the button passes `test` (given the key's state); the state is brought up to date
// once for all of them.
template <typename Test>
bool AnyButtonKey(std::string_view button, Test test) {
    const InputState& state = Current();
    const auto found = state.buttons.find(button);
    if (found == state.buttons.end()) {
        Log::Error("Input button '{}' is not set up", button);
        return false;
    }
    // Each key is tested alone: with Return held, pressing KeypadEnter makes GetButtonDown true
    // again for Submit.
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](Key key) { return key != Key::Count && test(state.keys.at(Index(key))); });
}

bool Held(const KeyState& key) {
    return key.held;
}
bool WentDown(const KeyState& key) {
    return InFrame(key.downFrame);
}
bool WentUp(const KeyState& key) {
    return InFrame(key.upFrame);
}

}  // namespace

void Input::PressKey(Key key) {
    Feed(key, true);
}
void Input::ReleaseKey(Key key) {
    Feed(key, false);
}

bool Input::GetKey(Key key) {
    return key != Key::Count && Held(Current().keys.at(Index(key)));
}

bool Input::GetKeyDown(Key key) {
    return key != Key::Count && WentDown(Current().keys.at(Index(key)));
}

bool Input::GetKeyUp(Key key) {
    return key != Key::Count && WentUp(Current().keys.at(Index(key)));
}

bool Input::GetButton(std::string_view button) {
    return AnyButtonKey(button, Held);
}
bool Input::GetButtonDown(std::string_view button) {
    return AnyButtonKey(button, WentDown);
}
bool Input::GetButtonUp(std::string_view button) {
    return AnyButtonKey(button, WentUp);
}

void Input::SetButtonKeys(std::string button, std::vector<Key> keys) {
    // Pending changes are left alone here; a key already held counts for the button at the next
    // query.
    EngineStatic<InputState>().buttons[std::move(button)] = std::move(keys);
}

}  // namespace platform
