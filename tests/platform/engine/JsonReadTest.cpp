#include "platform/core/Log.h"
#include "platform/engine/JsonRead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace platform {
namespace {

TEST(JsonReadTest, IntegerFieldsTakeOnlyNumbersTheirTypeCanHold) {
    struct Case {
        const char* json;
        int expected;
        bool warns;
    };
    const Case cases[] = {
        {R"({"price": 2500})", 2500, false},   {R"({"price": -7})", -7, false},
        {R"({"price": 12.9})", 12, false},     {R"({"price": 2147483647})", 2147483647, false},
        {R"({"price": 2147483648})", 5, true}, {R"({"price": 1e20})", 5, true},
        {R"({"price": -1e300})", 5, true},     {R"({"price": "cheap"})", 5, true},
        {R"({"other": 1})", 5, false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(JsonRead(nlohmann::json::parse(c.json), "price", 5, "Shop"), c.expected) << c.json;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1u : 0u) << c.json;
    }
    LogCapture log;
    EXPECT_EQ(JsonRead(nlohmann::json::parse(R"({"mask": 4294967295})"), "mask", std::uint32_t{1}, "Layers"),
              4294967295u);
    EXPECT_EQ(JsonRead(nlohmann::json::parse(R"({"mask": -1})"), "mask", std::uint32_t{1}, "Layers"), 1u);
    EXPECT_TRUE(JsonRead(nlohmann::json::parse(R"({"on": true})"), "on", false, "Flags"));
    EXPECT_EQ(JsonRead(nlohmann::json::parse(R"({"name": 3})"), "name", std::string("x"), "Names"), "x");
}

}  // namespace
}  // namespace platform
