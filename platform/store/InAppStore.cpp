/*
 * Plays the part of a shop: a purchase gets its planned result at once, waits in pending_, and
 * reaches its handler later. Purchase plans the outcome from answer_ and delaySeconds_, then
 * queues it with a due time, or with none when it is to be held. OnLateFrame collects what has
 * come due, while Confirm, Fail and Cancel settle a held purchase through Answer. Both routes end
 * in Deliver, which takes the product out of open_ again.
 */
#include "platform/store/InAppStore.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace platform {

InAppStore& InAppStore::Current() {
    Engine& engine = Engine::Current();
    if (auto* store = engine.GetSystem<InAppStore>()) return *store;
    return engine.AddSystem<InAppStore>();
}

std::uint64_t InAppStore::Purchase(std::string productId, Handler onResult) {
    // The plan starts as Confirmed, so the Confirm case below has nothing to change.
    Pending pending{{nextPurchaseId_++, std::move(productId), PurchaseResult::Outcome::Confirmed, {}},
                    std::move(onResult),
                    false};
    PurchaseResult& result = pending.result;
    const double now = Time::RealtimeSinceStartupAsDouble();
    std::optional<double> dueAt = now + delaySeconds_;

    if (result.productId.empty()) {
        result.outcome = PurchaseResult::Outcome::Failed;
        result.message = "No product was named";
        // Even a refusal goes through pending_, due at once, so its handler runs from OnLateFrame
        // and not inside this call.
        dueAt = now;
    } else if (IsPurchasing(result.productId)) {
        // A second press while the first purchase is open must not charge or grant twice.
        result.outcome = PurchaseResult::Outcome::Failed;
        result.message = "A purchase of this product is already in progress";
        dueAt = now;
    } else {
        // Entered whatever the planned answer is, so a purchase that will fail or be cancelled
        // also blocks a second one until it is delivered.
        open_.push_back(result.productId);
        pending.opened = true;
        switch (answer_) {
            case PurchaseAnswer::Confirm:
                break;
            case PurchaseAnswer::Fail:
                result.outcome = PurchaseResult::Outcome::Failed;
                result.message = "The store could not complete the purchase";
                break;
            case PurchaseAnswer::Cancel:
                result.outcome = PurchaseResult::Outcome::Cancelled;
                break;
            case PurchaseAnswer::Hold:
                dueAt.reset();
                break;
        }
    }
    // result refers into pending, which is moved from next, so the id is read first.
    const std::uint64_t id = result.purchaseId;
    pending_.Add(std::move(pending), dueAt);
    return id;
}

bool InAppStore::IsPurchasing(std::string_view productId) const {
    return std::find(open_.begin(), open_.end(), productId) != open_.end();
}

void InAppStore::SetAnswer(PurchaseAnswer answer, double delaySeconds) {
    answer_ = answer;
    // A delay that is negative or not a number answers at the end of the frame.
    delaySeconds_ = std::isnan(delaySeconds) ? 0.0 : std::max(0.0, delaySeconds);
}

bool InAppStore::Confirm(std::string_view productId) {
    return Answer(productId, PurchaseResult::Outcome::Confirmed, {});
}

bool InAppStore::Fail(std::string_view productId, std::string message) {
    return Answer(productId, PurchaseResult::Outcome::Failed, std::move(message));
}

bool InAppStore::Cancel(std::string_view productId) {
    return Answer(productId, PurchaseResult::Outcome::Cancelled, {});
}

std::size_t InAppStore::HeldCount() const {
    return pending_.CountHeld([](const Pending&) { return true; });
}

void InAppStore::OnLateFrame(double, double) {
    // Purchase reads the same clock: one made at 10.0 with the default delay is due at 10.5,
    // whatever the frame deltas are.
    for (Pending& due : pending_.TakeDue(Time::RealtimeSinceStartupAsDouble())) Deliver(due);
}

bool InAppStore::Answer(std::string_view productId, PurchaseResult::Outcome outcome, std::string message) {
    // The product alone identifies the purchase, because open_ admits one at a time and refused
    // ones carry a due time, so they are not held.
    std::optional<Pending> held = pending_.TakeHeld(
        [productId](const Pending& pending) { return pending.result.productId == productId; });
    if (!held) return false;
    held->result.outcome = outcome;
    held->result.message = std::move(message);
    Deliver(*held);
    return true;
}

void InAppStore::Deliver(Pending& pending) {
    const PurchaseResult& result = pending.result;
    // Released before the handler runs, so the handler may buy the same product again. A refused
    // purchase must not erase the entry, which belongs to the purchase still open.
    if (pending.opened) std::erase(open_, result.productId);
    if (!pending.onResult) return;
    // Catching here lets the loop in OnLateFrame go on to the other due purchases after one
    // handler throws.
    try {
        pending.onResult(result);
    } catch (const std::exception& error) {
        Log::Error("Exception in the purchase handler of '{}': {}", result.productId, error.what());
    } catch (...) {
        Log::Error("Unknown exception in the purchase handler of '{}'", result.productId);
    }
}

}  // namespace platform
