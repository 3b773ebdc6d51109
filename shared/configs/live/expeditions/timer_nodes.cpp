/*
 * Implements expedition nodes that wait for a timer or count what the player spends, buys or
 * starts. Their state lives in the node's progress record: t is a timer's deadline and p the units
 * counted so far. Event nodes turn a matching event into an increment, and some begin with a count
 * for what the player already owns or has running. Facts that are not available count as nothing
 * found.
 */
#include "shared/configs/live/expeditions/timer_nodes.h"

#include <algorithm>

#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/configs/catalog/world/farm_recipes_facts.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/configs/live/expeditions/craft_recipes_facts.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/runtime/profile.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/status.h"

namespace tamrows::configs {

void ENodeTimer::Activate(ExpeditionNodeProgress& progress) const {
    progress.t = korv::Timestamp::Now() + duration;
}

std::optional<std::string> ENodeTimer::validate() const {
    // Such a duration would put the deadline at or before the activation, leaving nothing to wait
    // for.
    if (duration.Seconds() <= 0) return "Duration not set";
    return std::nullopt;
}

bool ENodeTimer::ShouldComplete(const ExpeditionNodeProgress& progress) const {
    return progress.t.Passed();
}

void ENodeSocialBonus::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)progress;
    (void)args;
    (void)completed;
    // The caller's value of completed is kept, so paying the reward does not itself decide whether
    // the node closes.
    if (reward.amount >= 1) TransactionInfo(&TransactionSource::Quest, *this).Award(reward);
}

bool ENodeSocialBonus::IsRuSegment() {
    // Tested before the player's status is read; without a profile, defaultIcon therefore falls
    // back to fbIcon.
    if (!korv::Profile::current()) return false;
    return Status::InstanceReadonly().loginCountry == Country::RU;
}

void ENodeSpendInTime::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)args;
    completed = ShouldComplete(progress);
}

void ENodeSpendInTime::Event(const Inventory::ItemStackSpending& data, ExpeditionNodeProgress& progress,
                             bool& completed) const {
    if (!(data.stack == countedItem)) return;
    if (onlyOnScenes) {
        const IScenesFacts* facts = IScenesFacts::Current();
        const std::shared_ptr<SceneData> current = facts ? facts->GetCurrentScene() : nullptr;
        // A list that is set but empty matches no scene, so nothing counts then; the same holds
        // when the current scene is unknown.
        if (!current || std::find(onlyOnScenes->begin(), onlyOnScenes->end(), current) == onlyOnScenes->end()) return;
    }
    // With a countedItem of 10, spending 25 is 2.5 units, and the random rounding happens per
    // spending, not on the total.
    const float units = static_cast<float>(data.stack.amount) / static_cast<float>(countedItem.amount);
    progress.p = korv::WrapAdd(progress.p, SharedUtils::FloatToIntRandom(units));
    completed = ShouldComplete(progress);
}

void ENodePurchaseClothesPattern::Filter(const PurchasePatternEvent& data, std::int32_t& increment) const {
    // On a mismatch increment is left untouched, so the caller's starting value stands.
    if (!pattern || data.pattern == pattern.get()) increment = 1;
}

std::int32_t ENodePurchaseClothesPattern::GetInitialCount() const {
    // Ownership can be asked only about a definite pattern, so a node that accepts any pattern
    // starts from zero.
    if (!pattern) return 0;
    const IRoleplayingFacts* facts = IRoleplayingFacts::Current();
    return facts && facts->UserHasPattern(*pattern) ? 1 : 0;
}

std::shared_ptr<Icon> ENodeRechargeDecor::defaultIcon() const {
    const PlayerMapFoxData* fox = PlayerMapFoxData::Instance();
    return fox ? ItemStackExtensions::GetIcon(fox->bonusChargeCost) : nullptr;
}

std::int32_t ENodeStartRecipes::GetInitialCount() const {
    if (!includeAlreadyRunning || !recipe) return 0;
    const GameItem* collection = recipe->owner;
    // A recipe is matched by its collection and its fileId together, so an equal fileId in another
    // collection is not counted.
    const auto inCollection = [&](const RecipesBuildingData* building) {
        return building && collection && building->GetRecipes().get() == collection;
    };
    std::int32_t count = 0;
    if (const IFarmRecipesFacts* farms = IFarmRecipesFacts::Current()) {
        for (const FarmFieldFacts& field : farms->fields()) {
            if (inCollection(field.building) && field.recipe == recipe->fileId) ++count;
        }
    }
    if (const ICraftRecipesFacts* crafts = ICraftRecipesFacts::Current()) {
        for (const CraftQueueFacts& building : crafts->craftBuildings()) {
            if (!inCollection(building.building)) continue;
            // Repeated entries count one by one: two fields growing the recipe and a queue holding
            // it three times give 5.
            count += static_cast<std::int32_t>(std::count(building.queue.begin(), building.queue.end(), recipe->fileId));
        }
    }
    return count;
}

}  // namespace tamrows::configs
