/*
 * Checks the home scene's producing objects: workshops that work through a recipe queue, farm
 * fields, and wells that refill their slots over time. A typical test builds a fresh world, stores
 * a record whose start lies some seconds before the world's clock, attaches a behaviour and reads
 * its state, end time, icons and sent messages. Records go in before the object is attached, so
 * its spawn already sees them. Collecting is a round trip: a tap sends a message and locks the
 * controller, and the answer, delivered by AnswerNext and a frame, releases it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world/world_services.h"
#include "client/world_objects/home/craft_entity_behaviour.h"
#include "client/world_objects/home/farm_entity_behaviour.h"
#include "client/world_objects/home/simple_production_entity_behaviour.h"
#include "client/world_objects/home/tests/support/home_object_world.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/modules/home/farm_recipes.h"

namespace tamrows::client::testing {
namespace {

// Writes a config field through its reflected descriptor. The field is looked up on the static
// type TClass, so a caller holding a derived object casts it to the class to be searched.
// FindField's result is dereferenced at once, so the name must be one it knows.
template <class TClass, class TValue>
void SetLoaded(TClass& object, const char* name, const TValue& value) {
    korv::ConfigType::Of<TClass>().FindField(name)->set(&object, korv::ConfigValueTraits<TValue>::Get(value));
}

// The file id is also the number that tests put in a queue, which leaves 0 free to mean an empty
// slot.
std::shared_ptr<configs::RecipeData> Recipe(std::int32_t fileId, std::int64_t seconds) {
    auto recipe = std::make_shared<configs::RecipeData>();
    recipe->fileId = korv::FileId{fileId};
    recipe->duration = korv::Duration(seconds);
    recipe->icon = std::make_shared<Icon>();
    return recipe;
}

// The home world with the craft and farm modules and a workshop of three recipes (100, 200 and
// 300 seconds long).
class ProductionWorld : public HomeObjectWorld {
public:
    ProductionWorld() {
        profile.Add(craft);
        profile.Add(farm);
        recipes->elements = {Recipe(1, 100), Recipe(2, 200), Recipe(3, 300)};
        // The cast picks the type that is searched for the field; passing *workshop as it is would
        // search CraftBuildingData instead.
        SetLoaded(static_cast<configs::RecipesBuildingData&>(*workshop), "recipes", recipes);
        // The home scene's objects 1 and 2 are workshops (the craft records bind to them).
        world.home->entities.resize(8);
        // Both entries share one config object, so two workshops in a world differ by their
        // records and not by their config.
        world.home->entities[1] = world.home->entities[2] = workshop;
    }
    // A craft record for the id, its queue starting `ago` seconds before now.
    std::shared_ptr<modules::CraftBuilding> Queue(std::int32_t id, std::vector<std::int32_t> queue, std::int64_t ago,
                                                  std::int32_t additional = 0) {
        // Queue entries are recipe file ids with 0 for an empty slot, and an `additional` of 0
        // leaves the extra slot empty.
        auto record = std::make_shared<modules::CraftBuilding>();
        for (const std::int32_t entry : queue) record->queue.push_back(korv::FileId{entry});
        record->additionalSlot = korv::FileId{additional};
        record->start = korv::Timestamp(clock.now - ago);
        record->buildingData = workshop;
        craft.recipes.Set(static_cast<SceneId>(id), record);
        return record;
    }

    modules::CraftRecipes craft;
    modules::FarmRecipes farm;
    std::shared_ptr<configs::CraftBuildingData> workshop = configs::testing::MakeItem<configs::CraftBuildingData>(0x6001, "Workshop");
    std::shared_ptr<configs::RecipeCollection> recipes = configs::testing::MakeItem<configs::RecipeCollection>(0x6002, "Recipes");
};

// Trace for {1, 2, 3} begun 350 seconds ago: recipe 1 ends at 100 and recipe 2 at 300, so two are
// finished and recipe 3 has run for 50. At 700 the whole 600 seconds are over and nothing is
// current.
TEST(CraftEntityBehaviour, TheQueueWalkCountsEachRecipeFromTheEndOfTheOneBefore) {
    ProductionWorld w;
    struct Case {
        // A gap is not skipped: {1, 0, 3} after 150 seconds has recipe 1 finished and nothing
        // current, although recipe 3 stands behind the gap.
        std::vector<std::int32_t> queue;
        // The extra slot runs after the queue: {1} with extra recipe 2, after 150 seconds, has
        // recipe 1 done at 100 and recipe 2 running for 50. With {0, 0} the empty slots take no
        // time, so the extra recipe starts with the queue.
        std::int32_t additional;
        std::int64_t ago;
        std::size_t finished;
        std::int32_t current;
        // Compared only where a current recipe is expected; in the rows with current 0 it has no
        // effect.
        std::int64_t currentStartAgo;
    };
    // Recipes take 100, 200 and 300 seconds.
    for (const Case& c : {Case{{1, 2, 3}, 0, 350, 2, 3, 50}, Case{{1, 2, 3}, 0, 50, 0, 1, 50}, Case{{1, 2, 3}, 0, 700, 3, 0, 100},
                          Case{{1, 0, 3}, 0, 150, 1, 0, 50}, Case{{0, 0}, 2, 150, 0, 2, 150}, Case{{0, 0}, 2, 250, 1, 0, 250},
                          Case{{1}, 2, 150, 1, 2, 50}}) {
        const auto record = w.Queue(1, c.queue, c.ago, c.additional);
        const CraftQueueState state = WalkCraftQueue(*record);
        EXPECT_EQ(state.finished.size(), c.finished) << c.ago;
        EXPECT_EQ(state.current ? static_cast<std::int32_t>(state.current->fileId) : 0, c.current) << c.ago;
        if (c.current != 0) {
            EXPECT_EQ(state.currentStart, korv::Timestamp(w.clock.now - c.currentStartAgo)) << c.ago;
        }
    }
}

TEST(CraftEntityBehaviour, AWorkingQueueShowsItsWorkingStateAndEndsWithItsFirstRecipe) {
    ProductionWorld w;
    w.InstallIconRows();
    w.Queue(1, {1, 2, 3}, 350);
    // A record that holds only empty slots must look idle: no state, a null end time and no icons,
    // the same as having nothing to do.
    w.Queue(2, {0, 0}, 0);
    auto& workshop = w.Object<CraftEntityBehaviour>("Workshop", 1, 2, 2);
    auto& idle = w.Object<CraftEntityBehaviour>("Idle", 2, 2, 2, {10, 10});
    // Set after both objects have spawned, so the name has to be read when GetBaseViewState is
    // called.
    workshop.InProgressStateName = idle.InProgressStateName = "Working";
    ASSERT_TRUE(workshop.spawned());
    EXPECT_EQ(workshop.GetBaseViewState(), std::optional<std::string>("Working"));
    // The end belongs to the first recipe even when it is past: a start 350 seconds ago plus 100
    // gives 250 ago, not the queue's end 250 seconds ahead.
    EXPECT_EQ(workshop.endTime(), korv::Timestamp(w.clock.now - 250));
    EXPECT_FALSE(workshop.isEmpty());
    EXPECT_EQ(idle.GetBaseViewState(), std::nullopt);
    EXPECT_TRUE(idle.isEmpty());
    EXPECT_EQ(idle.endTime(), korv::Timestamp::Null);
    EXPECT_EQ(HomeObjectWorld::OverheadIcons(*workshop.controller()), 2) << "the two finished recipes";
    EXPECT_EQ(HomeObjectWorld::OverheadIcons(*idle.controller()), -1);
}

TEST(CraftEntityBehaviour, AnAuthoredBuildingTakesItsConfigFromTheScene) {
    ProductionWorld w;
    w.Queue(1, {1}, 10);
    EntityController& entity = w.Entity("Workshop", 1);
    // No data is assigned here; attaching has to find the config through scene id 1 in the home
    // scene's entities.
    auto& workshop = entity.Owner().Add<CraftEntityBehaviour>();
    w.Own(1, {3, 3});
    w.Attach(entity);
    EXPECT_EQ(workshop.data, w.workshop);
    EXPECT_TRUE(workshop.spawned());
}

TEST(CraftEntityBehaviour, AnUncompletedHandleAfterNodeTakesTapsAndIconsAway) {
    ProductionWorld w;
    // Recipe 1 takes 100 seconds, so after 500 it is ready to collect and only the handleAfter
    // node holds the tap back.
    w.Queue(1, {1}, 500);
    auto& workshop = w.Object<CraftEntityBehaviour>("Workshop", 1, 2, 2);
    workshop.handleAfter = std::make_shared<configs::ExpeditionNode>();
    EXPECT_FALSE(workshop.ShouldHandle());
    EXPECT_EQ(workshop.controller()->GetHandler<IEntityTapHandler>(), nullptr);
    // The node was set after the spawn, so content placed earlier is cleared first; the check then
    // covers only what UpdateOverheadUi adds.
    workshop.controller()->ui().ClearContent();
    workshop.UpdateOverheadUi(workshop.controller()->ui());
    EXPECT_EQ(workshop.controller()->ui().content(), nullptr);
    workshop.controller()->Tap(nullptr);
    EXPECT_TRUE(w.Sent<modules::CraftRecipes::Collect>().empty());

    WorldServices::Current().expeditionNodeCompleted = [](const configs::ExpeditionNode&) { return true; };
    EXPECT_TRUE(workshop.ShouldHandle());
    // The hook is global state, so Reset takes it out before the next test.
    WorldServices::Reset();
}

TEST(CraftEntityBehaviour, ADoubleTapSendsOneCollectAndAFailureReleasesTheLock) {
    for (const bool fail : {false, true}) {
        ProductionWorld w;
        // After 150 seconds recipe 1 is ready and recipe 2 is running. The first tap sends Collect
        // and takes the lock; the second comes before any answer and must add no message.
        w.Queue(1, {1, 2}, 150);
        auto& workshop = w.Object<CraftEntityBehaviour>("Workshop", 1, 2, 2);
        workshop.controller()->Tap(nullptr);
        workshop.controller()->Tap(nullptr);
        const auto sent = w.Sent<modules::CraftRecipes::Collect>();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->building, SceneId{1});
        EXPECT_EQ(sent[0]->cash, 0);
        EXPECT_EQ(workshop.controller()->locks(), 1);
        w.AnswerNext(fail);
        // The frame lets the answer take effect. Success and failure must both bring the count
        // back to 0, or the building would stay locked.
        w.Frames(1);
        EXPECT_EQ(workshop.controller()->locks(), 0) << fail;
    }
}

TEST(CraftEntityBehaviour, NothingFinishedOpensTheCraftScreenAndSendsNothing) {
    ProductionWorld w;
    // Only 10 of 100 seconds have passed, so the tap finds nothing to collect and goes to the
    // screen hook.
    w.Queue(1, {1}, 10);
    auto& workshop = w.Object<CraftEntityBehaviour>("Workshop", 1, 2, 2);
    int opened = 0;
    HomeObjectServices::Current().craftScreen = [&opened](CraftEntityBehaviour&) { ++opened; };
    workshop.controller()->Tap(nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(w.Sent<modules::CraftRecipes::Collect>().empty());
}

TEST(FarmEntityBehaviour, AFieldWithoutARecordIgnoresTapsSilently) {
    ProductionWorld w;
    auto& field = w.Object<FarmEntityBehaviour>("Field", 2, 1, 1);
    // Both hooks raise the same counter, so a zero shows that neither the seed tool nor the
    // collect tool opened.
    int tools = 0;
    HomeObjectServices::Current().seedFarmTool = [&tools](FarmEntityBehaviour&) { ++tools; };
    HomeObjectServices::Current().collectFarmTool = [&tools] { ++tools; };
    field.controller()->Tap(nullptr);
    EXPECT_EQ(tools, 0);
    EXPECT_EQ(field.type(), configs::SpeedupType::Farm);
    EXPECT_EQ(field.duration(), korv::Duration::Zero);
    EXPECT_EQ(field.speedupHeader(), nullptr);
    EXPECT_EQ(field.GetOverriddenViewState(), std::nullopt);
}

// A simple production of 3 slots filling every 60 seconds, its start stored in the home's record.
class SimpleWorld : public ProductionWorld {
public:
    SimpleWorld() {
        production->slots = 3;
        production->duration = korv::Duration(60);
        production->rewards = configs::ItemStack::Money(5);
    }
    SimpleProductionEntityBehaviour& Well(std::optional<std::int64_t> startedAgo) {
        // Without a start no record is stored at all, and the tests expect such a well to be full.
        if (startedAgo) {
            auto record = std::make_shared<configs::SceneProgress>();
            record->config = world.home;
            // The start is kept as a 32-bit number of seconds under the object's scene id, which
            // must match the id given to Entity below.
            record->odata.Set(SceneId{3}, static_cast<std::int32_t>(clock.now - *startedAgo));
            scenes.scenes.Set(world.home, record);
        }
        EntityController& entity = Entity("Well", 3);
        auto& well = entity.Owner().Add<SimpleProductionEntityBehaviour>();
        well.production = production;
        well.data = EntityConfig(3);
        well.gridSizeX = well.gridSizeY = 1;
        well.InProgressStateName = "Filling";
        Own(3, {8, 8});
        Attach(entity);
        return well;
    }
    std::shared_ptr<configs::SimpleProduction> production = configs::testing::MakeItem<configs::SimpleProduction>(0x6101, "Well");
};

// The ready count is the elapsed time divided by 60, rounded down and capped at 3 slots: 500 gives
// 8, cut to 3; 90 gives 1; 30 gives 0.
TEST(SimpleProductionEntityBehaviour, ReadySlotsDecideTheIconsTheStateAndTheTap) {
    struct Case {
        std::optional<std::int64_t> startedAgo;
        std::int32_t ready;
        std::optional<std::string> state;
        bool collects;
    };
    for (const Case& c : {Case{std::nullopt, 3, std::nullopt, true}, Case{500, 3, std::nullopt, true}, Case{90, 1, "Filling", true},
                          Case{30, 0, "Filling", false}}) {
        SimpleWorld w;
        w.InstallIconRows();
        auto& well = w.Well(c.startedAgo);
        EXPECT_EQ(HomeObjectWorld::OverheadIcons(*well.controller()), c.ready >= 1 ? c.ready : -1);
        korv::Timestamp next;
        EXPECT_EQ(well.AmountReady(next), c.ready);
        // A full well has no next slot to wait for, which AmountReady reports as Never through its
        // out parameter.
        EXPECT_EQ(next == korv::Timestamp::Never, c.ready == 3);
        EXPECT_EQ(well.GetBaseViewState(), c.state);
        // The end time is set only while nothing is ready; at 90 seconds one slot can be
        // collected, so it is null although the well is still filling.
        EXPECT_EQ(well.endTime() == korv::Timestamp::Null, c.ready >= 1);
        well.controller()->Tap(nullptr);
        const auto sent = w.Sent<modules::Scenes::Interact>();
        ASSERT_EQ(sent.size(), c.collects ? 1u : 0u);
        if (c.collects) {
            EXPECT_EQ(sent[0]->speedupCash, 0);
            EXPECT_EQ(well.controller()->locks(), 1);
            w.AnswerNext(true);
            w.Frames(1);
            EXPECT_EQ(well.controller()->locks(), 0) << "a failed collect releases the lock";
        }
        EXPECT_EQ(well.type(), configs::SpeedupType::Craft) << "the craft price table";
        EXPECT_EQ(well.duration(), korv::Duration(60));
    }
}

}  // namespace
}  // namespace tamrows::client::testing
