#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One lent car: its catalogue index, the end of its test drive in the 64-bit binary date form and the
// minutes it was lent for.
struct TestDriveEntry {
    // Records of earlier versions carry no length: every drive then lasted this long.
    static constexpr std::int32_t kDefaultMinutes = 5;

    std::int32_t carIndex = 0;
    std::int64_t endTimeBinary = 0;
    std::int32_t durationMinutes = kDefaultMinutes;
};

// The stored test-drive record, compact JSON under kKey:
// {"entries":[{"carIndex":2,"endTimeBinary":-8585...,"durationMinutes":5},...]}. The garage's
// TestDriveManager keeps it while the main menu is open.
struct TestDriveDictWrapper {
    static constexpr const char* kKey = "TestDriveData";

    // Takes car `carIndex`'s drive out of the stored record and saves the store at once, for when no
    // TestDriveManager holds the record; false when it held none. A record that does not read is left
    // as it is (it lends nothing).
    static bool RemoveStored(int carIndex);
    // Whether the stored record lends car `carIndex`: the car is the player's only until its drive ends.
    static bool LendsStored(int carIndex);

    std::vector<TestDriveEntry> entries;

    std::string ToJson() const;
    // Nullopt for text that is not such a record (not JSON, no "entries" array, an entry whose members
    // are missing or are not integers in range; a missing length is the default): a stored record is
    // outside input.
    static std::optional<TestDriveDictWrapper> FromJson(std::string_view text);
};

}  // namespace game
