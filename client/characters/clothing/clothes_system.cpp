/*
 * Builds one map from clothing to the source that offers it, then combines that map with the
 * player's profile to tell what each clothing is for the player. Init walks events and shop sets
 * and passes their rewards to AddClothing, where competing sources are settled.
 * CalculateClothesStatus and the source queries read the recorded map afterwards, so they depend
 * on Init having run. Which source is recorded is decided at Init, but whether it is active is
 * asked again on each query.
 */
#include "client/characters/clothing/clothes_system.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/events/event_battle_pass.h"
#include "shared/configs/live/events/event_shops.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

void ClothesSystem::Init() {
    clothingSources.Clear();
    for (const auto& event : configs::GameData::All<configs::GameEventData>()) {
        if (!event) continue;
        // One source object is shared by all clothes of the event, whichever reward list they come
        // from.
        const auto source = std::make_shared<ClothesSourceGameEvent>(event);
        for (const auto& shop : event->GetComponents<configs::GameEventShopSystem>()) {
            for (const auto* item : shop->allItems()) AddRewards(item->rewards, source);
        }
        for (const auto& pass : event->GetComponents<configs::GameEventBattlePassSystem>()) {
            for (const auto& step : pass->Steps()) {
                AddRewards(step.freeReward, source);
                AddRewards(step.paidReward, source);
            }
        }
        for (const auto& scoring : event->GetComponents<configs::GameEventTieredScoringSystem>()) {
            for (const auto& line : scoring->allAwards()) AddRewards(line.awards, source);
        }
        if (auto* expeditionEvent = dynamic_cast<const configs::ExpeditionGameEventData*>(event.get())) {
            if (expeditionEvent->expedition) AddExpeditionRewards(*expeditionEvent->expedition, source);
        }
    }
    if (const configs::ClothingShop* shop = configs::ClothingShop::Instance()) {
        for (const auto& set : shop->shopSets) {
            const auto source = std::make_shared<ClothesSourcePatternShop>(set);
            for (const auto& entry : set.entries) AddClothing(entry.clothing, source);
        }
    }
    System<ClothesSystem>::Init();
}

void ClothesSystem::AddExpeditionRewards(const configs::ExpeditionData& expedition, const std::shared_ptr<ClothesSource>& source) {
    for (const auto& node : expedition.elements) {
        // Node kinds other than these three are passed over, so a new kind that rewards clothes
        // needs its own branch here.
        if (auto* quest = dynamic_cast<const configs::ENodeQuest*>(node.get())) {
            AddRewards(quest->rewards, source);
        } else if (auto* needResources = dynamic_cast<const configs::ENodeNeedResources*>(node.get())) {
            for (const auto& step : needResources->GetSteps()) AddRewards(step.rewards, source);
        } else if (auto* multiCraft = dynamic_cast<const configs::ENodeMultiCraft*>(node.get())) {
            // The product is wrapped in a one-element list so that it goes through the same
            // Special-stack filter as the other rewards.
            for (const auto& recipe : multiCraft->recipes) AddRewards({recipe.product}, source);
        }
    }
}

void ClothesSystem::AddRewards(const std::vector<configs::ItemStack>& stacks, const std::shared_ptr<ClothesSource>& source) {
    for (const auto& stack : stacks) {
        if (stack.type != configs::StackType::Special) continue;
        // A special reward of another kind makes the cast return null and is skipped.
        auto clothing = std::dynamic_pointer_cast<configs::ClothingData>(ItemStackExtensions::GetSpecialReward(stack));
        if (clothing) AddClothing(clothing, source);
    }
}

void ClothesSystem::AddClothing(const std::shared_ptr<configs::ClothingData>& clothing, const std::shared_ptr<ClothesSource>& source) {
    if (!clothing) return;
    const std::shared_ptr<ClothesSource>* recorded = clothingSources.Find(*clothing);
    if (recorded == nullptr) {
        clothingSources.Set(clothing, source);
        return;
    }
    korv::Timestamp recordedEnd;
    korv::Timestamp newEnd;
    const bool recordedActive = (*recorded)->IsActive(recordedEnd);
    const bool newActive = source->IsActive(newEnd);
    // Activity decides before the dates do: a running offer replaces an idle one even if it ends
    // later, and an idle newcomer never displaces a running one.
    if (recordedActive != newActive) {
        if (newActive) clothingSources.Set(clothing, source);
        return;
    }
    // Reached when both run or both are idle. With a recorded end of 500, a new end of 300 takes
    // over, while another 500 leaves the first source in place.
    if (newEnd.value < recordedEnd.value) clothingSources.Set(clothing, source);
}

void ClothesSystem::CalculateClothesStatus(ClothesStatusMap& map) const {
    map.Clear();
    if (korv::Profile::current() == nullptr) return;
    const modules::Roleplaying& roleplaying = modules::Roleplaying::InstanceReadonly();
    // The passes below build on each other, because Set overwrites the value but keeps a key's
    // first place. Patterns A and B followed by wardrobe B and C give A HasPattern, B HasClothes
    // and C HasClothes, in the order A, B, C.
    for (const auto& clothing : roleplaying.patterns) map.Set(clothing, ClothesStatus::HasPattern);
    for (const auto& clothing : roleplaying.wardrobe) map.Set(clothing, ClothesStatus::HasClothes);
    for (const auto& clothing : configs::GameData::All<configs::ClothingData>()) {
        if (!clothing || !clothing->autoUnlock) continue;
        if (!SharedUtils::Availible(clothing.get())) {
            map.Set(clothing, ClothesStatus::AutoUnlock);
        } else if (!clothing->requirePattern) {
            map.Set(clothing, ClothesStatus::HasClothesAuto);
        } else if (!map.Contains(*clothing)) {
            // Meeting the requirement counts as having the pattern here. The Contains test keeps
            // an entry already made from the wardrobe, which would otherwise drop from HasClothes
            // to HasPattern.
            map.Set(clothing, ClothesStatus::HasPattern);
        }
    }
    for (const auto& [clothing, source] : clothingSources) {
        const ClothesStatus status = StatusOf(map, *clothing);
        // An offer may only replace a status below HasPattern; a clothing already marked as
        // pattern or garment keeps that status while its offer runs.
        if (status != ClothesStatus::None && status != ClothesStatus::AutoUnlock && status != ClothesStatus::Teasing) continue;
        korv::Timestamp end;
        if (source->IsActive(end)) map.Set(clothing, ClothesStatus::Teasing);
    }
}

bool ClothesSystem::IsCurrentlyActive(const configs::ClothingData& clothing, korv::Timestamp& end) const {
    const ClothesSource* source = SourceOf(clothing);
    if (source == nullptr) {
        end = korv::Timestamp();
        return false;
    }
    return source->IsActive(end);
}

std::vector<std::shared_ptr<configs::ClothingData>> ClothesSystem::GetCurrentlyActive() const {
    std::vector<std::shared_ptr<configs::ClothingData>> active;
    for (const auto& [clothing, source] : clothingSources) {
        korv::Timestamp end;
        if (source->IsActive(end)) active.push_back(clothing);
    }
    return active;
}

bool ClothesSystem::HasSource(const configs::ClothingData& clothing) const { return clothingSources.Contains(clothing); }

// The pointer is borrowed from the map, so do not keep it past the next Init, which clears the
// map.
const ClothesSource* ClothesSystem::SourceOf(const configs::ClothingData& clothing) const {
    const std::shared_ptr<ClothesSource>* source = clothingSources.Find(clothing);
    return source ? source->get() : nullptr;
}

bool ClothesSystem::HasNonPurchasedPattern(const configs::ClothingShopSet& set) {
    if (korv::Profile::current() == nullptr) return false;
    const modules::Roleplaying& roleplaying = modules::Roleplaying::InstanceReadonly();
    // One missing pattern is enough. Entries without a clothing do not count, so an empty set
    // answers false.
    for (const auto& entry : set.entries) {
        if (entry.clothing && !roleplaying.UserHasPattern(*entry.clothing)) return true;
    }
    return false;
}

korv::localization::LStringPtr ClothesSystem::GetLockedTooltip(const configs::ClothingData&) const { return nullptr; }

korv::Task<void> ClothesSystem::GoToClothingSource(std::shared_ptr<configs::ClothingData>) { return korv::Task<void>::Completed(); }

}  // namespace tamrows::client
