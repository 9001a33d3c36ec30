#pragma once

#include "platform/calendar/Culture.h"
#include "platform/calendar/LocalClock.h"

namespace platform {

// The device's culture and calendar clock, as game code reads them. Engine-scoped: a new engine starts
// with the machine's culture (from LC_ALL, LC_NUMERIC or LANG; invariant when unknown) and the system
// clock in the machine's time zone. Tests set both.
class DeviceCalendar {
  public:
    DeviceCalendar() = delete;

    static const Culture& CurrentCulture();
    static void SetCurrentCulture(const Culture& culture);
    static LocalClock& Clock();
};

}  // namespace platform
