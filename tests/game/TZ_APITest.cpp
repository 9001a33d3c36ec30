/*
 * Exercises the static player-data calls for currency, car ownership and high scores against a
 * fresh engine per test. The calls take catalogue indexes or plain amounts and keep their results
 * in the preferences, which several tests read or write directly to pin the key names. The fixture
 * must register the catalogue before ownership is queried, because the keys come from its car
 * model names.
 */
#include "game/TZ_API.h"
#include "game/TZ_PlayerCars.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"

#include "tests/support/EventRecorder.h"
#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace game {

namespace {

// A catalogue of three entries, two of them sharing one car model.
class TZ_APITest : public ::testing::Test {
  protected:
    // Indexes 1 and 2 both name the Drifter model, which the ownership test relies on. The price
    // "cheap" is deliberately not a number. Both models get an empty template so that the
    // catalogue's names have something to refer to.
    void SetUp() override {
        engine.Assets().RegisterData("TZ_PlayerCars", R"({"cars": [
            {"vehicleName": "Comet", "playerCar": "Comet", "price": 0, "unlocked": true},
            {"vehicleName": "Drifter", "playerCar": "Drifter", "price": "cheap"},
            {"vehicleName": "Drifter Twin", "playerCar": "Drifter", "price": 9000}]})");
        for (const char* model : {"Comet", "Drifter"})
            engine.Assets().RegisterTemplate(model, [](platform::GameObject&) {});
    }

    // Declared before the engine, so it is built first and destroyed last and covers the engine's
    // whole life.
    platform::LogCapture log;
    platform::Engine engine{{}};
};

TEST_F(TZ_APITest, StartsEmpty) {
    EXPECT_EQ(TZ_API::GetCurrency(), 0);
    // The first car has "unlocked": true in the catalogue, yet the list is empty: that flag alone
    // does not record ownership.
    EXPECT_TRUE(TZ_API::UnlockedVehicles().empty());
    EXPECT_EQ(TZ_API::GetHighScores(), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(TZ_APITest, BalanceChangesNotifyAndSaturateAtTheIntLimits) {
    test_support::EventRecorder notifications(TZ_API::OnPlayerCoinsChanged());
    TZ_API::AddCurrency(300);
    TZ_API::ConsumeCurrency(500);
    EXPECT_EQ(TZ_API::GetCurrency(), -200) << "no balance check";
    EXPECT_EQ(platform::Preferences().GetInt("Currency"), -200);

    // From -200 this gives 2147483447, still in range; the next addition would overflow and stops
    // at the maximum.
    TZ_API::AddCurrency(std::numeric_limits<int>::max());
    TZ_API::AddCurrency(std::numeric_limits<int>::max());
    EXPECT_EQ(TZ_API::GetCurrency(), std::numeric_limits<int>::max());
    // Consuming the most negative int amounts to adding 2147483648, and that int cannot be negated
    // without overflow. The balance must stay at the maximum.
    TZ_API::ConsumeCurrency(std::numeric_limits<int>::min());
    EXPECT_EQ(TZ_API::GetCurrency(), std::numeric_limits<int>::max());
    // Three steps down: the maximum to 0, then to -2147483647, then past the lower limit, where it
    // stops at the minimum.
    TZ_API::ConsumeCurrency(std::numeric_limits<int>::max());
    TZ_API::ConsumeCurrency(std::numeric_limits<int>::max());
    TZ_API::ConsumeCurrency(std::numeric_limits<int>::max());
    EXPECT_EQ(TZ_API::GetCurrency(), std::numeric_limits<int>::min());
    // One notification for each of the eight calls, including the one that left the balance at its
    // maximum.
    EXPECT_EQ(notifications.count(), 8u);
}

TEST_F(TZ_APITest, OwnershipIsKeyedByTheCarModelName) {
    TZ_API::UnlockVehice(1);
    EXPECT_TRUE(TZ_API::OwnedVehicle(1));
    EXPECT_TRUE(TZ_API::OwnedVehicle(2)) << "the twin shares the model and so the key";
    EXPECT_FALSE(TZ_API::OwnedVehicle(0));
    EXPECT_EQ(platform::Preferences().GetInt("DrifterOwned"), 1);
    EXPECT_EQ(TZ_API::UnlockedVehicles(), (std::vector<int>{1, 2}));
    // Locking through the twin's index clears the shared key, so car 1 is no longer owned either.
    TZ_API::LockVehice(2);
    EXPECT_FALSE(TZ_API::OwnedVehicle(1));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "'price'"))
        << "a bad field falls back to the default";
    EXPECT_EQ(TZ_PlayerCars::Instance()->cars[1].price, 25000);
}

TEST_F(TZ_APITest, IndexesOutsideTheCatalogueChangeNothing) {
    // Valid indexes are 0 to 2, so 3 is the first one past the end. Three indexes with three calls
    // each give the nine errors counted below.
    for (int index : {-1, 3, 1000}) {
        TZ_API::UnlockVehice(index);
        TZ_API::LockVehice(index);
        EXPECT_FALSE(TZ_API::OwnedVehicle(index));
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 9u);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "TZ_API.UnlockVehice: no catalogue car 3"));
}

TEST_F(TZ_APITest, ScoresComeInModeOrder) {
    TZ_API::SaveHighScores({10, 20, 30, 40});
    EXPECT_EQ(platform::Preferences().GetInt("bestScoreTimeAttack"), 30);
    // Writing the fourth mode's key directly shows that the scores are read back from the
    // preferences: 40 becomes 7 and the others stay.
    platform::Preferences().SetInt("bestScoreBomb", 7);
    EXPECT_EQ(TZ_API::GetHighScores(), (std::array<int, 4>{10, 20, 30, 7}));
}

}  // namespace

}  // namespace game
