/*
 * Checks when a Toggle tells its listeners about a change, above all when a listener changes the
 * toggle again while being told. Such a change applies at once, but its announcement waits until
 * the running round has reached the remaining listeners, and the rounds are limited in number. The
 * tests record what named listeners hear, in order, and compare the whole list. The last test
 * covers clicks and what locks them.
 */
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

class ToggleTest : public ::testing::Test {
  protected:
    Engine engine_{{}};
    Toggle& toggle_ = GameObject::Create("Low").AddComponent<Toggle>();
    std::vector<std::string> heard_;

    void Listen(const std::string& name) {
        toggle_.onValueChanged().Subscribe(
            [this, name](bool on) { heard_.push_back(name + (on ? ":on" : ":off")); });
    }
};

TEST_F(ToggleTest, AnnouncesChangesToListenersInOrderAndNothingElse) {
    Listen("a");
    Listen("b");
    toggle_.SetIsOn(true);
    toggle_.SetIsOn(true);  // no change
    // Switches off silently, so the next SetIsOn(false) is no change and the SetIsOn(true) after
    // it is one again.
    toggle_.SetIsOnWithoutNotify(false);
    toggle_.SetIsOn(false);  // already off
    toggle_.SetIsOn(true);
    EXPECT_EQ(heard_, (std::vector<std::string>{"a:on", "b:on", "a:on", "b:on"}));
    EXPECT_TRUE(toggle_.isOn());
}

TEST_F(ToggleTest, SetFromOwnListenerIsAnnouncedAfterTheRunningNotification) {
    int depth = 0;
    int deepest = 0;
    // Like an options handler that switches a toggle off again when it comes on.
    toggle_.onValueChanged().Subscribe([&](bool on) {
        // A nested announcement would raise the depth to 2 before the outer call had returned.
        ++depth;
        deepest = std::max(deepest, depth);
        heard_.push_back(on ? "a:on" : "a:off");
        if (on) toggle_.SetIsOn(false);
        EXPECT_FALSE(toggle_.isOn()) << "the change applies at once";
        --depth;
    });
    Listen("b");
    toggle_.SetIsOn(true);
    // Both listeners hear "on" before either hears "off"; announcing from inside the first
    // listener would give b the off before the on.
    EXPECT_EQ(heard_, (std::vector<std::string>{"a:on", "b:on", "a:off", "b:off"}));
    EXPECT_EQ(deepest, 1);
    EXPECT_FALSE(toggle_.isOn());
}

TEST_F(ToggleTest, ChangesUndoneWithinOneNotificationAreNotAnnounced) {
    // The value goes off and back on before the round ends, so it equals what was just announced
    // and no new round follows. Announcing these steps would call this listener again without end.
    toggle_.onValueChanged().Subscribe([&](bool) {
        toggle_.SetIsOn(false);
        toggle_.SetIsOn(true);
    });
    Listen("b");
    toggle_.SetIsOn(true);
    EXPECT_EQ(heard_, (std::vector<std::string>{"b:on"}));
}

TEST_F(ToggleTest, WithoutNotifyFromListenerIsNotAnnounced) {
    toggle_.onValueChanged().Subscribe([&](bool on) {
        if (on) toggle_.SetIsOnWithoutNotify(false);
    });
    Listen("b");
    toggle_.SetIsOn(true);
    // b still hears the value of the running round, although the toggle is already off by then,
    // and the silent change starts no second round.
    EXPECT_EQ(heard_, (std::vector<std::string>{"b:on"}));
    EXPECT_FALSE(toggle_.isOn());
}

TEST_F(ToggleTest, ListenerThatAlwaysFlipsIsCutOffWithAnError) {
    LogCapture log;
    int raises = 0;
    toggle_.onValueChanged().Subscribe([&](bool on) {
        ++raises;
        toggle_.SetIsOn(!on);
    });
    toggle_.SetIsOn(true);
    // One call for the change itself plus the allowed follow-up rounds, after which the flipping
    // is cut off and logged.
    EXPECT_EQ(raises, 1 + NotifyingValue<bool>::kMaxFollowUps);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Low' keeps changing its value"));
    // The toggle works normally afterwards.
    raises = 0;
    // Negating the current value guarantees a change whichever state the cut-off left. The same
    // number of calls shows that the limit starts afresh.
    toggle_.SetIsOn(!toggle_.isOn());
    EXPECT_EQ(raises, 1 + NotifyingValue<bool>::kMaxFollowUps);
}

TEST_F(ToggleTest, ClickFlipsOnlyWhileInteractable) {
    Listen("a");
    toggle_.Click();
    toggle_.SetInteractable(false);
    toggle_.Click();
    toggle_.SetInteractable(true);
    // The toggle's own flag is back on, so the group on the same object is what blocks the third
    // click.
    toggle_.gameObject().AddComponent<CanvasGroup>().SetInteractable(false);
    toggle_.Click();
    EXPECT_EQ(heard_, (std::vector<std::string>{"a:on"}));
    // Code still sets a locked toggle.
    toggle_.SetIsOn(false);
    EXPECT_EQ(heard_.back(), "a:off");
}

}  // namespace
}  // namespace platform
