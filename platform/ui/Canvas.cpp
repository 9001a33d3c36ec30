/*
 * Works out how many screen pixels one canvas unit covers and which canvas governs an object. The
 * scale settings are read from the root canvas, so a nested canvas reports the same factor and
 * size as its root. Nothing is cached: each call reads the current screen and climbs the parents
 * again.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Canvas::SetReferenceResolution(Vec2 resolution) {
    referenceResolution_ = {std::max(resolution.x, 1.0f), std::max(resolution.y, 1.0f)};
}

void Canvas::SetMatchWidthOrHeight(float match) {
    matchWidthOrHeight_ = std::clamp(match, 0.0f, 1.0f);
}

float Canvas::scaleFactor() const {
    const Canvas& root = rootCanvas();
    if (root.scaleMode_ == ScaleMode::ConstantPixelSize) return 1.0f;
    const Vec2 screen = Screen::Current().size();
    if (root.screenMatchMode_ == ScreenMatchMode::Expand)
        return std::min(screen.x / root.referenceResolution_.x, screen.y / root.referenceResolution_.y);
    // Blending in log space keeps a 2x wider and 2x taller screen symmetric around the reference.
    const float byWidth = std::log2(screen.x / root.referenceResolution_.x);
    const float byHeight = std::log2(screen.y / root.referenceResolution_.y);
    // At match 0.5, a screen twice as wide and half as tall as the reference gives logs 1 and -1,
    // which blend to 0 and a factor of 1.
    return std::exp2(byWidth + (byHeight - byWidth) * root.matchWidthOrHeight_);
}

Vec2 Canvas::size() const {
    return Screen::Current().size() / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    return parent == nullptr || Of(parent->gameObject()) == nullptr;
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    while (!root->isRootCanvas()) root = Of(root->transform().parent()->gameObject());
    return *root;
}

Canvas* Canvas::Of(const GameObject& object) {
    return object.GetComponentInParent<Canvas>(true);
}

}  // namespace platform
