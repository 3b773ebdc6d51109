/*
 * Purchase limits, stock counts and reward collection for what a player can put on the home grid.
 * Map state is reached through IPlayerMapFacts::Current, read-only for counting and for writing
 * where awards or upgrade states are stored. Timed decor keeps a charge count and a start time in
 * PlayerMapObjectExtra: CollectAward picks the cooldown and rewards, then GiveReward pays out and
 * moves both values on. Placeable decor is awarded into the map's pending list, while tileables go
 * straight to the inventory.
 */
#include "shared/configs/catalog/world/player_entities.h"

#include <algorithm>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/recipes_utils.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/inventory.h"
#include "shared/economy/transaction_info.h"

namespace tamrows::configs {

namespace {

// The item must already be owned by a shared_ptr, since shared_from_this cannot create a first
// owner. Constness is cast away because the inventory's raw calls are given a non-const GameItem
// pointer.
std::shared_ptr<GameItem> SelfOf(const GameItem& item) {
    return std::static_pointer_cast<GameItem>(std::const_pointer_cast<korv::GameItemBase>(item.shared_from_this()));
}

}  // namespace

std::int32_t PlayerEntityShopConfig::count() const {
    IPlayerMapFacts* map = IPlayerMapFacts::Current(true);
    if (map == nullptr) return 0;
    return static_cast<std::int32_t>(
        std::count_if(objects.begin(), objects.end(), [&](const SceneIdRef& object) { return map->IsPlaced(object.id); }));
}

const PlayerEntityShopInstanceData* PlayerEntityShopConfig::GetInstanceData() const {
    // The count doubles as the zero-based index of the next purchase: with two objects placed it
    // is 2, the third entry. The returned pointer refers into instances, so it lasts only while
    // that vector is left unchanged.
    const auto index = static_cast<std::size_t>(count());
    return index < instances.size() ? &instances[index] : nullptr;
}

std::int32_t PlayerEntityShopConfig::GetNextId() const {
    IPlayerMapFacts* map = IPlayerMapFacts::Current(true);
    for (const SceneIdRef& object : objects) {
        // This picks the first gap, which need not be at position count(): with ids 10, 11, 12 and
        // only 11 and 12 placed, the id is 10 while the price is that of the third entry. Without
        // a map the first id is returned.
        if (map == nullptr || !map->IsPlaced(object.id)) return static_cast<std::int32_t>(object.id);
    }
    return 0;
}

std::shared_ptr<PlayerEntityShopConfig> PlayerEntityData::GetShopConfig() const {
    std::shared_ptr<NewPlayerExperienceConfig> npe;
    if (NewPlayerExperienceConfig::IsNewPlayerExperienceActive(npe)) return npe->GetShopOverride(this, shopConfig);
    return shopConfig;
}

Requirement PlayerNonPersistentEntityData::requirement() const {
    if (shopRequirementNpe != NewPlayerExperienceProgression::None) return Requirement::NpeRequirement(shopRequirementNpe);
    return Requirement::ExpeditionNode(shopRequirement.get(), false);
}

bool PlayerNonPersistentEntityData::Award(std::int32_t amount, const TransactionInfo&, std::int32_t&) {
    IPlayerMapFacts* map = IPlayerMapFacts::Current(false);
    if (map == nullptr) ExceptionExtensions::Fail(this, "No player map to award " + name() + " to");
    // One entry is added per unit because PendingAwards counts entries, and resourceCount builds
    // on that. An amount of 0 adds nothing and still succeeds; the caller's `after` is left
    // unwritten.
    for (std::int32_t i = 0; i < amount; ++i) map->AddObjectAward(*this, -1);
    return true;
}

void PlayerNonPersistentEntityData::Spend(std::int32_t, const TransactionInfo&, std::int32_t&) {
    throw korv::NotSupportedException("Cannot spend NonPersistentEntity: " + name());
}

std::int32_t PlayerNonPersistentEntityData::resourceCount() const {
    std::int32_t total = Inventory::InstanceReadonly().ItemCount(itemId);
    // Pending awards are matched by config object and placed ones by item id. Read-only access is
    // enough, so counting does not mark the map changed.
    if (IPlayerMapFacts* map = IPlayerMapFacts::Current(true)) total += map->PendingAwards(*this) + map->CountOfType(itemId);
    return total;
}

void PlayerNonPersistentEntityData::CollectAward(std::shared_ptr<PlayerMapObjectExtra>&, std::int32_t) const {
    ExceptionExtensions::Fail(this, "Object is not a charged decor");
}

std::int32_t PlayerDecorData::GetChargesCount(const PlayerMapObjectExtra& chargeData) const {
    return std::min(chargeQueue, chargeData.charges);
}

void PlayerDecorData::Recharge(PlayerMapObjectExtra& extra) const {
    extra.charges = charges;
    extra.time = korv::Timestamp::Now();
}

void PlayerDecorData::GiveReward(PlayerMapObjectExtra& chargeData, korv::Duration cooldown,
                                 const std::vector<ItemStack>& rewards) const {
    // The cap comes from the virtual GetChargesCount, which is how boosted decor with no charges
    // can still have rewards ready here.
    const std::int32_t ready = RecipesUtils::SimpleAmountReady(cooldown, chargeData.time, GetChargesCount(chargeData));
    // A record without charges left has nothing to give even with a zero cooldown.
    if (ready <= 0) ExceptionExtensions::Fail(this, "Not ready");
    const korv::Timestamp now = korv::Timestamp::Now();
    const TransactionInfo transaction(&TransactionSource::ChargedDecor, itemId, korv::FileId::None);
    // Awarding comes before the record is touched, so an exception from it leaves charges and
    // timer as they were.
    transaction.Award(Inventory::ExpandAwards(rewards, false, 1), ready);
    chargeData.charges = std::max(chargeData.charges - ready, 0);
    // With chargeQueue 3, 5 charges, a one-hour cooldown and a start 2.5 hours ago, 2 rewards are
    // ready: charges drop to 3 and the start moves on 2 hours, keeping the half hour already run.
    // With 3 ready, any time beyond the full queue is dropped.
    chargeData.time = ready == chargeQueue ? now : chargeData.time + cooldown * ready;
}

void PlayerDecorData::CollectAward(std::shared_ptr<PlayerMapObjectExtra>& chargeData, std::int32_t) const {
    if (!chargeData) ExceptionExtensions::Fail(this, "Not ready");
    GiveReward(*chargeData, chargeCooldown, chargeRewards);
    // PlayerDecorData::CanRecharge looks for a null record, so clearing it here is what allows the
    // next recharge.
    if (chargeData->charges < 1) chargeData = nullptr;
}

bool BoostedDecorData::CanRecharge(const PlayerMapObjectExtra* extra) const {
    return !rechargePrice.empty() && (extra == nullptr || extra->charges < 1);
}

std::int32_t BoostedDecorData::GetChargesCount(const PlayerMapObjectExtra& chargeData) const {
    // The base minimum would be 0 for an uncharged record, and GiveReward would then fail instead
    // of paying the uncharged rewards.
    return chargeData.charges < 1 ? chargeQueue : PlayerDecorData::GetChargesCount(chargeData);
}

void BoostedDecorData::Recharge(PlayerMapObjectExtra& extra) const {
    extra.charges = charges;
    // The start is put exactly one charged cooldown in the past; time that had built up towards
    // uncharged rewards is discarded.
    extra.time = korv::Timestamp::Now() - chargeCooldown;
}

void BoostedDecorData::CollectAward(std::shared_ptr<PlayerMapObjectExtra>& chargeData, std::int32_t) const {
    if (!chargeData) ExceptionExtensions::Fail(this, "Not ready");
    // Charges are tested before GiveReward lowers them, so the collection that uses the last
    // charge still pays charged rewards, and the next one pays uncharged rewards.
    if (chargeData->charges < 1) {
        GiveReward(*chargeData, unchargedCooldown, unchargedRewards);
    } else {
        GiveReward(*chargeData, chargeCooldown, chargeRewards);
    }
}

std::int32_t UpgradeDecorData::CurrentState() const {
    std::int32_t state = 0;
    IPlayerMapFacts* map = IPlayerMapFacts::Current(true);
    return map != nullptr && map->TryGetUpgradeState(*this, state) ? state : 0;
}

std::shared_ptr<Icon> UpgradeDecorData::GetIcon() const {
    const std::int32_t state = CurrentState();
    if (state < 0 || static_cast<std::size_t>(state) >= states.size()) return nullptr;
    return states[static_cast<std::size_t>(state)].icon;
}

void UpgradeDecorData::OnSpawn(std::int32_t) {
    IPlayerMapFacts* map = IPlayerMapFacts::Current(false);
    std::int32_t state = 0;
    // An existing state is kept, so placing another copy of the kind does not reset its upgrades.
    if (map != nullptr && !map->TryGetUpgradeState(*this, state)) map->UpdateUpgradeDecor(*this, 0);
}

void UpgradeDecorData::CollectAward(std::shared_ptr<PlayerMapObjectExtra>&, std::int32_t) const {
    ExceptionExtensions::Fail(this, "Rewards can only be collected in event");
}

bool TileableData::Award(std::int32_t amount, const TransactionInfo&, std::int32_t& after) {
    after = Inventory::Instance().RawAdd(SelfOf(*this), amount);
    return true;
}

void TileableData::Spend(std::int32_t amount, const TransactionInfo&, std::int32_t& after) {
    after = Inventory::Instance().RawSubtract(SelfOf(*this), amount);
}

std::int32_t TileableData::resourceCount() const { return Inventory::InstanceReadonly().ItemCount(itemId); }

void PlayerMapFoxData::GetCurrentInfo(const PlayerMapFox& fox, std::int32_t& foxCharges, korv::Duration& cooldown,
                                      ItemStack& rewards) const {
    if (fox.charges < 1) {
        foxCharges = charges;
        cooldown = defaultCooldown;
        rewards = defaultRewards;
        return;
    }
    // The config's charges cap the fox's own: with a cap of 3, a fox holding 5 reports 3 and a fox
    // holding 2 reports 2.
    foxCharges = std::min(fox.charges, charges);
    cooldown = chargedCooldown;
    rewards = chargedRewards;
}

}  // namespace tamrows::configs
