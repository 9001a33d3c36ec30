/*
 * Checks how numbers and dates turn into text and back under the invariant, en-US and de-DE
 * cultures. Tables of cases run through the cultures side by side; en-US shares the invariant
 * column for numbers but has its own for dates. Fixed-point text is reached in two ways, directly
 * from a double or through NumberText::FixedPointDigits and FormatFixedPoint, and the two must
 * agree. Bad input never throws: an unknown format is logged and replaced by the general form,
 * while text that does not parse gives an empty optional.
 */
#include "platform/calendar/Culture.h"
#include "platform/calendar/NumberText.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// Find answers null for a name it does not know, so this helper and the next depend on both
// cultures being built in.
const Culture& EnUs() {
    return *Culture::Find("en-US");
}
const Culture& DeDe() {
    return *Culture::Find("de-DE");
}

// value() unwraps the checked result, so the tables can hold real dates only.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime::FromParts(year, month, day, hour, minute, second).value();
}

TEST(CultureTest, CulturesAreFoundByTheirUsualNames) {
    // Pointers are compared, not contents: a culture is one shared object however its name is
    // spelled. Case, an underscore for the hyphen and an encoding suffix make no difference.
    EXPECT_EQ(Culture::Find("de-DE"), &DeDe());
    EXPECT_EQ(Culture::Find("de_DE.UTF-8"), &DeDe());
    EXPECT_EQ(Culture::Find("EN-us"), &EnUs());
    EXPECT_EQ(Culture::Find(""), &Culture::Invariant());
    EXPECT_EQ(Culture::Find("C.UTF-8"), &Culture::Invariant());
    EXPECT_EQ(Culture::Find("fr-FR"), nullptr);
    // A language without its region is not completed to de-DE.
    EXPECT_EQ(Culture::Find("de"), nullptr);
    EXPECT_EQ(DeDe().Name(), "de-DE");
}

TEST(CultureTest, FixedPointRoundsTheExactValueHalfAwayFromZero) {
    struct Case {
        double value;
        const char* format;
        const char* invariant;
        const char* german;
    };
    // Rounding has to work on the exact binary value. 2.675 is stored slightly below its decimal
    // form, yet 2.675 * 100 comes out as exactly 267.5 in double arithmetic and would round to
    // 2.68 instead of 2.67. "F" alone means two decimals. The empty format and "G" give the
    // general form, which here writes 0.0001 and fifteen-digit integers plainly but switches to an
    // exponent at 1E+15 and for -0.00001234.
    const Case cases[] = {
        {1.5, "F2", "1.50", "1,50"},    // a distance of 1.5 km on the HUD
        {0.125, "F2", "0.13", "0,13"},  // exactly half: away from zero
        {-0.125, "F2", "-0.13", "-0,13"},
        {2.675, "F2", "2.67", "2,67"},     // really 2.67499999...
        {1.005, "F2", "1.00", "1,00"},     // really 1.00499999...
        {-0.005, "F2", "-0.01", "-0,01"},  // really -0.005000...0104
        {0.0005, "F3", "0.001", "0,001"},
        {9.995, "F2", "9.99", "9,99"},
        {99.5, "F0", "100", "100"},
        {0.5, "F0", "1", "1"},
        {2.5, "F0", "3", "3"},
        {-2.5, "F0", "-3", "-3"},
        {0.4, "F0", "0", "0"},
        {-0.4, "F0", "0", "0"},  // rounds to zero: no minus sign
        {-0.0, "F2", "0.00", "0,00"},
        {12'000.0, "F0", "12000", "12000"},  // no group separators
        {1234.56, "F1", "1234.6", "1234,6"},
        {0.85f, "F3", "0.850", "0,850"},  // colour components are floats
        {0.05f, "F3", "0.050", "0,050"},
        {1e21, "F0", "1000000000000000000000", "1000000000000000000000"},
        {5e-324, "F2", "0.00", "0,00"},
        {7.0, "F", "7.00", "7,00"},
        {1.5, "", "1.5", "1,5"},
        {0.1, "G", "0.1", "0,1"},
        {1e15, "", "1E+15", "1E+15"},
        {123456789012345.0, "", "123456789012345", "123456789012345"},
        {0.0001, "", "0.0001", "0,0001"},
        {-0.00001234, "", "-1.234E-05", "-1,234E-05"},
        {std::numeric_limits<double>::quiet_NaN(), "F2", "NaN", "NaN"},
        {-std::numeric_limits<double>::infinity(), "F2", "-Infinity", "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of " + c.invariant);
        EXPECT_EQ(Culture::Invariant().Format(c.value, c.format), c.invariant);
        EXPECT_EQ(EnUs().Format(c.value, c.format), c.invariant);
        EXPECT_EQ(DeDe().Format(c.value, c.format), c.german);
    }
}

// The digits tell the text: two values with the same digits show the same fixed-point text, two with
// different digits different texts, and where a double product cannot tell the rounding there are none.
TEST(CultureTest, FixedPointDigitsTellTheTextWithoutFormatting) {
    std::vector<double> values{
        0.125, -0.125, 2.675, 1.005, -0.005, 0.0005,  9.995, 99.5,  0.5,  2.5,
        -2.5,  0.4,    -0.4,  -0.0,  0.0,    1234.56, 0.85f, 0.05f, 1e14, 4503599627370495.0};
    // Thousandths from -3 to 3 hit many halfway points, and the nudges step just off them: at two
    // decimals 0.125 is a tie, while 0.124999999 must give 12 and 0.125000001 must give 13.
    for (int step = -3000; step <= 3000; ++step) {
        const double value = step / 1000.0;
        for (double nudge : {0.0, 1e-9, -1e-9, 1e-15}) values.push_back(value + nudge);
        values.push_back(static_cast<float>(value * 57.3));  // the HUD's numbers are floats
    }
    for (int decimals = 0; decimals <= 3; ++decimals) {
        const std::string format = "F" + std::to_string(decimals);
        // The two maps check the match in both directions. try_emplace keeps the first entry for a
        // key and returns it, so a later value with the same key is compared with the first one
        // seen. At two decimals 1.0051 and 1.01 both give 101 and "1.01".
        std::map<std::int64_t, std::string> texts;
        std::map<std::string, std::int64_t> digitsOf;
        for (double value : values) {
            const std::optional<std::int64_t> digits = NumberText::FixedPointDigits(value, decimals);
            // No digits means that the caller has to format the value, so there is nothing to
            // compare.
            if (!digits) continue;
            const std::string text = Culture::Invariant().Format(value, format);
            SCOPED_TRACE(format + " of " + text);
            EXPECT_EQ(texts.try_emplace(*digits, text).first->second, text);
            EXPECT_EQ(digitsOf.try_emplace(text, *digits).first->second, *digits);
            // The digits make the same text without the value, in each culture's symbols.
            EXPECT_EQ(Culture::Invariant().FormatFixedPoint(*digits, decimals), text);
            EXPECT_EQ(DeDe().FormatFixedPoint(*digits, decimals), DeDe().Format(value, format));
        }
    }
    struct Open {
        double value;
        int decimals;
    };
    // Cases that must give no digits: a scaled value at or too near a half (0.125 * 100 is 12.5),
    // one as large as 2^52, where doubles no longer have a fraction, a number of decimals out of
    // range, and values that are not finite. An exact tie is left out too, although Format itself
    // can round it.
    const Open open[] = {{0.125, 2},
                         {1.005, 2},  // 100.49999999999999 as a double product: too close to tell
                         {2.5, 0},
                         {-0.5, 0},
                         {0x1p52, 0},
                         {1.0, 16},
                         {1.0, -1},
                         {std::numeric_limits<double>::quiet_NaN(), 1},
                         {std::numeric_limits<double>::infinity(), 1}};
    for (const Open& o : open)
        EXPECT_EQ(NumberText::FixedPointDigits(o.value, o.decimals), std::nullopt) << o.value;
    // 100.49 and 100.51 lie far enough from the half to be decided, so the band of refused values
    // around it is narrow.
    EXPECT_EQ(NumberText::FixedPointDigits(1.0049, 2), 100);
    EXPECT_EQ(NumberText::FixedPointDigits(1.0051, 2), 101);
    EXPECT_EQ(NumberText::FixedPointDigits(-0.004, 2), 0) << "no sign for a value that shows as zero";
    // Scaled by ten this is -12345.6, which rounds to -12346; the next line puts the decimal comma
    // back before the last digit.
    EXPECT_EQ(NumberText::FixedPointDigits(-1234.56, 1), -12346);
    EXPECT_EQ(DeDe().FormatFixedPoint(-12346, 1), "-1234,6");
    // Fewer digits than decimals: zeros are filled in up to one place before the point, so -5
    // becomes -0.05 and not -.5 or -5.
    EXPECT_EQ(Culture::Invariant().FormatFixedPoint(-5, 2), "-0.05");
    EXPECT_EQ(Culture::Invariant().FormatFixedPoint(0, 3), "0.000");
    // The smallest 64-bit integer has no positive counterpart, so its digits cannot be had by
    // simply negating it.
    EXPECT_EQ(Culture::Invariant().FormatFixedPoint(std::numeric_limits<std::int64_t>::min(), 0),
              "-9223372036854775808");
}

TEST(CultureTest, IntegersTakeMinimumDigitsAndFixedDecimals) {
    struct Case {
        std::int64_t value;
        const char* format;
        const char* invariant;
        const char* german;
    };
    // The number after D is a minimum: shorter values get leading zeros, longer ones are not cut,
    // and the minus sign does not count, so -5 with D2 is -05. F adds zeros as decimals, since an
    // integer has no fraction to round.
    const Case cases[] = {
        {5, "D2", "05", "05"},
        {-5, "D2", "-05", "-05"},
        {123, "D2", "123", "123"},
        {0, "D2", "00", "00"},
        {7, "d3", "007", "007"},
        {42, "", "42", "42"},
        {42, "D", "42", "42"},
        {-7, "d", "-7", "-7"},
        {std::numeric_limits<std::int64_t>::min(), "D", "-9223372036854775808", "-9223372036854775808"},
        {12'000, "F0", "12000", "12000"},
        {7, "F2", "7.00", "7,00"},
        {std::numeric_limits<std::int64_t>::min(), "D2", "-9223372036854775808", "-9223372036854775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of " + c.invariant);
        EXPECT_EQ(Culture::Invariant().FormatInteger(c.value, c.format), c.invariant);
        EXPECT_EQ(DeDe().FormatInteger(c.value, c.format), c.german);
    }
    // 99 is the largest width taken; d100 is among the malformed formats below.
    EXPECT_EQ(Culture::Invariant().FormatInteger(3, "D99"), std::string(98, '0') + "3");
}

TEST(CultureTest, UnknownFormatsAreLoggedAndFallBackToTheGeneralForm) {
    LogCapture capture;
    // The fallback still uses the culture's own symbols, hence the comma.
    EXPECT_EQ(DeDe().Format(2.5, "X2"), "2,5");
    EXPECT_EQ(DeDe().Format(2.5, "D2"), "2,5");  // integer formats do not take doubles
    EXPECT_EQ(DeDe().Format(2.5, "F-1"), "2,5");
    EXPECT_EQ(DeDe().Format(2.5, "G5"), "2,5");
    EXPECT_EQ(DeDe().FormatInteger(12, "N0"), "12");
    // Five calls with five different strings. Repeats of a string would not add to the count, as
    // the next test shows.
    EXPECT_EQ(capture.Count(LogLevel::Error), 5u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"X2\""));
}

TEST(CultureTest, MalformedFormatsNeverThrowAndAreLoggedOncePerString) {
    // The last entry is built with its length so that it keeps the zero byte; from a plain literal
    // it would be "D", a valid integer format. The entry before it has more digits than a 64-bit
    // integer can hold, so reading the width must cope with overflow.
    const std::string formats[] = {"D-1",
                                   "d100",
                                   "F100",
                                   "F-",
                                   "FF",
                                   "D2.5",
                                   "D 2",
                                   "\xFF",
                                   "%d",
                                   "{0:N2}",
                                   std::string(1000, '9'),
                                   "D99999999999999999999",
                                   std::string("D\0", 2)};
    for (const std::string& format : formats) {
        SCOPED_TRACE(format);
        // A fresh capture for each string keeps the counts apart. The two rounds make four calls,
        // but the second round adds no errors.
        LogCapture capture;
        for (int time = 0; time < 2; ++time) {
            EXPECT_EQ(DeDe().FormatInteger(-42, format), "-42");
            EXPECT_EQ(DeDe().Format(-2.5, format), "-2,5");
        }
        EXPECT_EQ(capture.Count(LogLevel::Error), 2u);  // one for integers, one for doubles
    }
}

TEST(CultureTest, NumbersParseWithTheCulturesSeparatorsAndSigns) {
    struct Case {
        const char* text;
        std::optional<double> invariant;
        std::optional<double> german;
    };
    const std::optional<double> none;
    // Group separators may stand between digits of the integer part, but their spacing is not
    // checked: "1,2.3" is 12.3, and a German "1.5" is 15. They may not lead, trail, double up or
    // follow the decimal separator. A decimal separator may lead or trail as long as there is a
    // digit. One sign is allowed, before or after the number and touching it, and white space is
    // dropped at the ends only.
    const Case cases[] = {
        {" 1.234,5 ", none, 1234.5},
        {"1,234.5", 1234.5, none},
        {"12,000", 12000.0, 12.0},
        {"1.5", 1.5, 15.0},  // a German group separator
        {"1,2,3", 123.0, none},
        {"12000", 12000.0, 12000.0},
        {"\t42\n", 42.0, 42.0},
        {"+5", 5.0, 5.0},
        {"-5", -5.0, -5.0},
        {"5-", -5.0, -5.0},
        {"5.", 5.0, none},
        {".5", 0.5, none},
        {"5.", 5.0, none},
        {"0", 0.0, 0.0},
        {"-5-", none, none},
        {"+-5", none, none},
        {"- 5", none, none},
        {"5 -", none, none},
        {"1,,2", none, none},
        {",5", none, 0.5},
        {"5,", none, 5.0},
        {"1.2.3", none, 123.0},
        {"1,2.3", 12.3, none},
        {"", none, none},
        {"   ", none, none},
        {".", none, none},
        {"-", none, none},
        {"abc", none, none},
        {"12a", none, none},
        {"1e5", none, none},
        {"0x10", none, none},
        {"NaN", none, none},
        {"(5)", none, none},
        {"$5", none, none},
        {"\xef\xbc\x91", none, none},  // a full-width digit one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(Culture::Invariant().ParseNumber(c.text), c.invariant);
        EXPECT_EQ(EnUs().ParseNumber(c.text), c.invariant);
        EXPECT_EQ(DeDe().ParseNumber(c.text), c.german);
    }
    // -0.0 == 0.0 holds, so an equality check would miss a lost sign.
    EXPECT_TRUE(std::signbit(Culture::Invariant().ParseNumber("-0").value()));
}

TEST(CultureTest, NumbersBeyondTheDoubleRangeFailAndTinyOnesReadAsZero) {
    // Huge is 10^400, above the largest double of about 1.8 * 10^308; tiny is 10^-401, below the
    // smallest positive one. The first is refused rather than read as infinity, the second is
    // close enough to zero to count as zero.
    const std::string huge = "1" + std::string(400, '0');
    const std::string tiny = "0." + std::string(400, '0') + "1";
    EXPECT_FALSE(Culture::Invariant().ParseNumber(huge));
    EXPECT_FALSE(Culture::Invariant().ParseNumber("-" + huge));
    EXPECT_EQ(Culture::Invariant().ParseNumber(tiny), 0.0);
    // 24 digits and 285 zeros make a 309-digit number whose nearest double is the largest finite
    // one, so it must still be accepted.
    EXPECT_EQ(Culture::Invariant().ParseNumber("179769313486231570000000" + std::string(285, '0')),
              std::numeric_limits<double>::max());
    // What the HUD writes reads back.
    EXPECT_EQ(DeDe().ParseNumber(DeDe().Format(98765.4321, "F2")), 98765.43);
}

TEST(CultureTest, DateTextFollowsEachCulturesGeneralForm) {
    struct Case {
        DateTime moment;
        const char* invariant;
        const char* american;
        const char* german;
    };
    // Midnight and noon are the cases to watch in American text: hour 0 is written as 12 AM and
    // hour 12 as 12 PM. American months, days and hours have no leading zeros, while the other two
    // cultures pad to two digits. Years take four digits in all three, even year 1.
    const Case cases[] = {
        {At(2026, 12, 26, 13, 5, 9), "12/26/2026 13:05:09", "12/26/2026 1:05:09 PM", "26.12.2026 13:05:09"},
        {At(2026, 1, 5, 0, 7, 8), "01/05/2026 00:07:08", "1/5/2026 12:07:08 AM", "05.01.2026 00:07:08"},
        {At(2026, 7, 4, 12), "07/04/2026 12:00:00", "7/4/2026 12:00:00 PM", "04.07.2026 12:00:00"},
        {DateTime::MinValue(), "01/01/0001 00:00:00", "1/1/0001 12:00:00 AM", "01.01.0001 00:00:00"},
        {DateTime::MaxValue(), "12/31/9999 23:59:59", "12/31/9999 11:59:59 PM", "31.12.9999 23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invariant);
        EXPECT_EQ(Culture::Invariant().FormatDateTime(c.moment), c.invariant);
        EXPECT_EQ(EnUs().FormatDateTime(c.moment), c.american);
        EXPECT_EQ(DeDe().FormatDateTime(c.moment), c.german);
        // Parsing gives back the moment to the second.
        const DateTime toTheSecond =
            c.moment.Date().AddSeconds(std::floor(c.moment.TimeOfDay().TotalSeconds()));
        // The text carries no fraction of a second, so the expected moment is cut down to the
        // whole second; rounding up could carry the last moment of a day into the next. Each
        // culture reads its own text.
        for (const Culture* culture : {&Culture::Invariant(), &EnUs(), &DeDe()}) {
            EXPECT_EQ(culture->ParseDateTime(culture->FormatDateTime(c.moment)), toTheSecond)
                << culture->Name();
        }
    }
}

TEST(CultureTest, DateTextParsingTakesVariantsAndRejectsOtherText) {
    struct Case {
        const Culture* culture;
        const char* text;
        std::optional<DateTime> expected;
    };
    const std::optional<DateTime> none;
    const Culture* us = &EnUs();
    const Culture* de = &DeDe();
    const Culture* inv = &Culture::Invariant();
    // Leading zeros, extra spaces, the seconds and the whole time may be left out or added, and a
    // missing time means midnight. A year needs exactly four digits, and an hour needs its
    // minutes. AM or PM is known to en-US alone and requires an hour from 1 to 12, so both
    // 13:05:09 PM and 0:05:09 AM fail; without it en-US takes 24-hour times. Separators must be
    // the culture's own, and the date must exist, which rules out 29 February 2025.
    const Case cases[] = {
        {us, "1/5/2026 0:07:08", At(2026, 1, 5, 0, 7, 8)},
        {us, "01/05/2026 12:07:08 am", At(2026, 1, 5, 0, 7, 8)},
        {us, "  1/5/2026   1:05 PM ", At(2026, 1, 5, 13, 5)},
        {us, "1/5/2026", At(2026, 1, 5)},
        {us, "2/29/2024 11:59:59 PM", At(2024, 2, 29, 23, 59, 59)},
        {de, "5.1.2026 7:08:09", At(2026, 1, 5, 7, 8, 9)},
        {inv, "1/5/2026 13:05:09", At(2026, 1, 5, 13, 5, 9)},
        {us, "", none},
        {us, "abc", none},
        {us, "13/26/2026 1:05:09 PM", none},
        {us, "2/29/2025 1:00:00 AM", none},
        {us, "12/26/26 1:05:09 PM", none},
        {us, "12/26/02026 1:05:09 PM", none},
        {us, "12/26/2026 13:05:09 PM", none},
        {us, "12/26/2026 0:05:09 AM", none},
        {us, "12/26/2026 1:05:09 XM", none},
        {us, "12/26/2026 1:05:09 PM x", none},
        {us, "12/26/2026T13:05:09", none},
        {us, "12/26/2026 1:05:60 PM", none},
        {us, "12/26/2026 24:00:00", none},
        {us, "12/26/2026 1:05:", none},
        {us, "12/26/2026 1", none},
        {us, "12/26/2026 100:05:09", none},
        {us, "26.12.2026 13:05:09", none},
        {de, "26.12.2026 13:05:09 PM", none},
        {de, "26/12/2026 13:05:09", none},
        {de, "12/26/2026 1:05:09 PM", none},
        {inv, "12/26/2026 1:05:09 PM", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.culture->Name() + " \"" + c.text + "\"");
        // Two empty optionals compare equal, so this one check covers both accepted and refused
        // text.
        EXPECT_EQ(c.culture->ParseDateTime(c.text), c.expected);
    }
}

}  // namespace
}  // namespace platform
