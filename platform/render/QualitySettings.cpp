/*
 * Keeps the current quality level in engine-scoped state and clamps each new level to the list of
 * names, so that the stored level is a valid index into Names().
 */
#include "platform/render/QualitySettings.h"

#include "platform/engine/World.h"

#include <algorithm>

namespace platform {
namespace {

struct QualityState {
    int level = QualitySettings::kDefaultLevel;
};

}  // namespace

int QualitySettings::QualityLevel() {
    return EngineStatic<QualityState>().level;
}

void QualitySettings::SetQualityLevel(int level) {
    EngineStatic<QualityState>().level = std::clamp(level, 0, static_cast<int>(Names().size()) - 1);
}

const std::vector<std::string>& QualitySettings::Names() {
    static const std::vector<std::string> kNames{"Low", "Medium", "High"};
    return kNames;
}

}  // namespace platform
