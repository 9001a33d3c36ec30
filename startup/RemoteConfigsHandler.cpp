/*
 * Reads a comma-separated list from the analytics SDK and writes one integer preference per
 * placement, matched by position. Start loads at once if the configuration is ready and otherwise
 * polls for a limited time, while a subscription reloads the list on each update until the
 * component is destroyed.
 */
#include "startup/RemoteConfigsHandler.h"

#include "platform/analytics/Analytics.h"
#include "platform/engine/World.h"

#include <string_view>
#include <vector>

namespace game {

namespace {

// Every "," separates two entries: empty entries count and nothing is trimmed.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> entries;
    // "1,,0" gives "1", "" and "0", and an empty text gives one empty entry. The entries are
    // views, so the text passed in must outlive them.
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        entries.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return entries;
        start = comma + 1;
    }
}

}  // namespace

std::string RemoteConfigsHandler::GenerateDefaultConfig() {
    std::string text;
    for (std::size_t index = 0; index < placementNames.size(); ++index) text += index == 0 ? "1" : ",1";
    return text;
}

void RemoteConfigsHandler::Start() {
    platform::Analytics& analytics = platform::AnalyticsSdk();
    // Subscribed before the readiness check, so an update is heard whichever branch follows.
    updateSubscription_ = analytics.remoteConfigUpdated.Subscribe([this] { OnRemoteConfigsUpdated(); });
    subscribed_ = true;
    if (analytics.IsRemoteConfigReady()) {
        LoadRemoteConfigs();
    } else {
        StartRoutine(WaitForRemoteConfigs());
    }
}

void RemoteConfigsHandler::OnDestroy() {
    if (subscribed_) platform::AnalyticsSdk().remoteConfigUpdated.Unsubscribe(updateSubscription_);
    subscribed_ = false;
}

platform::Routine RemoteConfigsHandler::WaitForRemoteConfigs() {
    // Game time: the wait stands still while the game is frozen.
    for (float elapsed = 0.0f;; elapsed += kWaitStepSeconds) {
        if (platform::AnalyticsSdk().IsRemoteConfigReady()) {
            LoadRemoteConfigs();
            co_return;
        }
        // Checks fall at 0, 0.5 and so on up to 20 s, 41 in all. After that only an update
        // notification brings the list in.
        if (elapsed >= kWaitLimitSeconds) co_return;
        co_await platform::WaitForSeconds{kWaitStepSeconds};
    }
}

void RemoteConfigsHandler::OnRemoteConfigsUpdated() {
    LoadRemoteConfigs();
}

void RemoteConfigsHandler::LoadRemoteConfigs() {
    const std::string fallback = GenerateDefaultConfig();
    const std::string text = platform::AnalyticsSdk().GetRemoteString(remoteConfigKey, fallback);
    std::vector<std::string_view> entries = SplitAtCommas(text);
    // A list of the wrong length cannot be matched by position, so it is dropped whole: nine
    // entries for ten placements switch all ten on.
    if (entries.size() != placementNames.size()) entries = SplitAtCommas(fallback);
    platform::PreferenceStore& store = platform::Preferences();
    for (std::size_t index = 0; index < placementNames.size(); ++index) {
        // The match is exact: " 1" and "true" both store 0.
        store.SetInt(placementNames[index], entries[index] == "1" ? 1 : 0);
    }
}

}  // namespace game
