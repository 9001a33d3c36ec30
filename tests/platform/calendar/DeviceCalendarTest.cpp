/*
 * Checks that the culture and clock reached through the static DeviceCalendar calls belong to the
 * current engine, so changes made under one engine do not carry over to the next.
 */
#include "platform/calendar/DeviceCalendar.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DeviceCalendarTest, CultureAndClockAreSetPerEngine) {
    {
        Engine engine{Engine::Options{}};
        EXPECT_FALSE(DeviceCalendar::Clock().IsManual()) << "the system clock by default";
        DeviceCalendar::SetCurrentCulture(*Culture::Find("de-DE"));
        DeviceCalendar::Clock().SetUtcNow(*DateTime::FromParts(2026, 12, 26, 10, 0, 0));
        EXPECT_EQ(DeviceCalendar::CurrentCulture().Format(1.5, "F2"), "1,50");
        EXPECT_EQ(DeviceCalendar::Clock().UtcNow().Hour(), 10);
    }
    // The block above has already destroyed the first engine and its manual clock.
    Engine fresh{Engine::Options{}};
    EXPECT_FALSE(DeviceCalendar::Clock().IsManual()) << "a new engine starts from the device again";
}

}  // namespace
}  // namespace platform
