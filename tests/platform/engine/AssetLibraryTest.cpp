/*
 * Checks how named JSON data is loaded from a folder or from text registered in memory. The
 * outcome of a first request is remembered, including failure, so repeated requests neither log
 * again nor parse again. For that reason registration has to come before the first load of a name,
 * and one that is refused leaves the remembered outcome as it was.
 */
#include "platform/core/Log.h"
#include "platform/engine/AssetLibrary.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

class AssetLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(folder_);
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete before the test body runs.
        std::ofstream(folder_ / "Tuning.json") << R"({"speed": 80})";
        std::ofstream(folder_ / "Broken.json") << "{";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The process id keeps test processes that run at the same time out of each other's folder,
    // which TearDown deletes.
    fs::path folder_ = fs::temp_directory_path() / ("asset-library-" + std::to_string(::getpid()));
};

TEST_F(AssetLibraryTest, EachAssetThatCannotBeLoadedIsReportedOnce) {
    AssetLibrary assets(folder_);
    LogCapture log;
    // Three rounds, yet the counts below stay at one warning for the missing file and two errors,
    // one for the broken file and one for the refused name.
    for (int time = 0; time < 3; ++time) {
        ASSERT_NE(assets.LoadData("Tuning"), nullptr);
        EXPECT_EQ(assets.LoadData("Missing"), nullptr);
        EXPECT_EQ(assets.LoadData("Broken"), nullptr);
        // Tuning.json does exist, but a name containing a path is refused as a name before it
        // matters what it would point to.
        EXPECT_EQ(assets.LoadData("../Tuning"), nullptr);
    }
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Asset 'Missing' is missing"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Broken' is not valid JSON"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'../Tuning' is not a plain name"));
}

class AssetDataInMemoryTest : public ::testing::Test {
  protected:
    LogCapture log;
    Engine engine{{}};
    // Refers into the engine and so must be declared after it.
    AssetLibrary& assets = engine.Assets();
};

TEST_F(AssetDataInMemoryTest, DataGivenInMemoryIsServedLikeAFile) {
    ASSERT_TRUE(assets.RegisterData("Tuning", R"({"speed": 80})"));
    const nlohmann::json* data = assets.LoadData("Tuning");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->at("speed"), 80);
    // The same pointer comes back, so the text is not parsed into a new object on each call.
    EXPECT_EQ(assets.LoadData("Tuning"), data) << "loaded once";
    EXPECT_EQ(assets.LoadData("Missing"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(AssetDataInMemoryTest, MalformedOrLateDataIsRefusedAndKeepsWhatIsThere) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // Registering already counts as loading: the later attempt on this name fails although
    // LoadData was not called for it in between.
    ASSERT_TRUE(assets.RegisterData("Held", R"([1])"));
    EXPECT_EQ(assets.LoadData("Loaded"), nullptr);  // a missing file is remembered as missing
    const Case cases[] = {
        {"Broken", R"({"speed": )", "not valid JSON"},
        {"Held", R"([2])", "already loaded"},
        {"Loaded", R"([3])", "already loaded"},
    };
    for (const Case& c : cases) {
        // Without this, the error of the "Held" case would also satisfy the check for "Loaded", as
        // both expect the same words.
        log.Clear();
        EXPECT_FALSE(assets.RegisterData(c.name, c.text)) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.name;
    }
    // The refused text left nothing behind, and the two names that were already settled keep their
    // first outcome: the value [1] and the remembered miss.
    EXPECT_EQ(assets.LoadData("Broken"), nullptr);
    EXPECT_EQ(*assets.LoadData("Held"), nlohmann::json::parse("[1]"));
    EXPECT_EQ(assets.LoadData("Loaded"), nullptr);
}

}  // namespace
}  // namespace platform
