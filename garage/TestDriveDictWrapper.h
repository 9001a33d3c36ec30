#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One lent car: its catalogue index and the end of its test drive in the 64-bit binary date form.
struct TestDriveEntry {
    std::int32_t carIndex = 0;
    std::int64_t endTimeBinary = 0;
};

// The stored test-drive record, compact JSON: {"entries":[{"carIndex":2,"endTimeBinary":-8585...},...]}.
struct TestDriveDictWrapper {
    std::vector<TestDriveEntry> entries;

    std::string ToJson() const;
    // Nullopt for text that is not such a record (not JSON, no "entries" array, an entry whose members
    // are missing or are not integers in range): a stored record is outside input.
    static std::optional<TestDriveDictWrapper> FromJson(std::string_view text);
};

}  // namespace game
