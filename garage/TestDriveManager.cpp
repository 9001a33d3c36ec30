/*
 * Keeps a map from car index to the end and length of its loan, and relocks cars whose time has
 * run out. The map is filled from one preference text at first use, and each later change made
 * here is written back at once, so loans carry over a restart. Once a second the timer loop looks
 * only at the car on display, so another car's loan that runs out stays in the map until that car
 * is asked about.
 */
#include "garage/TestDriveManager.h"

#include "game/TZ_API.h"
#include "game/TestDriveDictWrapper.h"
#include "garage/TZ_MainMenuHandler.h"
#include "platform/calendar/BinaryDate.h"
#include "platform/calendar/DeviceCalendar.h"
#include "platform/core/Log.h"
#include "platform/device/Input.h"
#include "platform/engine/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

platform::DateTime Now() {
    return platform::DeviceCalendar::Clock().Now();
}

}  // namespace

void TestDriveManager::Start() {
    EnsureLoaded();
    StartRoutine(UpdateTimerLoop());
}

// LoadData empties the map before it reads, so the methods here come through this check, which
// skips a second read.
void TestDriveManager::EnsureLoaded() {
    if (!loaded_) LoadData();
}

void TestDriveManager::Update() {
    if (!developerShortcuts || !platform::Input::GetKeyDown(platform::Key::T)) return;
    const TZ_MainMenuHandler* menu = TZ_MainMenuHandler::Instance();
    EnsureLoaded();
    // LockAndRemoveCar locks whatever index it is given, so the lookup keeps the key from locking
    // a car that is not on loan.
    if (menu != nullptr && activeTestDrives.contains(menu->carIndex)) LockAndRemoveCar(menu->carIndex);
}

void TestDriveManager::AddTestDrive(int carIndex, int durationMinutes) {
    EnsureLoaded();
    const int minutes = std::max(durationMinutes, 0);
    // Replaces a running loan instead of adding to it: 10 minutes lent with 7 still left end 10
    // minutes from now, not 17.
    activeTestDrives[carIndex] = {Now().AddMinutes(minutes), minutes};
    SaveData();
}

void TestDriveManager::EndTestDrive(int carIndex) {
    EnsureLoaded();
    if (activeTestDrives.erase(carIndex) > 0) SaveData();
}

void TestDriveManager::LoadData() {
    // Set before anything can fail: an empty or invalid record counts as loaded too, or the timer
    // would parse it and warn again every second.
    loaded_ = true;
    activeTestDrives.clear();
    const std::string text = platform::Preferences().GetString(TestDriveDictWrapper::kKey, "");
    if (text.empty()) return;
    const std::optional<TestDriveDictWrapper> record = TestDriveDictWrapper::FromJson(text);
    if (!record) {
        // Kept as it is until the next change writes a valid record over it.
        platform::Log::Warning(
            "TestDriveManager: the stored test drives are not a valid record; none are loaded");
        return;
    }
    const platform::TimeZoneRule& zone = platform::DeviceCalendar::Clock().Zone();
    for (const TestDriveEntry& entry : record->entries) {
        if (const std::optional<platform::DateTime> end =
                platform::BinaryDate::FromBinary(entry.endTimeBinary, zone)) {
            activeTestDrives[entry.carIndex] = {*end, entry.durationMinutes};
        } else {
            platform::Log::Warning(
                "TestDriveManager: the test drive of car {} has no valid end; it is dropped", entry.carIndex);
        }
    }
}

void TestDriveManager::SaveData() {
    TestDriveDictWrapper record;
    const platform::TimeZoneRule& zone = platform::DeviceCalendar::Clock().Zone();
    for (const auto& [car, drive] : activeTestDrives)
        record.entries.push_back({car, platform::BinaryDate::ToBinary(drive.end, zone), drive.minutes});
    platform::PreferenceStore& store = platform::Preferences();
    store.SetString(TestDriveDictWrapper::kKey, record.ToJson());
    store.Save();
}

void TestDriveManager::LockAndRemoveCar(int index) {
    TZ_API::LockVehice(index);
    activeTestDrives.erase(index);
    SaveData();
}

platform::Routine TestDriveManager::UpdateTimerLoop() {
    while (true) {
        Check();
        co_await platform::WaitForSeconds{1.0};
    }
}

void TestDriveManager::Check() {
    TZ_MainMenuHandler* menu = TZ_MainMenuHandler::Instance();
    if (menu == nullptr) return;
    const int car = menu->carIndex;
    // Runs first because it also loads the record, which the lookup below relies on.
    if (EndIfOver(car)) {
        // Shown again with its price: the play button goes.
        menu->SpawnCar();
        return;
    }
    const auto drive = activeTestDrives.find(car);
    if (drive == activeTestDrives.end()) {
        if (playButtonText) playButtonText->SetText("PLAY");
        return;
    }
    // The clock is read again here, so the time left may have slipped just below zero; PlayLabel
    // shows that as 00:00.
    if (playButtonText) playButtonText->SetText(PlayLabel((drive->second.end - Now()).TotalSeconds()));
}

bool TestDriveManager::EndIfOver(int carIndex) {
    EnsureLoaded();
    const auto drive = activeTestDrives.find(carIndex);
    if (drive == activeTestDrives.end()) return false;
    // An end further ahead than the drive's own length means the device clock was set back (or the
    // record edited): it is pulled in, so that no car is kept for good.
    const platform::DateTime now = Now();
    TestDrive& lent = drive->second;
    // A car lent for 10 minutes at 12:00 ends at 12:10; with the clock set back to 11:00 the
    // latest end is 11:10, so 70 minutes left become 10.
    const platform::DateTime latestEnd = now.AddMinutes(lent.minutes);
    if (lent.end > latestEnd) {
        platform::Log::Warning(
            "TestDriveManager: the test drive of car {} ends too far ahead (clock set back?); "
            "it ends {} minutes from now",
            carIndex, lent.minutes);
        lent.end = latestEnd;
        SaveData();
    }
    // Exactly zero seconds left counts as over, so a loan of 0 minutes ends at its first check.
    if ((lent.end - now).TotalSeconds() > 0.0) return false;
    LockAndRemoveCar(carIndex);
    return true;
}

std::string TestDriveManager::PlayLabel(double secondsLeft) {
    // Minutes and seconds are cut in single precision, as the play button has always shown them.
    // Bounded so that the conversions below are defined for any input.
    const float left = static_cast<float>(std::clamp(secondsLeft, 0.0, 1e9));
    const auto minutes = static_cast<long long>(std::floor(left / 60.0f));
    const auto seconds = static_cast<long long>(std::floor(std::fmod(left, 60.0f)));
    // 125.9 seconds give 02:05. Two digits are a minimum, so 6000 seconds give 100:00.
    return fmt::format("PLAY {:02d}:{:02d}", minutes, seconds);
}

}  // namespace game
