#include "platform/core/Log.h"
#include "platform/engine/AssetLibrary.h"

#include <gtest/gtest.h>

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
        std::ofstream(folder_ / "Tuning.json") << R"({"speed": 80})";
        std::ofstream(folder_ / "Broken.json") << "{";
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_ = fs::temp_directory_path() / ("asset-library-" + std::to_string(::getpid()));
};

TEST_F(AssetLibraryTest, EachAssetThatCannotBeLoadedIsReportedOnce) {
    AssetLibrary assets(folder_);
    LogCapture log;
    for (int time = 0; time < 3; ++time) {
        ASSERT_NE(assets.LoadData("Tuning"), nullptr);
        EXPECT_EQ(assets.LoadData("Missing"), nullptr);
        EXPECT_EQ(assets.LoadData("Broken"), nullptr);
        EXPECT_EQ(assets.LoadData("../Tuning"), nullptr);
    }
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Asset 'Missing' is missing"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Broken' is not valid JSON"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'../Tuning' is not a plain name"));
}

}  // namespace
}  // namespace platform
