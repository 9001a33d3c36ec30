#pragma once

#include <string_view>

namespace platform {

// The kind of machine the game runs on.
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGLPlayer };

// The desktop platform this build runs on.
RuntimePlatform BuildPlatform();
std::string_view ToString(RuntimePlatform platform);

}  // namespace platform
