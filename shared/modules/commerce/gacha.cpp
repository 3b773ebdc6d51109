/*
 * Runs a draw from the purchase of its offer to its finish. Event picks the config and Start fills
 * the board state; TakeReward then spends tries, and Finish clears the draw so that the next
 * purchase can open another. Both requests hand out rewards through GiveNextReward, which relies
 * on their IsCompleted check.
 */
#include "shared/modules/commerce/gacha.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/modules/commerce/payments.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::modules {

bool Gacha::IsCompleted() const noexcept {
    // Missing rewards count as size 0, so such a draw is completed at once; with 3 rewards, index
    // 2 is still open and 3 is completed.
    return nextRewardIndex >= static_cast<std::int32_t>(rewards ? rewards->size() : 0);
}

void Gacha::Start(const std::shared_ptr<configs::GachaData>& config) {
    current = config;
    screenShown = false;
    tryCount = config->startTryCount;
    bool isSleeping = false;
    const std::int32_t group = Payments::GetPaymentsGroup(isSleeping);
    const auto* weighted = config->GetRewards(group);
    rewards = weighted ? configs::WeightedItemExtensions::SelectElements(*weighted).ToVector()
                       : std::vector<configs::ItemStack>();
    takenRewards = BitArray();
    purchaseData = config->GetPurchase(group);
    endTime = korv::Timestamp::Now() + config->duration;
}

void Gacha::Event(const configs::OfferPurchaseEvent& data, bool& changed) {
    if (current) return;
    for (const std::shared_ptr<configs::GachaData>& config : configs::GameData::All<configs::GachaData>()) {
        if (config && data.offer && config->offer && config->offer->itemId == data.offer->itemId) {
            Start(config);
            changed = true;
            return;
        }
    }
}

void Gacha::GiveNextReward() {
    // Callers check IsCompleted first, which ensures that rewards exist and the index is below
    // their size.
    const configs::ItemStack reward = rewards->at(static_cast<std::size_t>(nextRewardIndex));
    TransactionInfo(&TransactionSource::FreePartOfOffers, current->itemId, korv::FileId::None).Award(reward);
    ++nextRewardIndex;
}

void Gacha::TakeReward::Process(Gacha& module, Inventory::RewardsResponse&) {
    if (!module.current) Fail("No active gacha");
    if (module.tryCount < 1) Fail("No tries");
    if (module.IsCompleted()) Fail("Gacha completed");
    if (module.takenRewards[index]) Fail("Rewards already taken");
    // The bit first: a negative slot is refused before anything changed.
    module.takenRewards.Set(index, true);
    --module.tryCount;
    module.GiveNextReward();
}

void Gacha::Finish::Process(Gacha& module, Inventory::RewardsResponse&) {
    // With 3 tries and 2 rewards left, one reward is given and the rest lapse. This must precede
    // clearing current, whose itemId the award uses.
    if (module.current && module.tryCount > 0 && !module.IsCompleted()) module.GiveNextReward();
    module.current = nullptr;
    module.nextRewardIndex = 0;
    module.tryCount = 0;
}

void Gacha::MarkShown::Process(Gacha& module) {
    module.screenShown = true;
    // The request's own flag, not the module's: when set, the tutorial flags stay untouched.
    if (screenShown) return;
    if (buyTutor) {
        module.buyTuroialShown = true;
    } else {
        module.turoialShown = true;
    }
}

}  // namespace tamrows::modules
