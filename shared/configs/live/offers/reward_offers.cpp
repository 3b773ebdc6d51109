/*
 * Runs the rules of offers that pay for payments made, obstacles cleared and resources spent. The
 * payment gift and the step ladder compare the record's f with a threshold: events raise it, and
 * both OnInteract and OnTimeout pay what has been reached, so an unclaimed reward still arrives
 * when time runs out. Paying also moves the record on, by variant or to Completed. The obstacle
 * bonus keeps nothing in the record; it answers an award or a stage clear with a further award
 * under its own source.
 */
#include "shared/configs/live/offers/reward_offers.h"

#include <algorithm>

#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/configs/live/offers/detail/any_purchase_gift.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

void detail::GiveAnyPurchaseGift(const OfferBase& offer, std::span<const ItemStack> awards, OfferInfo& state) {
    TransactionInfo(&TransactionSource::AnyPurchaseOffer, offer.itemId, korv::FileId::None).Award(awards);
    offer.SetState(state, OfferState::Completed, korv::Timestamp::Now());
    offer.SendOfferGiftReceivedEvent("gift", 0);
}

// Any-purchase bonus ---------------------------------------------------------------------------------

void AnyPurchaseBonusOffer::OnActivate(OfferInfo& state) const {
    state.f = 0;
    Activate(state, {});
}

// The same test gates OnInteract and OnTimeout, so the mark shows when the gift can be had. With
// requirePurchases 3, an f of 2 is not enough and 3 is.
bool AnyPurchaseBonusOffer::NeedShowExcMark(const OfferInfo& state) const {
    return state.f >= static_cast<float>(requirePurchases);
}

std::span<const ItemStack> AnyPurchaseBonusOffer::GetAwards(const OfferInfo&) const { return awards; }

void AnyPurchaseBonusOffer::Event(const PaymentEvent&, OfferInfo& state, bool& changed) const {
    state.f += 1;
    changed = true;
}

// GetAwards is virtual, so a derived offer can change the gift without touching how it is paid and
// completed.
void AnyPurchaseBonusOffer::CompleteOffer(OfferInfo& state) const { detail::GiveAnyPurchaseGift(*this, GetAwards(state), state); }

void AnyPurchaseBonusOffer::OnInteract(OfferInfo& state, const InteractWithOffer&) const {
    if (NeedShowExcMark(state)) CompleteOffer(state);
}

void AnyPurchaseBonusOffer::OnTimeout(OfferInfo& state) const {
    if (NeedShowExcMark(state)) {
        // CompleteOffer already moves the record to Completed, so the base time-out is left out on
        // this path.
        CompleteOffer(state);
    } else {
        CalendarOffer::OnTimeout(state);
    }
}

void AnyPurchaseBonusOfferStarter::Init() {
    // Set before the base initialisation, so code run by that step can already reach the offer
    // through Instance.
    instance_.Set(this);
    AnyPurchaseBonusOffer::Init();
}

Requirement AnyPurchaseBonusOfferStarter::requirement() const {
    const Requirement calendar = AnyPurchaseBonusOffer::requirement();
    // An unmet calendar requirement is returned as it is; the node matters only once the calendar
    // allows the offer.
    if (!calendar.met()) return calendar;
    return Requirement::ExpeditionNode(node.get(), false);
}

void AnyPurchaseBonusOfferStarter::Event(const PaymentEvent& payment, OfferInfo& state, bool& changed) const {
    // Bank purchases only: offer packages, event purchases and subscriptions do not count.
    const bool bank = dynamic_cast<const CashPurchaseData*>(payment.purchase) != nullptr ||
                      dynamic_cast<const BundlePurchaseData*>(payment.purchase) != nullptr;
    // Any other payment leaves both f and changed untouched.
    if (bank) AnyPurchaseBonusOffer::Event(payment, state, changed);
}

// Bonus obstacle drops -------------------------------------------------------------------------------

namespace {

// Calls visit(itemNode, source) for every by-type clearing source of the obstacle type among the
// producer sources of every expedition-item node of the access node's expedition, in node order.
template <class F>
void ForEachByTypeSource(const ENodeSceneAccess* access, const ObstacleData& obstacle, F visit) {
    const ExpeditionData* expedition = access ? access->owner() : nullptr;
    if (expedition == nullptr) return;
    for (const auto& node : expedition->elements) {
        const auto* itemNode = dynamic_cast<const ENodeExpeditionItem*>(node.get());
        if (itemNode == nullptr) continue;
        for (const auto& source : itemNode->itemSources()) {
            const auto* byType = dynamic_cast<const ENodeClearObstacleByType*>(source.get());
            // Obstacle types are compared by address, not by content. A node with two matching
            // sources is visited twice, once for each.
            if (byType != nullptr && byType->obstacleType.get() == &obstacle) visit(*itemNode, *byType);
        }
    }
}

}  // namespace

void BonusObstacleDropOffer::OnActivate(OfferInfo& state) const { Activate(state, {}); }

const ENodeSceneAccess* BonusObstacleDropOffer::GetSceneExpeditionAccess(const SceneData& scene) const {
    if (!enodeClearObstaclesByTypeMultiplier) return nullptr;
    // The cast gives null for a token of another kind as well as for no token, and
    // ForEachByTypeSource then visits nothing.
    return dynamic_cast<const ENodeSceneAccess*>(scene.GetAccessToken());
}

bool BonusObstacleDropOffer::AffectsObstacle(const ObstacleData& obstacle, const SceneData& scene, SceneId) const {
    const auto listed = [this](const ItemStack& stack) {
        return std::find(fixedItemsMultiplier.begin(), fixedItemsMultiplier.end(), stack) != fixedItemsMultiplier.end();
    };
    // The amount 1 only completes the stack; matching ignores amounts.
    if (obstacle.energyItem && listed(ItemStack::Item(obstacle.energyItem.get(), 1))) return true;
    if (std::any_of(obstacle.clearAward.begin(), obstacle.clearAward.end(), listed)) return true;
    bool found = false;
    ForEachByTypeSource(GetSceneExpeditionAccess(scene), obstacle,
                        [&](const ENodeExpeditionItem&, const ENodeClearObstacleByType&) { found = true; });
    return found;
}

void BonusObstacleDropOffer::Event(const Inventory::ItemStackAwarding& awarding, OfferInfo&, bool&) const {
    const TransactionSource* source = awarding.transaction.source;
    // The bonus below is awarded as ClearObstacleBonus, which this check turns away, so a bonus
    // never earns a further bonus.
    if (source != &TransactionSource::ClearObstacle && source != &TransactionSource::ClearObstacleDynamite) return;
    if (std::find(fixedItemsMultiplier.begin(), fixedItemsMultiplier.end(), awarding.stack) == fixedItemsMultiplier.end()) {
        return;
    }
    // The multiplier sizes the addition, not the total: at 1.0 an award of 3 brings 3 more, while
    // at 0.5 it gives 1.5, which becomes 1 or 2.
    const std::int32_t extra =
        SharedUtils::FloatToIntRandom(extraRewardMultiplier * static_cast<float>(awarding.stack.amount));
    if (extra < 1) return;
    TransactionInfo(&TransactionSource::ClearObstacleBonus, awarding.transaction.id, awarding.transaction.fid)
        .Award(awarding.stack.WithAmount(extra));
}

void BonusObstacleDropOffer::Event(const SceneObstacleStageClearEvent& clear, OfferInfo&, bool&) const {
    if (clear.obstacle == nullptr || !clear.target.scene) return;
    const SceneData& scene = *clear.target.scene;
    ForEachByTypeSource(GetSceneExpeditionAccess(scene), *clear.obstacle,
                        [&](const ENodeExpeditionItem& itemNode, const ENodeClearObstacleByType& byType) {
                            // Each source is rounded and awarded separately, so fractions from
                            // several sources are not added together first.
                            const std::int32_t amount =
                                SharedUtils::FloatToIntRandom(byType.GetAverageAward(clear) * extraRewardMultiplier);
                            if (amount <= 0) return;
                            TransactionInfo(&TransactionSource::ClearObstacleBonus, scene.itemId, clear.target.id)
                                .Award(ItemStack::ExpeditionItem(itemNode, amount));
                        });
}

// Null when there are no groups or the chosen group has no steps; callers must check before
// reading the score.
const EnergyAwardOffer::ScoreAward* EnergyAwardOffer::CurrentStep(const OfferInfo& state) const {
    const GroupSettings* settings = detail::ClampedAt(groups, state.group);
    return settings ? detail::ClampedAt(settings->awards, state.variant) : nullptr;
}

// Points are compared but not deducted, since scores are cumulative. With scores 10 and 30 and f
// at 35, the first call pays step 0 and raises variant to 1, the second pays step 1 and completes
// the record, and the third returns false.
bool EnergyAwardOffer::TryCollectNextReward(OfferInfo& state) const {
    if (state.state != OfferState::Active) return false;
    const ScoreAward* step = CurrentStep(state);
    if (step == nullptr || state.f < static_cast<float>(step->score)) return false;
    TransactionInfo(&TransactionSource::EnergyAwardOffer, itemId, korv::FileId::None).Award(step->awards);
    // The group can be dereferenced unchecked because a non-null step proves it exists.
    const auto count = static_cast<std::int32_t>(detail::ClampedAt(groups, state.group)->awards.size());
    if (state.variant < count - 1) {
        ++state.variant;
    } else {
        SetState(state, OfferState::Completed, korv::Timestamp::Now());
    }
    return true;
}

void EnergyAwardOffer::OnTimeout(OfferInfo& state) const {
    // The loop ends because each success either raises variant or takes the record out of Active,
    // which the next call refuses.
    while (TryCollectNextReward(state)) {
    }
    if (state.state == OfferState::Active) AwardForSpendingResourcesOfferBase::OnTimeout(state);
}

void EnergyAwardOffer::OnInteract(OfferInfo& state, const InteractWithOffer&) const {
    while (TryCollectNextReward(state)) {
    }
}

void EnergyAwardOffer::OnActivate(OfferInfo& state) const {
    // The group is stored in the record, so later step lookups use this value instead of asking
    // for the player's group again.
    state.group = PaymentsData::CurrentPurchaseGroup();
    Activate(state, {});
}

bool EnergyAwardOffer::NeedShowExcMark(const OfferInfo& state) const {
    const ScoreAward* step = CurrentStep(state);
    // These are the conditions TryCollectNextReward checks, so the mark appears when an
    // interaction would pay at least one step.
    return state.state == OfferState::Active && step != nullptr && state.f >= static_cast<float>(step->score);
}

}  // namespace tamrows::configs
