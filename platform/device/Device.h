#pragma once

#include "platform/device/RuntimePlatform.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Services of the device the game runs on, engine-scoped so that every engine starts clean: the
// platform (the build's desktop platform unless a test sets another), vibration and opening links.
class Device {
  public:
    // Hands an argument vector to the system; true when it was accepted.
    using Opener = std::function<bool(const std::vector<std::string>& arguments)>;

    Device() = delete;

    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);

    // One standard short vibration. Our stand-in models the Android vibrator only: on every other
    // platform nothing happens. VibrationCount tells how many vibrations were made.
    static void Vibrate();
    static std::size_t VibrationCount();

    // Opens an http or https link with the system opener ("xdg-open <url>", the link as one
    // argument). Other schemes, and links with spaces or control characters, are refused with a
    // warning. Returns whether the link was handed over.
    static bool OpenURL(std::string_view url);
    // Replaces the system opener (tests record the argument vector instead of starting a browser).
    static void SetOpener(Opener opener);
};

}  // namespace platform
