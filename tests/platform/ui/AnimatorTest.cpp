/*
 * Drives one Animator through its trigger bookkeeping, where triggers are addressed by name, and
 * then checks that Play sets the state name.
 */
#include "platform/engine/Engine.h"
#include "platform/ui/Animator.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(AnimatorTest, TriggersAreSetCountedResetAndConsumed) {
    Engine engine({});
    Animator& animator = GameObject::Create("CountDown").AddComponent<Animator>();
    EXPECT_FALSE(animator.IsTriggerSet("Count"));
    EXPECT_EQ(animator.TriggerCount("Count"), 0);

    animator.SetTrigger("Count");
    animator.SetTrigger("Count");
    EXPECT_TRUE(animator.IsTriggerSet("Count"));
    EXPECT_EQ(animator.TriggerCount("Count"), 2);
    EXPECT_FALSE(animator.IsTriggerSet("Other"));

    // Two sets leave a single pending trigger, so one consume uses it up and the next finds
    // nothing.
    EXPECT_TRUE(animator.ConsumeTrigger("Count"));
    EXPECT_FALSE(animator.ConsumeTrigger("Count"));
    animator.SetTrigger("Count");
    animator.ResetTrigger("Count");
    EXPECT_FALSE(animator.IsTriggerSet("Count"));
    // The count follows SetTrigger calls, 2 + 1 = 3; consuming and resetting do not lower it.
    EXPECT_EQ(animator.TriggerCount("Count"), 3);

    animator.Play("Three");
    EXPECT_EQ(animator.stateName(), "Three");
}

}  // namespace
}  // namespace platform
