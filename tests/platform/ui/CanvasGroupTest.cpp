/*
 * Checks how canvas groups along a parent chain combine into one state, and how that state reaches
 * the graphics and buttons below them. The first test builds a three-level chain per case,
 * resolves the state from the innermost object and compares it with the alpha an image there ends
 * up with. The second clicks a button while its parent group is locked and while the button's own
 * object is inactive, and counts what its listeners did.
 */
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The defaults change nothing when combined, so a case lists settings up to the last one that
// matters. The cases fill the fields by position, so reordering them would silently change what
// the cases mean.
struct GroupSetting {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks = true;
    bool ignoreParents = false;
    bool enabled = true;
};

CanvasGroup& AddGroup(GameObject& object, const GroupSetting& setting) {
    auto& group = object.AddComponent<CanvasGroup>();
    group.SetAlpha(setting.alpha);
    group.SetInteractable(setting.interactable);
    group.SetBlocksRaycasts(setting.blocks);
    group.SetIgnoreParentGroups(setting.ignoreParents);
    group.SetEnabled(setting.enabled);
    return group;
}

TEST(CanvasGroupTest, NestedGroupsCombine) {
    struct Case {
        const char* name;
        GroupSetting outer, inner;
        CanvasGroupState expected;
    };
    const Case cases[] = {
        {"alphas multiply", {0.5f}, {0.5f}, {0.25f, true, true}},
        {"outer locks", {1.0f, false}, {}, {1.0f, false, true}},
        {"inner stops rays", {}, {1.0f, true, false}, {1.0f, true, false}},
        {"ignoring parents", {0.2f, false, false}, {0.5f, true, true, true}, {0.5f, true, true}},
        {"disabled outer", {0.2f, false, false, false, false}, {0.5f}, {0.5f, true, true}},
    };
    // A new engine per case keeps the objects of one case out of the next.
    for (const Case& c : cases) {
        Engine engine({});
        GameObject& outer = GameObject::Create("Outer");
        GameObject& middle = GameObject::Create("Middle");  // no group of its own
        GameObject& inner = GameObject::Create("Inner");
        middle.transform().SetParent(&outer.transform());
        inner.transform().SetParent(&middle.transform());
        AddGroup(outer, c.outer);
        AddGroup(inner, c.inner);
        auto& label = inner.AddComponent<Image>();
        label.SetAlpha(0.5f);

        // Middle has no group, so the walk up from Inner has to pass through it to reach Outer.
        // With "disabled outer" the 0.2 is skipped and the inner 0.5 stands alone.
        const CanvasGroupState state = CanvasGroup::Resolve(inner);
        EXPECT_FLOAT_EQ(state.alpha, c.expected.alpha) << c.name;
        EXPECT_EQ(state.interactable, c.expected.interactable) << c.name;
        EXPECT_EQ(state.blocksRaycasts, c.expected.blocksRaycasts) << c.name;
        // The image's own alpha multiplies with the group result: for "alphas multiply" that is
        // 0.5 * 0.25 = 0.125.
        EXPECT_FLOAT_EQ(label.visibleAlpha(), 0.5f * c.expected.alpha) << c.name;
    }
}

TEST(CanvasGroupTest, ButtonClickIsBlockedByLockedGroupAbove) {
    Engine engine({});
    GameObject& panel = GameObject::Create("Panel");
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    GameObject& child = GameObject::Create("Restart");
    child.transform().SetParent(&panel.transform());
    Image& image = child.AddComponent<Image>();
    Button& button = child.AddComponent<Button>();
    EXPECT_EQ(button.targetGraphic(), &image);
    int clicks = 0;
    button.onClick().Subscribe([&] { clicks += 1; });
    button.onClick().Subscribe([&] { clicks *= 10; });  // runs second

    button.Click();
    // Add, then multiply: (0 + 1) * 10 = 10. In the reverse order the listeners would leave 1.
    EXPECT_EQ(clicks, 10);
    group.SetInteractable(false);
    button.Click();
    EXPECT_EQ(clicks, 10);
    EXPECT_FALSE(button.IsInteractable());
    group.SetInteractable(true);
    // The group is unlocked first, so the inactive object alone can block the next click.
    child.SetActive(false);
    button.Click();
    EXPECT_EQ(clicks, 10);
    child.SetActive(true);
    button.Click();
    // The blocked clicks left 10 untouched, so this one gives (10 + 1) * 10 = 110.
    EXPECT_EQ(clicks, 110);
}

}  // namespace
}  // namespace platform
