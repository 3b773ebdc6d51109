#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/node_speedup.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/localization/lkey_collections.h"
#include "shared/localization/static_localization.h"
#include "shared/economy/transaction_info.h"

namespace tamrows::configs {

// One step of a need-resources node: what the player delivers, what the step pays, how long it
// produces and the object's view states.
class ENodeResourceStep {
public:
    // At most 31 stacks under piecewise delivery.
    std::vector<ItemStack> resources;
    std::vector<ItemStack> rewards;
    // Production time after delivery; zero: the step finishes at delivery.
    korv::Duration duration;
    std::optional<std::string> stepViewState;
    std::optional<std::string> stepInProgressState;
    std::optional<std::string> stepCompleteState;

    // stepInProgressState when it is not empty, else stepViewState.
    std::optional<std::string> inProgressState() const;
    // stepCompleteState when not empty, else stepInProgressState when not empty, else
    // stepViewState.
    std::optional<std::string> completeState() const;

    BOOST_DESCRIBE_CLASS(ENodeResourceStep, (),
                         (resources, rewards, duration, stepViewState, stepInProgressState, stepCompleteState), (), ())
};

// How the client presents a need-resources node; CraftScreen also selects the craft discipline.
enum class NeedResourcesSkin : std::int32_t { DefaultScreen = 0, Tooltip = 1, CraftScreen = 2, BuildScreen = 3 };
BOOST_DESCRIBE_ENUM(NeedResourcesSkin, DefaultScreen, Tooltip, CraftScreen, BuildScreen)

// A node in which the player brings the resources of steps to a scene object, optionally waits
// for a production timer and receives the step's rewards, step after step.
class ENodeNeedResources : public ENodeAbstractProduction,
                           public IExpeditionItemConsumer,
                           public IExpeditionCloseListener,
                           public ExpeditionNodeSpeedup {
public:
    // Steps to finish when larger than the configured steps; the last step then repeats.
    std::int32_t repeatCount = 0;
    NeedResourcesLogic logic = NeedResourcesLogic::Build;
    NeedResourcesSkin skin = NeedResourcesSkin::DefaultScreen;
    // Craft screen: how many crafts the client offers at once.
    std::int32_t craftSlotCount = 1;
    bool showHintWhenEnough = true;

    // The localized verb per logic, with its default texts. Filled at static initialisation;
    // named by the start-up key pass.
    static korv::localization::LkeyCollection<NeedResourcesLogic> buildKeys;
    // The class's static keys, for the key pass.
    static korv::localization::StaticKeyClass KeyClass();

    // The configured steps, without any A/B replacement.
    const std::vector<ENodeResourceStep>& configuredSteps() const noexcept { return steps; }
    // Replaces the configured steps.
    void SetSteps(std::vector<ENodeResourceStep> newSteps) { steps = std::move(newSteps); }
    // The steps in force for the current player: those of the first entry for this node of an
    // active ABTestENodeNeedResourcesContent of the owning expedition (group 1 or more), else the
    // configured ones. Every rule reads the steps through this.
    const std::vector<ENodeResourceStep>& GetSteps() const;
    // The larger of the number of steps and repeatCount.
    std::int32_t stepCount() const;
    // The step at the index clamped to the steps; an empty step when there are none.
    const ENodeResourceStep& GetStep(std::int32_t index) const;
    // The number of steps once completed; else p of the module's record (0 without one).
    std::int32_t GetBuildStep() const;
    // True when the craft discipline applies (the craft screen).
    bool craftDiscipline() const noexcept { return skin == NeedResourcesSkin::CraftScreen; }

    // The expedition item's icon when set, else the icon of the scene object.
    std::shared_ptr<Icon> defaultIcon() const override;
    // p = -1 finishes the running timer (sped up with cash while it runs); any other p delivers:
    // the whole step under the craft screen (queued behind a running craft), else the stacks
    // whose bits are set. "Unable to finish resources timer" without a timer.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    void ChangeEnergyType(EnergyType type) override;
    bool isSingularAction() const override { return repeatCount == 0; }
    std::int32_t total() const override { return repeatCount < 2 ? 1 : repeatCount; }
    // p with a record and a non-zero repeatCount, else 0.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;
    // The resources of the current step; under piecewise delivery only those not delivered yet.
    std::vector<ItemStack> GetDisplayResources() const override;
    // The base copy, then the steps, repeatCount and logic of another need-resources node.
    void CopySettingsFrom(const ENodeAbstractProduction& source);
    // The resources of every configured step.
    void GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const override;
    // The stack's amount in the resources of the steps not yet paid.
    std::int32_t GetRemainingCount(const ItemStack& stack) const override;
    // Pays a production that finished by endTime.
    void ExpeditionClosing(ExpeditionNodeProgress* progress, bool isCompleted, korv::Timestamp endTime,
                           CompleteExpeditionResponse* response) const override;
    // "Нет шагов достройки" without steps, else "Нет связанного объекта" without an object.
    std::optional<std::string> validate() const override;

    // Pays the step's rewards and advances p; under the craft screen the queued crafts that have
    // finished since follow, each at the previous one's end.
    void CollectReady(ExpeditionNodeProgress& progress, const ENodeResourceStep& step) const;

    BOOST_DESCRIBE_CLASS(ENodeNeedResources, (ENodeAbstractProduction),
                         (repeatCount, logic, skin, craftSlotCount, showHintWhenEnough), (), (steps))

private:
    // Starts the step's timer, or with a zero duration pays the step at once within the
    // delivery's transaction.
    void StartProductionForCurrentStep(const ENodeResourceStep& step, ExpeditionNodeProgress& progress,
                                       const TransactionInfo& transaction, bool& completed) const;

    std::vector<ENodeResourceStep> steps;
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeNeedResources)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeResourceStep)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::NeedResourcesSkin)
