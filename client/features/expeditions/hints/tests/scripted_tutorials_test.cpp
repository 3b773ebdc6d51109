#include "client/features/expeditions/hints/scripted_tutorials.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/hints/tests/support/guidance_world.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/map_screen.h"
#include "client/screens/home/hud/offers_panel.h"
#include "client/screens/home/hud/side_bar_icon_view.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "engine/core/object_table.h"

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
    engine::core::SceneObject* LocationViewOf(const configs::ISceneAccessToken&) const override { return location; }
};

// A page of the time-limited tab with its go button.
class TestLocationPage final : public engine::core::Component, public ITutorialLocationPage {
public:
    static inline engine::core::SceneObject* button = nullptr;
    engine::core::SceneObject* goButton() const override { return button; }
};

// The guidance world with the main screen (its HUD buttons as plain objects) open, and a world
// map whose tabs, home buttons and pagers are plain objects; a click on the HUD's map button
// opens the map.
class MapWorld : public GuidanceWorld {
public:
    MapWorld() {
        waitForScreens = true;
        MainScreen& hud = LoadScreen<MainScreen>("Main screen");
        engine::core::SceneObject& root = hud.Owner();
        root.Add<engine::ui::UiRect>();
        const auto part = [&](const char* name, engine::core::SceneObject* parent) -> engine::core::SceneObject& {
            engine::core::SceneObject& made = table().Create(name, parent);
            made.Add<engine::ui::UiRect>();
            return made;
        };
        hud.offersList.view = &part("Side icon", &part("Right list", &root)).Add<SideBarIconView>();
        for (auto* carousel : {&hud.carousel1, &hud.carousel2}) {
            engine::core::SceneObject& object = part("Carousel", &root);
            auto& made = object.Add<OfferCarousel>();
            made.a = &part("A", &object).Add<SideBarIconView>();
            made.b = &part("B", &object).Add<SideBarIconView>();
            *carousel = &made;
        }
        hud.daily = &part("Daily", &root).Add<SideBarIconView>();
        hud.customWidgetOffersContainer = &part("Custom icons", &root);
        hud.dynaButton = &part("Dynamite", &root);
        hud.dynaCounter = &part("Count", hud.dynaButton.Get()).Add<LText>();
        hud.dynaBuyButton = &part("Buy", hud.dynaButton.Get());
        for (auto* button : {&hud.shopButton, &hud.orderboardButton, &hud.relationsButton, &hud.avatarButton, &hud.pendingGiftsButton,
                             &hud.dailyQuestButton}) {
            *button = &part("Button", &root);
        }
        hud.mapButton = &part("Map", &root);
        for (auto* target : {&hud.flyTargetMoney, &hud.flyTargetCash, &hud.flyTargetEnergy, &hud.flyTargetEnergyAlt,
                             &hud.flyTargetInventory, &hud.flyTargetExperience}) {
            *target = &part("Target", &root).Add<ItemDropViewFlyTarget>();
        }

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
        map.tempEventsList = &Pager("Pages", mapRoot, [](engine::core::SceneObject& page) { page.Add<TestLocationPage>(); });
        map.chapters.resize(1);
        map.chaptersList = &Pager("Chapters", mapRoot, [](engine::core::SceneObject& page) { page.Add<TestChapterView>(); });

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
    std::vector<std::shared_ptr<configs::ExpeditionData>> expeditions;

    engine::core::ObjectTable& table() { return entities.world.table(); }
    // The main screen on top, with its map button opening the map.
    MainScreen& Hud() {
        MainScreen* hud = MainScreen::Current();
        clicks[hud->mapButton.Get()] = [] { (void)MapScreen::Show(); };
        return *hud;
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

}  // namespace
}  // namespace tamrows::client
