/*
 * Runs one kept switch through a table of store writes and compares it, after each write, with the
 * expected answer and with a fresh StoredValues::Flag read. The cases share one store and one
 * switch, so each starts from what the one before left behind and their order matters. The store's
 * write count shows that asking changes nothing.
 */
#include "game/StoredValues.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace game {
namespace {

// A kept switch answers as Flag does after every kind of write, and reads the store again only after
// a write: the count of writes tells it.
TEST(StoredValuesTest, AKeptFlagAnswersAsFlagDoesAfterEveryWrite) {
    platform::LogCapture log;
    platform::Engine engine{{}};
    platform::PreferenceStore& store = platform::Preferences();
    StoredValues::KeptFlag kept{"Switch", true};
    struct Case {
        const char* what;
        std::function<void()> write;
        bool expected;
    };
    // The 7 is out of range and answers as 1, which is also what the default true gives; the
    // warning checked after the loop tells the two apart.
    const std::vector<Case> cases = {
        {"nothing stored", [] {}, true},
        {"set off", [&] { store.SetInt("Switch", 0); }, false},
        {"another key set", [&] { store.SetInt("Other", 1); }, false},
        {"set on", [&] { store.SetInt("Switch", 1); }, true},
        {"outside 0..1", [&] { store.SetInt("Switch", 7); }, true},
        {"set off again", [&] { store.SetInt("Switch", 0); }, false},
        {"deleted", [&] { store.DeleteKey("Switch"); }, true},
        {"set off, then all deleted",
         [&] {
             store.SetInt("Switch", 0);
             store.DeleteAll();
         },
         true},
        {"a text", [&] { store.SetString("Switch", "0"); }, false},
    };
    for (const Case& c : cases) {
        const std::uint64_t writes = store.Writes();
        c.write();
        EXPECT_EQ(kept.Get(), c.expected) << c.what;
        EXPECT_EQ(kept.Get(), StoredValues::Flag("Switch", true)) << c.what;
        const std::uint64_t reads = store.Writes();
        EXPECT_EQ(kept.Get(), c.expected) << c.what << ", asked again";
        EXPECT_EQ(store.Writes(), reads) << c.what << ": reading writes nothing";
        // The label picks out the one case without a write, so renaming "nothing stored" breaks
        // this check. It asks for more writes, not exactly one more, because one case writes
        // twice.
        EXPECT_EQ(reads > writes, std::string_view(c.what) != "nothing stored") << c.what;
    }
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Stored \"Switch\" is 7, outside 0 to 1; using 1"));
}

}  // namespace
}  // namespace game
