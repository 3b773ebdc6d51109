#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/engine_bridge/locale_assets.h"
#include "client/features/expeditions/hints/scripted_tutorials.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/tutorials/configs/early_game_scenarios.h"
#include "client/features/tutorials/scenarios/tests/support/build_screen.h"
#include "client/features/tutorials/scenarios/tests/support/early_game_world.h"
#include "client/features/tutorials/steps/tutorial_step_services.h"
#include "client/gui/components/fixed_element_lists.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/map_screen.h"
#include "client/screens/home/common/expedition_need_resources.h"
#include "client/screens/home/production/craft_screen.h"
#include "client/screens/home/production/need_resources_build_screen.h"
#include "client/screens/home/production/tests/support/fake_need_resources.h"
#include "client/world_objects/home/craft_entity_behaviour.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/core/screen_fade.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/modules/home/player_map.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "engine/core/tests/support/source_tree.h"
#include "shared/localization/locale.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/profile/profile_extra.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client::testing {
namespace {

using Result = TutorialSystem::Result;
using configs::ItemStack;

std::string ReadSample(const std::string& name) {
    std::ifstream in(engine::testing::SourceTree() / "content/bundles/ui" / name);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(StartingTutorialTest, InTheRussianLocaleTheNicknameIsBothSourceTextsJoinedByOneBlankAndTheAnswerIsAwaited) {
    struct Case {
        const char* name;
        bool refuse;
        Result result;
        std::vector<float> reports;
    };
    const std::vector<Case> cases = {
        {"answered: finished, nothing reported", false, Result::Finished, {}},
        {"refused: failed by error under the asset's name", true, Result::Failed, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EarlyGameWorld w;
        korv::localization::Locale::SetLocale(DecodeLocale(ReadSample("5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d52.json"), "RussianLocale"));
        const korv::Task<Result> run = w.Run(std::make_shared<StartingTutorial>(), "Starting", false);
        w.Frames(3);
        const std::vector<modules::Roleplaying::UpdateProperties*> sent = w.Sent<modules::Roleplaying::UpdateProperties>();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->nick, std::optional<std::string>("Весёлый Фермер"));
        EXPECT_EQ(sent[0]->character, nullptr) << "the other fields stay empty";
        EXPECT_FALSE(sent[0]->manorName.has_value());
        EXPECT_FALSE(run.IsCompleted()) << "the answer is awaited";
        w.AnswerNext(c.refuse);
        w.RunOut(run);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), c.result);
        EXPECT_EQ(w.AbortAmounts(), c.reports);
        korv::localization::Locale::SetLocale(nullptr);
    }
}

// The sawmill construction site: a tap opens the build screen over ten coins, and an obstacle
// beside it.
struct SawmillSite {
    SawmillSite() {
        screen = &LoadBuildScreen(w.entities.world.table());
        sawmill = &w.Opener("Sawmill", 4, {960, 540}, [this] {
            auto data = std::make_shared<NeedResourcesData>();
            data->list = {ItemStack::Money(10)};
            data->entity = sawmill;
            data->node = &node;
            (void)NeedResourcesBuildScreen::Show(data);
        });
        obstacle = &w.Obstacle("Obstacle", 5, 1, {}, w.AlongRay({1400, 700}, 100));
        scenario->sawmill = configs::SceneIdRef(w.entities.world.lagoon, 4);
        scenario->obstacle = configs::SceneIdRef(w.entities.world.lagoon, 5);
    }
    void SetMoney(std::int32_t count) {
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = count;
        w.profile.inventory.NotifyChanges();
    }
    // The open build screen (copy of the template), or null.
    NeedResourcesBuildScreen* Open() const { return ScreenController::Instance()->GetTopScreen<NeedResourcesBuildScreen>(); }

    EarlyGameWorld w;
    FakeNeedResources node;
    NeedResourcesBuildScreen* screen = nullptr;
    EntityController* sawmill = nullptr;
    ObstacleBehaviour* obstacle = nullptr;
    std::shared_ptr<SawmillTutorial> scenario = std::make_shared<SawmillTutorial>();
};

TEST(SawmillTutorialTest, FromTheSawmillsScreenAPlayerHoldingItsResourcesGoesStraightToTheBuildButtonAndOneLackingThemToTheObstacle) {
    struct Case {
        const char* name;
        std::int32_t money;
        bool held;
    };
    const std::vector<Case> cases = {
        {"holding the ten coins: the build button, never the obstacle", 10, true},
        {"holding five: the first resource, then the obstacle to clear", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SawmillSite site;
        EarlyGameWorld& w = site.w;
        site.SetMoney(c.money);
        const korv::Task<Result> run = w.Run(site.scenario, "Sawmill");
        w.ClickHint();
        ASSERT_TRUE(w.ArrowReaches(&site.sawmill->Owner())) << "the forced tap on the sawmill";
        w.Press(w.ScreenOf(*site.sawmill), 2);
        w.Frames(30);
        NeedResourcesBuildScreen* open = site.Open();
        ASSERT_NE(open, nullptr);
        if (c.held) {
            ASSERT_TRUE(w.ArrowReaches(open->buildButton.Get()));
            EXPECT_TRUE(w.Click(*open->buildButton.Get())) << "the build click is the player's own";
            w.RunOut(run);
            ASSERT_TRUE(run.IsCompleted());
            EXPECT_EQ(run.GetResult(), Result::Finished);
            EXPECT_TRUE(site.obstacle->controller()->spawned());
            EXPECT_TRUE(w.Clears().empty()) << "the obstacle was never led to";
        } else {
            const std::vector<NeedResourcesBuildResource*> rows = open->resourceList.Elements();
            ASSERT_FALSE(rows.empty());
            ASSERT_TRUE(w.ArrowReaches(&rows.front()->target->Owner())) << "the first resource, not the build button";
            (void)w.Click(rows.front()->target->Owner());
            ASSERT_TRUE(w.ArrowReaches(&site.obstacle->Owner())) << "then the obstacle, with the screens closed";
            EXPECT_EQ(site.Open(), nullptr);
            EXPECT_FALSE(run.IsCompleted());
        }
    }
}

TEST(SecondGateTutorialTest, TheQuestHintComesBeforeTheGateOnlyWithShowNotifStep) {
    struct Case {
        const char* name;
        bool showNotifStep;
    };
    const std::vector<Case> cases = {
        {"with the hint: the quest's exercise first, then the gate", true},
        {"without: both (empty) cut-scenes, then straight to the gate", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EarlyGameWorld w;
        ObstacleBehaviour& gate = w.Obstacle("Gate", 5, 1, {}, w.AlongRay({1400, 700}, 100));
        auto scenario = std::make_shared<SecondGateTutorial>();
        EXPECT_TRUE(scenario->showNotifStep) << "true when the asset is made";
        scenario->showNotifStep = c.showNotifStep;
        scenario->gate = configs::SceneIdRef(w.entities.world.lagoon, 5);
        const korv::Task<Result> run = w.Run(scenario, "SecondGate");
        if (c.showNotifStep) {
            w.ClickHint();
        } else {
            w.Frames(3);
            EXPECT_EQ(w.Panel(), nullptr) << "no quest opened";
        }
        ASSERT_TRUE(w.ArrowReaches(&gate.Owner()));
        EXPECT_FALSE(run.IsCompleted());
    }
}

// A workshop on the lagoon (its craft record in the CraftRecipes module when `queued`): a tap opens
// the craft screen, built as its scene file holds it (a recipe, a queue slot, the production button).
struct Workshop {
    Workshop() {
        w.profile.Add(craft);
        w.profile.Add(map);
        config = configs::testing::MakeItem<configs::CraftBuildingData>(0x6001, "Workshop");
        recipes = configs::testing::MakeItem<configs::RecipeCollection>(0x6002, "Recipes");
        korv::ConfigType::Of<configs::RecipesBuildingData>().FindField("recipes")->set(
            static_cast<configs::RecipesBuildingData*>(config.get()),
            korv::ConfigValueTraits<std::shared_ptr<configs::RecipeCollection>>::Get(recipes));
        (void)ReadScreen<CraftScreen2>(w.entities.world.table(), "CraftScreen2", [this](CraftScreen2& s, engine::core::SceneObject& o) {
            o.Add<engine::ui::UiRect>();
            s.fade = &w.Part(o, "Fade").Add<ScreenFade>();
            engine::core::SceneObject& item = w.Part(w.Part(o, "Recipes"), "Recipe");
            auto& recipe = AddRead<CraftRecipeView>(item);
            recipe.selectGroup = &w.Part(item, "Selected");
            recipe.lockGroup = &w.Part(item, "Lock");
            s.recipeList.view = &recipe;
            engine::core::SceneObject& slot = w.Part(w.Part(o, "Slots"), "Slot");
            auto& slotView = AddRead<CraftSlotView>(slot);
            slotView.image = &w.Part(slot, "Image").Add<engine::ui::SpriteImage>();
            slotView.readyToCollect = &w.Part(slot, "Ready");
            s.slotList.view = &slotView;
            s.craftButton = &w.Part(o, "Craft").Add<engine::ui::Button>();
            (void)w.Part(o, "Close").Add<CloseScreenButton>();
        });
        auto owned = std::make_shared<configs::PlayerMapObject>();
        owned->id = static_cast<korv::ItemId>(0x6001);
        map.objects.Set(SceneId{7}, owned);
        HomeObjectServices::Current().craftScreen = [](CraftEntityBehaviour& building) { (void)CraftScreen2::Show(building); };
        building = &w.Place<CraftEntityBehaviour>("Workshop", 7, config, w.AlongRay({1400, 700}, 100));
        scenario->production = configs::SceneIdRef(w.entities.world.lagoon, 7);
    }
    ~Workshop() { HomeObjectServices::Reset(); }
    // A record whose first recipe (ten seconds) started five seconds ago.
    void Queue() {
        auto recipe = std::make_shared<configs::RecipeData>();
        recipe->fileId = korv::FileId{0x6100};
        recipe->duration = korv::Duration(10);
        recipes->elements = {recipe};
        // Craft records are kept by the home scene's ids.
        auto& home = w.entities.world.home->entities;
        if (home.size() < 8) home.resize(8);
        home[7] = config;
        auto record = std::make_shared<modules::CraftBuilding>();
        record->queue.push_back(korv::FileId{0x6100});
        record->start = korv::Timestamp(w.clock.now - 5);
        record->buildingData = config;
        craft.recipes.Set(SceneId{7}, record);
    }

    EarlyGameWorld w;
    modules::CraftRecipes craft;
    modules::PlayerMap map;
    std::shared_ptr<configs::CraftBuildingData> config;
    std::shared_ptr<configs::RecipeCollection> recipes;
    CraftEntityBehaviour* building = nullptr;
    std::shared_ptr<ProductionTutorial> scenario = std::make_shared<ProductionTutorial>();
};

TEST(ProductionTutorialTest, TheSlotIsClickedOnlyWhenTheBuildingHasAFinishedProductThenTheScreenIsClosed) {
    struct Case {
        const char* name;
        bool finished;
    };
    const std::vector<Case> cases = {
        {"the queued recipe still running: from the production button straight to closing the screen", false},
        {"a product finished meanwhile: the first slot, then closing", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workshop site;
        EarlyGameWorld& w = site.w;
        site.Queue();
        const korv::Task<Result> run = w.Run(site.scenario, "Production");
        EntityController& entity = *site.building->controller();
        ASSERT_TRUE(w.ArrowReaches(&entity.Owner())) << "after the quest opened, the forced tap on the building";
        w.Press(w.ScreenOf(entity), 2);
        w.Advance(1, 60);
        CraftScreen2* open = ScreenController::Instance()->GetTopScreen<CraftScreen2>();
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(w.ArrowReaches(&open->craftButton->Owner()));
        ASSERT_FALSE(open->slotList.Elements().empty()) << "the queue's slot is shown";
        // The recipe in the queue finishes while the screen is open.
        if (c.finished) w.Advance(10, 3);
        (void)w.Click(open->craftButton->Owner());
        if (c.finished) {
            const std::vector<CraftSlotView*> slots = open->slotList.Elements();
            ASSERT_FALSE(slots.empty());
            ASSERT_TRUE(w.ArrowReaches(&slots.front()->Owner()));
            (void)w.Click(slots.front()->Owner());
        }
        engine::core::SceneObject& close = open->Owner().FindInChildren<CloseScreenButton>()->Owner();
        ASSERT_TRUE(w.ArrowReaches(&close)) << "the close button is pointed at next";
        EXPECT_TRUE(w.Click(close));
        EXPECT_FALSE(run.IsCompleted()) << "done once the screen has closed";
        open->Close();
        w.Advance(1, 60);
        w.RunOut(run);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
    }
}

TEST(StartingTutorialTest, SendTutorialStatSendsTheStepAsItsRequestWithoutWaitingForTheAnswer) {
    struct Case {
        const char* name;
        std::int32_t index;
        std::int32_t ulmoIndex;
        std::optional<std::string> ulmoName;
    };
    const std::vector<Case> cases = {
        {"a step with its analytics name", 12, 7, "intro"},
        {"a step without one: the name stays unset, so its processing sends no marketing step", 3, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EarlyGameWorld w;
        StartingTutorial::SendTutorialStat(c.index, c.ulmoIndex, c.ulmoName);
        const std::vector<ProfileExtra::SendTutorialStat*> sent = w.Sent<ProfileExtra::SendTutorialStat>();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->trwId, c.index);
        EXPECT_EQ(sent[0]->ulmoId, c.ulmoIndex);
        EXPECT_EQ(sent[0]->ulmoName, c.ulmoName);
        EXPECT_FALSE(sent[0]->IsCompleted()) << "returned with the request unanswered";
        EXPECT_FALSE(w.layer->active()) << "no tutorial of its own";
    }
}

// A chapter picture of the world map that has loaded and shows the one location view.
class LoadedChapter final : public engine::core::Component, public ITutorialChapterView {
public:
    static inline engine::core::SceneObject* location = nullptr;
    bool Loaded() const override { return true; }
    engine::core::SceneObject* LocationViewOf(const configs::ISceneAccessToken&) const override { return location; }
};

// A new location, entered through the access node of a new-player expedition, and the world map
// that shows it: the chapters tab with one chapter, whose loaded picture holds the location's view.
// The map walk's steps are the tutorial layer's own, as the client installs them.
struct TravelSite {
    TravelSite() {
        InstallTutorialStepServices();
        engine::core::ObjectTable& table = w.entities.world.table();
        MapScreen& map = w.LoadScreen<MapScreen>("MapScreen");
        map.Owner().Add<engine::ui::UiRect>();
        map.chaptersHomeButton = &w.Part(map.Owner(), "ChaptersHome");
        map.chapters.resize(1);
        engine::core::SceneObject& pager = table.Create("Chapters", &map.Owner());
        pager.SetActive(false);
        pager.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
        engine::core::SceneObject& page = table.Create("Page", &pager);
        page.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
        page.Add<LoadedChapter>();
        auto& list = pager.Add<FixedElementScrollList>();
        list.element = page.Get<engine::ui::UiRect>();
        pager.SetActive(true);
        map.chaptersList = &list;
        locationView = &table.Create("Cove view");
        locationView->Add<engine::ui::UiRect>();
        LoadedChapter::location = locationView;

        auto location = configs::testing::MakeItem<configs::RegularSceneData>(0x7401, "Cove");
        expedition->accessibility = configs::ExpeditionAccessibility::NpeOnly;
        expedition->elements = {access};
        access->SetOwned(expedition.get(), 0);
        access->scene = location;
        auto progress = std::make_shared<configs::SceneProgress>();
        progress->config = location;
        progress->access = access;
        w.scenes.scenes.Set(location, progress);
        scenario->access = access;
    }
    ~TravelSite() {
        w.EndTutorials();
        ExpeditionServices::Reset();
        LoadedChapter::location = nullptr;
    }

    EarlyGameWorld w;
    std::shared_ptr<configs::ExpeditionData> expedition = std::make_shared<configs::ExpeditionData>();
    std::shared_ptr<configs::ENodeSceneAccess> access = std::make_shared<configs::ENodeSceneAccess>();
    engine::core::SceneObject* locationView = nullptr;
    std::shared_ptr<MoveToLocationTutorial> scenario = std::make_shared<MoveToLocationTutorial>();
};

TEST(MoveToLocationTutorialTest, AfterTheQuestHintTheMapLeadsToTheNewLocationAndEveryOtherEndIsReported) {
    enum class Path { Travels, MapNeverOpens, WithoutAccess, WithoutNode };
    struct Case {
        const char* name;
        Path path;
        Result result;
        std::vector<float> reports;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"the map opened: the location's view, then finished", Path::Travels, Result::Finished, {}, nullptr},
        {"the map not on top within 5 s: aborted", Path::MapNeverOpens, Result::Failed, {1}, "Tutorial aborted: Timeout"},
        {"no access node: failed by error after the hint", Path::WithoutAccess, Result::Failed, {2}, "No scene access"},
        {"started outside its node: failed by error at once", Path::WithoutNode, Result::Failed, {2},
         "The scenario runs for a tutorial node only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TravelSite site;
        EarlyGameWorld& w = site.w;
        if (c.path == Path::WithoutAccess) site.scenario->access = nullptr;
        const korv::Task<Result> run = w.Run(site.scenario, "MoveToLocation", c.path != Path::WithoutNode);
        if (c.path == Path::WithoutNode) {
            w.Frames(3);
            EXPECT_EQ(w.Panel(), nullptr) << "no quest hint";
        } else {
            w.ClickHint();
        }
        if (c.path == Path::Travels || c.path == Path::MapNeverOpens) {
            MainScreen* hud = MainScreen::Current();
            ASSERT_NE(hud, nullptr);
            engine::core::SceneObject* mapButton = hud->mapButton.Get();
            ASSERT_TRUE(w.ArrowReaches(mapButton)) << "the map button after the hint";
            EXPECT_FALSE(w.highlight->Owner().ActiveSelf()) << "an arrow without the spotlight";
            EXPECT_FALSE(w.Click(*hud->shopButton.Get())) << "not cancelable: a press elsewhere is blocked";
            EXPECT_FALSE(run.IsCompleted());
            EXPECT_TRUE(w.Click(*mapButton));
            if (c.path == Path::Travels) {
                (void)MapScreen::Show();
                ASSERT_TRUE(w.ArrowReaches(site.locationView)) << "the location's view";
                EXPECT_FALSE(ScreenController::Current<MapScreen>()->tpeTabOpened) << "on the chapters tab";
                EXPECT_FALSE(run.IsCompleted());
                EXPECT_TRUE(w.Click(*site.locationView));
            }
        }
        w.RunOut(run);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), c.result);
        EXPECT_EQ(w.AbortAmounts(), c.reports);
        if (c.log != nullptr) {
            EXPECT_TRUE(w.entities.world.Logged(c.log));
        }
    }
}

}  // namespace
}  // namespace tamrows::client::testing
