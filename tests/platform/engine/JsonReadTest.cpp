/*
 * Checks reading one field of a JSON object with a default to fall back on. The default's type
 * decides what is accepted, and optional limits narrow it further. An absent field gives the
 * default silently, while a present one that does not fit gives the default and one warning. The
 * tables therefore check the value and the number of warnings together.
 */
#include "platform/core/Log.h"
#include "platform/engine/JsonRead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace platform {
namespace {

TEST(JsonReadTest, IntegerFieldsTakeOnlyNumbersTheirTypeCanHold) {
    struct Case {
        const char* json;
        int expected;
        bool warns;
    };
    // The largest int, 2147483647, is accepted, while one more is replaced by the default 5
    // instead of wrapping. Fractions are cut, so 12.9 gives 12.
    const Case cases[] = {
        {R"({"price": 2500})", 2500, false},   {R"({"price": -7})", -7, false},
        {R"({"price": 12.9})", 12, false},     {R"({"price": 2147483647})", 2147483647, false},
        {R"({"price": 2147483648})", 5, true}, {R"({"price": 1e20})", 5, true},
        {R"({"price": -1e300})", 5, true},     {R"({"price": "cheap"})", 5, true},
        {R"({"other": 1})", 5, false},
    };
    for (const Case& c : cases) {
        // A new capture for each case starts the warning count at zero.
        LogCapture log;
        EXPECT_EQ(JsonRead(nlohmann::json::parse(c.json), "price", 5, "Shop"), c.expected) << c.json;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1u : 0u) << c.json;
    }
    LogCapture log;
    // The default is unsigned, so the limits of that type apply: 4294967295 is its largest value
    // and passes, while -1 gives the default 1 and is not wrapped to that same number.
    EXPECT_EQ(JsonRead(nlohmann::json::parse(R"({"mask": 4294967295})"), "mask", std::uint32_t{1}, "Layers"),
              4294967295u);
    EXPECT_EQ(JsonRead(nlohmann::json::parse(R"({"mask": -1})"), "mask", std::uint32_t{1}, "Layers"), 1u);
    EXPECT_TRUE(JsonRead(nlohmann::json::parse(R"({"on": true})"), "on", false, "Flags"));
    // A number is not turned into text for a string field; the default "x" is used.
    EXPECT_EQ(JsonRead(nlohmann::json::parse(R"({"name": 3})"), "name", std::string("x"), "Names"), "x");
}

// Reads field "f" of the object text as an int in [0, 100] with default 7.
struct IntCase {
    const char* object;
    int expected;
    bool warns;
};

TEST(JsonReadTest, RangedIntegerFieldsOutsideTheirRangeGiveTheDefault) {
    // Both ends belong to the range. The limits apply to the number before its fraction is cut:
    // 100.5 is refused although cutting would give 100, while 3.5 becomes 3. A null field, or a
    // document that is not an object, counts as absent and stays silent.
    const IntCase cases[] = {
        {R"({"f": 42})", 42, false},
        {R"({"f": 0})", 0, false},
        {R"({"f": 100})", 100, false},
        {R"({"f": 100.0})", 100, false},
        {R"({})", 7, false},
        {R"({"f": null})", 7, false},
        {R"({"f": 101})", 7, true},
        {R"({"f": -1})", 7, true},
        {R"({"f": 1e20})", 7, true},
        {R"({"f": -1e20})", 7, true},
        {R"({"f": 18446744073709551615})", 7, true},
        {R"({"f": 3.5})", 3, false},
        {R"({"f": 100.5})", 7, true},
        {R"({"f": "42"})", 7, true},
        {R"({"f": true})", 7, true},
        {R"([1, 2])", 7, false},
    };
    for (const IntCase& test : cases) {
        SCOPED_TRACE(test.object);
        LogCapture log;
        EXPECT_EQ(JsonRead(nlohmann::json::parse(test.object), "f", 7, "Tuning", 0, 100), test.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning), test.warns ? 1u : 0u);
        if (test.warns) {
            // The warning names both the asset and the field, so that the entry can be found in
            // the data.
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "Asset 'Tuning': field 'f'"));
        }
    }
}

TEST(JsonReadTest, RangedFloatFieldsOutsideTheirRangeGiveTheDefault) {
    constexpr float kMax = std::numeric_limits<float>::max();
    struct Case {
        const char* object;
        float lowest;
        float highest;
        float expected;
    };
    // Whole numbers are accepted for float fields. With the widest limits, 3e38 still fits below
    // the float maximum of about 3.4e38, whereas 1e39 does not.
    const Case cases[] = {
        {R"({"f": 2.5})", 0.0f, 10.0f, 2.5f},
        {R"({"f": 10})", 0.0f, 10.0f, 10.0f},
        {R"({"f": 1e300})", 0.0f, 10.0f, 4.0f},
        {R"({"f": -0.5})", 0.0f, 10.0f, 4.0f},
        // Beyond the float range: converting it would be undefined behaviour.
        {R"({"f": 1e39})", -kMax, kMax, 4.0f},
        {R"({"f": -1e39})", -kMax, kMax, 4.0f},
        {R"({"f": 3e38})", -kMax, kMax, 3e38f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.object);
        LogCapture log;
        EXPECT_EQ(JsonRead(nlohmann::json::parse(test.object), "f", 4.0f, "Cars", test.lowest, test.highest),
                  test.expected);
        // The default 4.0 doubles as the sign of a refused value, so no case may have 4.0 as its
        // proper result.
        EXPECT_EQ(log.Count(LogLevel::Warning), test.expected == 4.0f ? 1u : 0u);
    }
}

}  // namespace
}  // namespace platform
