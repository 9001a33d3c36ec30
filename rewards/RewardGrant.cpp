/*
 * Fills a grant by its type: the displayed car for each type, the results panel only for the
 * triple coins, the ladder only for the daily claim. What the scene lacks keeps its default.
 */
#include "rewards/RewardGrant.h"

#include "game/IResultsReward.h"
#include "game/IShowroom.h"
#include "game/Seam.h"
#include "platform/engine/World.h"
#include "rewards/DailyRewardCarousel.h"

namespace game {

RewardGrant RewardGrant::For(RewardType type) {
    RewardGrant grant;
    grant.type = type;
    if (const IShowroom* showroom = FindSeam<IShowroom>()) grant.carIndex = showroom->DisplayedCarIndex();
    // The seam is an interface, so the cast crosses to the Component a Ref can hold; a null seam
    // stays null.
    if (type == RewardType::TripleCoins)
        grant.results = dynamic_cast<platform::Component*>(FindSeam<IResultsReward>());
    if (type == RewardType::ClaimDailyReward) {
        if (const auto* carousel = platform::FindObjectOfType<DailyRewardCarousel>())
            grant.ladder = carousel->rewards;
    }
    return grant;
}

}  // namespace game
