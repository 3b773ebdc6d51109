/*
 * Runs a node whose steps cost resources and pay rewards, with an optional timer between the two.
 * Complete takes a delivery and either starts the timer or pays at once; a later call with p = -1,
 * or the closing of the expedition, pays through CollectReady. The progress record carries the
 * state: p counts paid steps, t is the end of the running timer, and c holds the bits of delivered
 * stacks or, under the craft screen, the number of queued crafts. Code that reads c must therefore
 * check craftDiscipline() first.
 */
#include "shared/configs/live/expeditions/need_resources_node.h"

#include <algorithm>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/node_bit_set.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

namespace {

bool HasText(const std::optional<std::string>& text) { return text && !text->empty(); }

korv::localization::LkeyCollection<NeedResourcesLogic> DefaultBuildKeys() {
    korv::localization::LkeyCollection<NeedResourcesLogic> keys;
    keys.Add(NeedResourcesLogic::Build, "Построить");
    keys.Add(NeedResourcesLogic::Craft, "Смастерить");
    keys.Add(NeedResourcesLogic::Use, "Использовать");
    keys.Add(NeedResourcesLogic::Repair, "Отремонтировать");
    keys.Add(NeedResourcesLogic::Produce, "Произвести");
    keys.Add(NeedResourcesLogic::Gift, "Подарить");
    keys.Add(NeedResourcesLogic::Give, "Отдать");
    keys.Add(NeedResourcesLogic::Start, "Начать");
    keys.Add(NeedResourcesLogic::Open, "Открыть");
    keys.Add(NeedResourcesLogic::Collect, "Собрать");
    keys.Add(NeedResourcesLogic::Inspect, "Осмотреть");
    keys.Add(NeedResourcesLogic::Clear, "Очистить");
    keys.Add(NeedResourcesLogic::Do, "Сделать");
    return keys;
}

}  // namespace

korv::localization::LkeyCollection<NeedResourcesLogic> ENodeNeedResources::buildKeys = DefaultBuildKeys();

std::optional<std::string> ENodeResourceStep::inProgressState() const {
    return HasText(stepInProgressState) ? stepInProgressState : stepViewState;
}

std::optional<std::string> ENodeResourceStep::completeState() const {
    if (HasText(stepCompleteState)) return stepCompleteState;
    return inProgressState();
}

korv::localization::StaticKeyClass ENodeNeedResources::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "ENodeNeedResources";
    type.fields = {korv::localization::StaticKeyField::Collection("buildKeys", &buildKeys)};
    return type;
}

std::optional<std::string> ENodeNeedResources::validate() const {
    if (steps.empty()) return "Нет шагов достройки";
    if (sceneRef.empty()) return "Нет связанного объекта";
    return std::nullopt;
}

const std::vector<ENodeResourceStep>& ENodeNeedResources::GetSteps() const {
    const ABTestENodeNeedResourcesContent* test = nullptr;
    if (owner() && ABTestsData::GetAbTestByType(test, owner())) {
        // Entries match by the node's address, so a copy of this node with equal settings keeps
        // its own steps.
        for (const auto& update : test->nodesUpdate) {
            if (update.node.get() == this) return update.steps;
        }
    }
    return steps;
}

std::int32_t ENodeNeedResources::stepCount() const {
    return std::max(static_cast<std::int32_t>(GetSteps().size()), repeatCount);
}

const ENodeResourceStep& ENodeNeedResources::GetStep(std::int32_t index) const {
    static const ENodeResourceStep empty;
    const std::vector<ENodeResourceStep>& list = GetSteps();
    if (list.empty()) return empty;
    // With 3 steps, index 4 becomes 2, which is how the last step repeats up to repeatCount. The
    // empty list is ruled out first because std::clamp needs an upper bound that is not below 0.
    return list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<std::int32_t>(list.size()) - 1))];
}

std::int32_t ENodeNeedResources::GetBuildStep() const {
    if (completed()) return static_cast<std::int32_t>(GetSteps().size());
    const ExpeditionNodeProgress* record = GetNodeProgress();
    return record ? record->p : 0;
}

std::shared_ptr<Icon> ENodeNeedResources::defaultIcon() const {
    if (!item.empty()) return item.icon;
    return sceneRef.TryGetIcon();
}

namespace {

// The number of a step's stacks the delivery bit set can track.
std::int32_t TrackedStacks(const ENodeResourceStep& step) {
    return static_cast<std::int32_t>(std::min<std::size_t>(step.resources.size(), NodeBitSet::Capacity));
}

}  // namespace

void ENodeNeedResources::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    completed = false;
    const ENodeResourceStep& step = GetStep(progress.p);
    // -1 is also the mask with all 32 bits set, so it never counts as a delivery. Delivering 31
    // stacks at once sends 0x7FFFFFFF, which stays distinct.
    if (args.p == -1) {
        if (progress.t.IsNull()) ExceptionExtensions::Fail(this, "Unable to finish resources timer");
        if (!progress.t.Passed()) {
            PaySpeedup(progress.t, args.cash);
            // The sped-up craft ends now, so the next queued one is timed from the present and not
            // from the old end. Outside the craft screen the timer stays cleared.
            progress.t = korv::Timestamp::Null;
            if (craftDiscipline() && progress.c > 0) {
                progress.c -= 1;
                progress.t = korv::Timestamp::Now() + step.duration;
            }
        }
        CollectReady(progress, step);
        completed = progress.p >= stepCount();
        // Cleared only after CollectReady, which needs the old end time in t to chain the queued
        // crafts.
        if (progress.t.Passed()) progress.t = korv::Timestamp::Null;
        return;
    }
    if (craftDiscipline()) {
        const TransactionInfo transaction(&TransactionSource::Expedition, *this);
        transaction.Spend(step.resources);
        if (!progress.t.IsNull()) {
            progress.c = korv::WrapAdd(progress.c, 1);
            return;
        }
        StartProductionForCurrentStep(step, progress, transaction, completed);
        return;
    }
    // Keeps only the stacks not delivered before: a request of 7 with c = 5 leaves 2, so just
    // stack 1 is spent. Repeating a request leaves 0 and spends nothing.
    const std::int32_t delivered = static_cast<std::int32_t>(static_cast<std::uint32_t>(args.p) & ~static_cast<std::uint32_t>(progress.c));
    if (delivered == 0) return;
    const TransactionInfo transaction(&TransactionSource::Expedition, *this);
    const std::int32_t tracked = TrackedStacks(step);
    for (std::int32_t i = 0; i < tracked; ++i) {
        if (!NodeBitSet::IsSet(delivered, i)) continue;
        transaction.Spend(step.resources[static_cast<std::size_t>(i)]);
        progress.c = NodeBitSet::With(progress.c, i);
    }
    // A step without resources has tracked = 0, so any non-zero p gets past this check and starts
    // its production.
    if (NodeBitSet::CountLow(progress.c, tracked) < tracked) return;
    // The next step uses the same bits; left set, they would mark its stacks as already delivered.
    progress.c = 0;
    StartProductionForCurrentStep(step, progress, transaction, completed);
}

void ENodeNeedResources::StartProductionForCurrentStep(const ENodeResourceStep& step, ExpeditionNodeProgress& progress,
                                                       const TransactionInfo& transaction, bool& completed) const {
    // A timed step leaves p and completed alone; its rewards wait for CollectReady.
    if (step.duration.Seconds() != 0) {
        progress.t = korv::Timestamp::Now() + step.duration;
        return;
    }
    transaction.Award(step.rewards);
    progress.p = korv::WrapAdd(progress.p, 1);
    completed = progress.p >= stepCount();
}

// Queued crafts are chained from the previous one's end, so time that passed before this call
// counts. With a duration of 10, t = 100, c = 2 and the clock at 115, the first craft is paid, the
// second ends at 110 and is paid too, and the third runs on with t = 120 and c = 0.
void ENodeNeedResources::CollectReady(ExpeditionNodeProgress& progress, const ENodeResourceStep& step) const {
    const TransactionInfo transaction(&TransactionSource::Expedition, *this);
    transaction.Award(step.rewards);
    progress.p = korv::WrapAdd(progress.p, 1);
    // Without the craft screen c holds delivery bits, which must not be counted down as a queue.
    if (!craftDiscipline()) return;
    while (progress.t.Passed() && progress.c >= 1) {
        progress.c -= 1;
        progress.t = progress.t + step.duration;
        if (!progress.t.Passed()) break;
        progress.p = korv::WrapAdd(progress.p, 1);
        transaction.Award(step.rewards);
    }
}

void ENodeNeedResources::ChangeEnergyType(EnergyType type) {
    // Only the resources of the configured steps are converted; rewards and the steps of an A/B
    // test are not touched here.
    for (ENodeResourceStep& step : steps) ExpeditionNode::ChangeEnergyType(step.resources, type);
}

std::int32_t ENodeNeedResources::GetProgress(const ExpeditionNodeProgress* progress) const {
    return progress && repeatCount != 0 ? progress->p : 0;
}

std::vector<ItemStack> ENodeNeedResources::GetDisplayResources() const {
    const ExpeditionNodeProgress* record = GetNodeProgress();
    const ENodeResourceStep& step = GetStep(record ? record->p : 0);
    // A queue length in c says nothing about single stacks, so the craft screen shows the whole
    // step. Otherwise c = 5 with three stacks leaves only stack 1.
    if (craftDiscipline() || !record || record->c == 0) return step.resources;
    std::vector<ItemStack> open;
    for (std::size_t i = 0; i < step.resources.size(); ++i) {
        if (!NodeBitSet::IsSet(record->c, static_cast<std::int32_t>(i))) open.push_back(step.resources[i]);
    }
    return open;
}

void ENodeNeedResources::CopySettingsFrom(const ENodeAbstractProduction& source) {
    ENodeAbstractProduction::CopySettingsFrom(source);
    const auto* other = dynamic_cast<const ENodeNeedResources*>(&source);
    // Another kind of production shares only the base settings. Even for the same kind, skin,
    // craftSlotCount and showHintWhenEnough keep this node's values.
    if (!other) return;
    steps = other->steps;
    repeatCount = other->repeatCount;
    logic = other->logic;
}

void ENodeNeedResources::GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const {
    (void)ignoreCount;
    for (const ENodeResourceStep& step : steps) listToFill.insert(listToFill.end(), step.resources.begin(), step.resources.end());
}

std::int32_t ENodeNeedResources::GetRemainingCount(const ItemStack& stack) const {
    std::int32_t first = 0;
    if (const ExpeditionNodeProgress* record = GetNodeProgress()) {
        first = record->p;
        // The resources of the running craft and of each queued one are already spent. With p = 1,
        // a timer set and c = 2 under the craft screen, counting starts at step 4.
        if (!record->t.IsNull()) first = korv::WrapAdd(first, 1);
        if (craftDiscipline()) first = korv::WrapAdd(first, record->c);
    }
    std::int32_t amount = 0;
    const std::int32_t last = stepCount();
    for (std::int32_t i = std::max(first, 0); i < last; ++i) {
        amount = korv::WrapAdd(amount, ItemStackExtensions::Amount(GetStep(i).resources, stack));
    }
    return amount;
}

void ENodeNeedResources::ExpeditionClosing(ExpeditionNodeProgress* progress, bool isCompleted, korv::Timestamp endTime,
                                           CompleteExpeditionResponse* response) const {
    (void)isCompleted;
    (void)response;
    // A timer that ends exactly at endTime is still paid.
    if (!progress || progress->t.IsNull() || progress->t > endTime) return;
    CollectReady(*progress, GetStep(progress->p));
}

}  // namespace tamrows::configs
