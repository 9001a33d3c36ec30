#pragma once

#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"

#include <string>
#include <vector>

namespace platform {

class Font;
class GameObject;

// One thing a player would find wrong with the screen as it stands.
struct LayoutFault {
    enum class Kind {
        Overlap,    // two controls or labels of different elements share pixels
        Covered,    // a panel drawn later hides part of a control or label (all of it is a modal's cover)
        Overflow,   // a label does not fit its rectangle even at its smallest size, or is too small to read
        Contrast,   // a label's colour against what lies behind it is below the minimum ratio
        OffScreen,  // part of a control or label lies outside the screen
    };
    Kind kind;
    std::string message;
};

const char* ToString(LayoutFault::Kind kind);

// Reads the open screens as the window would draw them (the active graphics of the screen-space
// canvases, in draw order, at their visible alphas) and lists what does not read:
// - no control (a selectable, or an element taking pointer presses) or label overlaps another one,
//   unless one lies inside the other's element (a button's caption);
// - a surface that is no control, drawn later and at least half opaque, covers no element, unless it
//   covers it whole and takes the presses meant for it (a modal over what it covers: that element is
//   then left out);
// - every label fits its rectangle (see FitLabel), at no less than kMinimumPixelSize;
// - every label contrasts what is drawn behind it by kMinimumContrast at least (WCAG's ratio of
//   relative luminances), whatever the 3D view behind shows where the canvases let it through;
//   captions of buttons that cannot be pressed are exempt, as disabled controls are;
// - nothing is partly off the screen (what lies wholly outside, a badge slid away, is not drawn).
// Elements wholly transparent or of no size count as not drawn. Each is measured where it shows
// (RectTransform::Shown: its layout carried by the Transforms above it).
class LayoutAudit {
  public:
    static constexpr float kMinimumContrast = 4.5f;
    static constexpr int kMinimumPixelSize = 8;
    // Surfaces at least this opaque hide what they cover.
    static constexpr float kOpaque = 0.5f;

    explicit LayoutAudit(Font& font) : font_(font) {}

    std::vector<LayoutFault> Check() const;

    // The object's path from its root ("Canvas/Panel/Button"), to name elements in messages.
    static std::string PathOf(const GameObject& object);

  private:
    Font& font_;
};

}  // namespace platform
