#pragma once

#include "platform/engine/Component.h"

namespace platform {

// What the canvas groups at and above an object make of it.
struct CanvasGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Fades and locks a whole subtree of UI elements at once. Groups nest: the effective alpha is the
// product of the alphas of the enabled groups at and above an element, interactable and
// blocksRaycasts hold only when every one of them allows it. A group with ignoreParentGroups ends
// the walk: the groups above it have no say.
class CanvasGroup final : public Component {
  public:
    CanvasGroup() = default;

    float alpha() const { return alpha_; }
    // Clamped to [0, 1].
    void SetAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    // The combined state of this group and the ones above it.
    CanvasGroupState effective() const { return Resolve(gameObject()); }
    // The combined state of the groups at and above any object (all true and alpha 1 without groups).
    static CanvasGroupState Resolve(const GameObject& object);
    // The state of an object's own groups laid over `above`, the state of its parent (Resolve is this
    // applied from the root down).
    static CanvasGroupState Apply(const GameObject& object, CanvasGroupState above);

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace platform
