/*
 * Drives the node behaviours of the fuel hearth, the energy generator and the special order. Most
 * tests give a node a record or none, bind or update its behaviour, and then count the StartNode
 * and CompleteNode requests that reached the test sender. Answers arrive only when a test plays or
 * fails them, so the time between a request and its answer can be examined. The last test checks
 * that the factory picks the matching behaviour for each of the three node types.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_custom_order.h"
#include "client/features/expeditions/behaviours/expedition_energy_generator.h"
#include "client/features/expeditions/behaviours/expedition_fuel_production.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/map_objects/fuel_craft_expedition_behaviour.h"
#include "client/features/expeditions/runtime/active_expedition.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/world_objects/features/energy_generator_behaviour.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/modules/home/orderboard.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;
using korv::Duration;
using korv::Timestamp;

// A fuel hearth at the screen centre (the lagoon's object 3) of a node making three products,
// cooling five minutes a slot, with its timeout look "cold"; the node behaviour binds it once it
// has seen the node's record (none at first).
class Hearth : public ::testing::Test {
protected:
    // The node is filled in before Run and Init, and the behaviour and entity are made after them.
    // Binding is left to the tests, because a record has to be written before Bind for the map
    // object to start out with it.
    Hearth() {
        node = MakeNode<configs::ENodeFuelProduction>(1, "Hearth");
        node->sceneRef = configs::SceneIdRef(w.entities.world.lagoon, 3);
        node->fuel = configs::ItemStack::Money(1);
        node->timeoutView = "cold";
        node->item.icon = std::make_shared<Icon>(korv::Guid::Parse("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
        w.Run({node});
        node->Init();
        behaviour = std::make_shared<ExpeditionFuelProduction>(node);
        // The counter is added from the set-up callback, so redraws is already set when
        // CentreEntity returns.
        entity = &w.CentreEntity("Hearth", [this](EntityController& made) { redraws = &made.Owner().Add<RedrawCounter>(); });
    }
    // Runs before w is destroyed, so unanswered requests are dropped while the world still exists.
    ~Hearth() override { w.sender->pending.clear(); }

    void Bind() { object = w.Bind<FuelCraftExpeditionBehaviour>(*behaviour, *entity); }

    ExpeditionWorld w;
    std::shared_ptr<configs::ENodeFuelProduction> node;
    std::shared_ptr<ExpeditionFuelProduction> behaviour;
    EntityController* entity = nullptr;
    FuelCraftExpeditionBehaviour* object = nullptr;
    RedrawCounter* redraws = nullptr;
};

TEST_F(Hearth, TheHearthRedrawsOnModuleChangesOnlyWhileItsMapObjectLives) {
    Bind();
    // Taken after Bind, so redraws caused by binding itself do not count.
    int before = redraws->count;
    w.expedition.NotifyChanges();
    EXPECT_GT(redraws->count, before);
    behaviour->Stop();
    // The frames let the destruction take effect. From here on `object` points at a destroyed
    // component and must not be used.
    w.Frames(2);
    EXPECT_EQ(entity->GetBehaviour<FuelCraftExpeditionBehaviour>(), nullptr) << "destroyed with its stopped node";
    before = redraws->count;
    w.expedition.NotifyChanges();
    w.scenes.NotifyChanges();
    EXPECT_EQ(redraws->count, before) << "its subscriptions ended with it";
}

TEST_F(Hearth, WithoutARecordNothingIsSentAndTheHearthKeepsItsOwnLook) {
    Bind();
    EXPECT_TRUE(w.sender->sent.empty()) << "no start: the first delivery makes the record";
    ASSERT_NE(object, nullptr);
    // The host state comes from the record, so it is null here, while the recipe read further down
    // comes from the node and is present without one.
    EXPECT_EQ(object->host(), nullptr);
    EXPECT_EQ(object->GetOverriddenViewState(), std::nullopt);
    EXPECT_STREQ(NodeWorld::Overhead(*entity), "none");
    EXPECT_EQ(object->objectState(), configs::AttractorObjectState::None);
    const auto hint = std::dynamic_pointer_cast<TutorialHintFixedObjects>(behaviour->GetTutorial());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->objects, std::vector<configs::SceneIdRef>{node->sceneRef}) << "the hint points at the hearth";

    const configs::FuelProductionData* recipe = object->production();
    ASSERT_NE(recipe, nullptr) << "the screen reads the node's recipe";
    EXPECT_EQ(recipe->pointsForResult, node->fuelForProduct);
    EXPECT_EQ(recipe->cooldown, node->cooldown);
    // The node has a single fuel, so the recipe's fuel list has exactly one entry; its index 0 is
    // what AddFuel takes and what a delivery sends as p.
    ASSERT_EQ(recipe->fuels.size(), 1u);
    EXPECT_TRUE(recipe->fuels[0].fuel.EqualWithAmount(node->fuel));
    EXPECT_EQ(recipe->result.type, configs::StackType::ExpeditionItem);
}

TEST_F(Hearth, EverySlotCoolingShowsTheTimeoutLookAndTheRecordStateStaysWithoutARecord) {
    configs::FuelProductionBuilding cooling;
    const Timestamp free = Timestamp::Now() + Duration::Minutes(5);
    // One entry for each of the three slots, holding the time the slot is free again. All lie five
    // minutes ahead, so no slot is free now and the node's timeoutView is used.
    cooling.cooldown = {free, free, free};
    w.Record(*node).x = korv::AnyObjectWrapper(cooling);
    Bind();
    ASSERT_NE(object->host(), nullptr);
    EXPECT_EQ(object->host()->cooldown.size(), 3u);
    EXPECT_EQ(object->GetOverriddenViewState(), std::optional<std::string>("cold"));
    EXPECT_STREQ(NodeWorld::Overhead(*entity), "none");
    // Only the state is kept here; the update must not send a start either, which the empty sender
    // confirms.
    behaviour->UpdateProgress(nullptr);
    EXPECT_NE(behaviour->state(), nullptr) << "a missing record keeps the state";
    EXPECT_TRUE(w.sender->sent.empty());
}

// The speed-up is the node's completion with p -2, built unsent; while a delivery is unanswered
// there is none, and a second delivery sends nothing. A delivery the server refuses fails its
// task.
TEST_F(Hearth, DeliveriesAndSpeedupsAreOneCompletionAtATime) {
    Bind();
    const std::shared_ptr<korv::RequestBase<>> speedup = object->SpeedupRequest();
    const auto* built = dynamic_cast<modules::Expedition::CompleteNode*>(speedup.get());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->p, -2);
    EXPECT_EQ(built->cash, 0);
    EXPECT_TRUE(w.sender->sent.empty()) << "built, not sent";
    // Failed by hand so that no request built earlier is still waiting for its answer when AddFuel
    // runs.
    speedup->Failure(std::make_exception_ptr(std::runtime_error("dropped")));

    korv::Task<void> delivery = object->AddFuel(0, &entity->Owner());
    ASSERT_EQ(w.Count<modules::Expedition::CompleteNode>(), 1u);
    EXPECT_EQ(w.Sent<modules::Expedition::CompleteNode>()[0]->p, 0) << "the fuel's index";
    EXPECT_EQ(object->SpeedupRequest(), nullptr) << "a delivery is unanswered";
    korv::Task<void> second = object->AddFuel(0, &entity->Owner());
    // The refused second delivery gives back a task that is already finished, so a caller awaiting
    // it does not hang.
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(w.Count<modules::Expedition::CompleteNode>(), 1u);

    // The answer is delivered first and the request then taken off the list, so it cannot be
    // answered twice. The frame after it lets the waiting delivery resume and fail.
    w.sender->pending.front()->Failure(std::make_exception_ptr(std::runtime_error("refused")));
    w.sender->pending.pop_front();
    w.Frames(1);
    EXPECT_TRUE(delivery.IsFaulted());
    // A refusal frees the place just as a success would have to; otherwise one failed delivery
    // would block the hearth for good.
    EXPECT_NE(object->SpeedupRequest(), nullptr) << "answered: the next may go";

    behaviour->Stop();
    EXPECT_EQ(object->production(), nullptr) << "a completed node has no recipe for the screen";
}

// The generator's node starts once; when the start is answered the generator redraws and arms
// its timer for the first reward, unless the node behaviour stopped meanwhile.
TEST(EnergyGeneratorNode, TheAnsweredStartRefreshesTheGeneratorUnlessTheNodeStopped) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped before the answer" : "live");
        ExpeditionWorld w;
        auto node = MakeNode<configs::ENodeEnergyGenerator>(1, "generator");
        node->sceneRef = configs::SceneIdRef(w.entities.world.lagoon, 3);
        node->rewards.push_back({configs::ItemStack::Money(5), Duration(60)});
        w.Run({node});
        // The hook receives a plain Component and the cast is unchecked, so it may be set only
        // while the objects being made are energy generators.
        w.setUp = [node](engine::core::Component& behaviour) { static_cast<EnergyGeneratorBehaviour&>(behaviour).node = node; };
        EnergyGeneratorBehaviour& generator = w.Object<EnergyGeneratorBehaviour>("Generator");
        auto behaviour = std::make_shared<ExpeditionEnergyGeneratorBehaviour>(node);
        behaviour->UpdateProgress(nullptr);
        // The first start is still unanswered, and there is still no record; the repeated update
        // must not send another one.
        behaviour->UpdateProgress(nullptr);
        EXPECT_EQ(w.Count<modules::Expedition::StartNode>(), 1u);
        // The stop falls between sending the start and its answer, which is the moment the second
        // case is about.
        if (stopped) behaviour->Stop();
        w.PlayAll();
        ASSERT_NE(w.running->progress.Count(), 0);
        // The answered start writes the record in both cases. Only the timer differs: live it
        // takes this time, stopped it stays at Null.
        const Timestamp due = w.Record(*node).t;
        ASSERT_NE(generator.timer(), nullptr);
        EXPECT_EQ(generator.timer()->curTime(), stopped ? Timestamp::Null : due);
        EXPECT_EQ(w.Count<modules::Expedition::CompleteNode>(), 0u) << "the generator's own taps take the rewards";
    }
}

// The special order finishes its node itself only when the order-board slot its record names
// holds an order that no longer carries it; a slot that still carries it, an empty slot or an
// index that names no slot waits. Without a record it starts the node.
TEST(SpecialOrderNode, ItFinishesOnlyWhenItsSlotHoldsAnotherOrder) {
    struct Case {
        const char* name;
        // No value means that UpdateProgress gets no record at all; -1 means a record that names
        // no slot.
        std::optional<std::int32_t> p;
        const char* slot;
        std::size_t starts;
        std::size_t completions;
    };
    for (const Case& c : std::vector<Case>{
             {"no record", std::nullopt, "other", 1, 0},
             {"the slot still carries the node", 0, "this", 0, 0},
             {"the slot holds another order", 0, "other", 0, 1},
             {"the slot holds an ordinary order", 0, "plain", 0, 1},
             {"the slot is empty", 0, "empty", 0, 0},
             {"no order took the node", -1, "other", 0, 0},
             {"an index past the board", 3, "other", 0, 0},
         }) {
        SCOPED_TRACE(c.name);
        ExpeditionWorld w;
        modules::Orderboard board;
        w.profile.Add(board);
        auto node = MakeNode<configs::ENodeSpecialOrder>(1, "order");
        auto another = MakeNode<configs::ENodeSpecialOrder>(2, "another order");
        w.Run({node, another});
        auto order = std::make_shared<Order>();
        const std::string slot = c.slot;
        if (slot == "this") order->quest = node;
        if (slot == "other") order->quest = another;
        // The board has one slot, so index 0 is the only valid one and 3 lies past the end.
        // "plain" leaves quest null on a real order, which counts as another order, while "empty"
        // stores a null order, which makes the node wait.
        board.orders = std::vector<std::shared_ptr<Order>>{slot == "empty" ? nullptr : order};
        std::shared_ptr<configs::ExpeditionNodeProgress> record;
        if (c.p) {
            record = std::make_shared<configs::ExpeditionNodeProgress>();
            record->p = *c.p;
        }
        ExpeditionCustomOrder behaviour(node);
        // The record is handed over directly, so the result depends on it and the board alone;
        // nothing is answered, and a case sends at most one request.
        behaviour.UpdateProgress(record);
        EXPECT_EQ(w.Count<modules::Expedition::StartNode>(), c.starts);
        EXPECT_EQ(w.Count<modules::Expedition::CompleteNode>(), c.completions);
        w.sender->pending.clear();
    }
}

TEST(SpecialOrderNode, ItsHintLeadsToTheOrderBoardAtHomeWithoutAGhostPath) {
    ExpeditionWorld w;
    auto node = MakeNode<configs::ENodeSpecialOrder>(1, "order");
    w.Run({node});
    // No progress is given: the hint has to be available before the node has a record.
    ExpeditionCustomOrder behaviour(node);
    const auto hint = std::dynamic_pointer_cast<TutorialHintHardTutorial>(behaviour.GetTutorial());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(behaviour.GetGhostPath(), std::nullopt);
}

TEST(MapObjectNodes, TheFactoryMakesTheirBehaviours) {
    NodeWorld w;
    auto fuel = MakeNode<configs::ENodeFuelProduction>(1, "fuel");
    auto order = MakeNode<configs::ENodeSpecialOrder>(2, "order");
    auto generator = MakeNode<configs::ENodeEnergyGenerator>(3, "generator");
    w.Run({fuel, order, generator});
    // The factory returns a common base type, so the casts are what prove that the concrete
    // behaviour was chosen.
    EXPECT_NE(std::dynamic_pointer_cast<ExpeditionFuelProduction>(ActiveExpedition::FactoryBehaviour(fuel)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ExpeditionCustomOrder>(ActiveExpedition::FactoryBehaviour(order)), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ExpeditionEnergyGeneratorBehaviour>(ActiveExpedition::FactoryBehaviour(generator)), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
