/*
 * Holds the current culture and clock in one DeviceState obtained through EngineStatic, so both
 * are initialised together from the environment.
 */
#include "platform/calendar/DeviceCalendar.h"

#include "platform/engine/World.h"

#include <cstdlib>

namespace platform {
namespace {

const Culture& MachineCulture() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        if (const Culture* culture = Culture::Find(value)) return *culture;
        // The first variable that is set decides, even if its culture is unknown: LC_ALL=fr_FR
        // with LANG=de_DE gives the invariant culture.
        break;
    }
    return Culture::Invariant();
}

struct DeviceState {
    const Culture* culture = &MachineCulture();
    LocalClock clock{TimeZoneRule::MachineLocal().value_or(TimeZoneRule::Utc())};
};

DeviceState& State() {
    return EngineStatic<DeviceState>();
}

}  // namespace

const Culture& DeviceCalendar::CurrentCulture() {
    return *State().culture;
}

void DeviceCalendar::SetCurrentCulture(const Culture& culture) {
    // Only the address is kept, so the culture must outlive its use here.
    State().culture = &culture;
}

LocalClock& DeviceCalendar::Clock() {
    return State().clock;
}

}  // namespace platform
