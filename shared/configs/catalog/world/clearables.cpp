/*
 * Carries out the clearing, opening and respawning of scene objects. Each Clear receives the
 * player's offer in ClearParameters, moves items through its transaction, and hands back the
 * energy used, the new progress and whether the object is now gone. Obstacles and roulette chests
 * build up progress over several calls, while paid objects finish in one. Timed objects also write
 * a return time into the scene progress, and respawn groups flip the cleared bits there once per
 * period.
 */
#include "shared/configs/catalog/world/clearables.h"

#include <algorithm>
#include <span>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/sequence_extensions.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/profile.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"
#include "shared/profile/stat_event.h"

namespace tamrows::configs {

namespace {

// Without a current profile the event is dropped and the clear goes on.
void DispatchStageClear(const SceneObstacleStageClearEvent& event) {
    if (korv::Profile* profile = korv::Profile::current()) profile->DispatchServerEvent(event);
}

// The scene's factor, or that of the first A/B test of the player (group 1 or more) listing the
// object.
float CashbackFactor(const ClearParameters& parameters) {
    for (const auto& [test, group] : ABTestsData::GetActiveAbTestsByType<ABTestEnergyCashback>()) {
        if (group < 1) continue;
        if (std::find(test->entities.begin(), test->entities.end(), parameters.target) != test->entities.end()) {
            return test->energyCashback;
        }
    }
    return parameters.energyCashback;
}

// Stores the moment of return rather than the wait, so a later change of the configured timeout
// does not move returns already recorded.
void RecordReturnTime(const ClearParameters& parameters, SceneProgress& progress, korv::Duration timeout) {
    progress.respawnObjects.Set(parameters.target.id, korv::Timestamp::Now() + timeout);
}

}  // namespace

// The static is built on first use and lives until the program ends, so default cursors can refer
// to it at any time.
const CloudGrid& ClearParameters::NoGrid() {
    static const CloudGrid grid;
    return grid;
}

std::vector<ItemStack> ObstacleData::GetRewards() const {
    if (!clearAward.empty()) return clearAward;
    return {ItemStack::Item(energyItem.get(), 1)};
}

// The cost is tested first, so reaching it gives the final stage whatever the thresholds say. With
// cost 10 and thresholds 3 and 6, spending 2 gives stage 0, 4 gives 1, 6 gives 2 and 10 gives 3.
std::int32_t ObstacleData::GetClearStage(std::int32_t energySpent) const {
    if (energySpent >= energyCost) return totalStages();
    if (clearStages.empty()) return 0;
    return BinarySearch::FindIndex(std::span<const Dependency<std::string>>(clearStages), energySpent) + 1;
}

// The reverse of GetClearStage: with cost 10 and thresholds 3 and 6, stages 0 to 3 start at 0, 3,
// 6 and 10.
std::int32_t ObstacleData::GetStageStartEnergy(std::int32_t stage) const {
    if (stage < 1) return 0;
    if (stage > static_cast<std::int32_t>(clearStages.size())) return energyCost;
    return clearStages[static_cast<std::size_t>(stage - 1)].key;
}

void ObstacleData::AwardWithEnergyVariation(std::int32_t energy, const TransactionInfo& transaction) const {
    if (!energyItem) return;
    const std::int32_t count = SharedUtils::FloatToIntRandom(static_cast<float>(energy) / energyPerItem);
    // The test also covers the negative remainder that Clear passes for an object already past its
    // cost: nothing is awarded then.
    if (count > 0) transaction.Award(ItemStack::Item(energyItem.get(), count));
}

ItemStack ObstacleData::GenerateCashbackItemDrop(float cashbackFactor) const {
    const auto item = WeightedItemExtensions::GetRandomItem(std::span<const std::shared_ptr<ItemData>>(possibleEnergyDrop));
    if (!item) return {};
    ItemsMap* map = ItemsMap::Instance();
    const float value = map ? map->Current().GetCashbackEnergyValue(*item) : 0.0f;
    // A missing items map counts as value 0 and ends here too, which also keeps zero out of the
    // division below.
    if (value <= 0.0f) {
        korv::Logger::Current().LogError("Item " + item->name() + " is not valid for cashback energy");
        return {};
    }
    // Chosen so that the expected value of the drop is energyCost * cashbackFactor. With cost 20,
    // factor 0.1, value 2 and 2 trials, p is 2 / 4 = 0.5: on average one item, worth 2 energy.
    // From p = 1 on, the drop is capped at maxDropItems.
    const float p = static_cast<float>(energyCost) * cashbackFactor / (value * static_cast<float>(maxDropItems));
    std::int32_t count = 0;
    if (p >= 1.0f) {
        count = maxDropItems;
    } else {
        if (maxDropItems < 1) return {};
        // Every trial draws, whatever the earlier ones gave.
        for (std::int32_t trial = 0; trial < maxDropItems; ++trial) {
            if (RNG::AsyncRandom().NextDouble() < static_cast<double>(p)) ++count;
        }
    }
    return count > 0 ? ItemStack::Item(item.get(), count) : ItemStack{};
}

bool ObstacleData::Clear(ClearParameters& parameters, SceneProgress&) const {
    const std::int32_t remaining = korv::WrapSub(energyCost, parameters.progress);
    // With nothing remaining, an offer of 0 passes, so an object whose progress already meets its
    // cost can still be finished.
    if (parameters.usedEnergy < 1 && remaining > 0) ExceptionExtensions::Fail(this, "Need to spend at least 1 energy");
    // Taken before progress changes, since both branches compare against it.
    const std::int32_t stageBefore = GetClearStage(parameters.progress);
    const std::int32_t used = parameters.usedEnergy;
    SceneObstacleStageClearEvent event;
    event.obstacle = this;
    event.target = parameters.target;
    event.stageFrom = stageBefore;
    event.cloud = parameters.cloud.index();

    if (used < remaining) {
        AwardWithEnergyVariation(used, parameters.transaction);
        parameters.progress = korv::WrapAdd(parameters.progress, used);
        const std::int32_t stageAfter = GetClearStage(parameters.progress);
        if (stageAfter > stageBefore) {
            event.stageTo = stageAfter;
            // The width of the stages passed, which can differ from the energy spent. With cost
            // 10, thresholds 3 and 6, progress 2 and an offer of 5, progress becomes 7: stage 0 to
            // 2, stageEnergy 6, energy 5.
            event.stageEnergy = GetStageStartEnergy(stageAfter) - GetStageStartEnergy(stageBefore);
            event.energy = used;
            DispatchStageClear(event);
        }
        return false;
    }

    // Full clear: only the remaining energy is given back as items, not the whole offer. Progress
    // keeps its old value, as the caller stores it only for objects not yet cleared.
    AwardWithEnergyVariation(remaining, parameters.transaction);
    parameters.transaction.Award(Inventory::ExpandAwards(clearAward, false, 1));
    if (energyItem) parameters.transaction.Award(ItemStack::Item(energyItem.get(), 1));
    // Cash-back is computed on the whole energyCost, so it is granted once, on the finishing call,
    // and not for partial clears.
    const ItemStack drop = GenerateCashbackItemDrop(CashbackFactor(parameters));
    if (drop.type != StackType::Nothing) parameters.transaction.Award(drop);
    // An object already past its cost (its cost lowered since) uses nothing rather than a negative
    // amount the scenes module would give back.
    parameters.usedEnergy = std::max(remaining, 0);
    // An object already at its cost starts in the last stage, so it passes none and sends no
    // event. From progress 7 with cost 10 and thresholds 3 and 6, the event says stage 2 to 3,
    // stageEnergy 4, energy 3.
    if (stageBefore < totalStages()) {
        event.stageTo = totalStages();
        event.stageEnergy = energyCost - GetStageStartEnergy(stageBefore);
        event.energy = remaining;
        event.fullClear = true;
        DispatchStageClear(event);
    }
    return true;
}

bool RespawnableObstacleData::Clear(ClearParameters& parameters, SceneProgress& progress) const {
    const bool cleared = ObstacleData::Clear(parameters, progress);
    // A partial clear must not start the timer, because the object is still standing.
    if (cleared) RecordReturnTime(parameters, progress, timeout);
    return cleared;
}

bool CommonClearableObjectData::Clear(ClearParameters& parameters, SceneProgress&) const {
    // Zero tells the caller to take none of the energy offered; the price is cost alone.
    parameters.usedEnergy = 0;
    parameters.transaction.Spend(cost);
    return true;
}

// The paid clearables take their cost before they award, so rewards never pay their own price.
bool CommonClearableObjectData::PayThenAward(ClearParameters& parameters, const std::vector<ItemStack>& awards) const {
    parameters.usedEnergy = 0;
    parameters.transaction.Spend(cost);
    parameters.transaction.Award(awards);
    return true;
}

bool MapChestData::Clear(ClearParameters& parameters, SceneProgress&) const { return PayThenAward(parameters, rewards); }

bool RespawnableChestData::Clear(ClearParameters& parameters, SceneProgress& progress) const {
    // The return time is recorded only after this call, so a payment that raises an error leaves
    // no timer behind.
    MapChestData::Clear(parameters, progress);
    RecordReturnTime(parameters, progress, timeout);
    return true;
}

bool MapRestorationObject::Clear(ClearParameters& parameters, SceneProgress&) const { return PayThenAward(parameters, rewards); }

bool MapTapRewardData::Clear(ClearParameters& parameters, SceneProgress&) const {
    // The argument is evaluated before the call, so drop tables are expanded before cost is spent,
    // although the result is awarded after.
    return PayThenAward(parameters, Inventory::ExpandAwards(rewards, true, 1));
}

std::vector<ItemStack> ExpansionObstacleData::GetNextPrice(std::int32_t& clearedCount) const {
    clearedCount = 0;
    const auto home = HomeSceneData::NormalHomeScene();
    const IScenesFacts* scenes = IScenesFacts::Current();
    const SceneProgress* progress = home && scenes ? scenes->GetSceneProgress(*home) : nullptr;
    // Without a home, facts or progress the count stays 0 and the first price applies. With three
    // entries, counts 0, 1 and 2 take them in turn, and 5 still takes the third.
    if (progress != nullptr) {
        for (const HomeExpansionBlocker& blocker : home->expansionBlockers) {
            if (progress->cleared[blocker.id]) ++clearedCount;
        }
    }
    return Extensions::GetClamped(std::span<const ExpansionPrice>(price), clearedCount).price;
}

bool ExpansionObstacleData::Clear(ClearParameters& parameters, SceneProgress&) const {
    // The scenes module spends min(offered, used) energy: an expansion is paid by its price only.
    parameters.usedEnergy = 0;
    std::int32_t clearedCount = 0;
    // This call also fills clearedCount, so it must come before the event. The count does not
    // include the expansion being bought: the first one reports 0.
    parameters.transaction.Spend(GetNextPrice(clearedCount));
    const Vector2Int position = parameters.cloud.cloudPos();
    StatEvent("ExpansionBought")
        .SetItem(parameters.transaction.id)
        .SetItemExtra(static_cast<std::int32_t>(parameters.transaction.fid))
        .SetPosition(static_cast<float>(position.x), static_cast<float>(position.y))
        .Field("ExpansionNmb", clearedCount)
        .Send();
    return true;
}

void RouletteChestData::Init() {
    float total = 0.0f;
    for (const auto& sector : sectors) total += sector.weight;
    cachedTotalWeight = total;
    // Init has to run before the first spin, since Clear draws against the total kept here.
    ClearableObjectData::Init();
}

bool RouletteChestData::Clear(ClearParameters& parameters, SceneProgress&) const {
    // A spin costs its full price; a smaller offer would let it cost less, down to nothing.
    if (parameters.usedEnergy < rollEnergy) {
        ExceptionExtensions::Fail(this, "Need to spend " + std::to_string(rollEnergy) + " energy to spin");
    }
    parameters.usedEnergy = rollEnergy;
    // The total was summed at load; the pick gets a copy, so spins never write to the config.
    float total = cachedTotalWeight;
    std::int32_t index = 0;
    const std::int32_t score = WeightedItemExtensions::SelectElement(std::span<const WeightedItem<std::int32_t>>(sectors), total, index);
    parameters.progress = korv::WrapAdd(parameters.progress, score);
    // Progress holds score here, not energy. With totalScore 10 and progress 7, a sector of 2
    // gives 9 and the chest stays shut; a later 3 gives 12 and opens it, and the surplus earns
    // nothing extra.
    if (parameters.progress < totalScore) return false;
    parameters.transaction.Award(rewards);
    return true;
}

bool RespawnGroup::CanRespawn(const SceneProgress& progress) const {
    const korv::Timestamp now = korv::Timestamp::Now();
    // Compares period numbers, not elapsed time. With a period of 24 hours and an offset of 4,
    // hours 19 and 21 fall in periods 0 and 1, so two hours can be enough.
    if (progress.lastRespawn.Period(period, offset) >= now.Period(period, offset)) return false;
    for (const SceneIdRef& object : objects) {
        if (!GameItem::Equals(object.scene.get(), progress.config.get())) return false;
        if (!progress.cleared[object.id]) return false;
    }
    return true;
}

void RespawnGroup::DoRespawn(SceneProgress& progress, bool forceRespawn, std::vector<SceneId>* respawned) const {
    if (!forceRespawn && !CanRespawn(progress)) return;
    // One draw before the loop fixes the object to keep, so the loop leaves a single one present.
    const std::int32_t present = RNG::AsyncRandom().Next(static_cast<std::int32_t>(objects.size()));
    for (std::size_t j = 0; j < objects.size(); ++j) {
        const SceneId id = objects[j].id;
        const bool wantCleared = static_cast<std::int32_t>(j) != present;
        // After CanRespawn all objects are cleared, so only the drawn one changes. A forced run
        // may change two, hiding the present object and showing another, or none when the draw
        // hits the one already present.
        if (progress.cleared[id] == wantCleared) continue;
        progress.cleared.Set(id, wantCleared);
        // Otherwise energy spent on the object earlier would count toward its next clear.
        progress.odata.Remove(id);
        if (respawned != nullptr) respawned->push_back(id);
    }
}

void HomeSceneObjectsRespawn::ProcessRespawn(bool forceRespawn, std::vector<SceneId>* respawned) const {
    IScenesFacts* scenes = IScenesFacts::CurrentForUpdate();
    if (scenes == nullptr) return;
    const auto home = HomeSceneData::GetActiveHomeScene(false);
    SceneProgress* progress = home ? scenes->GetSceneProgressForUpdate(*home) : nullptr;
    if (progress == nullptr) return;
    for (const RespawnGroup& group : groups) group.DoRespawn(*progress, forceRespawn, respawned);
    // Set after the loop because the groups share this time: setting it after the first group
    // would make CanRespawn refuse the rest.
    progress->lastRespawn = korv::Timestamp::Now();
}

}  // namespace tamrows::configs
