/*
 * Chooses the gazebo's overhead icon from the party state, the earned level-ups and a stored flag.
 * A Relations change rebuilds the price list in ComputePotentiallyAvalibleLevelUps, which also
 * starts or stops following the inventory. An inventory change runs
 * CheckInventoryForEnoughResourcesForLevelUp, which refreshes the two icon flags. A timer set at
 * spawn for the next daily-bonus time calls ShowIcon. These paths ask the controller for a state
 * update, and UpdateOverheadUi picks the icon from the result.
 */
#include "client/world_objects/home/gazebo_entity_behaviour.h"

#include <algorithm>
#include <span>

#include "client/kernel/user_global.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/party_data.h"
#include "shared/economy/inventory.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/modules/progression/relations.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {
const modules::Relations* RelationsModule() {
    return korv::Profile::current() != nullptr ? &modules::Relations::InstanceReadonly() : nullptr;
}

bool RelationsOpen() {
    const configs::RelationsData* data = configs::RelationsData::Instance();
    return data != nullptr && korv::Profile::current() != nullptr && data->requirement().met();
}

}  // namespace

void GazeboEntityBehaviour::OnSpawn() {
    EntityBehaviour::OnSpawn();
    relationsSubscription_ = modules::Relations::Changed([this] { ComputePotentiallyAvalibleLevelUps(); });
    // The timer object survives a despawn, which only unschedules it, so a respawn reuses it and
    // just sets the time again.
    if (!timer_) timer_ = std::make_unique<Timer>(Action([this] { ShowIcon(); }));
    if (korv::Profile::current() != nullptr) timer_->Schedule(modules::DailyBonus::InstanceReadonly().nextRewardTime());
}

void GazeboEntityBehaviour::OnDespawn() {
    // The callbacks capture this, so they are cut off before the base despawn runs. The price list
    // and flags stay as they were until the next recomputation.
    relationsSubscription_ = korv::Subscription();
    FollowInventory(false);
    if (timer_) timer_->Unschedule();
    EntityBehaviour::OnDespawn();
}

void GazeboEntityBehaviour::FollowInventory(bool follow) {
    // Asking for the state already in place does nothing, so repeated Relations changes do not
    // subscribe a second time.
    if (follow == static_cast<bool>(inventorySubscription_)) return;
    if (follow) {
        inventorySubscription_ = Inventory::Changed([this] { CheckInventoryForEnoughResourcesForLevelUp(); });
    } else {
        inventorySubscription_ = korv::Subscription();
    }
}

std::vector<GazeboEntityBehaviour::LevelUpPrice> GazeboEntityBehaviour::EarnedLevelUps(const modules::Relations& relations,
                                                                                     const configs::RelationsData& data) {
    std::vector<LevelUpPrice> earned;
    for (const configs::CharacterRelation* relation : static_cast<const configs::IRelationsFacts&>(relations).Relations()) {
        if (relation == nullptr || relation->totalLevel < 1) continue;
        configs::RelationsMilestoneLevel level;
        // Reaching the threshold exactly is enough: if the level needs 50 points, a relation with
        // 49 is skipped and one with 50 counts. A level without data earns nothing.
        if (!data.GetLevelData(relation->totalLevel, level) || relation->relationPoints < level.points) continue;
        const std::shared_ptr<configs::CharacterRelationsData>& character = relation->character();
        // Levels count from 1 and the price list from 0, so level 3 reads levels[2]. If the
        // character has only two entries, index 2 is out of range and the price is none, which
        // AnyAffordable takes as payable.
        const auto index = static_cast<std::size_t>(relation->totalLevel - 1);
        if (character && index < character->levels.size()) {
            earned.emplace_back(character->levels[index].cost);
        } else {
            earned.emplace_back(std::nullopt);
        }
    }
    return earned;
}

void GazeboEntityBehaviour::ComputePotentiallyAvalibleLevelUps() {
    const bool wasEmpty = levelUps_.empty();
    levelUps_.clear();
    const modules::Relations* relations = RelationsModule();
    const configs::RelationsData* data = configs::RelationsData::Instance();
    if (relations != nullptr && data != nullptr) levelUps_ = EarnedLevelUps(*relations, *data);
    // The inventory is followed exactly while some level-up is earned and the gazebo is spawned,
    // so a respawn with earned level-ups follows it again.
    FollowInventory(!levelUps_.empty() && spawned());
    // When the last earned level-up goes, the inventory is no longer followed and could not clear
    // the flags, so the check is called directly. With an empty list it sets both to false.
    if (levelUps_.empty() && !wasEmpty && hasLevelUpIcon_) CheckInventoryForEnoughResourcesForLevelUp();
    if (EntityController* entity = controller()) entity->UpdateState();
}

bool GazeboEntityBehaviour::AnyAffordable() const {
    return std::any_of(levelUps_.begin(), levelUps_.end(), [](const LevelUpPrice& price) {
        return !price || UserGlobal::Enough(std::span<const configs::ItemStack>(*price));
    });
}

void GazeboEntityBehaviour::CheckInventoryForEnoughResourcesForLevelUp() {
    const bool affordable = AnyAffordable();
    const bool earned = affordable || !levelUps_.empty();
    // Inventory changes that alter neither flag stop here and cause no state update. Going from
    // earned but too expensive to affordable changes only the second flag, which is enough to
    // pass.
    if (earned == hasLevelUpIcon_ && affordable == needUpdateIconFlag_) return;
    hasLevelUpIcon_ = earned;
    needUpdateIconFlag_ = affordable;
    if (EntityController* entity = controller()) entity->UpdateState();
}

void GazeboEntityBehaviour::ShowIcon() {
    // Set before the update, so that UpdateOverheadUi already finds the flag true when it runs.
    ShowIconEvent::Get().showIcon = true;
    if (EntityController* entity = controller()) entity->UpdateState();
}

void GazeboEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    const modules::Relations* relations = RelationsModule();
    if (!RelationsOpen() || relations == nullptr) {
        ui.ClearContent();
        return;
    }
    // The party times need the party settings; without them no party can start.
    const bool partyKnown = configs::PartyData::Instance() != nullptr;
    if (partyKnown && relations->canStartParty()) {
        home_detail::ShowOverheadIcon(ui, partyAvailible);
        return;
    }
    // Affordability is worked out from the prices again instead of being read from
    // needUpdateIconFlag_, so the icon fits the inventory at the moment of drawing.
    if (hasLevelUpIcon_ && AnyAffordable()) {
        home_detail::ShowOverheadIcon(ui, levelUpAvailible);
    } else if (hasLevelUpIcon_ && ShowIconEvent::Get().showIcon) {
        home_detail::ShowOverheadIcon(ui, levelUpAvailibleButNotEnough);
    } else {
        ui.ClearContent();
    }
    if (partyKnown) {
        // A party can become available just by time passing, with no Relations change to announce
        // it; this update brings up the party icon then.
        if (EntityController* entity = controller()) entity->ScheduleUpdateViewState(relations->nextPartyTime());
    }
}

void GazeboEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    if (RelationsOpen()) WorldObjectServices::Current().showRelationsScreen();
}

}  // namespace tamrows::client
