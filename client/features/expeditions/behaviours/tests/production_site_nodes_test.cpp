/*
 * Checks how nodes spread over several buildings choose where their tutorial hint points, and how
 * they read timers, queues and recipes from a node record. Most tests wrap a state object with
 * RecordWith, pass it to UpdateProgress, and then ask the behaviour for a hint, a rating or a
 * lookup. Multi-production, multi-growth and multi-craft each have their own scale of scores, so
 * numbers from one must not be compared with another. The single production node and the factory
 * are covered at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_multi_craft.h"
#include "client/features/expeditions/behaviours/expedition_multi_growth.h"
#include "client/features/expeditions/behaviours/expedition_multi_production.h"
#include "client/features/expeditions/behaviours/expedition_production.h"
#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/features/expeditions/map_objects/multi_craft_behaviour.h"
#include "client/features/expeditions/runtime/active_expedition.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client {
namespace {

using configs::testing::MakeNode;
using korv::Duration;
using korv::Timestamp;
using testing::HintWorld;

// A record holding `extra` as its extra object, with `p` collected.
template <class T>
std::shared_ptr<configs::ExpeditionNodeProgress> RecordWith(T extra, std::int32_t p = 0) {
    auto record = std::make_shared<configs::ExpeditionNodeProgress>();
    record->p = p;
    // The extra is stored without its type in the record's signature, so any T compiles; a
    // behaviour expecting another type reads it as no state.
    record->x = korv::AnyObjectWrapper(std::move(extra));
    return record;
}

// The names of the entities a hint leads to on the loaded scene (its candidates), in order.
std::vector<std::string> Candidates(TutorialHint& hint, GameScene& scene) {
    // A cast to a reference throws when the hint is of another kind, so a wrong hint fails the
    // test instead of giving an empty list.
    auto& pointing = dynamic_cast<TutorialHintPointOnEntity&>(hint);
    std::vector<EntityController*> list;
    // ResolveEntity needs somewhere to write the priority; only the list is used here.
    HintPriority priority = HintPriority::Fallback;
    (void)pointing.ResolveEntity(scene, list, priority);
    std::vector<std::string> names;
    for (EntityController* entity : list) names.push_back(HintWorld::NameOf(entity));
    return names;
}

// The lagoon with spawned workshops A (id 5), B (6) and C (7).
class ProductionSites : public ::testing::Test {
protected:
    ProductionSites() {
        // Places the workshops side by side: (id - 6) * 2 gives x = -2 for A, 0 for B and 2 for C.
        for (const auto& [name, id] : std::vector<std::pair<std::string, std::int32_t>>{{"A", 5}, {"B", 6}, {"C", 7}}) {
            (void)world.Target(name, id, {static_cast<float>(id - 6) * 2, 0});
        }
    }
    // Any id is accepted, also one that no workshop has; tests use 40 and 41 as buildings missing
    // from the scene.
    configs::SceneIdRef Ref(std::int32_t id) const { return configs::SceneIdRef(world.entities.world.lagoon, id); }
    // This is the real clock, so cases stay whole minutes away from a limit and the running time
    // of a test does not change their result.
    Timestamp Now() const { return Timestamp::Now(); }

    HintWorld world;
};

// The multi-production hint scores every building and keeps the best: ready batches (2), idle
// buildings while batches are still needed (1), producing ones (0); idle buildings nobody needs
// score -1, so once every batch is collected or under way a producing building wins over them.
TEST_F(ProductionSites, TheMultiProductionHintPointsAtTheBestScoredBuildings) {
    struct Case {
        const char* name;
        // One timer per building, in the same order: Null is idle, a past time is ready and a
        // future one is producing.
        std::vector<Timestamp> timers;
        std::int32_t collected;
        std::vector<std::string> selected;
    };
    const Timestamp producing = Now() + Duration::Minutes(5);
    const Timestamp ready = Now() - Duration::Minutes(1);
    // The node needs 4 batches, and an idle building is needed while collected plus producing is
    // below 4. Row one: 3 + 0, so both idle score 1 and tie. Row two: 4 + 0, both score -1 and
    // still tie as the best. Row three: 1 + 1 = 2, so idle 1 beats producing 0. Row four: 3 + 1 =
    // 4, so idle drops to -1 and C wins with 0. Row five: ready 2 beats idle 1.
    const std::vector<Case> cases{
        {"two idle, one more batch needed", {Timestamp::Null, Timestamp::Null}, 3, {"A", "B"}},
        {"two idle, every batch collected", {Timestamp::Null, Timestamp::Null}, 4, {"A", "B"}},
        {"idle ones needed beat a producing one", {Timestamp::Null, Timestamp::Null, producing}, 1, {"A", "B"}},
        {"idle ones not needed lose to a producing one", {Timestamp::Null, Timestamp::Null, producing}, 3, {"C"}},
        {"one ready and one idle", {ready, Timestamp::Null}, 0, {"A"}},
    };
    for (const Case& c : cases) {
        auto node = MakeNode<configs::ENodeMultiProduction>(1, "Ponds");
        node->count = 4;
        node->producingBuildings = std::vector<configs::SceneIdRef>{Ref(5), Ref(6)};
        // The third building is listed only when there is a third timer, so both lists keep the
        // same length.
        if (c.timers.size() > 2) node->producingBuildings->push_back(Ref(7));
        ExpeditionMultiProduction behaviour(node);
        configs::MultiProductionState state;
        state.progress = c.timers;
        behaviour.UpdateProgress(RecordWith(state, c.collected));
        const std::shared_ptr<TutorialHint> hint = behaviour.GetTutorial();
        ASSERT_NE(hint, nullptr) << c.name;
        EXPECT_EQ(Candidates(*hint, *world.scene), c.selected) << c.name;
    }
}

TEST_F(ProductionSites, MultiProductionTimersAndRequests) {
    auto node = MakeNode<configs::ENodeMultiProduction>(1, "Ponds");
    node->count = 4;
    node->producingBuildings = std::vector<configs::SceneIdRef>{Ref(5), Ref(6)};
    world.Run({node});
    ExpeditionMultiProduction behaviour(node);
    EXPECT_EQ(Candidates(*behaviour.GetTutorial(), *world.scene), (std::vector<std::string>{"A", "B"})) << "no state: every building";

    configs::MultiProductionState state;
    const Timestamp end = Now() + Duration::Minutes(3);
    // One timer for two buildings: the lookup uses the position in producingBuildings, so position
    // 0 finds it and position 1 finds nothing.
    state.progress = {end};
    behaviour.UpdateProgress(RecordWith(state));
    EXPECT_EQ(behaviour.GetGrowthTimer(Ref(5)), end);
    EXPECT_EQ(behaviour.GetGrowthTimer(Ref(6)), Timestamp::Null) << "the timers are fewer than its position";
    EXPECT_EQ(behaviour.GetGrowthTimer(Ref(7)), Timestamp::Null) << "not listed";
    behaviour.UpdateProgress(nullptr);
    EXPECT_EQ(behaviour.GetGrowthTimer(Ref(5)), end) << "no record keeps the timers";
    // Unlike a null record, which keeps the old state, a record with an extra of the wrong type
    // clears it.
    behaviour.UpdateProgress(RecordWith(std::int32_t{4}));
    EXPECT_EQ(behaviour.productionState(), nullptr) << "an extra of another kind reads as none";

    // The tokens of the seeded buildings travel in the request's extra object. Until this request
    // is answered, Collect gives null, and callers have to handle that.
    const std::shared_ptr<modules::Expedition::CompleteNode> seed = behaviour.Seed({configs::SceneObjectToken()});
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->p, 0);
    EXPECT_EQ(seed->extra.GetOrDefault<configs::MultiProductionList>().tokens.size(), 1u);
    EXPECT_EQ(behaviour.Collect({}), nullptr) << "a completion is unanswered";
    world.sender->pending.clear();
}

// The multi-growth selection walks the buildings in order and stops at the first one that is not
// on the scene.
TEST_F(ProductionSites, TheMultiGrowthSelectionEndsAtABuildingMissingFromTheScene) {
    auto node = MakeNode<configs::ENodeMultiGrowth>(1, "Plots");
    // The order matters: 40 is not on the scene and stands before B, so the walk ends there and B
    // is not rated although it exists.
    node->buildings = {Ref(5), Ref(40), Ref(6)};
    ExpeditionMultiGrowth behaviour(node);
    const auto rated = behaviour.SelectBestEntity(*world.scene, 0);
    ASSERT_EQ(rated.size(), 1u);
    EXPECT_EQ(HintWorld::NameOf(rated[0].first), "A");

    struct Case {
        const char* name;
        Timestamp timer;
        std::int32_t tier;
    };
    node->buildings = {Ref(5)};
    // Growing plots rate lowest, since there is nothing to do at them: ripe 3, nothing growing 2,
    // growing 1.
    for (const Case& c : std::vector<Case>{{"ripe", Now() - Duration::Minutes(1), 3},
                                           {"nothing growing", Timestamp::Null, 2},
                                           {"growing", Now() + Duration::Minutes(1), 1}}) {
        configs::MultiProductionState state;
        state.progress = {c.timer};
        behaviour.UpdateProgress(RecordWith(state));
        const auto one = behaviour.SelectBestEntity(*world.scene, 0);
        ASSERT_EQ(one.size(), 1u) << c.name;
        EXPECT_EQ(one[0].second, c.tier) << c.name;
    }
}

// The multi-craft rating of a workshop for one recipe (queue limit 3; recipe 0 is wanted,
// recipes 1 and 2 take 10 minutes).
TEST_F(ProductionSites, TheMultiCraftSelectionRatesEachWorkshopForTheWantedRecipe) {
    auto node = MakeNode<configs::ENodeMultiCraft>(1, "Workshops");
    node->buildings = {Ref(5)};
    node->queue = 3;
    node->recipes.resize(3);
    for (auto& recipe : node->recipes) recipe.duration = Duration::Minutes(10);
    ExpeditionMultiCraft behaviour(node);
    struct Case {
        const char* name;
        std::vector<std::int32_t> queue;
        Timestamp start;
        std::int32_t tier;
    };
    // Measured against the 10 minutes of a recipe: after 5 minutes the first item in the queue is
    // still being made, after 15 it is ready.
    const Timestamp recent = Now() - Duration::Minutes(5);
    const Timestamp old = Now() - Duration::Minutes(15);
    // With a limit of 3, {1, 2} has room, while {1, 2, 1} is full and the start time decides
    // between -4 and -5. {1, 0} already holds the wanted recipe 0. In {1, 2, 9} the index 9 is
    // clamped to 2, which is not the wanted recipe, so the row rates like any full queue still
    // crafting.
    const std::vector<Case> cases{
        {"idle", {}, recent, -2},
        {"already making it", {1, 0}, recent, -1},
        {"room for one more", {1, 2}, recent, -3},
        {"full, first ready", {1, 2, 1}, old, -4},
        {"full, first crafting", {1, 2, 1}, recent, -5},
        {"a queue index past the recipes reads the last one", {1, 2, 9}, recent, -5},
    };
    for (const Case& c : cases) {
        configs::ENodeMultiCraft::MultiCraftProgress craft;
        auto building = std::make_shared<configs::ENodeMultiCraft::NodeBuilding>();
        building->queue = c.queue;
        building->start = c.start;
        craft.buildings = {building};
        behaviour.UpdateProgress(RecordWith(craft));
        const auto rated = behaviour.SelectBestEntity(*world.scene, 0);
        ASSERT_EQ(rated.size(), 1u) << c.name;
        EXPECT_EQ(rated[0].second, c.tier) << c.name;
    }
    EntityController& hidden = world.Target("Hidden", 8, {0, 3}, false);
    // The behaviour reads the building list from the shared node at each call, so changing it
    // after construction takes effect.
    node->buildings = {Ref(8), Ref(41)};
    const auto rated = behaviour.SelectBestEntity(*world.scene, 0);
    ASSERT_EQ(rated.size(), 1u) << "a workshop not on the scene is skipped";
    EXPECT_EQ(rated[0].first, &hidden);
    // The record of the last case is still set and gave -5 there, so the lower -6 comes from the
    // entity and not from its queue.
    EXPECT_EQ(rated[0].second, -6);
}

TEST_F(ProductionSites, MultiCraftRecordLookups) {
    auto node = MakeNode<configs::ENodeMultiCraft>(1, "Workshops");
    node->buildings = {Ref(5), Ref(6)};
    node->recipes.resize(2);
    node->recipes[1].product = configs::ItemStack::Cash(1);
    ExpeditionMultiCraft behaviour(node);
    EXPECT_EQ(behaviour.GetBuildingState(Ref(5)), nullptr) << "no craft record";
    EXPECT_TRUE(behaviour.HasInstantCraft(1)) << "no craft record";

    configs::ENodeMultiCraft::MultiCraftProgress empty;
    behaviour.UpdateProgress(RecordWith(empty));
    EXPECT_EQ(behaviour.GetBuildingState(Ref(5)), nullptr) << "a record without workshops gives none";

    configs::ENodeMultiCraft::MultiCraftProgress craft;
    // One entry for two workshops: B is at position 1 and gets entry 0. This differs from the
    // multi-production timers, where a position past the end reads as Null.
    craft.buildings = {std::make_shared<configs::ENodeMultiCraft::NodeBuilding>()};
    craft.instants = 2;
    behaviour.UpdateProgress(RecordWith(craft));
    EXPECT_EQ(behaviour.GetBuildingState(Ref(6)), behaviour.craftProgress()->buildings[0]) << "clamped to the last entry";
    EXPECT_EQ(behaviour.GetBuildingState(Ref(7)), nullptr) << "not listed";
    EXPECT_TRUE(behaviour.HasInstantCraft(0));
    // Recipe 1 had an instant craft while there was no record; with instants at 2 it has none, and
    // recipe 0 still does.
    EXPECT_FALSE(behaviour.HasInstantCraft(1));

    // Recipe lookups clamp the index into the list; an empty list gives none.
    EXPECT_EQ(MultiCraftBehaviour::RecipeAt(*node, -3), &node->recipes[0]);
    EXPECT_EQ(MultiCraftBehaviour::RecipeAt(*node, 9), &node->recipes[1]);
    EXPECT_EQ(MultiCraftBehaviour::RecipeAt(configs::ENodeMultiCraft(), 0), nullptr);

    // A stack no recipe makes gives the plain hint over every workshop; one a recipe makes is
    // capped at Secondary.
    const std::shared_ptr<TutorialHint> plain = behaviour.GetTutorial(configs::ItemStack::Money(5));
    EXPECT_EQ(Candidates(*plain, *world.scene), (std::vector<std::string>{"A", "B"}));
    // Recipe 1 makes Cash(1), yet Cash(4) matches it: the kind of stack decides, not the amount.
    const std::shared_ptr<TutorialHint> towards = behaviour.GetTutorial(configs::ItemStack::Cash(4));
    EXPECT_EQ(dynamic_cast<TutorialHintPointOnEntity&>(*towards).maxPriority, HintPriority::Secondary);
    EXPECT_NE(dynamic_cast<TutorialHintDynamicObjectsTiered<std::int32_t>*>(towards.get()), nullptr);
}

// The production node caps its hint at Secondary until the running product is ready.
TEST_F(ProductionSites, TheProductionHintIsPrimaryOnceTheProductIsReady) {
    auto node = MakeNode<configs::ENodeProduction>(1, "Oven");
    node->duration = Duration::Minutes(10);
    ExpeditionProduction behaviour(node);
    EXPECT_EQ(behaviour.tutorialPriority(), 2) << "no record";
    auto record = std::make_shared<configs::ExpeditionNodeProgress>();
    // t is the start of the run: 11 minutes ago is past the 10 minute duration, so the product is
    // ready.
    record->t = Now() - Duration::Minutes(11);
    behaviour.setProgress(record);
    EXPECT_EQ(behaviour.tutorialPriority(), 3);
    // The record is changed in place without another setProgress: the behaviour shares it and
    // works out the priority anew at each call. After 9 of 10 minutes it is back to 2.
    record->t = Now() - Duration::Minutes(9);
    EXPECT_EQ(behaviour.tutorialPriority(), 2);
}

TEST(ProductionSiteFactory, TheFactoryMakesTheProductionSiteBehaviours) {
    // Takes the node as its base type, so the factory has to find the concrete type by itself.
    const auto made = [](std::shared_ptr<configs::ExpeditionNode> node) { return ActiveExpedition::FactoryBehaviour(node); };
    EXPECT_NE(std::dynamic_pointer_cast<ExpeditionProduction>(made(MakeNode<configs::ENodeProduction>(1))), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ExpeditionMultiProduction>(made(MakeNode<configs::ENodeMultiProduction>(2))), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ExpeditionMultiGrowth>(made(MakeNode<configs::ENodeMultiGrowth>(3))), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ExpeditionMultiCraft>(made(MakeNode<configs::ENodeMultiCraft>(4))), nullptr);
}

}  // namespace
}  // namespace tamrows::client
