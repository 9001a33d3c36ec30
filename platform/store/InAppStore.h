#pragma once

#include "platform/core/PendingAnswers.h"
#include "platform/engine/EngineSystem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How one purchase ended. Only a confirmed purchase may grant its product.
struct PurchaseResult {
    enum class Outcome { Confirmed, Failed, Cancelled };

    std::uint64_t purchaseId = 0;
    std::string productId;
    Outcome outcome = Outcome::Failed;
    std::string message;  // why it failed; empty otherwise

    bool confirmed() const { return outcome == Outcome::Confirmed; }
};

// How the stand-in answers the purchases made after the call: confirmed, failed or cancelled after
// a delay of real time, or held until the caller of Confirm / Fail / Cancel answers (late, twice
// or never).
enum class PurchaseAnswer { Confirm, Fail, Cancel, Hold };

// The in-app store, as a sandbox: by default it confirms every purchase kConfirmDelaySeconds of real
// time after it was made. The result of a purchase reaches its handler exactly once, on the main
// thread and never inside Purchase itself, even when the scene that asked has been unloaded since:
// a handler must therefore hold no raw pointer into a scene, and grants should go to stored
// progress. One purchase of a product may be open at a time; a second one fails at once.
class InAppStore final : public EngineSystem {
  public:
    using Handler = std::function<void(const PurchaseResult&)>;
    static constexpr double kConfirmDelaySeconds = 0.5;

    // The current engine's store, made on first use.
    static InAppStore& Current();

    // Returns the purchase's id (never 0).
    std::uint64_t Purchase(std::string productId, Handler onResult);
    bool IsPurchasing(std::string_view productId) const;

    // Scripting, for tests and the runner.
    void SetAnswer(PurchaseAnswer answer, double delaySeconds = kConfirmDelaySeconds);
    // Answer the held purchase of the product; false when none is held.
    bool Confirm(std::string_view productId);
    bool Fail(std::string_view productId, std::string message);
    bool Cancel(std::string_view productId);
    std::size_t HeldCount() const;

    void OnLateFrame(double deltaTime, double unscaledDeltaTime) override;

  private:
    struct Pending {
        PurchaseResult result;  // the planned outcome until a script answers
        Handler onResult;
        bool opened;  // this purchase holds its product open (a refused one does not)
    };

    bool Answer(std::string_view productId, PurchaseResult::Outcome outcome, std::string message);
    void Deliver(Pending& pending);

    PendingAnswers<Pending> pending_;
    std::vector<std::string> open_;  // products with a purchase not yet delivered
    PurchaseAnswer answer_ = PurchaseAnswer::Confirm;
    double delaySeconds_ = kConfirmDelaySeconds;
    std::uint64_t nextPurchaseId_ = 1;
};

}  // namespace platform
