#pragma once

namespace game {

// The player's answer to the consent question, as the boot, the ad service and the privacy screen keep
// it in the preference store: "ConsentDisplayed" 1 marks an answer, "AdConsent" holds it (1 consent,
// 0 declined or withdrawn) and "OrvelConsent" mirrors it.
class StoredConsent {
  public:
    static constexpr const char* DisplayedKey = "ConsentDisplayed";
    static constexpr const char* AdConsentKey = "AdConsent";
    static constexpr const char* MirrorKey = "OrvelConsent";

    enum class Answer { None, Granted, Declined };

    // Only "ConsentDisplayed" 1 with "AdConsent" 0 or 1 is an answer. Anything else stored (another
    // number, another type, half an answer) counts as never answered, with a warning, so the player is
    // asked again and consent is never assumed.
    static Answer Read();
    static bool Granted() { return Read() == Answer::Granted; }

    // Writes the three keys together and saves them.
    static void Store(bool consent);
};

}  // namespace game
