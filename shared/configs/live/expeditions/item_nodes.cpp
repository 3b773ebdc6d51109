/*
 * Implements the expedition nodes that gather or make items: an item node over its sources, a node
 * summing its exercises, a production run on fuel and an energy generator. The first two hand
 * their configured children to the wrapper base at initialisation and ask them for progress on
 * demand instead of storing a sum. The other two move forward through Complete and keep their
 * position in the node's record.
 */
#include "shared/configs/live/expeditions/item_nodes.h"

#include <algorithm>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/configs/live/expeditions/expedition_utils.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/economy/item_stack_collection.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {
namespace {

const IExpeditionItemProducer* AsProducer(const std::shared_ptr<ExpeditionNode>& node) {
    // A null child and a child that produces nothing both give null, so callers need no separate
    // null check.
    return dynamic_cast<const IExpeditionItemProducer*>(node.get());
}

}  // namespace

// ENodeExpeditionItem ---------------------------------------------------------------------------

void ENodeExpeditionItem::Init() {
    // Set before the base initialisation so that it runs with the children in place.
    exerciseSlot = sources;
    ENodeWrapper::Init();
}

bool ENodeExpeditionItem::CanAddExercise(const ExpeditionNode* node) const {
    // The base rule comes first; a null node also fails the cast and is refused.
    return ENodeWrapper::CanAddExercise(node) && dynamic_cast<const IExpeditionItemProducer*>(node) != nullptr;
}

std::shared_ptr<SceneData> ENodeExpeditionItem::targetScene() const {
    for (const auto& source : sources) {
        const IExpeditionItemProducer* producer = AsProducer(source);
        if (!producer) continue;
        // A producer without a scene is passed over and the next one is asked.
        if (auto scene = producer->targetScene()) return scene;
    }
    return nullptr;
}

std::int32_t ENodeExpeditionItem::GetProgress(const ExpeditionNodeProgress* progress) const {
    // The record's p holds the amounts added through Award, on top of what the sources made: p = 2
    // with sources at 3 and 4 gives 9. Without a record the sources still count.
    std::int32_t production = progress ? progress->p : 0;
    for (const auto& source : sources) {
        if (AsProducer(source)) production = korv::WrapAdd(production, source->GetProgress());
    }
    return production;
}

bool ENodeExpeditionItem::CanPurchase(std::int32_t count) const {
    (void)count;
    // A cash cost of 0 means the item is not for sale, and a node without a record cannot be
    // bought either.
    return cashCost != 0 && GetNodeProgress() != nullptr;
}

// Adds to the node's own p, first making a record if the expedition is running but the node has
// none. Without facts or a running expedition the amount is dropped silently.
void ENodeExpeditionItem::Award(std::int32_t amount) const {
    IExpeditionFacts* facts = IExpeditionFacts::Current(false);
    if (!facts) return;
    ExpeditionNodeProgress* record = facts->GetNodeProgress(*this);
    if (!record) {
        ExpeditionProgress* expedition = owner() ? facts->GetExpeditionProgress(*owner()) : nullptr;
        if (!expedition) return;
        auto created = std::make_shared<ExpeditionNodeProgress>();
        // Taken before the pointer is moved away; the move hands over ownership but leaves the
        // object where it is.
        record = created.get();
        expedition->progress.Set(fileId, std::move(created));
    }
    record->p = korv::WrapAdd(record->p, amount);
}

void ENodeExpeditionItem::ExpeditionItemsConvert(std::vector<ItemStack>& converted, ItemStackCollection& awarded) const {
    const std::int32_t remaining = ExpeditionUtils::GetRemainingExpeditionitemCount(this, -1);
    // The rate is per item: a rate amount of 10 with 4 items left pays 40.
    const ItemStack conversion = conversionRate.WithAmount(korv::WrapMul(conversionRate.amount, remaining));
    // Returning before either list is touched keeps them in step, so an item listed as converted
    // has its payment in `awarded`.
    if (!conversion.exists()) return;
    converted.push_back(ItemStack::ExpeditionItem(*this, remaining));
    awarded.Add(conversion);
}

std::optional<std::string> ENodeExpeditionItem::validate() const {
    for (const auto& source : sources) {
        // Tested first because the message below calls name() on the source.
        if (!source) return "~Нулевой производитель: None";
        // Multi-craft and offer nodes are allowed beside producers. GetProgress and targetScene
        // count a source only if it is a producer.
        const bool accepted = AsProducer(source) || dynamic_cast<const ENodeMultiCraft*>(source.get()) ||
                              dynamic_cast<const ENodeOffer*>(source.get());
        if (!accepted) return "~Нулевой производитель: " + source->name();
    }
    return std::nullopt;
}

// ENodeGroupSum ---------------------------------------------------------------------------------

void ENodeGroupSum::Init() {
    exerciseSlot = exercises;
    ENodeWrapper::Init();
}

std::shared_ptr<Icon> ENodeGroupSum::defaultIcon() const {
    // The first exercise alone decides; a null one gives no icon rather than a search further on.
    return exercises.empty() || !exercises.front() ? nullptr : exercises.front()->icon();
}

std::shared_ptr<SceneData> ENodeGroupSum::targetScene() const {
    for (const auto& exercise : exercises) {
        // The first producer settles the answer, even when its scene is null.
        if (const IExpeditionItemProducer* producer = AsProducer(exercise)) return producer->targetScene();
    }
    return nullptr;
}

std::int32_t ENodeGroupSum::total() const {
    // A limit of 1 or more replaces the sum. Offset 2 with totals 3 and 5 gives 10 without a
    // limit, and 6 with a limit of 6.
    if (limit >= 1) return limit;
    std::int32_t sum = offset;
    for (const auto& exercise : exercises) {
        if (exercise) sum = korv::WrapAdd(sum, exercise->total());
    }
    return sum;
}

std::int32_t ENodeGroupSum::GetProgress(const ExpeditionNodeProgress* progress) const {
    (void)progress;
    std::int32_t sum = offset;
    for (const auto& exercise : exercises) {
        if (exercise) sum = korv::WrapAdd(sum, exercise->GetProgress());
    }
    if (limit >= 1 && sum >= limit) sum = limit;
    // A negative offset acts as a threshold: with offset -4, exercises at 3 read as 0 and at 6 as
    // 2.
    return std::max(sum, 0);
}

// ENodeFuelProduction ---------------------------------------------------------------------------

void ENodeFuelProduction::Init() {
    // assign replaces the list, so a repeated Init still leaves a single entry.
    cachedFuels.assign(1, FuelProductionData::FuelData{fuel, 1});
    ENodeAbstractProduction::Init();
}

void ENodeFuelProduction::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    FuelProductionBuilding& building = progress.x.GetOrCreateNew<FuelProductionBuilding>();
    // The request's p selects the action: -1 and above goes to AddFuel, anything lower is a
    // speed-up, which does not touch the node's p here.
    if (args.p >= -1) {
        // The last argument is what is still to be made: count 5 with p = 3 passes 2.
        const std::int32_t made = building.AddFuel(args.p, *this, korv::WrapSub(count, progress.p));
        progress.p = korv::WrapAdd(progress.p, made);
        completed = progress.p >= count;
        return;
    }
    building.Speedup(*this);
    completed = false;
}

void ENodeFuelProduction::GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const {
    (void)ignoreCount;
    // The fuel for one product only, while GetRemainingCount covers all that are left.
    listToFill.push_back(fuel.WithAmount(korv::WrapMul(fuel.amount, fuelForProduct)));
}

std::int32_t ENodeFuelProduction::GetRemainingCount(const ItemStack& stack) const {
    if (!(stack == fuel)) return 0;
    ExpeditionNodeProgress* record = GetNodeProgress();
    if (!record) return korv::WrapMul(korv::WrapMul(fuelForProduct, count), fuel.amount);
    const FuelProductionBuilding* building = record->x.TryGetPtr<FuelProductionBuilding>();
    const std::int32_t points = building ? building->fuel : 0;
    // Fuel already in the building is taken off before scaling to items. With count 4, p 1, 5 per
    // product and 3 in the building, 3 * 5 - 3 = 12 are needed, or 24 items at a fuel amount of 2.
    const std::int32_t needed = korv::WrapSub(korv::WrapMul(korv::WrapSub(count, record->p), fuelForProduct), points);
    return korv::WrapMul(needed, fuel.amount);
}

std::optional<std::string> ENodeFuelProduction::validate() const {
    if (!fuel.exists()) return "Топливо не указано";
    return ENodeAbstractProduction::validate();
}

TransactionInfo ENodeFuelProduction::FuelTransaction() const {
    return TransactionInfo(&TransactionSource::ExpeditionCraft, *this);
}

// ENodeEnergyGenerator --------------------------------------------------------------------------

void ENodeEnergyGenerator::Activate(ExpeditionNodeProgress& progress) const {
    // The first reward waits out its own cooldown. An empty list has no front() to read, so t is
    // just now.
    progress.t = rewards.empty() ? korv::Timestamp::Now() : korv::Timestamp::Now() + rewards.front().cooldown;
}

bool ENodeEnergyGenerator::CanTakeReward(const ExpeditionNodeProgress* progress) const {
    // c is the index of the next reward; once it equals the list size, all have been taken.
    if (!progress || progress->c < 0 || static_cast<std::size_t>(progress->c) >= rewards.size()) return false;
    return progress->t.IsNull() || progress->t.Passed();
}

const ENodeEnergyGenerator::EnergyReward* ENodeEnergyGenerator::GetCurrentReward(const ExpeditionNodeProgress& progress) const {
    if (rewards.empty()) return nullptr;
    const auto last = static_cast<std::int32_t>(rewards.size()) - 1;
    // The clamp lets Complete ask once more after the last reward, when c already equals the size.
    return &rewards[static_cast<std::size_t>(std::clamp(progress.c, 0, last))];
}

void ENodeEnergyGenerator::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)args;
    if (!CanTakeReward(&progress)) ExceptionExtensions::Fail(this, "No energy reward can be taken now");
    TransactionInfo(&TransactionSource::EnergyGenerator, *this).Award(GetCurrentReward(progress)->energy);
    // Raised after paying and before the cooldown is read, so t belongs to the next reward. Of 3
    // rewards, the last take makes c 3, the cooldown read is that of index 2, and the node
    // completes.
    progress.c += 1;
    progress.t = korv::Timestamp::Now() + GetCurrentReward(progress)->cooldown;
    completed = static_cast<std::size_t>(progress.c) >= rewards.size();
}

}  // namespace tamrows::configs
