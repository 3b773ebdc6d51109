#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::configs {

// One object that produces units on a timer with a limited number of ready slots; t is the
// production clock, p the units collected.
class ENodeProduction : public ENodeAbstractProduction {
public:
    // Real award per produced unit besides the expedition item; none: nothing.
    ItemStack extraReward;
    // Time to produce one unit.
    korv::Duration duration;
    // Units to produce; the node completes at this many.
    std::int32_t count = 1;
    // Most units that may wait ready at a time.
    std::int32_t slots = 1;
    std::optional<std::string> readyViewState;

    bool isSingularAction() const override { return false; }
    std::int32_t total() const override { return count; }

    BOOST_DESCRIBE_CLASS(ENodeProduction, (ENodeAbstractProduction),
                         (extraReward, duration, count, slots, readyViewState), (), ())
};

// One craft recipe of a multi-craft node.
class MultiCraftRecipe {
public:
    // Paid when a craft is queued.
    std::vector<ItemStack> price;
    // Awarded when the craft is collected.
    ItemStack product;
    // Crafts of this recipe the node allows in total.
    std::int32_t count = 0;
    korv::Duration duration;

    BOOST_DESCRIBE_CLASS(MultiCraftRecipe, (), (price, product, count, duration), (), ())
};

// Several buildings crafting products from recipes through per-building queues.
class ENodeMultiCraft : public ExpeditionNode, public IExpeditionItemConsumer, public IExpeditionCloseListener {
public:
    // One building's queue: recipe indices in craft order, head first, and when the head started.
    class NodeBuilding {
    public:
        std::vector<std::int32_t> queue;
        korv::Timestamp start;

        BOOST_DESCRIBE_CLASS(NodeBuilding, (), (queue, start), (), ())
    };
    // The node's extra record: per building its queue, per recipe the crafts collected, and the
    // bit set of recipes whose first craft was queued.
    class MultiCraftProgress {
    public:
        std::vector<std::shared_ptr<NodeBuilding>> buildings;
        std::vector<std::int32_t> produced;
        std::int32_t instants = 0;

        BOOST_DESCRIBE_CLASS(MultiCraftProgress, (), (buildings, produced, instants), (), ())
    };

    std::vector<SceneIdRef> buildings;
    std::vector<MultiCraftRecipe> recipes;
    // Capacity of each building's craft queue.
    std::int32_t queue = 3;
    korv::localization::Lkey<> entityName;
    std::optional<std::string> stateIdle;
    std::optional<std::string> stateCrafting;
    std::optional<std::string> stateReady;

    EditorColor editorColor() const override { return EditorColor::Orange; }
    bool isSingularAction() const override { return false; }

    BOOST_DESCRIBE_CLASS(ENodeMultiCraft, (ExpeditionNode),
                         (buildings, recipes, queue, entityName, stateIdle, stateCrafting, stateReady), (), ())
};

// The extra record of the multi-building nodes: one timer end per building (null: idle).
class MultiProductionState {
public:
    std::vector<korv::Timestamp> progress;

    BOOST_DESCRIBE_CLASS(MultiProductionState, (), (progress), (), ())
};

// Several buildings tapped for an award, each then cooling down.
class ENodeMultiGrowth : public ExpeditionNode, public IExpeditionItemProducer {
public:
    std::vector<SceneIdRef> buildings;
    // Energy paid per tap.
    std::int32_t energyCost = 10;
    std::optional<std::vector<ItemStack>> award;
    // Taps needed to complete the node.
    std::int32_t count = 10;
    // Cool-down of a building after a tap.
    korv::Duration duration;
    std::optional<std::string> readyState;
    std::optional<std::vector<std::string>> inProgressStates;
    korv::localization::Lkey<> recipeName;
    ExpeditionItem item;

    const ExpeditionItem& expeditionItem() const override { return item; }

    EditorColor editorColor() const override { return EditorColor::Orange; }
    std::int32_t total() const override { return count; }
    // "Building list empty", else "Count invalid" when count < 1.
    std::optional<std::string> validate() const override {
        if (buildings.empty()) return "Building list empty";
        if (count < 1) return "Count invalid";
        return std::nullopt;
    }

    BOOST_DESCRIBE_CLASS(ENodeMultiGrowth, (ExpeditionNode),
                         (buildings, energyCost, award, count, duration, readyState, inProgressStates, recipeName, item),
                         (), ())
};

// Several buildings seeded together for a cost and collected together for an award.
class ENodeMultiProduction : public ExpeditionNode,
                             public IExpeditionItemProducer,
                             public IExpeditionItemConsumer,
                             public IExpeditionCloseListener {
public:
    std::optional<std::vector<SceneIdRef>> producingBuildings;
    // Paid per building seeded.
    ItemStack cost;
    std::optional<std::vector<ItemStack>> award;
    // Collections needed to complete the node.
    std::int32_t count = 0;
    korv::Duration duration;
    ExpeditionItem item;

    const ExpeditionItem& expeditionItem() const override { return item; }
    std::optional<std::string> readyState;
    std::optional<std::vector<std::string>> inProgressStates;
    korv::localization::Lkey<> recipeName;

    EditorColor editorColor() const override { return EditorColor::Orange; }
    bool isSingularAction() const override { return false; }
    std::int32_t total() const override { return count; }

    BOOST_DESCRIBE_CLASS(ENodeMultiProduction, (ExpeditionNode),
                         (producingBuildings, cost, award, count, duration, item, readyState, inProgressStates,
                          recipeName),
                         (), ())
};

}  // namespace tamrows::configs
