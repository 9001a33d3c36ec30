#pragma once

#include "platform/device/Key.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Keyboard state for game code, fed by the front end (or tests) through PressKey and ReleaseKey.
//
// Frame rule: a key fed between frames (or during one) takes effect in the next frame, for the whole
// of that frame: GetKeyDown is true in every phase of the frame the key went down, GetKeyUp in the
// frame it went up, GetKey from the down frame until the up frame. Between frames the last frame's
// state reads. A key changes at most once per frame, so a press and release fed together give one
// frame down and the next frame up. Changes are stamped with their frame number, so no per-frame reset
// is needed and nothing depends on where in the frame order a reset would run.
//
// Named buttons map to keys: "Submit" to Return and KeypadEnter, "Cancel" to Escape. An unknown name
// logs an error and reads as not pressed.
class Input {
  public:
    Input() = delete;

    static void PressKey(Key key);
    static void ReleaseKey(Key key);

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    static bool GetButton(std::string_view button);
    static bool GetButtonDown(std::string_view button);
    static bool GetButtonUp(std::string_view button);
    // Adds or replaces the keys of a named button.
    static void SetButtonKeys(std::string button, std::vector<Key> keys);
};

}  // namespace platform
