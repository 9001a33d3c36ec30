/*
 * Checks that a purchase reports back once and that coins are granted on confirmation alone. Each
 * purchase passes a handler that records the result and adds coins if it was confirmed. The
 * sandbox answers by itself after a delay as the engine steps, or holds the purchase until the
 * test confirms, fails or cancels it by product name. A product can have one open purchase at a
 * time and is free again once that one is answered.
 */
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/store/InAppStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Outcome = PurchaseResult::Outcome;

class InAppStoreTest : public ::testing::Test {
  protected:
    // Buys the product, granting `coins` on confirmation only, as the game's store screen does.
    std::uint64_t Buy(const std::string& product, int amount = 100) {
        return store.Purchase(product, [this, amount](const PurchaseResult& result) {
            results.push_back(result);
            if (result.confirmed()) coins += amount;
        });
    }
    void Step(int frames, double delta = 0.1) {
        for (int frame = 0; frame < frames; ++frame) engine.Step(delta);
    }

    LogCapture log;
    Engine engine{Engine::Options{}};
    // Declared after the engine because members are built in this order and the current store is
    // looked up while the engine is running.
    InAppStore& store = InAppStore::Current();
    std::vector<PurchaseResult> results;
    int coins = 0;
};

TEST_F(InAppStoreTest, TheSandboxConfirmsAfterItsDelayAndGrantsOnce) {
    const std::uint64_t id = Buy("coins_120k", 120000);
    EXPECT_TRUE(store.IsPurchasing("coins_120k"));
    // The answer arrives on the fifth frame, at 0.5 s; the twenty further frames at the end would
    // expose a second grant.
    Step(4);  // 0.4 s
    EXPECT_TRUE(results.empty());
    Step(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].purchaseId, id);
    EXPECT_EQ(results[0].productId, "coins_120k");
    EXPECT_EQ(results[0].outcome, Outcome::Confirmed);
    EXPECT_EQ(coins, 120000);
    EXPECT_FALSE(store.IsPurchasing("coins_120k"));
    Step(20);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(coins, 120000);
}

TEST_F(InAppStoreTest, OnlyAConfirmationGrants) {
    struct Case {
        PurchaseAnswer answer;
        Outcome outcome;
        const char* message;
        int coins;
    };
    const Case cases[] = {
        {PurchaseAnswer::Confirm, Outcome::Confirmed, "", 100},
        {PurchaseAnswer::Fail, Outcome::Failed, "The store could not complete the purchase", 0},
        {PurchaseAnswer::Cancel, Outcome::Cancelled, "", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.answer));
        results.clear();
        coins = 0;
        // Even with no delay the answer waits for the next step, so the caller has the purchase id
        // before its handler runs.
        store.SetAnswer(test.answer, 0.0);
        Buy("remove_ads");
        EXPECT_TRUE(results.empty());  // never inside Purchase
        Step(1);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].outcome, test.outcome);
        EXPECT_EQ(results[0].message, test.message);
        EXPECT_EQ(coins, test.coins);
    }
}

TEST_F(InAppStoreTest, AHeldPurchaseWaitsForItsAnswerAndASecondAnswerFindsNothing) {
    store.SetAnswer(PurchaseAnswer::Hold);
    Buy("coins_1kk");
    Buy("coins_500k");
    Step(600);  // a minute: held purchases never answer by themselves
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(store.HeldCount(), 2u);

    EXPECT_TRUE(store.Confirm("coins_1kk"));
    // The first answer removes the purchase from the held ones, so a later answer of whatever kind
    // returns false and reaches no handler.
    EXPECT_FALSE(store.Confirm("coins_1kk"));
    EXPECT_FALSE(store.Fail("coins_1kk", "late failure"));
    EXPECT_TRUE(store.Cancel("coins_500k"));
    EXPECT_FALSE(store.Confirm("coins_500k"));
    EXPECT_FALSE(store.Confirm("unknown"));
    Step(5);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].outcome, Outcome::Confirmed);
    EXPECT_EQ(results[1].outcome, Outcome::Cancelled);
    EXPECT_EQ(coins, 100);
    EXPECT_EQ(store.HeldCount(), 0u);
}

TEST_F(InAppStoreTest, ASecondPressWhileAPurchaseIsOpenIsRefusedAndTheFirstStillGrantsOnce) {
    store.SetAnswer(PurchaseAnswer::Hold);
    Buy("coins_250k");
    // The refusal comes through the second handler on the next frame, and the first purchase stays
    // held.
    Buy("coins_250k");
    Step(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, Outcome::Failed);
    EXPECT_EQ(results[0].message, "A purchase of this product is already in progress");
    EXPECT_TRUE(store.IsPurchasing("coins_250k"));

    EXPECT_TRUE(store.Confirm("coins_250k"));
    // Checked without a step in between: answering a held purchase runs its handler before the
    // call returns.
    EXPECT_EQ(coins, 100);
    Buy("coins_250k");  // the product is free again
    EXPECT_TRUE(store.Fail("coins_250k", "card declined"));
    // In order, the results are the refused second press, the confirmation and the declined card,
    // so only one of the three granted coins.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2].message, "card declined");
    EXPECT_EQ(coins, 100);
}

TEST_F(InAppStoreTest, ABadProductOrAThrowingHandlerIsContained) {
    Buy("");
    Step(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, Outcome::Failed);
    EXPECT_EQ(results[0].message, "No product was named");

    store.SetAnswer(PurchaseAnswer::Confirm, 0.0);
    // This handler runs first in the frame. Its exception is logged, its product is released, and
    // the purchases after it are still answered.
    store.Purchase("coins_120k", [](const PurchaseResult&) { throw std::runtime_error("grant broke"); });
    Buy("remove_ads");
    store.Purchase("no_handler", nullptr);
    Step(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "grant broke"));
    // The empty product and "remove_ads" give the two results; the throwing handler and the null
    // one record nothing.
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(coins, 100);
    EXPECT_FALSE(store.IsPurchasing("coins_120k"));
}

}  // namespace
}  // namespace platform
