#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/node_speedup.h"
#include "shared/configs/live/expeditions/scene_object_token.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::configs {

// One object that produces units on a timer with a limited number of ready slots; t is the
// production clock, p the units collected.
class ENodeProduction : public ENodeAbstractProduction, public ExpeditionNodeSpeedup {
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
    // p, or 0 without a record.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override { return progress ? progress->p : 0; }
    using ExpeditionNode::GetProgress;
    // Starts the production clock: t = now.
    void Activate(ExpeditionNodeProgress& progress) const override;
    // Collects the ready units (a speed-up with cash makes one ready when none is); "Nothing
    // ready" otherwise. Completes once p reaches count.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // The base copy, then this kind's settings when the source is a production node too.
    void CopySettingsFrom(const ENodeAbstractProduction& source);

    // The units ready for collection and when the next one will be (Timestamp::Never once the
    // ready slots or the units left are used up, or for a zero duration). Without a record: 0 and
    // now + duration.
    std::int32_t AmountReady(const ExpeditionNodeProgress* progress, korv::Timestamp& next) const;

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
class ENodeMultiCraft : public ExpeditionNode,
                        public IExpeditionItemConsumer,
                        public IExpeditionCloseListener,
                        public ExpeditionNodeSpeedup {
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
    // The recipes' counts summed.
    std::int32_t total() const override;
    // Per recipe the smaller of its collected crafts and its count, summed; 0 without a record or
    // extra.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;
    // Stores a new extra: one empty building per building, a zeroed count per recipe.
    void Activate(ExpeditionNodeProgress& progress) const override;
    // At the building named by the request's object: p = -1 collects (completed once every recipe
    // was collected count times); otherwise p is the recipe to queue ("Queue full", "Limit
    // reached"), paid at once; the first craft of a recipe that heads an empty queue is ready at
    // once. "Building does not exist" for an object not in the list.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    void ChangeEnergyType(EnergyType type) override;
    // Every recipe's price times its count.
    void GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const override;
    // Per recipe that needs the stack and has crafts left, the crafts left times its amount.
    std::int32_t GetRemainingCount(const ItemStack& stack) const override;
    // Collects every craft finished by now, free.
    void ExpeditionClosing(ExpeditionNodeProgress* progress, bool isCompleted, korv::Timestamp endTime,
                           CompleteExpeditionResponse* response) const override;

    // The crafts of the recipe collected plus those queued in any building, from the module's
    // record (0 without one).
    std::int32_t GetCompletedAndInQueue(std::int32_t productId) const;
    // The amount of the stack's kind made so far: 0 without a profile or record; the whole
    // production once the node is completed or closed.
    std::int32_t GetProduced(const ItemStack& item) const;
    // The amount of the stack's kind all recipes make: product amount times count.
    std::int32_t GetTotalProduction(const ItemStack& item) const;
    // The scene of the first building; null without buildings.
    std::shared_ptr<SceneData> targetScene() const;
    // Collects the finished crafts at the head of the building's queue, each at its end, awarding
    // the products; with cash the head craft is sped up and only it is collected. Nothing for a
    // null building.
    void CollectFromBuilding(NodeBuilding* building, MultiCraftProgress& extra, std::int32_t cash) const;

    BOOST_DESCRIBE_CLASS(ENodeMultiCraft, (ExpeditionNode),
                         (buildings, recipes, queue, entityName, stateIdle, stateCrafting, stateReady), (), ())
};

// The extra record of the multi-building nodes: one timer end per building (null: idle).
class MultiProductionState {
public:
    std::vector<korv::Timestamp> progress;

    BOOST_DESCRIBE_CLASS(MultiProductionState, (), (progress), (), ())
};

// The payload of a multi-production request (the complete request's extra): the buildings it is
// about.
class MultiProductionList {
public:
    std::vector<SceneObjectToken> tokens;

    BOOST_DESCRIBE_CLASS(MultiProductionList, (), (tokens), (), ())
};

// Several buildings tapped for an award, each then cooling down.
class ENodeMultiGrowth : public ExpeditionNode, public IExpeditionItemProducer, public ExpeditionNodeSpeedup {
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
    // The scene of the first building; null without buildings.
    std::shared_ptr<SceneData> targetScene() const override;
    // Energy of the owning expedition's type (Normal without one), energyCost of it.
    ItemStack cost() const;
    // One tap on the building named by the request's object: a cooling-down building is sped up
    // with the request's cash (no award, no progress); a ready one pays cost, awards award and
    // starts its cool-down.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // p, or 0 without a record.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override { return progress ? progress->p : 0; }
    using ExpeditionNode::GetProgress;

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
                             public IExpeditionCloseListener,
                             public ExpeditionNodeSpeedup {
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
    // p, or 0 without a record.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override { return progress ? progress->p : 0; }
    using ExpeditionNode::GetProgress;
    // The scene of the first producing building; null without one.
    std::shared_ptr<SceneData> targetScene() const override;
    // The request's extra lists the buildings: p = 0 seeds them all (SeedRequest), any other p
    // collects them (CollectRequest) and completes once p reaches count.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    void ChangeEnergyType(EnergyType type) override { ExpeditionNode::ChangeEnergyType(cost, type); }
    // cost once.
    void GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const override;
    // For cost's kind: cost's amount times the collections neither made nor producing.
    std::int32_t GetRemainingCount(const ItemStack& stack) const override;
    // Awards the productions finished by endTime and clears their timers; p is unchanged.
    void ExpeditionClosing(ExpeditionNodeProgress* progress, bool isCompleted, korv::Timestamp endTime,
                           CompleteExpeditionResponse* response) const override;
    // The producing buildings whose timer is set; 0 without a record or extra.
    std::int32_t GetInProgressCount(const ExpeditionNodeProgress* progress) const;

    BOOST_DESCRIBE_CLASS(ENodeMultiProduction, (ExpeditionNode),
                         (producingBuildings, cost, award, count, duration, item, readyState, inProgressStates,
                          recipeName),
                         (), ())
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::ENodeMultiCraft::NodeBuilding> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::configs::ENodeMultiCraft::MultiCraftProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::configs::MultiProductionState> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::configs::MultiProductionList> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeMultiCraft)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeMultiGrowth)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeMultiProduction)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeProduction)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MultiCraftRecipe)
