#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

// The root of a tree of UI elements. A screen-space overlay canvas covers the whole screen and draws
// above the 3D view; canvases draw, and take pointer rays, in ascending sort order. The canvas's own
// units are screen pixels divided by its scale factor, so that layouts written for a reference
// resolution keep their proportions on other screens.
//
// In a nested canvas only the sort order counts (for the elements below it); render mode and scaling
// come from the root canvas.
class Canvas final : public Component {
  public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // How a canvas scaled with the screen size meets a screen of another shape than its reference:
    // by the blend of the width and height ratios, or by expanding, so that the whole reference area
    // stays on the screen and the canvas grows along the side the screen has to spare.
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    Canvas() = default;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    ScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    Vec2 referenceResolution() const { return referenceResolution_; }
    // Sizes below one unit count as one unit.
    void SetReferenceResolution(Vec2 resolution);
    // 0 scales by the width ratio, 1 by the height ratio, between them a logarithmic blend.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match);
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { screenMatchMode_ = mode; }

    // Screen pixels per canvas unit (of the root canvas).
    float scaleFactor() const;
    // The area of the root canvas in canvas units.
    Vec2 size() const;
    bool isRootCanvas() const;
    const Canvas& rootCanvas() const;

    // The canvas that an object's elements belong to: the nearest one at or above it; null when none.
    static Canvas* Of(const GameObject& object);

    // Brings every canvas's layout up to date before the frame is drawn. Our canvases have no
    // deferred layout (rectangles are computed when they are read, and drawn as they stand), so
    // nothing is ever pending and this has no work to do; code that must see a settled layout
    // before it goes on can still say so.
    static void ForceUpdateCanvases() {}

  private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
    Vec2 referenceResolution_{1920.0f, 1080.0f};
    float matchWidthOrHeight_ = 0.0f;
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
};

}  // namespace platform
