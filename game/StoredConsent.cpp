/*
 * Turns stored integers into one consent answer and back: the reader accepts only a complete,
 * well-formed pair of keys, which is what the writer leaves.
 */
#include "game/StoredConsent.h"

#include "platform/core/Log.h"
#include "platform/engine/World.h"

namespace game {

StoredConsent::Answer StoredConsent::Read() {
    const platform::PreferenceStore& store = platform::Preferences();
    if (!store.HasKey(DisplayedKey)) return Answer::None;
    constexpr int kUnreadable = -1;
    // The fallback -1 matches neither answer, so an unusable value falls through to the warning; a
    // plain 0 returns quietly.
    const int displayed = store.GetInt(DisplayedKey, kUnreadable);
    if (displayed == 0) return Answer::None;
    const int consent = store.HasKey(AdConsentKey) ? store.GetInt(AdConsentKey, kUnreadable) : kUnreadable;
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
    // Written for other readers of the key; Read() never consults it.
    store.SetInt(MirrorKey, consent ? 1 : 0);
    store.Save();
}

}  // namespace game
