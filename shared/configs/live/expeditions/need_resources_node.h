#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/framework/core/duration.h"
#include "shared/localization/lkey_collections.h"
#include "shared/localization/static_localization.h"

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
class ENodeNeedResources : public ENodeAbstractProduction, public IExpeditionItemConsumer, public IExpeditionCloseListener {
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

    // The configured steps (an active A/B replacement is applied by the node rules).
    const std::vector<ENodeResourceStep>& configuredSteps() const noexcept { return steps; }
    // Replaces the configured steps.
    void SetSteps(std::vector<ENodeResourceStep> newSteps) { steps = std::move(newSteps); }

    bool isSingularAction() const override { return repeatCount == 0; }
    std::int32_t total() const override { return repeatCount < 2 ? 1 : repeatCount; }
    // "Нет шагов достройки" without steps, else "Нет связанного объекта" without an object.
    std::optional<std::string> validate() const override;

    BOOST_DESCRIBE_CLASS(ENodeNeedResources, (ENodeAbstractProduction),
                         (repeatCount, logic, skin, craftSlotCount, showHintWhenEnough), (), (steps))

private:
    std::vector<ENodeResourceStep> steps;
};

}  // namespace tamrows::configs
