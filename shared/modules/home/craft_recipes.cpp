/*
 * Runs timed recipe production in the home's craft buildings, with the workforce it ties up, the
 * mansion restoration and the power station upgrades. A request finds its building, whose own
 * methods then change the queue, the start time and the module's labor total. One start time
 * serves the whole queue: it belongs to slot 0, and collecting derives the next recipe's start
 * from it. Validation repairs the queues first and then rebuilds the labor totals, so the running
 * sums must follow the same rules as that rebuild.
 */
#include "shared/modules/home/craft_recipes.h"

#include <algorithm>

#include "shared/configs/catalog/prerequisites_exception.h"
#include "shared/configs/catalog/world/recipes_utils.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"
#include "shared/profile/stat_event.h"

namespace tamrows::modules {

using configs::RecipeData;
using korv::FileId;

namespace {

// The shared pointer of a loaded config.
template <class T>
std::shared_ptr<T> Shared(const T& item) {
    return std::static_pointer_cast<T>(std::const_pointer_cast<korv::GameItemBase>(item.shared_from_this()));
}

// Folds a missing collection, an empty slot and an id the collection lacks into one null result,
// so callers need a single test.
std::shared_ptr<RecipeData> RecipeOf(const configs::RecipeCollection* collection, FileId id) {
    return collection && id != FileId::None ? (*collection)[id] : nullptr;
}

}  // namespace

std::shared_ptr<configs::RecipeCollection> CraftBuilding::recipes() const {
    return buildingData ? buildingData->GetRecipes() : nullptr;
}

korv::Timestamp CraftBuilding::firstFinishTime() const {
    if (queueEmpty()) return korv::Timestamp::Null;
    const std::shared_ptr<RecipeData> recipe = RecipeOf(recipes().get(), queue.front());
    return recipe ? start + recipe->duration : start;
}

bool CraftBuilding::anyFinished() const { return !queueEmpty() && firstFinishTime().Passed(); }

void CraftBuilding::SetKey(const SceneId& key, bool& valid) {
    BindProductionConfig(buildingData, key, valid, "CraftRecipes");
    // A stored queue keeps its length, and with it the slots bought earlier. The lower bound
    // matters because a negative count cast to size_t would ask for a huge vector.
    if (valid && queue.empty()) queue.assign(static_cast<std::size_t>(std::max(buildingData->initialSlotCount, 0)), FileId::None);
}

void CraftBuilding::Validate() {
    const std::shared_ptr<configs::RecipeCollection> collection = recipes();
    std::vector<FileId> kept;
    for (const FileId id : queue) {
        if (RecipeOf(collection.get(), id)) kept.push_back(id);
    }
    // A dropped or empty slot leaves room for the extra recipe at the end of the run. With [A, X,
    // B], X unknown and C in the additional slot, the result is [A, B, C]; without C it is padded
    // to [A, B, None], so no slot is lost.
    if (kept.size() < queue.size() && additionalSlot != FileId::None) {
        kept.push_back(additionalSlot);
        additionalSlot = FileId::None;
    }
    kept.resize(queue.size(), FileId::None);
    queue = std::move(kept);
    if (queueEmpty()) laborReserved = false;
}

bool CraftBuilding::ShiftQueue() {
    if (queue.empty()) return false;
    bool moved = false;
    std::size_t end = 0;
    // The loop stops with end on the last filled slot, which then takes the additional recipe or
    // None. [A, B, None] becomes [B, None, None], and a full [A, B, C] with D waiting becomes [B,
    // C, D].
    for (; end + 1 < queue.size() && queue[end + 1] != FileId::None; ++end) {
        queue[end] = queue[end + 1];
        moved = true;
    }
    queue[end] = additionalSlot;
    additionalSlot = FileId::None;
    return moved;
}

std::shared_ptr<RecipeData> CraftBuilding::AddToQueue(CraftRecipes& module, const RecipeData& recipe, bool paidLabor,
                                                      bool isInstant) {
    const std::shared_ptr<configs::RecipeCollection> collection = recipes();
    std::shared_ptr<RecipeData> own = RecipeOf(collection.get(), recipe.fileId);
    // Identity is compared, not just the id: the caller must pass the very object held by the
    // building's collection. Passing this test also proves that buildingData is set, since
    // recipes() needs it.
    if (own.get() != &recipe) return nullptr;
    const auto free = std::find(queue.begin(), queue.end(), FileId::None);
    const bool useAdditional = free == queue.end();
    if (useAdditional && !(buildingData->IsAdditionalSlotAvailable() && additionalSlot == FileId::None)) {
        korv::RequestBase<void>::Fail("No free slots");
    }
    // A reservation made for earlier work covers this recipe too. Bought labor leaves the flag
    // false, so it is neither counted in module.labor nor given back by Collect.
    if (!laborReserved) {
        if (paidLabor) {
            TransactionInfo(&TransactionSource::LaborPurchase, buildingData->itemId, FileId::None)
                .SpendCash(recipe.GetNoLaborStartCost(buildingData->labor));
        } else {
            // Reaching the limit exactly is allowed: with 8 of 10 in use, a building needing 2
            // fits and one needing 3 fails.
            if (module.labor + buildingData->labor > module.maxLabor) korv::RequestBase<void>::Fail("Labor limit reached");
            laborReserved = true;
            module.labor += buildingData->labor;
        }
    }
    configs::RecipesUtils::CheckRecipe(recipe);
    const bool intoFirstSlot = !useAdditional && free == queue.begin();
    if (useAdditional) {
        additionalSlot = recipe.fileId;
    } else {
        *free = recipe.fileId;
    }
    if (isInstant) {
        start = korv::Timestamp::Null;
    } else if (intoFirstSlot) {
        start = korv::Timestamp::Now();
    }
    return own;
}

std::shared_ptr<RecipeData> CraftBuilding::Collect(CraftRecipes& module, std::int32_t cash) {
    const FileId first = queue.empty() ? FileId::None : queue.front();
    std::shared_ptr<RecipeData> recipe =
        configs::RecipesUtils::GenericCollectRecipe(recipes().get(), first, start, cash, configs::SpeedupType::Craft);
    // The next recipe starts when this one finished, not when it was collected, so the queue keeps
    // working in between. Started at 12:00 for 30 minutes and collected at 13:00, it hands on
    // 12:30; sped up at 12:10, the bound gives 12:10 rather than a time in the future.
    start = std::min(start + (recipe ? recipe->duration : korv::Duration()), korv::Timestamp::Now());
    if (!ShiftQueue()) {
        start = korv::Timestamp::Null;
        if (laborReserved) {
            laborReserved = false;
            module.labor -= buildingData->labor;
        }
    }
    return recipe;
}

void CraftBuilding::UpgradeQueue() {
    // k counts the slots beyond the initial ones and indexes the next price: 2 initial and 4
    // present give k = 2, the third price. A negative k, with fewer slots than the config grants,
    // adds the slot free of charge.
    const auto k = static_cast<std::int32_t>(queue.size()) - buildingData->initialSlotCount;
    if (k >= 0) {
        if (static_cast<std::size_t>(k) >= buildingData->upgradeCostCash.size()) korv::RequestBase<void>::Fail("Slot limit reached");
        TransactionInfo(&TransactionSource::UpgradeQueue, buildingData->itemId, FileId::None)
            .SpendCash(buildingData->upgradeCostCash[static_cast<std::size_t>(k)]);
    }
    // AddToQueue uses the additional slot only when the queue is full, so appending its recipe
    // keeps the filled run unbroken.
    queue.push_back(additionalSlot);
    additionalSlot = FileId::None;
}

CraftRecipes::MansionStep CraftRecipes::GetNextMansionStep() const {
    const configs::MansionRestorationData* mansion = configs::MansionRestorationData::Instance();
    if (!mansion) return {};
    const auto& stages = mansion->elements;
    std::size_t next = 0;
    if (mansionStage != FileId::None) {
        const auto done = std::find_if(stages.begin(), stages.end(),
                                       [&](const auto& stage) { return stage && stage->fileId == mansionStage; });
        if (done == stages.end()) return {};
        next = static_cast<std::size_t>(done - stages.begin()) + 1;
    }
    if (next >= stages.size() || !stages[next]) return {};
    MansionStep result;
    result.stage = stages[next];
    if (!result.stage->steps.empty()) {
        // Keeps a stored step in range when the stage has fewer steps: 5 stored with 3 steps gives
        // index 2. A stage without steps keeps a null step and index -1.
        result.index = std::clamp(mansionStageStep, 0, static_cast<std::int32_t>(result.stage->steps.size()) - 1);
        result.step = &result.stage->steps[static_cast<std::size_t>(result.index)];
    }
    return result;
}

bool CraftRecipes::IsCraftInstant(const configs::CraftBuildingData& craft, const RecipeData& recipe) const {
    std::shared_ptr<FileIdBitArray> crafted;
    return !instantCrafts.TryGetValue(craft.itemId, crafted) || !crafted || !(*crafted)[recipe.fileId];
}

void CraftRecipes::Validate() {
    CraftRecipesBase::Validate();
    // The sum must follow the records' validation, which can clear laborReserved.
    labor = 0;
    for (const auto& building : recipes.Values()) {
        if (building && building->laborReserved && building->buildingData) labor += building->buildingData->labor;
    }
    const configs::PowerStationData* station = configs::PowerStationData::Instance();
    maxLabor = station ? station->baseLabor : 0;
    if (station) {
        for (const auto& recipe : station->elements) {
            if (recipe && powerRecipes[recipe->fileId]) maxLabor += recipe->laborBonus;
        }
    }
}

std::vector<configs::CraftQueueFacts> CraftRecipes::craftBuildings() const {
    std::vector<configs::CraftQueueFacts> buildings;
    for (const auto& building : recipes.Values()) {
        if (building) buildings.push_back({building->buildingData.get(), building->queue});
    }
    return buildings;
}

std::vector<std::shared_ptr<RecipeData>> CraftRecipes::TakeQueuedRecipes(const std::function<bool(const RecipeData&)>& selected,
                                                                         korv::Timestamp slotZeroStart) {
    std::vector<std::shared_ptr<RecipeData>> taken;
    for (const auto& building : recipes.Values()) {
        if (!building) continue;
        const std::shared_ptr<configs::RecipeCollection> collection = building->recipes();
        bool changed = false;
        // The extra index stands for the additional slot: a queue of 3 is walked as 0 to 2, and
        // index 3 is the additional one.
        const std::size_t slots = building->queue.size() + 1;
        for (std::size_t i = 0; i < slots; ++i) {
            FileId& slot = i < building->queue.size() ? building->queue[i] : building->additionalSlot;
            if (slot == FileId::None) continue;
            std::shared_ptr<RecipeData> recipe = RecipeOf(collection.get(), slot);
            if (!recipe || !selected(*recipe)) continue;
            slot = FileId::None;
            if (i == 0) building->start = slotZeroStart;
            taken.push_back(std::move(recipe));
            changed = true;
        }
        // Closing the gaps waits until the walk is over, since moving recipes forward during it
        // would carry some past the index.
        if (changed) building->Validate();
    }
    return taken;
}

void CraftRecipes::AddToQueue::Process(CraftRecipes& module) {
    if (!recipe) throw korv::NullReferenceException("No recipe to queue");
    CraftBuilding& target = module.Require(building);
    // Must be asked before the bit is set below, or a first craft would no longer count as
    // instant.
    const bool instant = module.IsCraftInstant(*target.buildingData, *recipe);
    if (instant) {
        std::shared_ptr<FileIdBitArray> crafted;
        if (!module.instantCrafts.TryGetValue(target.buildingData, crafted) || !crafted) {
            crafted = std::make_shared<FileIdBitArray>();
            module.instantCrafts.Set(target.buildingData, crafted);
        }
        crafted->Set(recipe->fileId, true);
    }
    const std::shared_ptr<RecipeData> queued = target.AddToQueue(module, *recipe, paidLabor, instant);
    korv::ModuleBase::DispatchServerEvent(RecipeStartEvent{queued.get()});
}

void CraftRecipes::Collect::Process(CraftRecipes& module, Inventory::RewardsResponse&) {
    CraftBuilding& target = module.Require(building);
    const std::size_t rounds = target.queue.size() + (target.additionalSlot != FileId::None ? 1 : 0);
    for (std::size_t round = 0; round < rounds; ++round) {
        const std::shared_ptr<RecipeData> collected = target.Collect(module, cash);
        korv::ModuleBase::DispatchServerEvent(RecipeCompleteEvent{collected.get()});
        // Cash pays for a single round. Without it, three 10-minute recipes started at 12:00 and
        // collected at 12:25 give two rounds: start moves to 12:10, then 12:20, and the third, due
        // at 12:30, ends the loop.
        if (cash != 0 || !target.anyFinished()) break;
    }
}

void CraftRecipes::UpgradeQueue::Process(CraftRecipes& module) { module.Require(building).UpgradeQueue(); }

void CraftRecipes::UpgradeMansion::Process(CraftRecipes& module, Inventory::RewardsResponse&) {
    const MansionStep next = module.GetNextMansionStep();
    if (!next.stage) Fail("Last level reached");
    if (Inventory::InstanceReadonly().level < next.stage->level) Fail("Level not ready");
    SharedUtils::ThrowIfNotCompleted(next.stage->prerequisite.get());
    if (next.step) {
        TransactionInfo(&TransactionSource::MansionRestoration, *next.stage).Spend(next.step->resources).Award(next.step->awards);
    }
    // With 3 steps, indexes 0 and 1 advance the step and index 2 completes the stage. A stage
    // without steps has index -1, and 0 < 0 fails, so it completes at once.
    if (next.index + 1 < static_cast<std::int32_t>(next.stage->steps.size())) {
        module.mansionStageStep += 1;
    } else {
        module.mansionStage = next.stage->fileId;
        module.mansionStageStep = 0;
    }
}

void CraftRecipes::CompletePowerStationRecipe::Process(CraftRecipes& module) {
    if (!recipe) throw korv::NullReferenceException("No power station recipe");
    if (module.powerRecipes[recipe->fileId]) Fail("Recipe already completed");
    const Requirement requirement = recipe->requirement();
    if (!requirement.met()) throw configs::PrerequisitesException(requirement);
    TransactionInfo(&TransactionSource::PowerStationUpgrade, *recipe).Spend(recipe->cost);
    module.powerRecipes.Set(recipe->fileId, true);
    // Adds the same bonus that Validate counts for the bit just set, so a later rebuild reaches
    // the same total.
    module.maxLabor += recipe->laborBonus;
    StatEvent("PowerStationUpgrade").Amount(recipe->laborBonus, module.maxLabor).SetItem(recipe.get()).Send();
}

}  // namespace tamrows::modules
