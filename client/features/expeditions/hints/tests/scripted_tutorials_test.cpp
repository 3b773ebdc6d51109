#include "client/features/expeditions/hints/scripted_tutorials.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_finish.h"
#include "client/features/expeditions/hints/tests/support/guidance_world.h"
#include "client/features/expeditions/map/chapter_view.h"
#include "client/features/expeditions/map/location_views.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/map_screen.h"
#include "client/screens/home/stations/orderboard_screen.h"
#include "client/world_objects/home/orderboard_entity_behaviour.h"
#include "engine/core/object_table.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/modules/home/orderboard.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client {
namespace {

using testing::GuidanceWorld;

// A chapter picture that reports itself loaded after `framesToLoad` frames of being asked.
class TestChapterView final : public engine::core::Component, public ITutorialChapterView {
public:
    static inline int framesToLoad = 0;
    static inline int asked = 0;
    static inline engine::core::SceneObject* location = nullptr;
    bool Loaded() const override { return ++asked > framesToLoad; }
    engine::core::SceneObject* LocationViewOf(const configs::ISceneAccessToken&) const override {
        return location;
    }
};

// A page of the time-limited tab with its go button.
class TestLocationPage final : public engine::core::Component, public ITutorialLocationPage {
public:
    static inline engine::core::SceneObject* button = nullptr;
    engine::core::SceneObject* GoButton() const override { return button; }
};

// The guidance world with the main screen (its HUD buttons as plain objects) open, and a world
// map whose tabs, home buttons and pagers are plain objects; a click on the HUD's map button
// opens the map. With `realChapter` the chapters pager's page is the map's own chapter view.
class MapWorld : public GuidanceWorld {
public:
    explicit MapWorld(bool realChapter = false) {
        recorder.waitForScreens = true;
        LoadHud(*this);
        const auto part = [&](const char* name,
                              engine::core::SceneObject* parent) -> engine::core::SceneObject& {
            engine::core::SceneObject& made = table().Create(name, parent);
            made.Add<engine::ui::UiRect>();
            return made;
        };

        MapScreen& map = LoadScreen<MapScreen>("MapScreen");
        engine::core::SceneObject& mapRoot = map.Owner();
        mapRoot.Add<engine::ui::UiRect>();
        map.tpeButton = &part("TpeButton", &mapRoot);
        map.tpeLockedButton = &part("TpeLocked", &mapRoot);
        map.chaptersButton = &part("ChaptersButton", &mapRoot);
        map.tpeHomeButton = &part("TpeHome", &mapRoot);
        map.chaptersHomeButton = &part("ChaptersHome", &mapRoot);
        map.loadingView = &part("Loading", &mapRoot);
        engine::core::SceneObject& icon = part("Icon", &part("Icons", &mapRoot));
        map.tempLocations.view = &icon.Add<TimepressingLocationIconView>();
        map.tempEventsList =
            &Pager("Pages", mapRoot, [](engine::core::SceneObject& page) { page.Add<TestLocationPage>(); });
        map.chapters.resize(1);
        map.chaptersList = &Pager("Chapters", mapRoot, [realChapter](engine::core::SceneObject& page) {
            if (realChapter) {
                page.Add<world_map::ChapterView>();
            } else {
                page.Add<TestChapterView>();
            }
        });
        mapTemplate = &map;

        (void)entities.world.Run(MainScreen::Show().ShowTask());
        Frames(30);
        TestChapterView::asked = 0;
        TestChapterView::location = nullptr;
        TestLocationPage::button = nullptr;
    }

    // A location scene entered through its own access node, of an expedition of the given
    // accessibility.
    std::shared_ptr<configs::ENodeSceneAccess> Access(std::int32_t id, const std::string& caption,
                                                      configs::ExpeditionAccessibility accessibility) {
        auto location = Location(id, caption, false);
        auto owner = std::make_shared<configs::ExpeditionData>();
        owner->accessibility = accessibility;
        auto node = std::make_shared<configs::ENodeSceneAccess>();
        owner->elements = {node};
        node->SetOwned(owner.get(), 0);
        node->scene = location;
        auto progress = std::make_shared<configs::SceneProgress>();
        progress->config = location;
        progress->access = node;
        scenes.scenes.Set(location, progress);
        expeditions.push_back(owner);
        return node;
    }
    engine::core::SceneObject& Plain(const char* name) { return table().Create(name); }
    // Makes the map's only chapter show a picture (answered at once by the asset loader) that
    // holds one location view, named `viewName`, of the access node.
    void ChapterPicture(const std::shared_ptr<configs::ENodeSceneAccess>& access, const char* viewName) {
        engine::core::SceneObject& holder = table().Create("Templates");
        holder.SetActive(false);
        engine::core::SceneObject& picture = table().Create("Picture", &holder);
        picture.Add<engine::ui::UiRect>();
        engine::core::SceneObject& location = table().Create(viewName, &picture);
        location.Add<engine::ui::UiRect>();
        location.Add<world_map::LocationView>().access =
            ConfigComponentRef(std::static_pointer_cast<configs::GameItemComponent>(access));
        ChapterViewData& chapter = mapTemplate->chapters.at(0);
        chapter.content = AssetReference<>(korv::Guid::Parse("5a0c7e21b3d44f6a9e8d7c6b5a4f3e11"));
        chapter.locations = {
            ConfigComponentRef(std::static_pointer_cast<configs::GameItemComponent>(access))};
        AssetLoading::SetLoader([&picture](const korv::Guid&, std::type_index, bool) {
            korv::TaskCompletionSource<std::shared_ptr<void>> source;
            source.SetResult(std::shared_ptr<void>(std::shared_ptr<void>(), &picture));
            return source.GetTask();
        });
    }
    ~MapWorld() { AssetLoading::SetLoader(nullptr); }
    std::vector<std::shared_ptr<configs::ExpeditionData>> expeditions;
    MapScreen* mapTemplate = nullptr;

    engine::core::ObjectTable& table() { return entities.world.table(); }
    // The main screen on top, with its map button opening the map.
    MainScreen& Hud() {
        recorder.clicks["Map"] = [] { (void)MapScreen::Show(); };
        return *MainScreen::Current();
    }
    // Runs the tutorial for as many frames as it needs (at most 300).
    void Play(const DelayedTask& tutorial) { entities.world.Run(tutorial.AsTask(), 300); }

private:
    FixedElementScrollList& Pager(const char* name, engine::core::SceneObject& parent,
                                  const std::function<void(engine::core::SceneObject&)>& page) {
        engine::core::SceneObject& pager = table().Create(name, &parent);
        pager.SetActive(false);
        pager.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
        engine::core::SceneObject& element = table().Create("Page", &pager);
        element.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
        if (page) page(element);
        auto& list = pager.Add<FixedElementScrollList>();
        list.element = element.Get<engine::ui::UiRect>();
        pager.SetActive(true);
        return list;
    }
};

// The steps of the map walk-through up to the map, then the last one.
std::vector<std::string> MapSteps(const std::string& last) {
    return {"close all", "click Map at 45", std::string("wait ") + typeid(MapScreen).name(), last};
}

// For no scene the walk-through clicks the map button, waits for the map and, after one
// zero-second wait, clicks the home button of the tab in front.
TEST(ScriptedTutorials, TheMapWalkThroughHomeEndsAtTheHomeButton) {
    MapWorld world;
    (void)world.Hud();
    world.Play(ScriptedTutorials::OpenMapScreen(nullptr, true, false, nullptr, nullptr));
    EXPECT_EQ(world.steps, MapSteps("click ChaptersHome at 0"));
}

// A chapter location: the chapters tab, then one zero-second wait per frame until the chapter's
// picture has loaded, then the location's view.
TEST(ScriptedTutorials, AChapterLocationWaitsForItsChapterToLoad) {
    MapWorld world;
    (void)world.Hud();
    const auto access = world.Access(906, "Cove", configs::ExpeditionAccessibility::NpeOnly);
    TestChapterView::framesToLoad = 3;
    TestChapterView::location = &world.Plain("Cove view");
    world.Play(ScriptedTutorials::OpenMapScreen(access->scene, true, false, nullptr, nullptr));
    EXPECT_EQ(TestChapterView::asked, 4) << "asked until loaded";
    EXPECT_EQ(world.steps, MapSteps("click Cove view at 0"));
}

// The walk-through on the map's own chapter view: its picture loads, and the click lands on the
// picture's view of the location.
TEST(ScriptedTutorials, TheMapWalkThroughReachesTheLocationViewOfARealChapterPicture) {
    MapWorld world(true);
    (void)world.Hud();
    const auto access = world.Access(908, "Lagoon", configs::ExpeditionAccessibility::NpeOnly);
    world.ChapterPicture(access, "Lagoon location");
    world.Play(ScriptedTutorials::OpenMapScreen(access->scene, true, false, nullptr, nullptr));
    EXPECT_EQ(world.steps, MapSteps("click Lagoon location at 0"));
    // The pager's page template stays unbound; its shown copy holds the picture.
    const auto chapters =
        ScreenController::Current<MapScreen>()->Owner().FindAllInChildren<world_map::ChapterView>(true);
    const auto loaded =
        std::find_if(chapters.begin(), chapters.end(), [](const auto* view) { return view->Loaded(); });
    ASSERT_NE(loaded, chapters.end());
    ASSERT_NE((*loaded)->LocationViewOf(*access), nullptr);
    EXPECT_EQ((*loaded)->LocationViewOf(*access)->name, "Lagoon location");
}

// Polls the condition once a frame.
DelayedTask PollUntil(std::function<bool()> condition) {
    while (!condition()) co_await Await::GetAwaiter(0.0f);
}

// The finished message's tutorial on the map's own chapter view: the map opened, the chapter of
// the location that closes the announced expedition waited for, and its location view clicked.
TEST(ScriptedTutorials, TheFinishedMessagesTutorialReachesTheClosingLocationOnARealChapterPicture) {
    using Message = ExpeditionFinish::FinishExpeditionMessage;
    MapWorld world(true);
    (void)world.Hud();
    const auto access = world.Access(909, "Lagoon", configs::ExpeditionAccessibility::NpeOnly);
    world.ChapterPicture(access, "Lagoon location");
    // The announced expedition runs and closes after the lagoon.
    auto announced = configs::testing::MakeExpedition(921, {});
    announced->beginShutDownAfter = access;
    world.expedition.expeditions.Set(announced, std::make_shared<configs::ExpeditionProgress>());
    world.Start({announced, world.expeditions.front()});
    ASSERT_NE(world.system->GetExpeditionCloser(*access), nullptr);

    ExpeditionServices& services = ExpeditionServices::Current();
    const ExpeditionServices defaults;
    services.waitForScreenUntimed = services.waitForScreen;
    services.condition = [&world](std::function<bool()> condition) {
        world.steps.push_back("wait loaded");
        return PollUntil(std::move(condition));
    };
    Message::Show(announced);
    AutoScreens::ShowLaterQueue.clear();
    world.Play(Message::instance()->ShowNextExpedition());
    services.waitForScreenUntimed = defaults.waitForScreenUntimed;
    services.condition = defaults.condition;

    std::vector<std::string> expected = MapSteps("wait loaded");
    expected.push_back("click Lagoon location at 0");
    EXPECT_EQ(world.steps, expected);
    EXPECT_FALSE(ScreenController::Current<MapScreen>()->tpeTabOpened) << "on the chapters tab";
}

TEST(ScriptedTutorials, AFirstNewPlayerLocationIsLookedForOnTheTimeLimitedTab) {
    MapWorld world;
    (void)world.Hud();
    const auto access = world.Access(907, "Reef", configs::ExpeditionAccessibility::AutoStart);
    world.scenes.npeActive = true;
    world.scenes.currentNpe = std::make_shared<configs::NewPlayerExperienceConfig>();
    world.scenes.currentNpe->firstExpeditions = {access};
    TestLocationPage::button = &world.Plain("Go");
    world.Play(ScriptedTutorials::OpenMapScreen(access->scene, true, false, nullptr, nullptr));
    EXPECT_TRUE(ScreenController::Current<MapScreen>()->tpeTabOpened);
    EXPECT_EQ(world.steps, MapSteps("click Go at 0"));
    EXPECT_EQ(TestChapterView::asked, 0) << "no chapter is asked";
}

// The order board's special order from an expedition scene: home through the map first, then the
// tap on the board and, with no special order listed, the arrow at the special-order progress.
TEST(ScriptedTutorials, TheSpecialOrderFromAnExpeditionSceneWalksHomeAndPointsAtTheProgress) {
    MapWorld world;
    modules::Orderboard orderboard;
    world.profile.Add(orderboard);
    OrderboardScreen& board = world.LoadScreen<OrderboardScreen>("Orderboard");
    board.Owner().Add<engine::ui::UiRect>();
    engine::core::SceneObject& progress = world.table().Create("Special progress", &board.Owner());
    board.progressSpecial = &progress.Add<engine::ui::SpriteImage>();
    (void)world.Hud();
    world.recorder.clicks["ChaptersHome"] = [] { (void)ScreenController::Instance()->CloseAllScreens(); };
    world.Target("Board", 3, {1, 0}, true,
                 [](EntityController& entity) { entity.AddBehaviour<OrderboardEntityBehaviour>(); });
    ExpeditionServices::Current().forceClickEntity = [&world](EntityController& entity,
                                                              std::function<DelayedTask(EntityController&)>) {
        world.steps.push_back("force click " + testing::HintWorld::NameOf(&entity));
        (void)OrderboardScreen::Show();
        return ExpeditionServices::Done();
    };
    world.Play(ScriptedTutorials::OpenOrderboardScreen(true));
    std::vector<std::string> expected = MapSteps("click ChaptersHome at 0");
    expected.insert(expected.begin(), "close all");
    for (const std::string& step :
         {std::string("wait loading"), std::string("wait ") + typeid(MainScreen).name(),
          std::string("force click Board"), std::string("wait ") + typeid(OrderboardScreen).name(),
          std::string("point Special progress at 180 for 5")}) {
        expected.push_back(step);
    }
    EXPECT_EQ(world.steps, expected);
}

// The fuel building's walk runs the building hint's steps itself: the idle one of the placed
// buildings is pointed at, not the nearer busy one; with none placed and no shop entry the walk
// ends after closing the screens.
TEST(ScriptedTutorials, TheFuelWalkPointsAtTheIdleFuelBuildingAndEndsQuietlyWithoutOne) {
    struct Case {
        const char* name;
        bool placed;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"two placed", true, {"close all", "point Idle"}},
        {"none placed, not sold", false, {"close all"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuidanceWorld world;
        world.scene->attachedSceneData = SceneDataRef(configs::HomeSceneData::GetActiveHomeScene());
        auto hearth = configs::testing::MakeItem<configs::PlayerEntityData>(905, "hearth");
        if (c.placed) {
            world.Workshop("Busy", 3, {1, 0}, false, hearth);
            world.Workshop("Idle", 4, {6, 0}, true, hearth);
        }
        world.entities.world.Run(ScriptedTutorials::OpenFuelScreen(hearth.get()).AsTask(), 300);
        EXPECT_EQ(world.steps, c.steps);
    }
}

}  // namespace
}  // namespace tamrows::client
