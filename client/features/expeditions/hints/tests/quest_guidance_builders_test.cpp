/*
 * Builds item, building and exercise configs in a GuidanceWorld, asks QuestGuidance or
 * ScriptedTutorials for guidance, and checks what kind of hint comes back or which steps it takes.
 * The builders return a base hint pointer, so a dynamic_pointer_cast to the expected class shows
 * which branch made it. When a hint or tutorial runs, the world appends its actions to world.steps
 * in order, and the tests compare the entire log, so an extra, missing or swapped step fails. Each
 * test has its own world, and the log grows across runs within one test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/hints/scripted_tutorials.h"
#include "client/features/expeditions/hints/tests/support/guidance_world.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/world_objects/home/building_entity_behaviour.h"
#include "client/world_objects/home/craft_entity_behaviour.h"
#include "client/world_objects/home/orderboard_entity_behaviour.h"
#include "client/world_objects/home/trader_entity_behaviour.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/configs/catalog/progression/daily_quest_records.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client {
namespace {

using testing::GuidanceWorld;
using testing::HintWorld;
using BuildingHint = TutorialHintDynamicObjectsTiered<const configs::EntityData*>;

// Makes the item without registering it. A test that wants its sources known also has to call
// world.Sources on it.
std::shared_ptr<configs::ItemData> Item(std::int32_t id, configs::ItemData::ExtraSource source) {
    auto item = configs::testing::MakeItem<configs::ItemData>(id, "item" + std::to_string(id));
    item->extraSource = source;
    return item;
}

// Which kind of hint an item's sources give: the recipe before everything, then the building,
// then the extra source; an item the cache does not know has none.
TEST(QuestGuidanceBuilders, AnItemsHintFollowsItsFirstSource) {
    GuidanceWorld world;
    using Source = configs::ItemData::ExtraSource;
    auto collection = configs::testing::MakeItem<configs::RecipeCollection>(900, "recipes");
    auto recipe = configs::testing::MakeComponent<configs::RecipeData>(1, "plank");
    collection->elements = {recipe};
    // The link is made in both directions: the collection lists the recipe, and the recipe is told
    // its owner and its index there, 0.
    recipe->SetOwned(collection.get(), 0);
    auto building = configs::testing::MakeItem<configs::PlayerEntityData>(901, "mill");

    // The first two items carry two sources at once, since an item with a single source could not
    // show which one takes precedence.
    const auto recipeAndPlane = Item(4420, Source::Plane);
    world.Sources(*recipeAndPlane).sourceRecipe = recipe;
    const auto buildingAndBank = Item(4421, Source::Bank);
    world.Sources(*buildingAndBank).sourceBuilding = building;
    const auto plane = Item(4422, Source::Plane);
    // Called for its effect alone: it puts the item in the cache with neither recipe nor building,
    // which leaves extraSource to decide.
    world.Sources(*plane);
    const auto labyrinth = Item(4423, Source::Labyrinth);
    world.Sources(*labyrinth);
    const auto nothing = Item(4424, Source::None);
    world.Sources(*nothing);
    // Has the same extra source as item 4422 but no Sources call, so its null hint can only come
    // from the missing cache entry, not from the kind of source.
    const auto unknown = Item(4425, Source::Plane);

    // Recipe and building hints share one class, so the cast alone cannot tell them apart.
    // AfterEntityClick does: it is set for the recipe and empty for the building.
    const auto recipeHint =
        std::dynamic_pointer_cast<BuildingHint>(QuestGuidance::AcquireItemTutorial(recipeAndPlane));
    ASSERT_NE(recipeHint, nullptr) << "the recipe wins over the extra source";
    EXPECT_TRUE(recipeHint->AfterEntityClick) << "the recipe hint continues at the recipe after the tap";
    const auto buildingHint =
        std::dynamic_pointer_cast<BuildingHint>(QuestGuidance::AcquireItemTutorial(buildingAndBank));
    ASSERT_NE(buildingHint, nullptr) << "the building wins over the extra source";
    EXPECT_EQ(buildingHint->userdata, building.get());
    EXPECT_FALSE(buildingHint->AfterEntityClick);
    EXPECT_NE(std::dynamic_pointer_cast<TutorialHintHardTutorial>(QuestGuidance::AcquireItemTutorial(plane)),
              nullptr);
    EXPECT_EQ(HintWorld::TextOf(QuestGuidance::AcquireItemTutorial(labyrinth)->message),
              "Ищи где-то в лабиринте!");
    EXPECT_EQ(QuestGuidance::AcquireItemTutorial(nothing), nullptr) << "no extra source and no obstacles";
    EXPECT_EQ(QuestGuidance::AcquireItemTutorial(unknown), nullptr) << "not in the cache";
}

TEST(QuestGuidanceBuilders, AStacksHintGoesByItsKind) {
    GuidanceWorld world;
    EXPECT_EQ(QuestGuidance::GetTutorial(configs::ItemStack::Energy(configs::EnergyType::Normal, 5)), nullptr)
        << "energy has none";
    // Cash and experience are checked in one loop because both end in the same plain message hint.
    for (const configs::ItemStack& stack :
         {configs::ItemStack::Currency(configs::CurrencyType::Cash, 3), configs::ItemStack::Experience(10)}) {
        const auto hint =
            std::dynamic_pointer_cast<TutorialHintSimpleMessage>(QuestGuidance::GetTutorial(stack));
        ASSERT_NE(hint, nullptr);
        // The expected text is fetched from GetDescription instead of being spelled out, so
        // rewording a description does not break this test.
        EXPECT_EQ(HintWorld::TextOf(hint->message), HintWorld::TextOf(UserGlobal::GetDescription(stack)));
        EXPECT_EQ(hint->buttonText, nullptr);
        EXPECT_EQ(hint->scene(), nullptr);
    }
}

// The rating of placed buildings and the hint over it: the idle building wins although the busy
// one is nearer; one whose taps another behaviour takes rates lowest.
TEST(QuestGuidanceBuilders, TheIdleBuildingRatesAboveTheBusyOneAndTheHintPointsAtIt) {
    GuidanceWorld world;
    auto config = configs::testing::MakeItem<configs::PlayerEntityData>(902, "bakery");
    auto other = configs::testing::MakeItem<configs::PlayerEntityData>(903, "forge");
    // Positions work against the expected winner: Taken at 0.5 and Busy at 1 lie closer to the
    // origin than Idle at 6. Forge is closest at 0.2 but has another config, so it must not be
    // rated at all.
    world.Workshop("Busy", 3, {1, 0}, false, config);
    world.Workshop("Idle", 4, {6, 0}, true, config);
    world.Workshop("Taken", 5, {0.5f, 0}, true, config, true);
    world.Workshop("Forge", 6, {0.2f, 0}, true, other);

    std::vector<std::pair<std::string, std::int32_t>> rated;
    for (const auto& [entity, tier] : QuestGuidance::GetBestPlayerBuilding(*world.scene, config.get())) {
        rated.emplace_back(HintWorld::NameOf(entity), tier);
    }
    // The list keeps the order in which the buildings were made and is not sorted by rating. Taken
    // is idle like Idle, yet gets 0 instead of 3, which puts it even below Busy with 1.
    EXPECT_EQ(rated,
              (std::vector<std::pair<std::string, std::int32_t>>{{"Busy", 1}, {"Idle", 3}, {"Taken", 0}}));

    const auto hint = QuestGuidance::FindOrBuildBuildingTutorial(config.get(), {});
    EXPECT_TRUE(hint->Run(world.scene).started());
    // This hint points first and reports its start afterwards; the hard tutorials in the daily
    // exercise test log the two the other way round.
    EXPECT_EQ(world.steps, (std::vector<std::string>{"point Idle", "started"}));
}

// With no placed building the hint walks through the build shop, unless the shop does not sell
// the config: then nothing starts.
TEST(QuestGuidanceBuilders, NoPlacedBuildingAndNoShopEntryStartsNothing) {
    GuidanceWorld world;
    auto config = configs::testing::MakeItem<configs::PlayerEntityData>(904, "unsold");
    // The missing shop entry shows differently at the two levels. BuildEntityTutorial returns an
    // empty optional, while FindOrBuildBuildingTutorial still returns a hint whose Run reports
    // that it did not start, so a non-null pointer does not promise a working hint.
    EXPECT_FALSE(QuestGuidance::BuildEntityTutorial(config.get()).has_value());
    EXPECT_FALSE(QuestGuidance::FindOrBuildBuildingTutorial(config.get(), {})->Run(world.scene).started());
    EXPECT_TRUE(world.steps.empty());
}

TEST(QuestGuidanceBuilders, AStackNothingDropsOrMakesGetsTheNotYetMessage) {
    GuidanceWorld world;
    // The item is in the cache with ChestsOnScene as its source, but no chest is set up. That
    // gives a fixed message, unlike Source::None in the first test, which gives no hint.
    const auto item = Item(4426, configs::ItemData::ExtraSource::ChestsOnScene);
    world.Sources(*item);
    const auto hint =
        std::dynamic_pointer_cast<TutorialHintSimpleMessage>(QuestGuidance::AcquireItemTutorial(item));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(HintWorld::TextOf(hint->message), "Этот ресурс можно будет найти в следующих экспедициях");
}

// The daily-quest exercises that lead through a scripted tutorial on the home scene, and the
// unspecific recipe exercise's walk to the first craft building.
TEST(QuestGuidanceBuilders, DailyExercisesOfTheScriptedKindsGoHome) {
    GuidanceWorld world;
    configs::GeneratedQuestProgressBase progress;
    EXPECT_EQ(QuestGuidance::DailyQuestTutorial(nullptr, progress), nullptr);
    configs::DailyQuestFinishRecipeExercise unspecific;
    unspecific.unspecific = true;
    configs::DailyQuestCompleteOrderExercise order;
    configs::DailyQuestFinishCropAnyExercise crops;
    configs::DailyQuestSendPlaneExercise plane;
    // The vector type is spelled out because the four pointers have different types, from which a
    // braced list could not deduce a common one.
    for (const configs::DailyQuestExerciseData* exercise :
         std::vector<const configs::DailyQuestExerciseData*>{&unspecific, &order, &crops, &plane}) {
        const auto hint = std::dynamic_pointer_cast<TutorialHintHardTutorial>(
            QuestGuidance::DailyQuestTutorial(exercise, progress));
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->scene(), configs::HomeSceneData::GetActiveHomeScene());
    }
    configs::DailyQuestTraderExercise trader;
    EXPECT_NE(std::dynamic_pointer_cast<TutorialHintHomeSceneObject<TraderEntityBehaviour>>(
                  QuestGuidance::DailyQuestTutorial(&trader, progress)),
              nullptr);

    // The unspecific recipe hint points at the first craft building of the scene it runs on.
    const auto hint = std::dynamic_pointer_cast<TutorialHintHardTutorial>(
        QuestGuidance::DailyQuestTutorial(&unspecific, progress));
    // The start is reported even though there is nothing to point at, because the tutorial is
    // started before it looks for a building.
    EXPECT_TRUE(hint->Run(world.scene).started());
    EXPECT_EQ(world.steps, (std::vector<std::string>{"started", "close all"}))
        << "no craft building: it ends after closing";
    // The log still holds the first run's steps and would otherwise be compared together with the
    // second's.
    world.steps.clear();
    for (const auto& [name, id] : {std::pair{"First workshop", 7}, std::pair{"Second workshop", 8}}) {
        // The position comes from the id: First workshop (7) stands at x = 3 and Second workshop
        // (8) at x = 2. The second is therefore nearer to the origin, and a choice by distance
        // would fail the check below.
        world.Target(name, id, {static_cast<float>(10 - id), 0}, true,
                     [](EntityController& entity) { entity.AddBehaviour<CraftEntityBehaviour>(); });
    }
    EXPECT_TRUE(QuestGuidance::DailyQuestTutorial(&unspecific, progress)->Run(world.scene).started());
    EXPECT_EQ(world.steps, (std::vector<std::string>{"started", "close all", "point First workshop"}))
        << "the first, not the nearest";
}

// The map walk-through's ways: nothing on the scene the player is on; elsewhere it closes the
// screens, walks through the map and waits for the loading and the main screen.
TEST(ScriptedTutorials, MovingToTheCurrentSceneDoesNothing) {
    GuidanceWorld world;
    const auto here = world.scene->attachedSceneData.Get();
    ScriptedTutorials::MoveToScene(here).Run();
    EXPECT_TRUE(world.steps.empty());
    ScriptedTutorials::MoveToScene(world.Location(905, "Cove", true)).Run();
    // An ASSERT, not an EXPECT, because the lines below index the log up to 3 and must not run on
    // a shorter one.
    ASSERT_EQ(world.steps.size(), 4u);
    EXPECT_EQ(world.steps[0], "close all");
    EXPECT_EQ(world.steps[1], "close all") << "the map walk-through closes the screens too";
    EXPECT_EQ(world.steps[2], "wait loading");
    // The spelling of a typeid name depends on the compiler, so the expected step is built from
    // the same expression instead of a literal.
    EXPECT_EQ(world.steps[3], std::string("wait ") + typeid(MainScreen).name());
}

// The order board away from home: home through the map first, then the arrow at the board.
TEST(ScriptedTutorials, TheOrderBoardAwayFromHomeWalksHomeFirst) {
    GuidanceWorld world;
    world.Target("Board", 3, {1, 0}, true,
                 [](EntityController& entity) { entity.Owner().Add<OrderboardEntityBehaviour>(); });
    // The argument false asks for the board without the special order, so the walk is done once
    // the arrow points at the board.
    ScriptedTutorials::OpenOrderboardScreen(false).Run();
    // The first four steps equal those of moving to another scene in the test above; the arrow
    // comes fifth, after both waits.
    EXPECT_EQ(world.steps,
              (std::vector<std::string>{"close all", "close all", "wait loading",
                                        std::string("wait ") + typeid(MainScreen).name(), "point Board"}));
}

}  // namespace
}  // namespace tamrows::client
