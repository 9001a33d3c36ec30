/*
 * Compares the label's text with the last one handled and touches the icon only when they differ.
 */
#include "scenes/RarityBadge.h"

#include "scenes/GameIcons.h"

namespace scenes {

void RarityBadge::LateUpdate() {
    if (!rarity || !icon || rarity->text() == shown_) return;
    shown_ = rarity->text();
    const std::string_view sprite = icons::RarityIcon(shown_);
    icon->SetSpriteName(std::string(sprite));
    icon->SetEnabled(!sprite.empty());
}

}  // namespace scenes
