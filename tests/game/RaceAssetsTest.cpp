/*
 * Writes a small JSON asset into a temporary folder, starts an engine on it, and checks what the
 * typed asset objects hold after loading. AssetFolder supplies the engine and the traffic layer,
 * and the Instance() accessors then read the asset through them. A LogCapture is created before
 * each AssetFolder, so it is already listening when the asset is read. The tests pair each
 * fallback value with the number of log entries it should produce, so a silent fallback fails as
 * surely as a wrong value.
 */
#include "game/TZ_PlayerCars.h"
#include "game/TZ_VexaroProperties.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace game {
namespace {

namespace fs = std::filesystem;

// An engine whose asset folder holds one asset with the given text.
class AssetFolder {
  public:
    // The folder name depends only on the process id, so two live instances in one process would
    // share a directory and the first destroyed would delete the other's files. The tests keep one
    // alive at a time; a loop builds and destroys one per pass.
    AssetFolder(const std::string& name, const std::string& text)
        : folder_(fs::temp_directory_path() / ("race-assets-" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the engine is given the folder.
        std::ofstream(folder_ / (name + ".json")) << text;
        engine_ = std::make_unique<platform::Engine>(platform::Engine::Options{nullptr, folder_});
        // The layer name in an asset becomes a bit mask, so the name must be defined before a test
        // first calls Instance(). Index 9 gives the mask 1u << 9, or 512, that the tests expect.
        platform::Layers().Define(9, "TrafficCar");
    }
    ~AssetFolder() {
        // The engine goes first so that it never outlives the folder it was given.
        engine_.reset();
        fs::remove_all(folder_);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // used it.
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

  private:
    fs::path folder_;
    std::unique_ptr<platform::Engine> engine_;
};

// One field of the tuning asset out of its range: the code default applies, with one warning naming it.
struct TuningCase {
    const char* field;
    // Raw JSON text pasted in unquoted, so a string value has to carry its own escaped quotes, as
    // "many" does.
    const char* value;
    std::function<int(const TZ_VexaroProperties&)> read;
    // The value 10000 also marks the one valid case, for which the test expects no warning. A new
    // valid case with another value would need that check changed.
    int expected;
};

TEST(RaceAssetsTest, TuningFieldsOutOfRangeTakeTheCodeDefault) {
    const TuningCase cases[] = {
        {"_totalDistanceMoneyMP", "1e20", [](const auto& p) { return p._totalDistanceMoneyMP; }, 360},
        {"_totalDistanceMoneyMP", "-360", [](const auto& p) { return p._totalDistanceMoneyMP; }, 360},
        {"_totalNearMissMoneyMP", "-1e20", [](const auto& p) { return p._totalNearMissMoneyMP; }, 30},
        {"_totalOverspeedMoneyMP", "10001", [](const auto& p) { return p._totalOverspeedMoneyMP; }, 20},
        {"_totalOppositeDirectionMP", "\"many\"", [](const auto& p) { return p._totalOppositeDirectionMP; },
         30},
        {"_minimumSpeedForGainScore", "1e300", [](const auto& p) { return p._minimumSpeedForGainScore; }, 80},
        {"_minimumSpeedForHighSpeed", "-5", [](const auto& p) { return p._minimumSpeedForHighSpeed; }, 100},
        {"_minimumCollisionForGameOver", "1e9", [](const auto& p) { return p._minimumCollisionForGameOver; },
         4},
        // In range: taken as it stands.
        {"_totalDistanceMoneyMP", "10000", [](const auto& p) { return p._totalDistanceMoneyMP; }, 10000},
    };
    // The pairs probe both ends of the range: 10001 is refused while 10000 is kept, negatives are
    // refused, and 1e20 or 1e300 would not fit an int at all. A string in a number field counts as
    // a bad value too.
    for (const TuningCase& test : cases) {
        SCOPED_TRACE(std::string(test.field) + " = " + test.value);
        platform::LogCapture log;
        // The first literal ends with the quote that opens the field name, giving for example
        // {"trafficCarsLayer": "TrafficCar", "_totalDistanceMoneyMP": 1e20}. The layer is named
        // validly so that the only possible warning comes from the field under test.
        AssetFolder assets("TZ_VexaroProperties", std::string(R"({"trafficCarsLayer": "TrafficCar", ")") +
                                                      test.field + "\": " + test.value + "}");
        const TZ_VexaroProperties* tuning = TZ_VexaroProperties::Instance();
        ASSERT_NE(tuning, nullptr);
        EXPECT_EQ(test.read(*tuning), test.expected);
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), test.expected == 10000 ? 0u : 1u);
        // A bad number must not disturb the neighbouring field, which still resolves to its own
        // mask.
        EXPECT_EQ(tuning->trafficCarsLayer, 1u << 9);
    }
}

// Hits on traffic must still end a run: a bad or absent layer name falls back to the traffic layer.
TEST(RaceAssetsTest, AnUnknownTrafficLayerIsAnErrorNamingIt) {
    struct Case {
        const char* value;
        platform::LogLevel level;
        const char* message;
    };
    const Case cases[] = {
        {"\"Trafic\"", platform::LogLevel::Error,
         "trafficCarsLayer names no layer: 'Trafic'; using 'TrafficCar'"},
        {"\"\"", platform::LogLevel::Error, "trafficCarsLayer names no layer: ''"},
        {"7", platform::LogLevel::Warning, "field 'trafficCarsLayer' has the wrong type"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.value);
        platform::LogCapture log;
        AssetFolder assets("TZ_VexaroProperties", std::string(R"({"trafficCarsLayer": )") + test.value + "}");
        ASSERT_NE(TZ_VexaroProperties::Instance(), nullptr);
        EXPECT_EQ(TZ_VexaroProperties::Instance()->trafficCarsLayer, 1u << 9);
        // Instance() has been called twice by now, so a single entry shows that the problem is
        // reported once and not on each access.
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(test.level, test.message));
    }
}

TEST(RaceAssetsTest, AMissingTuningAssetIsReportedOnce) {
    platform::LogCapture log;
    AssetFolder assets("Unrelated", "{}");
    // Three passes with three lookups each make nine accesses, yet one warning is expected in
    // total. Instance() stays null throughout, while InstanceOrDefaults() still gives usable
    // values.
    for (int access = 0; access < 3; ++access) {
        EXPECT_EQ(TZ_VexaroProperties::Instance(), nullptr);
        EXPECT_EQ(TZ_VexaroProperties::InstanceOrDefaults()._totalDistanceMoneyMP, 360);
        EXPECT_EQ(TZ_VexaroProperties::InstanceOrDefaults().trafficCarsLayer, 1u << 9) << "hits still count";
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Asset 'TZ_VexaroProperties' is missing"));
}

TEST(RaceAssetsTest, CatalogueFiguresOutOfRangeTakeTheCodeDefault) {
    platform::LogCapture log;
    AssetFolder assets("TZ_PlayerCars", R"({"cars": [
        {"maxSpeed": 1e300, "maxHandling": -1, "maxBraking": 11, "price": 1e20, "realmoneyprice": -1},
        {"maxSpeed": 1e39, "maxHandling": 2.5, "maxBraking": 0, "price": -5, "realmoneyprice": 3}]})");
    // The first car breaks all five fields and the second only one. 1e39 is a valid double but
    // exceeds the largest float, about 3.4e38, so it takes the default speed as well.
    const TZ_PlayerCars* catalogue = TZ_PlayerCars::Instance();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->cars.size(), 2u);
    const Cars& bad = catalogue->cars[0];
    EXPECT_EQ(bad.maxSpeed, 200.0f);
    EXPECT_EQ(bad.maxHandling, 4.0f);
    EXPECT_EQ(bad.maxBraking, 4.0f);
    EXPECT_EQ(bad.price, 25000);
    EXPECT_EQ(bad.realmoneyprice, 1);
    const Cars& good = catalogue->cars[1];
    EXPECT_EQ(good.maxSpeed, 200.0f) << "beyond a float";
    EXPECT_EQ(good.maxHandling, 2.5f);
    EXPECT_EQ(good.maxBraking, 0.0f);
    EXPECT_EQ(good.price, -5) << "0 or less: a free car";
    EXPECT_EQ(good.realmoneyprice, 3);
    // Five warnings from the first car plus one for the second car's maxSpeed. The second car's
    // price of -5 and braking of 0 are accepted and add none.
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 6u);
}

}  // namespace
}  // namespace game
