/*
 * Checks how the record of lent cars travels between JSON text, the TestDriveDictWrapper struct
 * and the preference store. Parsing is strict about types and ranges but lenient about a missing
 * length, and writing uses one fixed layout, so the tests compare whole strings. The last test
 * joins both directions: RemoveStored reads the stored text, drops one car and writes the rest
 * back.
 */
#include "game/TestDriveDictWrapper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(TestDriveRecord, ParsesOnlyValidRecords) {
    const auto valid = TestDriveDictWrapper::FromJson(
        R"({"entries":[{"carIndex":2,"endTimeBinary":-8584000000000000000},{"carIndex":3,"endTimeBinary":5}]})");
    ASSERT_TRUE(valid);
    ASSERT_EQ(valid->entries.size(), 2u);
    EXPECT_EQ(valid->entries[0].carIndex, 2);
    // The end time needs a signed 64-bit integer, and its negative value must survive parsing
    // unchanged.
    EXPECT_EQ(valid->entries[0].endTimeBinary, -8584000000000000000);
    EXPECT_EQ(valid->entries[0].durationMinutes, 5) << "a record of an earlier version: five-minute drives";
    const auto withLength = TestDriveDictWrapper::FromJson(
        R"({"entries":[{"carIndex":2,"endTimeBinary":5,"durationMinutes":12}]})");
    ASSERT_TRUE(withLength);
    EXPECT_EQ(withLength->entries[0].durationMinutes, 12);
    EXPECT_TRUE(TestDriveDictWrapper::FromJson(R"({"entries":[]})"));
    // Of an entry's members only the length may be left out, but when present it must be a whole,
    // non-negative number in range. 4294967296 is 2^32: cut down to 32 bits it would become 0 and
    // pass for a real car or length.
    for (const char* bad :
         {"", "{", "garbage", "[]", "null", R"({"entries":5})", R"({"other":[]})",
          R"({"entries":[{"carIndex":"2","endTimeBinary":1}]})",
          R"({"entries":[{"carIndex":2.5,"endTimeBinary":1}]})", R"({"entries":[{"carIndex":2}]})",
          R"({"entries":[{"carIndex":1e30,"endTimeBinary":1}]})",
          R"({"entries":[{"carIndex":4294967296,"endTimeBinary":1}]})", R"({"entries":[3]})",
          R"({"entries":[{"carIndex":2,"endTimeBinary":1,"durationMinutes":"12"}]})",
          R"({"entries":[{"carIndex":2,"endTimeBinary":1,"durationMinutes":-1}]})",
          R"({"entries":[{"carIndex":2,"endTimeBinary":1,"durationMinutes":4294967296}]})"}) {
        EXPECT_FALSE(TestDriveDictWrapper::FromJson(bad)) << bad;
    }
}

TEST(TestDriveRecord, WritesCompactJsonWithTheMembersInOrder) {
    TestDriveDictWrapper record;
    record.entries.push_back({4, -8584000000000000000, 12});
    EXPECT_EQ(record.ToJson(),
              R"({"entries":[{"carIndex":4,"endTimeBinary":-8584000000000000000,"durationMinutes":12}]})");
    EXPECT_EQ(TestDriveDictWrapper{}.ToJson(), R"({"entries":[]})");
}

TEST(TestDriveRecord, AStoredDriveIsRemovedAndSavedAtOnceAndAnUnreadableRecordIsLeftAlone) {
    platform::Engine engine{{}};
    platform::PreferenceStore& store = engine.Preferences();
    store.SetString(TestDriveDictWrapper::kKey,
                    R"({"entries":[{"carIndex":2,"endTimeBinary":5},{"carIndex":3,"endTimeBinary":6}]})");
    EXPECT_TRUE(TestDriveDictWrapper::RemoveStored(2));
    // The remaining entry was stored without a length and comes back with the default of 5 written
    // out, so a removal also completes older entries.
    EXPECT_EQ(store.GetString(TestDriveDictWrapper::kKey, ""),
              R"({"entries":[{"carIndex":3,"endTimeBinary":6,"durationMinutes":5}]})");
    EXPECT_FALSE(store.HasPendingChanges()) << "saved at once";
    // Car 2 is already gone, so nothing is removed and the answer is false.
    EXPECT_FALSE(TestDriveDictWrapper::RemoveStored(2));
    store.SetString(TestDriveDictWrapper::kKey, "garbage");
    EXPECT_FALSE(TestDriveDictWrapper::RemoveStored(3));
    EXPECT_EQ(store.GetString(TestDriveDictWrapper::kKey, ""), "garbage");
}

}  // namespace
}  // namespace game
