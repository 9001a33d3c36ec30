/*
 * Checks that the quality level is limited to the three presets and belongs to the running engine,
 * so a new engine begins at the default whatever the last one was set to.
 */
#include "platform/engine/Engine.h"
#include "platform/render/QualitySettings.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace platform {
namespace {

TEST(QualitySettingsTest, StartsHighAndClampsToThePresets) {
    Engine engine{Engine::Options{}};
    EXPECT_EQ(QualitySettings::QualityLevel(), 2);
    EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    // Requests outside 0 to 2 go to the nearest end: -1 becomes 0, and 3 and 100 become 2.
    const std::vector<std::pair<int, int>> cases{{0, 0}, {1, 1}, {2, 2}, {3, 2}, {-1, 0}, {100, 2}};
    for (const auto& [requested, expected] : cases) {
        QualitySettings::SetQualityLevel(requested);
        EXPECT_EQ(QualitySettings::QualityLevel(), expected) << requested;
    }
}

TEST(QualitySettingsTest, NewEngineStartsAtTheDefault) {
    {
        // The inner scope destroys this engine before the next one is built, so the two never
        // overlap.
        Engine engine{Engine::Options{}};
        QualitySettings::SetQualityLevel(0);
    }
    Engine engine{Engine::Options{}};
    EXPECT_EQ(QualitySettings::QualityLevel(), QualitySettings::kDefaultLevel);
}

}  // namespace
}  // namespace platform
