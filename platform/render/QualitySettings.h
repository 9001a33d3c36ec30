#pragma once

#include <string>
#include <vector>

namespace platform {

// The engine's three quality presets (0 "Low", 1 "Medium", 2 "High"). The level is engine-scoped and
// not stored: every start begins at kDefaultLevel, "High", which desktop machines carry easily.
class QualitySettings {
  public:
    QualitySettings() = delete;

    static constexpr int kDefaultLevel = 2;

    static int QualityLevel();
    // Levels outside 0..2 are clamped to the nearest preset.
    static void SetQualityLevel(int level);
    static const std::vector<std::string>& Names();
};

}  // namespace platform
