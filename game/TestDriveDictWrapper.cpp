/*
 * Converts the test-drive record between entries and JSON text, and edits or queries the copy in
 * the preference store. The two store functions parse the whole record on each call and keep
 * nothing in between. FromJson accepts a record entirely or not at all, so RemoveStored never
 * writes back one it understood only in part.
 */
#include "game/TestDriveDictWrapper.h"

#include "platform/engine/World.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace game {
namespace {

std::optional<std::int64_t> Integer(const nlohmann::json& entry, const char* member) {
    const auto found = entry.find(member);
    if (found == entry.end()) return std::nullopt;
    // The parser marks non-negative numbers as unsigned, so a plain 5 also comes this way.
    // 18446744073709551615 becomes -1.
    if (found->is_number_unsigned()) {
        // The binary form sets bit 63; a writer that printed it unsigned keeps the same bits.
        return static_cast<std::int64_t>(found->get<std::uint64_t>());
    }
    if (found->is_number_integer()) return found->get<std::int64_t>();
    return std::nullopt;
}

}  // namespace

std::string TestDriveDictWrapper::ToJson() const {
    // Members in the record's own order, not sorted.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TestDriveEntry& entry : entries)
        list.push_back({{"carIndex", entry.carIndex},
                        {"endTimeBinary", entry.endTimeBinary},
                        {"durationMinutes", entry.durationMinutes}});
    return nlohmann::ordered_json{{"entries", std::move(list)}}.dump();
}

bool TestDriveDictWrapper::RemoveStored(int carIndex) {
    platform::PreferenceStore& store = platform::Preferences();
    std::optional<TestDriveDictWrapper> record = FromJson(store.GetString(kKey, ""));
    if (!record) return false;
    // Every entry for the car goes, duplicates included. If none matched, the store is neither
    // written nor saved.
    const auto removed = std::erase_if(
        record->entries, [&](const TestDriveEntry& entry) { return entry.carIndex == carIndex; });
    if (removed == 0) return false;
    store.SetString(kKey, record->ToJson());
    store.Save();
    return true;
}

bool TestDriveDictWrapper::LendsStored(int carIndex) {
    const std::optional<TestDriveDictWrapper> record = FromJson(platform::Preferences().GetString(kKey, ""));
    return record && std::ranges::any_of(record->entries, [&](const TestDriveEntry& entry) {
               return entry.carIndex == carIndex;
           });
}

std::optional<TestDriveDictWrapper> TestDriveDictWrapper::FromJson(std::string_view text) {
    // With exceptions turned off, bad text yields a discarded value, which is not an object. The
    // empty string read for a missing key ends the same way.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    const auto list = root.find("entries");
    if (list == root.end() || !list->is_array()) return std::nullopt;
    TestDriveDictWrapper record;
    for (const nlohmann::json& item : *list) {
        if (!item.is_object()) return std::nullopt;
        const std::optional<std::int64_t> car = Integer(item, "carIndex");
        const std::optional<std::int64_t> end = Integer(item, "endTimeBinary");
        // An absent length and a bad one differ: without the member the drive gets 5 minutes,
        // while "5" as text rejects the record.
        const std::optional<std::int64_t> minutes = item.contains("durationMinutes")
                                                        ? Integer(item, "durationMinutes")
                                                        : TestDriveEntry::kDefaultMinutes;
        // The ranges are checked in 64 bits, before the casts below could cut a value down to a
        // plausible one: 4294967298 would become car 2. The end time may be any 64-bit value,
        // negative ones included. A negative car index passes, since the catalogue's bounds are
        // not checked here.
        if (!car || !end || !minutes || *car < std::numeric_limits<std::int32_t>::min() ||
            *car > std::numeric_limits<std::int32_t>::max() || *minutes < 0 ||
            *minutes > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        record.entries.push_back(
            {static_cast<std::int32_t>(*car), *end, static_cast<std::int32_t>(*minutes)});
    }
    return record;
}

}  // namespace game
