/*
 * Implements the nodes about clearing obstacles, opening chests and finding objects. The clear
 * conditions and the chest condition keep no counter: they recount from the player's scene record
 * on every call and ignore the node record they are given. Where spreadCount is set, cleared units
 * are rescaled to that many items, and a drop is the difference between two rounded running
 * totals, so the scene record must already include the clear being paid for. The event node
 * instead counts through its filter, and the find node keeps its found objects as bits in the
 * record's p.
 */
#include "shared/configs/live/expeditions/obstacle_nodes.h"

#include <algorithm>
#include <cstdint>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/detail/node_rules.h"
#include "shared/configs/live/expeditions/node_bit_set.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_collection.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

using detail::FirstScene;
using detail::IndexIn;

namespace {

// The player's record of the scene, or null (no scene, no current profile or no record).
const SceneProgress* ProgressOf(const SceneData* scene) {
    if (!scene) return nullptr;
    const IScenesFacts* facts = IScenesFacts::Current();
    return facts ? facts->GetSceneProgress(*scene) : nullptr;
}

// Whether the object's bit is set in its scene's record; false without a record.
bool IsCleared(const SceneIdRef& ref) {
    const SceneProgress* progress = ProgressOf(ref.scene.get());
    return progress && progress->cleared[ref.id];
}

// value * numerator / denominator in 64 bits, cut to 32 as the 32-bit product would be; 0 for a
// zero denominator.
std::int32_t Scale(std::int32_t value, std::int32_t numerator, std::int32_t denominator) {
    if (denominator == 0) return 0;
    // Multiplying before dividing keeps the fraction: 2 * 10 / 3 gives 6, while dividing first
    // would give 0.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(value) * numerator / denominator);
}

}  // namespace

// ENodeClearObstacle ----------------------------------------------------------------------------

std::shared_ptr<SceneData> ENodeClearObstacle::targetScene() const { return FirstScene(fromList); }

std::int32_t ENodeClearObstacle::actualCount() const {
    return requirePartialCount != 0 ? requirePartialCount : static_cast<std::int32_t>(fromList.size());
}

// Counting stops at the limit, so obstacles cleared beyond a partial requirement don't push
// progress past the total: with 5 listed, requirePartialCount 3 and 4 cleared, the result is 3.
std::int32_t ENodeClearObstacle::GetClearedCount() const {
    const std::int32_t limit = actualCount();
    std::int32_t cleared = 0;
    for (const SceneIdRef& ref : fromList) {
        if (cleared >= limit) break;
        if (IsCleared(ref)) ++cleared;
    }
    return cleared;
}

// Must stay in the same unit as GetProgress: items when spreadCount is set, cleared obstacles
// otherwise.
std::int32_t ENodeClearObstacle::total() const {
    if (spreadCount >= 1) return spreadCount;
    if (requirePartialCount >= 1) return requirePartialCount;
    return static_cast<std::int32_t>(fromList.size());
}

std::int32_t ENodeClearObstacle::GetProgress(const ExpeditionNodeProgress* progress) const {
    (void)progress;
    const std::int32_t cleared = GetClearedCount();
    return spreadCount < 1 ? cleared : GetSpreadCount(cleared);
}

// The running total of items earned, rounded down. With 3 obstacles and spreadCount 10, clearing
// 1, 2 and 3 of them gives 3, 6 and 10, so the last clear always lands on the full amount.
std::int32_t ENodeClearObstacle::GetSpreadCount(std::int32_t clearedCount) const {
    return Scale(clearedCount, spreadCount, actualCount());
}

std::int32_t ENodeClearObstacle::GetDroppedExpeditionItemCount() const {
    if (spreadCount < 1) return 1;
    const std::int32_t cleared = GetClearedCount();
    // What the latest clear added to the running total. For 3 obstacles and spreadCount 10 the
    // drops are 3, 3 and 4, which add up to 10; rounding each drop on its own would lose one.
    return GetSpreadCount(cleared) - GetSpreadCount(cleared - 1);
}

std::optional<std::string> ENodeClearObstacle::validate() const {
    const auto length = static_cast<std::int32_t>(fromList.size());
    if (fromList.empty()) return "Пустой список";
    // A partial count equal to the list is refused as well, because 0 already stands for the whole
    // list.
    if (requirePartialCount >= length) return "requirePartialCount должен быть меньше чем список";
    // With more items than obstacles, each step of the running total is at least 1, so no clear
    // comes up empty: 3 obstacles and spreadCount 4 drop 1, 1 and 2.
    if (spreadCount != 0 && spreadCount <= length) return "spreadCount должен быть больше чем список (или 0)";
    return std::nullopt;
}

// ENodeClearObstacleByType ----------------------------------------------------------------------

void ENodeClearObstacleByType::Init() {
    // The number of units one object is worth: 1 when counting objects, its stage count or its
    // energy cost in the other modes. The counting methods below depend on it, so Init has to run
    // before them.
    objectStages_ = 1;
    if (obstacleType) {
        if (countMode == CountMode::Stages) objectStages_ = obstacleType->totalStages();
        if (countMode == CountMode::Energy) objectStages_ = obstacleType->energyCost;
    }
    // Rebuilt from the loaded configs on every initialisation, so a reload never keeps entries of
    // the previous configuration.
    computedList.clear();
    if (scene && obstacleType) {
        for (std::size_t id = 0; id < scene->entities.size(); ++id) {
            const auto& entity = scene->entities[id];
            if (entity && GameItem::Equals(entity.get(), obstacleType.get())) {
                // The position in the scene's entity list serves as the object id, and the same id
                // later indexes the cleared bits and odata.
                computedList.emplace_back(scene, static_cast<std::int32_t>(id));
            }
        }
    }
    ENodeCondition::Init();
}

// The whole job in units: 4 expected objects of 3 stages each make 12.
std::int32_t ENodeClearObstacleByType::fullCount() const { return korv::WrapMul(expectedObjectCount, objectStages_); }

std::int32_t ENodeClearObstacleByType::GetClearedCount() const {
    if (!scene || !obstacleType) return 0;
    const SceneProgress* progress = ProgressOf(scene.get());
    if (!progress) return 0;
    std::int32_t units = 0;
    bool allCleared = true;
    for (const SceneIdRef& ref : computedList) {
        if (progress->cleared[ref.id]) {
            units = korv::WrapAdd(units, objectStages_);
            continue;
        }
        allCleared = false;
        std::int32_t spent = 0;
        // An object that isn't cleared adds nothing in Objects mode, or when no positive spending
        // is recorded for it; otherwise its finished part is counted below.
        if (countMode == CountMode::Objects || !progress->odata.TryGetValue(ref.id, spent) || spent <= 0) continue;
        const std::int32_t stage = obstacleType->GetClearStage(spent);
        // Energy mode counts the start energy of the reached stage, not the raw spent value, so
        // progress moves only when the stage changes. GetDelta takes differences of the same
        // function, which keeps the two in step.
        units = korv::WrapAdd(units, countMode == CountMode::Stages ? stage : obstacleType->GetStageStartEnergy(stage));
    }
    // With no uncleared object left, the full count is returned instead of the sum, so the
    // condition is met even if the scene holds fewer matching objects than expectedObjectCount. An
    // empty computedList also counts as done once the scene has a record.
    return allCleared ? fullCount() : units;
}

std::int32_t ENodeClearObstacleByType::total() const { return spreadCount >= 1 ? spreadCount : fullCount(); }

std::int32_t ENodeClearObstacleByType::GetProgress(const ExpeditionNodeProgress* progress) const {
    (void)progress;
    const std::int32_t cleared = GetClearedCount();
    return spreadCount < 1 ? cleared : GetSpreadCount(cleared);
}

std::int32_t ENodeClearObstacleByType::GetSpreadCount(std::int32_t clearedCount) const {
    if (expectedObjectCount == 0) return 0;
    return Scale(clearedCount, spreadCount, fullCount());
}

std::int32_t ENodeClearObstacleByType::GetDelta(std::int32_t newStage, std::int32_t prevStage) const {
    if (spreadCount < 1) return 1;
    // In Stages mode this keeps a stage number past the last from adding units: for a 3-stage
    // object, going from 1 to 5 gives 2.
    const std::int32_t stage = std::min(objectStages_, newStage);
    if (countMode == CountMode::Energy && obstacleType) {
        return obstacleType->GetStageStartEnergy(stage) - obstacleType->GetStageStartEnergy(prevStage);
    }
    return stage - prevStage;
}

std::int32_t ENodeClearObstacleByType::GetDroppedExpeditionItemCount(std::int32_t newStage, std::int32_t prevStage) const {
    if (expectedObjectCount == 0) return 0;
    const std::int32_t cleared = GetClearedCount();
    const std::int32_t delta = GetDelta(newStage, prevStage);
    const std::int32_t units = fullCount();
    // The running total after the event minus the one before it. With 12 units and spreadCount 5,
    // an event that brings the cleared units from 3 to 6 gives 30 / 12 - 15 / 12, that is 2 - 1 =
    // 1 item.
    return Scale(cleared, spreadCount, units) - Scale(korv::WrapSub(cleared, delta), spreadCount, units);
}

// The unrounded counterpart of the drop count, which doesn't look at player progress: with 12
// units and spreadCount 6 a unit is worth 0.5, so an event that advances 2 stages averages 1.0. In
// Objects mode only a full clear counts.
float ENodeClearObstacleByType::GetAverageAward(const SceneObstacleStageClearEvent& evt) const {
    const std::int32_t units = fullCount();
    float perUnit = 1.0f;
    if (spreadCount >= 1) perUnit = units == 0 ? 0.0f : static_cast<float>(spreadCount) / static_cast<float>(units);
    std::int32_t eventUnits = evt.fullClear ? 1 : 0;
    if (countMode == CountMode::Stages) eventUnits = evt.stageTo - evt.stageFrom;
    if (countMode == CountMode::Energy) eventUnits = evt.stageEnergy;
    return perUnit * static_cast<float>(eventUnits);
}

std::optional<std::string> ENodeClearObstacleByType::validate() const {
    if (!scene) return "Сцена не указана";
    if (!obstacleType) return "Обстакл не указан";
    std::int32_t matching = 0;
    for (const auto& entity : scene->entities) {
        if (entity && GameItem::Equals(entity.get(), obstacleType.get())) ++matching;
    }
    // The total is built from expectedObjectCount while progress is counted over the objects
    // really in the scene, so the two must agree exactly.
    if (matching != expectedObjectCount) {
        return "count=" + std::to_string(expectedObjectCount) + ", но на сцене " + std::to_string(matching) + " объектов";
    }
    return std::nullopt;
}

// ENodeClearObstacleEvents ----------------------------------------------------------------------

std::shared_ptr<Icon> ENodeClearObstacleEvents::defaultIcon() const {
    return filterByRewards ? filterByRewards->icon : nullptr;
}

void ENodeClearObstacleEvents::Filter(const SceneClearEvent& data, std::int32_t& increment) const {
    // The base counter ignores increments below 1, so a rejected event leaves the record
    // untouched.
    increment = CheckFilter(data.target, data.clearable) ? 1 : 0;
}

// Filters that are set must all pass, and one left unset accepts everything.
bool ENodeClearObstacleEvents::CheckFilter(const SceneIdRef& id, const ClearableObjectData* obstacle) const {
    if (filterByScene && !GameItem::Equals(filterByScene.get(), id.scene.get())) return false;
    if (filterByRewards) {
        // A null object, or a clearable that isn't an ObstacleData, has no energy item to compare
        // and fails the reward filter.
        const auto* asObstacle = dynamic_cast<const ObstacleData*>(obstacle);
        if (!asObstacle || !GameItem::Equals(asObstacle->energyItem.get(), filterByRewards.get())) return false;
    }
    if (!filterByTypes.empty()) {
        const bool listed = std::any_of(filterByTypes.begin(), filterByTypes.end(),
                                        [&](const auto& type) { return obstacle && GameItem::Equals(type.get(), obstacle); });
        if (!listed) return false;
    }
    return true;
}

std::optional<std::string> ENodeClearObstacleEvents::validate() const {
    // Without both a scene and a type list there is no fixed set of objects to count against.
    if (!filterByScene || filterByTypes.empty()) return std::nullopt;
    std::int32_t matching = 0;
    for (const auto& entity : filterByScene->entities) {
        const bool listed = std::any_of(filterByTypes.begin(), filterByTypes.end(),
                                        [&](const auto& type) { return entity && GameItem::Equals(type.get(), entity.get()); });
        if (listed) ++matching;
    }
    if (matching < count) return "На сцене недостаточно объектов";
    if (matching == count && filterByTypes.size() == 1) return "Некорректное использование ноды. Используй ENodeClearObstacleByType";
    // Reached when the scene has enough objects but few to spare. For count 5 and two listed
    // types, 5 to 9 matches give this message and 10 or more pass. The 64-bit product can't
    // overflow for a large count.
    if (matching < 2 * static_cast<std::int64_t>(count)) return "~Для сноса конкретных объектов лучше эту ноду не использовать";
    return std::nullopt;
}

// ENodeFindInChests -----------------------------------------------------------------------------

std::shared_ptr<SceneData> ENodeFindInChests::targetScene() const { return FirstScene(list); }

std::int32_t ENodeFindInChests::GetProgress(const ExpeditionNodeProgress* progress) const {
    (void)progress;
    // Each entry is looked up in its own scene's record, and an entry without a record counts as
    // unopened.
    return static_cast<std::int32_t>(std::count_if(list.begin(), list.end(), IsCleared));
}

std::optional<std::string> ENodeFindInChests::validate() const {
    if (list.empty()) return "Object list empty";
    return std::nullopt;
}

// ENodeFindObjects ------------------------------------------------------------------------------

namespace {

// Whether every listed object's bit is set; entries beyond the bit set can never be found, so
// only the entries the set holds are asked for.
bool AllFound(std::int32_t bits, std::size_t length) {
    const auto tracked = static_cast<std::int32_t>(std::min<std::size_t>(length, NodeBitSet::Capacity));
    return NodeBitSet::CountLow(bits, tracked) == tracked;
}

}  // namespace

std::shared_ptr<SceneData> ENodeFindObjects::targetScene() const { return FirstScene(list); }

bool ENodeFindObjects::CanFindObject(const SceneIdRef& obj) const {
    const NodeState current = state();
    if (current == NodeState::Completed || current == NodeState::Closed) return false;
    const std::int32_t index = IndexIn(list, obj);
    if (index < 0) return false;
    const ExpeditionNodeProgress* record = GetNodeProgress();
    // Without a record nothing has been found yet, so any listed object qualifies.
    if (!record) return true;
    return !NodeBitSet::IsSet(record->p, index);
}

// Handles one found object per request. All checks come before the payment, and the bit is set
// last, so an exception on the way leaves the object unmarked. While objects remain, completed is
// simply false and no error is raised.
void ENodeFindObjects::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    if (args.sceneObject) {
        args.sceneObject->CheckAccessible();
        const std::int32_t index = IndexIn(list, args.sceneObject->ref());
        if (index < 0) ExceptionExtensions::Fail(this, "Invalid scene object token");
        // An entry the bit set cannot hold could be found again and again, paying each time.
        if (!NodeBitSet::Holds(index)) ExceptionExtensions::Fail(this, "Object is beyond the trackable objects");
        if (NodeBitSet::IsSet(progress.p, index)) ExceptionExtensions::Fail(this, "Object already collected");
        const TransactionInfo transaction(&TransactionSource::ExpeditionMisc, *this);
        if (!findCost.empty()) transaction.Spend(findCost);
        if (!extraRewardsForEach.empty()) transaction.Award(Inventory::ExpandAwards(extraRewardsForEach, false, 1));
        progress.p = NodeBitSet::With(progress.p, index);
    }
    // Runs without a scene object too, so such a request only rechecks whether everything is
    // found.
    completed = AllFound(progress.p, list.size());
}

std::int32_t ENodeFindObjects::GetProgress(const ExpeditionNodeProgress* progress) const {
    if (!progress) return 0;
    return NodeBitSet::CountLow(progress->p, static_cast<std::int32_t>(std::min<std::size_t>(list.size(), NodeBitSet::Capacity)));
}

void ENodeFindObjects::GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const {
    (void)ignoreCount;
    listToFill.insert(listToFill.end(), findCost.begin(), findCost.end());
}

std::int32_t ENodeFindObjects::GetRemainingCount(const ItemStack& stack) const {
    std::int32_t perFind = 0;
    for (const ItemStack& cost : findCost) {
        if (cost == stack) perFind = korv::WrapAdd(perFind, cost.amount);
    }
    const std::int32_t left = static_cast<std::int32_t>(list.size()) - ExpeditionNode::GetProgress();
    // Cost of one find times the objects still hidden: a cost of 3 with 2 of 5 found leaves 9.
    return korv::WrapMul(perFind, left);
}

std::optional<std::string> ENodeFindObjects::validate() const {
    if (list.empty()) return "Object list empty";
    // A list of exactly Capacity entries is refused too, so every entry of an accepted list has a
    // bit.
    if (list.size() >= NodeBitSet::Capacity) return "Превышен лимит в 31 объект";
    return std::nullopt;
}

// ENodeCollection -------------------------------------------------------------------------------

std::shared_ptr<Icon> ENodeCollection::defaultIcon() const {
    const GlobalConfigs* global = GlobalConfigs::Instance();
    return global ? global->icons.collectionIcon : nullptr;
}

bool ENodeCollection::AllChestsOpened() const {
    const SceneProgress* progress = ProgressOf(targetScene.get());
    if (!progress) return false;
    // Chest ids are looked up in targetScene's record, whatever scene the chest's own reference
    // names.
    return std::all_of(chests.begin(), chests.end(), [&](const auto& chest) { return progress->cleared[chest.chest.id]; });
}

void ENodeCollection::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    // A client may not end the timed search early: completion needs every chest open or the
    // timer run out, and only the first pays the rewards.
    const bool allOpened = AllChestsOpened();
    // Called for the not-supported error the base raises when ShouldComplete is false. When the
    // check passes, completed keeps the value the caller gave it.
    if (!allOpened && !ShouldComplete(progress)) ENodeServerSideLogic::Complete(progress, args, completed);
    // Needs both p equal to 1 in the request and every chest open, so finishing by timer alone
    // awards nothing here.
    if (args.p == 1 && allOpened) TransactionInfo(&TransactionSource::Expedition, *this).Award(rewards);
}

std::vector<ItemStack> ENodeCollection::requiredItems() const {
    ItemStackCollection merged;
    for (const auto& chest : chests) merged.Add(ItemStack::Special(chest.item.get(), chest.amount));
    return merged.ToVector();
}

}  // namespace tamrows::configs
