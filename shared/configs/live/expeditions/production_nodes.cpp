/*
 * Carries out the player requests that start, speed up and collect timed production on expedition
 * nodes, and answers how much has been made and what is still to be paid. Single production keeps
 * one clock and a collected count in the node's record, while the kinds that work on several
 * buildings keep a queue or a timer per building in the record's extra payload, matched to the
 * configured list by index. Those arrays are therefore lengthened to the configured sizes before a
 * request indexes them. A request first finds its building, then changes timers and counts, and
 * reports through `completed` whether the node is done. Closing an expedition pays out what had
 * finished but was not collected.
 */
#include "shared/configs/live/expeditions/production_nodes.h"

#include <algorithm>
#include <string>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/world/recipes_utils.h"
#include "shared/configs/live/expeditions/detail/node_rules.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

using detail::FirstScene;
using detail::IndexIn;

// ENodeProduction -------------------------------------------------------------------------------

void ENodeProduction::Activate(ExpeditionNodeProgress& progress) const { progress.t = korv::Timestamp::Now(); }

// Returns the units ready to collect and sets `next` to the moment the following one is due.
// `next` is Never when waiting brings nothing more: the slots are full, the rest of `count` is
// ready, or the duration is zero. Complete relies on that value to decide how to move the clock.
std::int32_t ENodeProduction::AmountReady(const ExpeditionNodeProgress* progress, korv::Timestamp& next) const {
    const korv::Timestamp now = korv::Timestamp::Now();
    // A node without a record is shown as if production began now, so nothing is ready and the
    // first unit is one full duration away.
    if (!progress) {
        next = now + duration;
        return 0;
    }
    // Neither the slots nor the units still wanted may be exceeded. With 3 slots, `count` 10 and 8
    // collected, the limit is 2.
    const std::int32_t limit = std::min(slots, korv::WrapSub(count, progress->p));
    if (duration.Seconds() != 0) {
        const std::int32_t elapsed = RecipesUtils::SimpleAmountReady(duration, progress->t, korv::WrapAdd(limit, 1));
        if (elapsed < limit) {
            // The due time is measured from the stored start, not from now. With a 60 second
            // duration and 1 unit ready, the next is due 120 seconds after the start.
            next = progress->t + duration * korv::WrapAdd(elapsed, 1);
            return elapsed;
        }
    }
    next = korv::Timestamp::Never;
    return limit;
}

// Collects everything ready, or finishes one unit for cash when nothing is. Since AmountReady caps
// the units by what is left of `count`, a collection brings the collected count up to `count` at
// most.
void ENodeProduction::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    korv::Timestamp next;
    std::int32_t ready = AmountReady(&progress, next);
    if (ready == 0) {
        // A node that already has its full count just reports completion, without asking for cash
        // or failing.
        if (progress.p >= count) {
            completed = true;
            return;
        }
        // Never at this point means that no unit is in production, so there is no end time to pay
        // towards.
        if (next == korv::Timestamp::Never || args.cash < 1) ExceptionExtensions::Fail(this, "Nothing ready");
        PaySpeedup(next, args.cash);
        // Backdating the clock by one duration makes the paid unit look just finished. The clock
        // update below then adds that duration back, so the following unit starts now.
        progress.t = korv::Timestamp::Now() - duration;
        ready = 1;
    }
    // With the slots full (or no duration) production restarts from now and the time beyond the
    // full slots is lost; otherwise the clock keeps the part of the unit now in production.
    progress.t = next == korv::Timestamp::Never ? korv::Timestamp::Now() : progress.t + duration * ready;
    progress.p = korv::WrapAdd(progress.p, ready);
    if (extraReward.exists()) {
        const TransactionInfo transaction(&TransactionSource::ExpeditionCraft, *this);
        for (std::int32_t i = 0; i < ready; ++i) transaction.Award(extraReward);
    }
    completed = progress.p >= count;
}

// The shared settings are copied from any source; the fields below only when the source is an
// ENodeProduction too, since other kinds do not have them.
void ENodeProduction::CopySettingsFrom(const ENodeAbstractProduction& source) {
    ENodeAbstractProduction::CopySettingsFrom(source);
    const auto* production = dynamic_cast<const ENodeProduction*>(&source);
    if (!production) return;
    extraReward = production->extraReward;
    duration = production->duration;
    count = production->count;
    slots = production->slots;
    readyViewState = production->readyViewState;
}

// ENodeMultiCraft -------------------------------------------------------------------------------

namespace {

// Grows the extra's arrays to the configured lengths (never shrinks them).
void Grow(ENodeMultiCraft::MultiCraftProgress& extra, std::size_t buildings, std::size_t recipes) {
    // Entries added here are null pointers, so code that walks the buildings has to allow for a
    // null one.
    if (extra.buildings.size() < buildings) extra.buildings.resize(buildings);
    if (extra.produced.size() < recipes) extra.produced.resize(recipes, 0);
}

// The bit that marks a recipe's instant craft as used; index 3 gives 8. The mask keeps the shift
// below 32, because a shift by the full width or more is undefined.
std::int32_t RecipeBit(std::int32_t recipe) {
    return static_cast<std::int32_t>(1u << (static_cast<std::uint32_t>(recipe) & 31u));
}

// The collected crafts of the recipe plus those queued in every building.
std::int32_t CompletedAndInQueue(const ENodeMultiCraft::MultiCraftProgress& extra, std::int32_t productId) {
    std::int32_t result = 0;
    // The record may be shorter than the configured recipe list, since readers do not lengthen it.
    // An index beyond it counts as nothing collected.
    if (productId >= 0 && static_cast<std::size_t>(productId) < extra.produced.size()) {
        result = extra.produced[static_cast<std::size_t>(productId)];
    }
    for (const auto& building : extra.buildings) {
        if (!building) continue;
        result = korv::WrapAdd(result, static_cast<std::int32_t>(std::count(building->queue.begin(), building->queue.end(), productId)));
    }
    return result;
}

// Null when there is no record or it holds no such payload, which the readers take as nothing made
// yet. The pointer is writable because ExpeditionClosing changes the payload through it.
ENodeMultiCraft::MultiCraftProgress* ExtraOf(const ExpeditionNodeProgress* progress) {
    return progress ? const_cast<ExpeditionNodeProgress*>(progress)->x.TryGetPtr<ENodeMultiCraft::MultiCraftProgress>()
                    : nullptr;
}

}  // namespace

std::int32_t ENodeMultiCraft::total() const {
    std::int32_t sum = 0;
    for (const MultiCraftRecipe& recipe : recipes) sum = korv::WrapAdd(sum, recipe.count);
    return sum;
}

// Each recipe is capped at its own count, so a surplus of one cannot stand in for another. With
// counts 3 and 2 and 4 and 1 produced, the progress is 3 + 1 = 4 out of a total of 5.
std::int32_t ENodeMultiCraft::GetProgress(const ExpeditionNodeProgress* progress) const {
    const MultiCraftProgress* extra = ExtraOf(progress);
    if (!extra) return 0;
    std::int32_t sum = 0;
    const std::size_t length = std::min(recipes.size(), extra->produced.size());
    for (std::size_t i = 0; i < length; ++i) sum = korv::WrapAdd(sum, std::min(extra->produced[i], recipes[i].count));
    return sum;
}

void ENodeMultiCraft::Activate(ExpeditionNodeProgress& progress) const {
    MultiCraftProgress extra;
    for (std::size_t i = 0; i < buildings.size(); ++i) extra.buildings.push_back(std::make_shared<NodeBuilding>());
    extra.produced.assign(recipes.size(), 0);
    progress.x.Set(std::move(extra));
}

// The scene object selects the building and `args.p` the action: -1 collects from it, any other
// value is the index of the recipe to queue there. Only collecting can complete the node; queueing
// leaves `completed` false.
void ENodeMultiCraft::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    completed = false;
    const std::int32_t index = args.sceneObject ? IndexIn(buildings, args.sceneObject->ref()) : -1;
    if (index < 0) ExceptionExtensions::Fail(this, "Building does not exist");
    MultiCraftProgress& extra = progress.x.GetOrCreateNew<MultiCraftProgress>();
    // This must come before the reference into `extra.buildings` is taken, because a later resize
    // could move the elements. CollectFromBuilding calls Grow again, but by then there is nothing
    // left to add.
    Grow(extra, buildings.size(), recipes.size());
    std::shared_ptr<NodeBuilding>& building = extra.buildings[static_cast<std::size_t>(index)];
    if (!building) building = std::make_shared<NodeBuilding>();

    if (args.p == -1) {
        CollectFromBuilding(building.get(), extra, args.cash);
        completed = true;
        // The node is done when every recipe has reached its own count; crafts still waiting in a
        // queue do not count.
        for (std::size_t i = 0; i < recipes.size(); ++i) completed = completed && extra.produced[i] >= recipes[i].count;
        return;
    }
    if (args.p < 0 || static_cast<std::size_t>(args.p) >= recipes.size()) ExceptionExtensions::Fail(this, "Recipe does not exist");
    const MultiCraftRecipe& recipe = recipes[static_cast<std::size_t>(args.p)];
    if (static_cast<std::int64_t>(building->queue.size()) >= queue) ExceptionExtensions::Fail(this, "Queue full");
    // Crafts queued in all buildings use up the limit as well as the collected ones. With a count
    // of 5, 3 collected and 2 queued, a further craft is refused. These checks precede the
    // spending, so a refused request costs nothing.
    if (CompletedAndInQueue(extra, args.p) >= recipe.count) ExceptionExtensions::Fail(this, "Limit reached");

    TransactionInfo(&TransactionSource::ExpeditionCraft, *this).Spend(recipe.price);
    building->queue.push_back(args.p);
    // Only a craft entering an empty queue sets the start time. Otherwise the start belongs to the
    // craft at the head and must not move.
    if (building->queue.size() == 1) building->start = korv::Timestamp::Now();
    // The first craft of each recipe is instant, but only when it heads the queue: it is marked
    // as started one duration ago, so the crafts queued behind it still run their full durations
    // and no other craft is finished for free. Queued behind another craft it waits like any
    // other, and the recipe keeps its instant for a later first-in-queue craft.
    const std::int32_t bit = RecipeBit(args.p);
    if ((extra.instants & bit) == 0 && building->queue.size() == 1) {
        extra.instants |= bit;
        building->start = korv::Timestamp::Now() - recipe.duration;
    }
}

// Takes crafts from the head of the queue. Without cash it takes every finished one; with cash it
// takes a single craft, paying only if that one is still running. Take durations of 60, 60 and 90
// seconds, started at 0 and collected without cash at 130: the first two end at 60 and 120 and are
// awarded, the third would end at 210 and stays. The start becomes 120, so the third keeps its 10
// seconds of work.
void ENodeMultiCraft::CollectFromBuilding(NodeBuilding* building, MultiCraftProgress& extra, std::int32_t cash) const {
    if (!building || recipes.empty()) return;
    Grow(extra, buildings.size(), recipes.size());
    const TransactionInfo transaction(&TransactionSource::ExpeditionCraft, *this);
    while (!building->queue.empty()) {
        const auto last = static_cast<std::int32_t>(recipes.size()) - 1;
        // A stored index outside the current recipe list is moved to the nearest valid one. The
        // early return for empty `recipes` keeps `last` at 0 or more, which the clamp needs.
        const std::int32_t recipeIndex = std::clamp(building->queue.front(), 0, last);
        const MultiCraftRecipe& recipe = recipes[static_cast<std::size_t>(recipeIndex)];
        const korv::Timestamp end = building->start + recipe.duration;
        korv::Timestamp finish = end;
        if (!end.Passed()) {
            if (cash < 1) break;
            PaySpeedup(end, cash);
            // A craft finished for cash ends now rather than at its later planned end, so the next
            // one can start at once.
            finish = korv::Timestamp::Now();
        }
        // The next craft in the queue started when this one finished.
        building->start = finish;
        auto& produced = extra.produced[static_cast<std::size_t>(recipeIndex)];
        produced = korv::WrapAdd(produced, 1);
        building->queue.erase(building->queue.begin());
        transaction.Award(recipe.product);
        // One paid request covers one craft, so the same cash is not applied to the next in the
        // queue.
        if (cash >= 1) break;
    }
    if (building->queue.empty()) building->start = korv::Timestamp::Null;
}

void ENodeMultiCraft::ChangeEnergyType(EnergyType type) {
    for (MultiCraftRecipe& recipe : recipes) ExpeditionNode::ChangeEnergyType(recipe.price, type);
}

// Lists the price of the whole plan: an amount of 10 in a recipe with a count of 3 is added as 30.
// Recipes sharing an item add separate stacks.
void ENodeMultiCraft::GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const {
    (void)ignoreCount;
    for (const MultiCraftRecipe& recipe : recipes) {
        for (const ItemStack& stack : recipe.price) listToFill.push_back(stack.WithAmount(korv::WrapMul(stack.amount, recipe.count)));
    }
}

std::int32_t ENodeMultiCraft::GetRemainingCount(const ItemStack& stack) const {
    std::int32_t result = 0;
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const std::int32_t amount = ItemStackExtensions::Amount(recipes[i].price, stack);
        if (amount <= 0) continue;
        // Queued crafts were paid for when they were queued, so they count as made here. With a
        // count of 5, 3 collected or queued and an amount of 10, 20 remain. A recipe that has
        // reached its count adds nothing.
        const std::int32_t made = GetCompletedAndInQueue(static_cast<std::int32_t>(i));
        if (made < recipes[i].count) result = korv::WrapAdd(result, korv::WrapMul(korv::WrapSub(recipes[i].count, made), amount));
    }
    return result;
}

void ENodeMultiCraft::ExpeditionClosing(ExpeditionNodeProgress* progress, bool isCompleted, korv::Timestamp endTime,
                                        CompleteExpeditionResponse* response) const {
    (void)isCompleted;
    (void)endTime;
    (void)response;
    MultiCraftProgress* extra = ExtraOf(progress);
    if (!extra) return;
    // Lengthening the arrays before the loop matters: CollectFromBuilding also calls Grow, and a
    // resize there would invalidate the iteration over `buildings`.
    Grow(*extra, buildings.size(), recipes.size());
    // With no cash, each building gives up the crafts finished by now and stops at the first one
    // still running.
    for (const auto& building : extra->buildings) CollectFromBuilding(building.get(), *extra, 0);
}

std::int32_t ENodeMultiCraft::GetCompletedAndInQueue(std::int32_t productId) const {
    const MultiCraftProgress* extra = ExtraOf(GetNodeProgress());
    return extra ? CompletedAndInQueue(*extra, productId) : 0;
}

std::int32_t ENodeMultiCraft::GetProduced(const ItemStack& item) const {
    if (!IExpeditionFacts::Current()) return 0;
    const NodeState current = state();
    // A completed or closed node reports its full planned output without reading the record.
    if (current == NodeState::Completed || current == NodeState::Closed) return GetTotalProduction(item);
    const MultiCraftProgress* extra = ExtraOf(GetNodeProgress());
    if (!extra) return 0;
    std::int32_t sum = 0;
    const std::size_t length = std::min(recipes.size(), extra->produced.size());
    for (std::size_t i = 0; i < length; ++i) {
        // Counts items rather than crafts: 3 crafts of a product with amount 2 give 6. Unlike
        // GetProgress, this does not cap the crafts at the recipe's count.
        if (recipes[i].product == item) sum = korv::WrapAdd(sum, korv::WrapMul(extra->produced[i], recipes[i].product.amount));
    }
    return sum;
}

std::int32_t ENodeMultiCraft::GetTotalProduction(const ItemStack& item) const {
    std::int32_t sum = 0;
    for (const MultiCraftRecipe& recipe : recipes) {
        if (recipe.product == item) sum = korv::WrapAdd(sum, korv::WrapMul(recipe.product.amount, recipe.count));
    }
    return sum;
}

std::shared_ptr<SceneData> ENodeMultiCraft::targetScene() const { return FirstScene(buildings); }

// ENodeMultiGrowth ------------------------------------------------------------------------------

std::shared_ptr<SceneData> ENodeMultiGrowth::targetScene() const { return FirstScene(buildings); }

// The energy type comes from the expedition that owns the node, with Normal used when there is no
// owner.
ItemStack ENodeMultiGrowth::cost() const {
    const ExpeditionData* expedition = owner();
    return ItemStack::Energy(expedition ? expedition->energyType : EnergyType::Normal, energyCost);
}

// One request does one of two things to the chosen building. While its timer runs, the request
// pays to end the wait and leaves the count alone; otherwise it starts a new growth, spends the
// cost and pays the award. Progress therefore counts growths started, and the node can complete
// while the last timer is still running.
void ENodeMultiGrowth::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    const std::int32_t index = args.sceneObject ? IndexIn(buildings, args.sceneObject->ref()) : -1;
    if (index < 0) ExceptionExtensions::Fail(this, "Building does not exist");
    MultiProductionState& extra = progress.x.GetOrCreateNew<MultiProductionState>();
    if (extra.progress.size() < buildings.size()) extra.progress.resize(buildings.size());
    korv::Timestamp& timer = extra.progress[static_cast<std::size_t>(index)];
    if (!timer.Passed()) {
        PaySpeedup(timer, args.cash);
        timer = korv::Timestamp::Null;
        completed = false;
        return;
    }
    timer = korv::Timestamp::Now() + duration;
    progress.p = korv::WrapAdd(progress.p, 1);
    completed = progress.p >= count;
    const TransactionInfo transaction(&TransactionSource::Expedition, *this);
    transaction.Spend(cost());
    if (award) transaction.Award(*award);
}

// ENodeMultiProduction --------------------------------------------------------------------------

namespace {

// The empty list is static so that the returned reference stays valid after the call when no list
// is configured.
const std::vector<SceneIdRef>& ListOf(const std::optional<std::vector<SceneIdRef>>& list) {
    static const std::vector<SceneIdRef> empty;
    return list ? *list : empty;
}

MultiProductionState* StateOf(const ExpeditionNodeProgress* progress) {
    return progress ? const_cast<ExpeditionNodeProgress*>(progress)->x.TryGetPtr<MultiProductionState>() : nullptr;
}

std::string ObjectText(const SceneObjectToken& token) { return std::to_string(static_cast<std::int32_t>(token.id)); }

}  // namespace

std::shared_ptr<SceneData> ENodeMultiProduction::targetScene() const { return FirstScene(ListOf(producingBuildings)); }

// `args.p` 0 starts production in the listed objects, any other value collects from them. A
// building's timer is Null while idle and otherwise holds its end time, which stays in place after
// it passes until the building is collected. Progress rises on collecting, not on seeding.
void ENodeMultiProduction::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    MultiProductionState& extra = progress.x.GetOrCreateNew<MultiProductionState>();
    // `request` and `tokens` refer to the object held by this local wrapper, so it has to live
    // until the end of the call.
    korv::AnyObjectWrapper payload = args.extra;
    const MultiProductionList* request = payload.TryGetPtr<MultiProductionList>();
    static const std::vector<SceneObjectToken> none;
    const std::vector<SceneObjectToken>& tokens = request ? request->tokens : none;
    const std::vector<SceneIdRef>& list = ListOf(producingBuildings);
    const auto n = static_cast<std::int32_t>(tokens.size());
    const TransactionInfo transaction(&TransactionSource::Expedition, *this);

    if (args.p == 0) {
        // Seeding.
        completed = false;
        // The cost is per object and is spent in one go: a cost of 5 for 3 objects spends 15.
        if (cost.exists() && n > 0) transaction.Spend(cost.WithAmount(korv::WrapMul(cost.amount, n)));
        const korv::Timestamp end = korv::Timestamp::Now() + duration;
        if (extra.progress.size() < list.size()) extra.progress.resize(list.size());
        // Every building is checked before any timer is set, so a refused request changes none.
        std::vector<std::size_t> seeded;
        for (const SceneObjectToken& token : tokens) {
            token.CheckAccessible();
            const std::int32_t index = IndexIn(list, token.ref());
            // For an index of -1 this is a huge number. The `index < 0` test comes first in the
            // condition below, so it is never used as a subscript.
            const auto position = static_cast<std::size_t>(index);
            // Refuses an object that is not listed, one whose building is still producing or
            // waiting to be collected, and one named twice in the same request.
            if (index < 0 || !extra.progress[position].IsNull() ||
                std::find(seeded.begin(), seeded.end(), position) != seeded.end()) {
                ExceptionExtensions::Fail(this, "MultiProduction cannot be started for object " + ObjectText(token));
            }
            seeded.push_back(position);
        }
        for (const std::size_t position : seeded) extra.progress[position] = end;
        return;
    }

    // Collecting.
    if (extra.progress.size() < list.size()) extra.progress.resize(list.size());
    if (args.cash > 0) {
        if (n != 1) ExceptionExtensions::Fail(this, "Can only speedup one object at a time");
        const std::int32_t index = IndexIn(list, tokens.front().ref());
        // An idle building has nothing to speed up: without this it would cost nothing and still
        // pay the award.
        if (index < 0 || extra.progress[static_cast<std::size_t>(index)].IsNull()) {
            ExceptionExtensions::Fail(this, "MultiProduction is not ready for object " + ObjectText(tokens.front()));
        }
        korv::Timestamp& timer = extra.progress[static_cast<std::size_t>(index)];
        // `timer` is a reference into the array, so the end time has to be copied before the
        // building is set to idle; the payment is based on that copy.
        const korv::Timestamp end = timer;
        timer = korv::Timestamp::Null;
        PaySpeedup(end, args.cash);
    } else {
        for (const SceneObjectToken& token : tokens) {
            const std::int32_t index = IndexIn(list, token.ref());
            if (index < 0 || extra.progress[static_cast<std::size_t>(index)].IsNull() ||
                !extra.progress[static_cast<std::size_t>(index)].Passed()) {
                ExceptionExtensions::Fail(this, "MultiProduction is not ready for object " + ObjectText(token));
            }
            // Clearing the timer inside the loop also catches duplicates: a second token for the
            // same building finds it idle and fails.
            extra.progress[static_cast<std::size_t>(index)] = korv::Timestamp::Null;
        }
    }
    // An empty request without cash adds nothing here, yet completion is still worked out from the
    // stored count below.
    progress.p = korv::WrapAdd(progress.p, n);
    if (award) {
        for (std::int32_t i = 0; i < n; ++i) transaction.Award(*award);
    }
    completed = progress.p >= count;
}

void ENodeMultiProduction::GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const {
    (void)ignoreCount;
    // This is the cost for a single object, not multiplied by `count`.
    listToFill.push_back(cost);
}

std::int32_t ENodeMultiProduction::GetRemainingCount(const ItemStack& stack) const {
    if (!(stack == cost)) return 0;
    const ExpeditionNodeProgress* record = GetNodeProgress();
    // Buildings with a timer have already been paid for, so they are taken off along with the
    // collected ones. With `count` 10, 3 in progress, 4 collected and a cost of 5, 3 objects are
    // left and 15 is returned.
    const std::int32_t left = korv::WrapSub(korv::WrapSub(count, GetInProgressCount(record)), GetProgress(record));
    return korv::WrapMul(cost.amount, left);
}

// Pays the award for each production that ended by `endTime` but was not collected. The progress
// count is not raised.
void ENodeMultiProduction::ExpeditionClosing(ExpeditionNodeProgress* progress, bool isCompleted, korv::Timestamp endTime,
                                             CompleteExpeditionResponse* response) const {
    (void)isCompleted;
    (void)response;
    MultiProductionState* extra = StateOf(progress);
    if (!extra) return;
    std::int32_t finished = 0;
    for (korv::Timestamp& timer : extra->progress) {
        // A timer equal to `endTime` still counts as finished; later ones are left as they are.
        // Clearing the finished ones keeps a second call from awarding them again.
        if (timer.IsNull() || timer > endTime) continue;
        timer = korv::Timestamp::Null;
        ++finished;
    }
    if (finished < 1 || !award) return;
    const TransactionInfo transaction(&TransactionSource::Expedition, *this);
    for (std::int32_t i = 0; i < finished; ++i) transaction.Award(*award);
}

std::int32_t ENodeMultiProduction::GetInProgressCount(const ExpeditionNodeProgress* progress) const {
    const MultiProductionState* extra = StateOf(progress);
    if (!extra) return 0;
    // Entries beyond the configured list are ignored, as a stored record can be longer than the
    // list.
    const std::size_t length = std::min(extra->progress.size(), ListOf(producingBuildings).size());
    return static_cast<std::int32_t>(
        std::count_if(extra->progress.begin(), extra->progress.begin() + static_cast<std::ptrdiff_t>(length),
                      [](korv::Timestamp timer) { return !timer.IsNull(); }));
}

}  // namespace tamrows::configs
