/*
 * Awake caches the button and its normal colour, a click passes this button's level to the engine,
 * and Update repaints from the engine's current level, so a level chosen elsewhere shows here too.
 */
#include "race/TZ_UIGraphicsButton.h"

#include "platform/render/QualitySettings.h"
#include "platform/ui/Graphic.h"

namespace game {

void TZ_UIGraphicsButton::Awake() {
    button = GetComponent<platform::Button>();
    // Read before Update first paints the highlight, which would otherwise be remembered as the
    // normal colour.
    if (button && button->targetGraphic()) defButtonColor = button->targetGraphic()->color();
}

void TZ_UIGraphicsButton::OnClick() {
    const int level = static_cast<int>(_graphicsLevel);
    if (level >= 0 && level <= 2) platform::QualitySettings::SetQualityLevel(level);
}

void TZ_UIGraphicsButton::Update() {
    platform::Graphic* image = button ? button->targetGraphic() : nullptr;
    if (image == nullptr) return;
    const bool current = platform::QualitySettings::QualityLevel() == static_cast<int>(_graphicsLevel);
    image->SetColor(current ? kHighlight : defButtonColor);
}

}  // namespace game
