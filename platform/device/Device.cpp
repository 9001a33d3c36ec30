/*
 * The platform, the vibration count and the link opener live in one DeviceState, which every
 * Device method reaches through State. OpenURL checks the link's form first, then that an opener
 * is set, and only then passes on the arguments, so a refused link never reaches the opener.
 */
#include "platform/device/Device.h"

#include "platform/core/Log.h"
#include "platform/device/ProcessLauncher.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

struct DeviceState {
    RuntimePlatform platform = BuildPlatform();
    std::size_t vibrations = 0;
    Device::Opener opener = ProcessLauncher::Launch;
};

DeviceState& State() {
    return EngineStatic<DeviceState>();
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // The size test comes first because std::equal would otherwise read past the end of a short
    // text.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values, which a plain char may hold, hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool IsControl(char c) {
    const auto code = static_cast<unsigned char>(c);
    // Bytes from 0x80 up do not count as control characters, so UTF-8 text passes unchanged.
    return code < 0x20 || code == 0x7f;
}

// Refused links go to the log with control characters blanked, so they cannot forge log lines.
std::string Printable(std::string_view text) {
    std::string printable(text);
    std::replace_if(printable.begin(), printable.end(), IsControl, '?');
    return printable;
}

bool IsOpenableLink(std::string_view url) {
    std::string_view rest;
    if (StartsWithIgnoringCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithIgnoringCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    const bool plain = std::none_of(url.begin(), url.end(), [](char c) { return c == ' ' || IsControl(c); });
    return !rest.empty() && plain;
}

}  // namespace

RuntimePlatform Device::Platform() {
    return State().platform;
}

void Device::SetPlatform(RuntimePlatform platform) {
    State().platform = platform;
}

void Device::Vibrate() {
    DeviceState& state = State();
    if (state.platform == RuntimePlatform::Android) ++state.vibrations;
}

std::size_t Device::VibrationCount() {
    return State().vibrations;
}

bool Device::OpenURL(std::string_view url) {
    if (!IsOpenableLink(url)) {
        Log::Warning("Refused to open '{}': only http and https links are opened", Printable(url));
        return false;
    }
    DeviceState& state = State();
    // Calling an empty std::function would throw, so an unset opener is reported instead. The link
    // can be logged as it is, since the check above has ruled out control characters.
    if (!state.opener) {
        Log::Warning("No link opener is set; '{}' was not opened", url);
        return false;
    }
    return state.opener({"xdg-open", std::string(url)});
}

void Device::SetOpener(Opener opener) {
    State().opener = std::move(opener);
}

}  // namespace platform
