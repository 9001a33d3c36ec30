/*
 * Runs down one lent car's test drive and locks the car again at its end. Start turns the stored
 * end time into seconds left, then either starts CountDown or ends the drive at once. CountDown
 * refreshes the play button about once a second. Expiry, the shortcut key and a start after the
 * end all finish in DisableTestDrive, which clears the stored state.
 */
#include "garage/TestDriveChecker.h"

#include "game/TZ_API.h"
#include "garage/TZ_MainMenuHandler.h"
#include "garage/TestDriveManager.h"
#include "platform/calendar/BinaryDate.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/core/Log.h"
#include "platform/device/Input.h"
#include "platform/engine/World.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace game {
namespace {

// Takes only text that is wholly a decimal integer within 64 bits: "-42" gives -42, while "42x", "
// 42" and "" give nullopt.
std::optional<std::int64_t> ParseInteger(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit without an error, so the end position has to be
    // checked too.
    if (status != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void TestDriveChecker::Start() {
    const std::string text = platform::Preferences().GetString("TestDriveEndTime", "");
    if (text.empty()) return;
    const std::optional<std::int64_t> binary = ParseInteger(text);
    const platform::LocalClock& clock = platform::DeviceCalendar::Clock();
    // Text that is no number and a number that is no date both leave this empty; the stored keys
    // then stay as they are.
    const std::optional<platform::DateTime> end =
        binary ? platform::BinaryDate::FromBinary(*binary, clock.Zone()) : std::nullopt;
    if (!end) {
        platform::Log::Warning(
            "TestDriveChecker: the stored test-drive end '{}' is not a date; no test drive", text);
        return;
    }
    const double secondsLeft = (*end - clock.Now()).TotalSeconds();
    if (secondsLeft > 0.0) {
        testDriveActive = true;
        countDown_ = StartRoutine(CountDown(static_cast<float>(secondsLeft)));
    } else {
        DisableTestDrive();
    }
}

void TestDriveChecker::Update() {
    if (developerShortcuts && platform::Input::GetKeyDown(platform::Key::T)) DisableTestDrive();
}

platform::Routine TestDriveChecker::CountDown(float secondsLeft) {
    const int lentCar = platform::Preferences().GetInt("TestDriveCarIndex", -1);
    while (secondsLeft > 0.0f) {
        // Subtracted before the label is made: 10 seconds left shows 9 first and 0 on the tenth
        // turn, and each turn waits a second.
        secondsLeft -= 1.0f;
        if (playButtonText) {
            // Looked up on each turn, since the selected car can change during the countdown.
            const TZ_MainMenuHandler* menu = TZ_MainMenuHandler::Instance();
            if (menu != nullptr && menu->carIndex == lentCar) {
                const std::string label = TestDriveManager::PlayLabel(secondsLeft);
                playButtonText->SetText(label);
                platform::Log::Info("{}", label);
            } else {
                playButtonText->SetText("PLAY");
            }
        }
        co_await platform::WaitForSeconds{1.0};
    }
    // Emptied before the call below, so that DisableTestDrive doesn't stop the very routine that
    // is running it.
    countDown_ = {};
    DisableTestDrive();
}

void TestDriveChecker::DisableTestDrive() {
    // An ended drive shows no more time left.
    StopRoutine(std::exchange(countDown_, {}));
    testDriveActive = false;
    platform::PreferenceStore& store = platform::Preferences();
    const int lentCar = store.GetInt("TestDriveCarIndex", -1);
    // Without a lent car nothing is locked, but the active flag and the end time are still
    // cleared.
    if (lentCar != -1) {
        TZ_API::LockVehice(lentCar);
        store.DeleteKey("TestDriveCarIndex");
    }
    store.SetInt("TestDriveActive", 0);
    store.DeleteKey("TestDriveEndTime");
    if (playButtonText) playButtonText->SetText("PLAY");
}

}  // namespace game
