/*
 * The build platform is fixed at compile time by the target's predefined macros, while ToString
 * names any platform value at run time.
 */
#include "platform/device/RuntimePlatform.h"

namespace platform {

RuntimePlatform BuildPlatform() {
#if defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#else
    // Any target that is neither Windows nor Apple lands here.
    return RuntimePlatform::LinuxPlayer;
#endif
}

std::string_view ToString(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::WebGLPlayer:
            return "WebGLPlayer";
    }
    // Reached only by a value outside the enum, for instance from a cast integer.
    return "Unknown";
}

}  // namespace platform
