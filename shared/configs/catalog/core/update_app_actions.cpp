/*
 * Applies the update actions to the current profile, reaching the player's offers, map and level
 * through module interfaces. Clamping edits offer records in place, while the pile conversion and
 * the resource award pay out through a TransactionInfo that names the source. Both pile passes
 * share Compensate: placed piles pay by remaining charges, pending ones by level count. Without
 * the offers or map module, the action that needs it ends without effect.
 */
#include "shared/configs/catalog/core/update_app_actions.h"

#include <algorithm>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/offer_facts.h"
#include "shared/runtime/module.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

namespace {

// The number of reward levels of a pile (0 without a reward source).
std::int32_t RewardLevelCount(const PileOfGiftsData& config) {
    return config.rewardSource ? static_cast<std::int32_t>(config.rewardSource->rewards.size()) : 0;
}

}  // namespace

void UpdateAppActionClampTimers::Perform() {
    for (const TimerClamp& operation : operations) {
        const auto* offer = dynamic_cast<const OfferBase*>(operation.target.get());
        if (offer == nullptr) continue;
        // Without an offers module no offer has a record to clamp.
        if (!korv::ModuleBase::ModuleExists("Offers")) return;
        IOfferFacts* facts = IOfferFacts::Current(false);
        if (facts == nullptr) return;
        OfferInfo* record = facts->GetRecord(*offer);
        // An end can only move earlier, so performing the clamp again changes nothing.
        if (record != nullptr && record->state == OfferState::Active && record->ends > operation.timer) {
            record->ends = operation.timer;
        }
    }
}

void UpdateAppActionConvertPileofGifts::Compensate(const PileOfGiftsData& config, std::int32_t charges) {
    const std::int32_t levels = RewardLevelCount(config);
    if (levels == 0) return;
    const TransactionInfo info(&TransactionSource::ChargedDecor, config.itemId, korv::FileId::None);
    // With 4 charges over 3 levels, k runs 3, 2, 1, 0 and pays levels 2, 2, 1, 0. Zero or negative
    // charges skip the loop.
    for (std::int32_t k = charges - 1; k >= 0; --k) {
        const std::int32_t level = std::clamp(k, 0, levels - 1);
        info.Award(config.rewardSource->rewards[static_cast<std::size_t>(level)].rewards);
    }
}

void UpdateAppActionConvertPileofGifts::Perform() {
    IPlayerMapFacts* map = IPlayerMapFacts::Current(false);
    if (map == nullptr) return;
    std::vector<SceneId> noted;
    for (const auto& [sceneId, object] : map->Objects()) {
        const auto pile = GameData::Get<PileOfGiftsData>(object.id, false);
        if (!pile) continue;
        // A pile is noted for removal even when it has nothing to pay.
        noted.push_back(sceneId);
        Compensate(*pile, object.extra ? object.extra->charges : 0);
    }
    for (const SceneId sceneId : noted) map->DeleteObject(sceneId);
    auto& awards = map->awards();
    // Walking backwards, an erase does not shift the entries still to be visited. The index is
    // tested before it is decremented, so an empty list ends the loop at once.
    for (std::size_t i = awards.size(); i-- > 0;) {
        const auto pile = std::dynamic_pointer_cast<PileOfGiftsData>(awards[i].obj);
        if (!pile) continue;
        Compensate(*pile, RewardLevelCount(*pile));
        // Compensation may append awards; they lie after i and are not walked.
        awards.erase(awards.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

std::span<const ItemStack> UpdateAppResourcesAward::GetResources() const {
    const std::int32_t level = Inventory::InstanceReadonly().level;
    // List order decides, not the highest level: the walk from the back stops at the first block
    // that qualifies. The returned span points into that block, so variants must not change while
    // it is in use.
    for (auto block = variants.rbegin(); block != variants.rend(); ++block) {
        if (block->level <= level && SharedUtils::IsCompleted(block->prerequisite.get())) return block->resources;
    }
    return {};
}

void UpdateAppResourcesAward::Perform() {
    const std::span<const ItemStack> resources = GetResources();
    if (resources.empty()) return;
    TransactionInfo(&TransactionSource::InGameCompensation, *this).Award(resources);
}

}  // namespace tamrows::configs
