#include "startup/RemoteConfigsHandler.h"

#include "StartupTestSupport.h"
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace game::testing {
namespace {

class RemoteConfigsHandlerTest : public StartupTest {
  protected:
    // The analytics configuration serves this "AdPlacements" text (none: the key is absent).
    void Serve(std::optional<std::string> placements) {
        nlohmann::json config = nlohmann::json::object();
        if (placements) config["AdPlacements"] = *placements;
        WriteAsset("RemoteConfig", config.dump());
        Launch();
    }
    void AddHandler() {
        platform::GameObject::Create("RemoteConfigsHandler").AddComponent<RemoteConfigsHandler>();
        Step();
    }
    // The ten stored switches in placement order, "-" for one not written.
    static std::string Switches() {
        std::string switches;
        for (const char* name : RemoteConfigsHandler::placementNames) {
            switches += Store().HasKey(name) ? std::to_string(Store().GetInt(name, -1)) : "-";
        }
        return switches;
    }
};

TEST_F(RemoteConfigsHandlerTest, EachEntryThatIsExactlyOneSwitchesItsPlacementOn) {
    struct Case {
        std::optional<std::string> served;
        const char* switches;
    };
    const Case cases[] = {
        {"1,0,1,1,1,1,1,1,1,0", "1011111110"},   // "ClaimExp_Button" and "PlayAgainCrashed" off
        {"1,1,1,1,1,1,1,1,1,1,", "1111111111"},  // eleven entries: all on
        {"1,1,1,1,1,1,1,1,1,", "1111111110"},    // ten, the last empty
        {" 1,1,1,1,1,1,1,1,1,1", "0111111111"},  // " 1" is not "1"
        {"0,0,0,0,0,0,0,0,0,0", "0000000000"},
        {"1,1,true,1,1,1,01,1,1 ,1", "1101110101"},
        {"0,0,0", "1111111111"},  // a wrong count: all on
        {"", "1111111111"},
        {std::nullopt, "1111111111"},  // the default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.served.value_or("(absent)"));
        std::filesystem::remove(folder_ / "preferences.db");
        Serve(c.served);
        AddHandler();
        analytics_->Start();
        Step(2);
        EXPECT_EQ(Switches(), c.switches);
    }
}

TEST_F(RemoteConfigsHandlerTest, NothingIsWrittenUntilTheConfigurationIsReadyAndEveryUpdateReadsAgain) {
    Serve("0,1,1,1,1,1,1,1,1,1");
    Store().SetInt("Play_Button", 1);  // an earlier launch's switch stays until a new read
    AddHandler();
    StepSeconds(25.0);  // beyond the handler's own wait
    EXPECT_EQ(Switches(), "1---------");
    analytics_->Start();  // a late configuration still arrives through the update notification
    Step(2);
    EXPECT_EQ(Switches(), "0111111111");
    Store().SetInt("Play_Button", 1);
    analytics_->remoteConfigUpdated.Raise();
    EXPECT_EQ(Switches(), "0111111111");
}

TEST_F(RemoteConfigsHandlerTest, AReadyConfigurationIsReadAtStartAndADestroyedHandlerHearsNoMore) {
    Serve("1,1,1,1,1,1,1,1,1,0");
    analytics_->Start();
    Step(2);
    AddHandler();
    EXPECT_EQ(Switches(), "1111111110");
    platform::Destroy(*platform::GameObject::Find("RemoteConfigsHandler"));
    Step();
    Store().DeleteAll();
    analytics_->remoteConfigUpdated.Raise();
    EXPECT_EQ(Switches(), "----------");
    EXPECT_EQ(RemoteConfigsHandler::GenerateDefaultConfig(), "1,1,1,1,1,1,1,1,1,1");
}

}  // namespace
}  // namespace game::testing
