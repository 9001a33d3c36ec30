/*
 * Checks how a component is found through an interface it implements, without the caller knowing
 * its concrete class. FindSeam searches the live scene, while SeamOf asks one given component
 * reference. The tests change the scene step by step, so each expectation depends on which greeter
 * was found before it.
 */
#include "game/Seam.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/World.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class IGreeter {
  public:
    virtual int Greet() const = 0;

  protected:
    // Protected and non-virtual, so nobody can delete a component through the interface; its
    // lifetime stays with its game object.
    ~IGreeter() = default;
};

class Greeter : public platform::Behaviour, public IGreeter {
  public:
    int Greet() const override { return id; }
    int id = 0;
};

// A component without the interface, for the case where a valid reference has nothing to offer.
class Plain : public platform::Behaviour {};

class SeamTest : public ::testing::Test {
  protected:
    Greeter& Make(int id) {
        Greeter& greeter =
            platform::GameObject::Create("Greeter " + std::to_string(id)).AddComponent<Greeter>();
        greeter.id = id;
        return greeter;
    }

    platform::Engine engine{{}};
};

TEST_F(SeamTest, FindsAnActiveImplementationAndFollowsTheScene) {
    EXPECT_EQ(FindSeam<IGreeter>(), nullptr);
    Greeter& first = Make(1);
    Greeter& second = Make(2);
    ASSERT_NE(FindSeam<IGreeter>(), nullptr);
    EXPECT_EQ(FindSeam<IGreeter>()->Greet(), 1);

    first.gameObject().SetActive(false);
    EXPECT_EQ(FindSeam<IGreeter>()->Greet(), 2) << "an inactive one is not offered";
    // Both greeters are usable again here. The answer stays 2 because the earlier lookup settled
    // on the second, so creation order alone does not decide.
    first.gameObject().SetActive(true);
    EXPECT_EQ(FindSeam<IGreeter>()->Greet(), 2) << "the one found stays while it is usable";

    // No frame runs between this call and the lookup, so a found component must be rechecked for
    // pending destruction on each call.
    platform::Destroy(second.gameObject());
    EXPECT_EQ(FindSeam<IGreeter>()->Greet(), 1) << "one being destroyed is passed over at once";
    engine.Step(0.02);
    platform::Destroy(first);  // a component goes at the end of the frame
    engine.Step(0.02);
    EXPECT_EQ(FindSeam<IGreeter>(), nullptr);
}

TEST_F(SeamTest, AReferenceOffersTheSeamOnlyWhenItsComponentImplementsIt) {
    Greeter& greeter = Make(7);
    const platform::Ref<platform::Behaviour> offering = greeter;
    const platform::Ref<platform::Behaviour> plain =
        platform::GameObject::Create("Plain").AddComponent<Plain>();
    ASSERT_NE(SeamOf<IGreeter>(offering), nullptr);
    EXPECT_EQ(SeamOf<IGreeter>(offering)->Greet(), 7);
    EXPECT_EQ(SeamOf<IGreeter>(plain), nullptr);
    // An empty reference gives null, just as a component without the interface does.
    EXPECT_EQ(SeamOf<IGreeter>(platform::Ref<platform::Behaviour>()), nullptr);
}

}  // namespace
}  // namespace game
