/*
 * Keeps the player's consent answer in preference keys: Store writes the answer, its marker and
 * the mirror and then saves, while Read looks at the marker first and the answer second.
 */
#include "game/StoredConsent.h"

#include "platform/core/Log.h"
#include "platform/engine/World.h"

namespace game {

StoredConsent::Answer StoredConsent::Read() {
    const platform::PreferenceStore& store = platform::Preferences();
    if (!store.HasKey(DisplayedKey)) return Answer::None;
    // Consent is never assumed: only the ints this game writes count, not a text that reads as one.
    constexpr int kUnreadable = -1;
    // The substitute -1 is no valid value of either key. A marker stored as the text "1" becomes
    // -1, passes the test for 0, fails the test for 1 and ends in the warning.
    const auto stored = [&store](const char* key) {
        return store.HoldsInt(key) ? store.GetInt(key) : kUnreadable;
    };
    const int displayed = stored(DisplayedKey);
    if (displayed == 0) return Answer::None;
    const int consent = stored(AdConsentKey);
    if (displayed == 1 && (consent == 0 || consent == 1))
        return consent == 1 ? Answer::Granted : Answer::Declined;
    platform::Log::Warning(
        "The stored consent answer is unreadable; it counts as not given and is asked again.");
    return Answer::None;
}

void StoredConsent::Store(bool consent) {
    platform::PreferenceStore& store = platform::Preferences();
    store.SetInt(AdConsentKey, consent ? 1 : 0);
    store.SetInt(DisplayedKey, 1);
    store.SetInt(MirrorKey, consent ? 1 : 0);
    store.Save();
}

}  // namespace game
