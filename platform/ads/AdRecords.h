#pragma once

#include "platform/engine/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class AdFormat { Interstitial, Rewarded, Banner };

std::string_view ToString(AdFormat format);

// Describes one ad as the mediation SDK reports it.
struct AdInfo {
    std::string adUnitId;
    std::string format;  // the SDK's format name ("INTER", "REWARDED", "BANNER", "MREC")
    std::string placement;
};

struct AdError {
    int code = 0;
    std::string message;
};

// "<message> (code <code>)", as logs show an error.
std::string ToString(const AdError& error);

struct InitError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// Delivered with a successful initialisation; the game passes it on unread.
struct InitConfiguration {
    std::string sdkVersion;
};

// One paid impression. Every text may be absent, and so may the revenue (US dollars).
struct ImpressionData {
    std::optional<double> revenue;
    std::optional<std::string> adNetwork;
    std::optional<std::string> placement;
    std::optional<std::string> adFormat;
    std::optional<std::string> precision;
    std::optional<std::string> adUnitId;
    std::optional<std::string> adUnitName;
};

enum class BannerSize {
    Adaptive,         // the full width (or adaptiveWidth), the network's height for it
    MediumRectangle,  // 300 x 250
};

enum class BannerPosition { TopCenter, ScreenPoint };

struct BannerConfiguration {
    BannerSize size = BannerSize::Adaptive;
    float adaptiveWidth = -1.0f;  // -1: the screen's width
    BannerPosition position = BannerPosition::TopCenter;
    Vec2 screenPoint{0.0f, 0.0f};  // for BannerPosition::ScreenPoint, in the SDK's screen units
    bool displayOnLoad = true;
    bool respectSafeArea = true;
};

}  // namespace platform
