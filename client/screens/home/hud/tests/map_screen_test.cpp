/*
 * Exercises the map screen from outside: a fixture builds a screen out of plain objects, tests
 * feed it locations, and then check its lists, open tab and part visibility. Time-limited
 * locations reach the screen through Refresh from three sources: the new-player experience, the
 * next start-up of an event chain and the running expeditions. Chapters are written straight into
 * the screen. Refresh rebuilds the time-limited list and picks the tab, so a test sets its sources
 * before calling it. The last tests go beyond the fixture's hand-built parts and cover authored
 * bundles, static text keys and travel to a scene.
 */
#include "client/screens/home/hud/map_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/gui_context.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/hud/home_screen_types.h"
#include "client/screens/home/hud/quest_views.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/recording_text_tooltip.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/world/tests/support/world.h"
#include "engine/content/tree_reader.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {
namespace {

// A start-up whose own condition is a level far out of reach, or none.
class TestStartup final : public configs::GameEventStartup {
public:
    explicit TestStartup(bool locked) : locked(locked) {}
    std::int32_t GetLaunchId(const configs::GameEventProgress*) const override { return 1; }
    korv::Timestamp GetEndDate(const configs::GameEventProgress&) const override { return {}; }
    Requirement GetStartupSpecificRequirement() const override {
        // The two outcomes let a test choose whether this start-up holds the time-limited tab
        // back, without setting up a player level.
        return locked ? Requirement::Level(999) : Requirement::None();
    }
    void StartGameEvent(configs::GameEventProgress&, const configs::GameEventStartParameters*) const override {}
    bool locked;
};

// The popup world with the scenes and expeditions modules and a map screen whose tab buttons,
// home buttons and loading view are plain objects.
class MapScreenTest : public PopupTest {
protected:
    // The modules are members of this fixture, so they are already constructed when the body hands
    // them to the inherited profile.
    MapScreenTest() {
        profile.Add(scenes);
        profile.Add(expedition);
        profile.Add(status);
    }
    // The tooltip registry and the home services are reached through static calls and so outlive a
    // test. Without this clean-up the next test would find the recording tooltip still registered,
    // or a service callback that refers to locals of a finished test.
    ~MapScreenTest() override {
        GUIProvider::LoadedUIElements().erase(typeid(TextTooltip));
        HomeServices::Reset();
    }

    // Builds the screen with the parts these tests touch. Tests keep the returned reference and
    // write to its fields directly, so state such as chapters is usually set after this call and
    // before Refresh.
    MapScreen& Map() {
        return Screen<MapScreen>("MapScreen", [this](MapScreen& map, engine::core::SceneObject& root) {
            // Makes a named child of the screen's root with a rectangle on it, and returns its
            // address for the screen's field.
            auto part = [&](const char* name) {
                engine::core::SceneObject& object = world.gui.Object(name, &root);
                object.Add<engine::ui::UiRect>();
                return &object;
            };
            map.tpeButton = part("TpeButton");
            map.tpeLockedButton = part("TpeLocked");
            map.chaptersButton = part("ChaptersButton");
            map.tpeHomeButton = part("TpeHome");
            map.chaptersHomeButton = part("ChaptersHome");
            map.loadingView = part("Loading");
            engine::core::SceneObject& icon = world.gui.Object("Icon", part("Icons"));
            icon.Add<engine::ui::UiRect>();
            // The icon component serves as the model the strip makes its entries from. Tests
            // therefore count entries with itemsCount and do not look at this object itself.
            map.tempLocations.view = &icon.Add<TimepressingLocationIconView>();
            engine::core::SceneObject& pager = world.gui.Object("Pager", &root);
            // The pager stays inactive while its list is added and given its page, so it becomes
            // active with the element already in place. Page and pager are both 100 by 100, so one
            // page fills the view.
            pager.SetActive(false);
            pager.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
            engine::core::SceneObject& page = world.gui.Object("Page", &pager);
            page.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
            auto& list = pager.Add<FixedElementScrollList>();
            list.element = page.Get<engine::ui::UiRect>();
            pager.SetActive(true);
            map.tempEventsList = &list;
        });
    }
    static bool Shown(const engine::core::ObjectRef<engine::core::SceneObject>& object) { return object->ActiveSelf(); }

    // A location node of an expedition of its own with the given accessibility.
    std::shared_ptr<configs::ENodeSceneAccess> Location(
        configs::ExpeditionAccessibility accessibility = configs::ExpeditionAccessibility::AutoStart) {
        // The location gets a raw pointer to its owner, while the owner holds the location by
        // shared pointer. Something else must keep the owner alive, which is why it goes into the
        // fixture's expeditions. The index 0 passed to SetOwned matches the location's place in
        // elements.
        auto owner = std::make_shared<configs::ExpeditionData>();
        owner->accessibility = accessibility;
        auto location = std::make_shared<configs::ENodeSceneAccess>();
        owner->elements = {location};
        location->SetOwned(owner.get(), 0);
        expeditions.push_back(owner);
        return location;
    }
    // Switches the new-player experience on with the given first expeditions. An empty list still
    // switches it on, which is a different state from not calling this at all.
    void RunNpe(std::vector<std::shared_ptr<configs::ENodeSceneAccess>> first) {
        scenes.npeActive = true;
        scenes.currentNpe = std::make_shared<configs::NewPlayerExperienceConfig>();
        scenes.currentNpe->firstExpeditions = std::move(first);
    }
    // Puts the recording tooltip under the canvas. Call it before the action whose tooltips are to
    // be counted; the destructor removes the registration again.
    void CountTooltips() {
        RecordingTextTooltip::Load(world.gui.Object("TextTooltip", &canvas));
    }

    modules::Scenes scenes;
    modules::Expedition expedition;
    Status status;
    // Keeps the owners made by Location alive for the whole test, since their locations point back
    // to them without owning them.
    std::vector<std::shared_ptr<configs::ExpeditionData>> expeditions;
};

TEST_F(MapScreenTest, WithoutTimeLimitedEntriesTheChaptersStayInFrontAndTheTabButtonsDoNothing) {
    MapScreen& map = Map();
    CountTooltips();
    // No new-player experience, chain or running expedition has been set up, so the refresh finds
    // nothing to list and shows the locked button in place of the open one.
    map.Refresh();
    EXPECT_FALSE(Shown(map.tpeButton));
    EXPECT_TRUE(Shown(map.tpeLockedButton));
    EXPECT_TRUE(Shown(map.chaptersButton));
    EXPECT_FALSE(map.tpeTabOpened);
    EXPECT_EQ(map.GetHomeButton(), map.chaptersHomeButton.Get());
    map.SwitchShate(true);
    // Frames run before the count so that a tooltip appearing a little after the request would
    // still be noticed.
    world.Frames();
    EXPECT_FALSE(map.tpeTabOpened);
    EXPECT_EQ(RecordingTextTooltip::shown.size(), 0u) << "no entry: no requirement to explain";
}

TEST_F(MapScreenTest, OnlyLockedStartupsKeepTheTabBehindAndExplainTheFirstRequirement) {
    MapScreen& map = Map();
    CountTooltips();
    // The list is filled by hand, with no Refresh afterwards, because a refresh would rebuild it
    // from the sources and drop these entries. Two locked start-ups give one tooltip, not two.
    map.tempLocationList = {{Location(), std::make_shared<TestStartup>(true)}, {Location(), std::make_shared<TestStartup>(true)}};
    map.SwitchShate(true);
    world.Frames();
    EXPECT_FALSE(map.tpeTabOpened);
    EXPECT_EQ(RecordingTextTooltip::shown.size(), 1u);
    // One open start-up is enough to switch.
    map.tempLocationList.push_back({Location(), std::make_shared<TestStartup>(false)});
    // The list now holds two locked entries followed by an open one, so the open one is found
    // although it is last.
    map.SwitchShate(true);
    EXPECT_TRUE(map.tpeTabOpened);
    EXPECT_EQ(map.GetHomeButton(), map.tpeHomeButton.Get());
}

TEST_F(MapScreenTest, ARefreshWithAnOpenLocationBringsTheTimeLimitedTabBack) {
    MapScreen& map = Map();
    const auto first = Location();
    // The location comes from the new-player experience and is in no chapter, so the refresh lists
    // it and opens the time-limited tab without a call to SwitchShate.
    RunNpe({first});
    map.Refresh();
    // This has to stop the test on failure, because the next line reads entry 0.
    ASSERT_EQ(map.tempLocationList.size(), 1u);
    EXPECT_EQ(map.tempLocationList[0].token.get(), first.get());
    EXPECT_TRUE(map.tpeTabOpened);
    EXPECT_FALSE(Shown(map.tpeLockedButton));
    EXPECT_TRUE(Shown(map.tpeButton));
    EXPECT_FALSE(Shown(map.chaptersButton)) << "the new-player experience hides the chapters";
    ASSERT_EQ(map.tempLocations.itemsCount(), 1);
    EXPECT_EQ(map.selected.selected(), map.tempLocations.GetElement(0)) << "the first icon is selected";

    map.SwitchShate(false);
    ASSERT_FALSE(map.tpeTabOpened);
    // The sources are unchanged, so the refresh finds the same open location and chooses the tab
    // afresh instead of keeping the one set just before.
    map.Refresh();
    EXPECT_TRUE(map.tpeTabOpened) << "the player's choice of chapters does not survive a refresh";
}

TEST_F(MapScreenTest, TheChainsNextStartupEntersItsEventsLocationAndOneOfNoKnownEventIsSkipped) {
    MapScreen& map = Map();
    auto event = std::make_shared<configs::TimepressingExpeditionEventData>();
    event->expedition = std::make_shared<configs::ExpeditionData>();
    const auto location = std::make_shared<configs::ENodeSceneAccess>();
    event->expedition->elements = {location};
    // The location needs its owner set by hand here because it is not made by Location. The event
    // holds the expedition, which keeps that raw pointer valid through both cases.
    location->SetOwned(event->expedition.get(), 0);
    struct Case {
        const char* name;
        bool known;
    };
    // Both cases use the same screen. The second therefore also shows that a refresh drops the
    // entry left by the first.
    for (const Case& c : {Case{"a start-up of a time-limited expedition event", true}, Case{"a start-up of no event", false}}) {
        SCOPED_TRACE(c.name);
        // The player is 10 s into the chain's first item; the second begins within the teaser time.
        auto current = std::make_shared<configs::ChainGameEventStartup>();
        auto next = std::make_shared<configs::ChainGameEventStartup>();
        // This is the one difference between the cases: ownership leads from the start-up to its
        // event, and from there to the expedition and its location.
        if (c.known) next->SetOwned(event.get(), 0);
        configs::TimepressingEventChain chain;
        chain.teaserDuration = korv::Duration::Days(1);
        // The first item lasts 60 s and began 10 s ago, so the second starts in about 50 s, far
        // inside the teaser time of one day.
        chain.startTime = korv::Timestamp::Now() - korv::Duration(10);
        chain.endDate = korv::Timestamp::Null;
        chain.defaultChain.items = {{current, korv::Duration(60)}, {next, korv::Duration(60)}};
        chain.Init();
        korv::Duration before;
        // Checked in both cases, so that an empty list in the second is due to the missing event
        // and not to a chain with nothing to offer.
        ASSERT_EQ(chain.GetNextChainStartup(before), next);
        EXPECT_NO_THROW(map.Refresh());
        if (c.known) {
            ASSERT_EQ(map.tempLocationList.size(), 1u);
            EXPECT_EQ(map.tempLocationList[0].token.get(), location.get());
            EXPECT_EQ(map.tempLocationList[0].startup, next);
        } else {
            EXPECT_TRUE(map.tempLocationList.empty());
        }
    }
}

TEST_F(MapScreenTest, TheTimeLimitedTabListsTheOpenAwayLocationsOfRunningExpeditionsThatNoChapterShows) {
    using configs::testing::MakeNode;
    // Five nodes, of which one should be listed. The others each fail for a reason of their own:
    // one is in a chapter, one leads home, one is a quest rather than a scene access, and one is
    // locked behind that quest.
    auto away = MakeNode<configs::ENodeSceneAccess>(1, "away");
    away->scene = std::make_shared<configs::RegularSceneData>();
    auto inChapter = MakeNode<configs::ENodeSceneAccess>(2, "in a chapter");
    // Sharing the scene with the listed node shows that chapters exclude by location. Excluding by
    // scene would remove both.
    inChapter->scene = away->scene;
    auto home = MakeNode<configs::ENodeSceneAccess>(3, "home");
    home->scene = std::make_shared<configs::HomeSceneData>();
    auto gate = MakeNode<configs::ENodeQuest>(4, "gate");
    auto locked = MakeNode<configs::ENodeSceneAccess>(5, "locked");
    locked->scene = away->scene;
    // The gate has not been completed, so the node behind it stays in state None, while the nodes
    // without parents are available.
    locked->parents = {gate};
    auto running = configs::testing::MakeExpedition(900, {away, inChapter, home, gate, locked});
    // The progress entry is set before the states are read, since it is what makes this expedition
    // a running one for the module.
    expedition.expeditions.Set(running, std::make_shared<configs::ExpeditionProgress>());
    ASSERT_EQ(away->state(), configs::NodeState::Available);
    ASSERT_EQ(locked->state(), configs::NodeState::None);
    // The callback refers to a local of this test, so it must not outlast it; the fixture's
    // destructor resets the services.
    HomeServices::Current().activeExpeditions = [&] { return std::vector<std::shared_ptr<const configs::ExpeditionData>>{running}; };
    MapScreen& map = Map();
    map.chapters.resize(1);
    map.chapters[0].locations = {inChapter};
    map.Refresh();
    ASSERT_EQ(map.tempLocationList.size(), 1u) << "home scenes, chapter locations and locked locations stay out";
    EXPECT_EQ(map.tempLocationList[0].token.get(), away.get());
    // An entry from a running expedition has no start-up and so no requirement to meet. It counts
    // as open, which is why the tab opens below.
    EXPECT_EQ(map.tempLocationList[0].startup, nullptr);
    EXPECT_TRUE(map.tpeTabOpened);
}

TEST_F(MapScreenTest, ThePagerAndTheIconStripFollowEachOther) {
    MapScreen& map = Map();
    const auto a = Location(), b = Location(), c = Location();
    RunNpe({a, b, c});
    map.Refresh();
    ASSERT_EQ(map.tempEventsList->count(), 3);
    ASSERT_EQ(map.tempLocations.itemsCount(), 3);
    // Looks the selected icon up anew at each call, so the checks compare positions in the strip
    // with positions in the pager.
    auto selectedIndex = [&] { return map.tempLocations.IndexOf(map.selected.selected()); };
    EXPECT_EQ(selectedIndex(), 0);
    map.ScrollToLocation(b.get());
    // Scrolling takes time, so frames are run until the pager has settled before both indexes are
    // read.
    world.Frames(180);
    EXPECT_EQ(map.tempEventsList->index(), 1);
    EXPECT_EQ(selectedIndex(), 1) << "the strip follows the pager";
    // The opposite direction: a tap on the third icon has to move the pager from page 1 to page 2.
    map.UserSelect(*map.tempLocations.GetElement(2));
    world.Frames(180);
    EXPECT_EQ(map.tempEventsList->index(), 2);
    EXPECT_EQ(selectedIndex(), 2);
    // The temporary pointer is gone after this statement, but the fixture's expeditions keep the
    // new location alive through its owner.
    map.ScrollToLocation(Location().get());
    world.Frames(180);
    EXPECT_EQ(map.tempEventsList->index(), 2) << "a location not listed moves nothing";
}

TEST_F(MapScreenTest, TheChapterOfALocation) {
    MapScreen& map = Map();
    const auto npeFirst = Location();
    const auto npeOnly = Location(configs::ExpeditionAccessibility::NpeOnly);
    const auto inSecond = Location();
    const auto nowhere = Location();
    map.chapters.resize(3);
    map.chapters[1].locations = {inSecond};
    // Two entries are there to test precedence. The one listed in chapters 1 and 2 must give 1,
    // the lower index. The first expedition of the new-player experience is listed in chapter 2
    // and must still give -1, so that check comes before the search through the chapters.
    map.chapters[2].locations = {inSecond, npeFirst};
    RunNpe({npeFirst});
    struct Case {
        const char* name;
        std::shared_ptr<configs::ENodeSceneAccess> location;
        std::int32_t chapter;
    };
    for (const Case& c : {Case{"a first expedition of the running new-player experience", npeFirst, -1},
                          Case{"an expedition of the new-player experience only", npeOnly, 0},
                          Case{"the first chapter that lists it", inSecond, 1}, Case{"listed nowhere", nowhere, -1}}) {
        EXPECT_EQ(map.GetChapterWithLocation(*c.location), c.chapter) << c.name;
    }
}

TEST_F(MapScreenTest, AChapterEntryThatIsNoSceneAccessIsSkippedAndTheRefreshGoesOn) {
    MapScreen& map = Map();
    const auto listed = Location();
    map.chapters.resize(1);
    // The quest node is a valid entry of the list but not a scene access. Positions shift as a
    // result: the listed location is at 1 in locations and at 0 in accesses().
    map.chapters[0].locations = {std::make_shared<configs::ENodeQuest>(), listed};
    ASSERT_EQ(map.chapters[0].accesses().size(), 1u);
    EXPECT_EQ(map.chapters[0].accesses()[0].get(), listed.get());
    EXPECT_TRUE(world.Logged("[MapScreen] Chapter")) << "the skipped entry is reported";
    // The location is a chapter's, so the new-player experience does not list it twice.
    RunNpe({});
    // The new-player experience is on but names no first expeditions, so nothing reaches the
    // time-limited list and its button stays hidden.
    EXPECT_NO_THROW(map.Refresh());
    EXPECT_TRUE(map.tempLocationList.empty());
    EXPECT_FALSE(Shown(map.tpeButton));
}

TEST_F(MapScreenTest, TheLoadingIndicatorCountsAndNeverGoesBelowZero) {
    MapScreen& map = Map();
    struct Step {
        bool push;
        std::int32_t count;
        bool shown;
    };
    // Two pictures load, one finishes, the other finishes, and an unmatched finish follows.
    const std::vector<Step> steps = {{true, 1, true}, {true, 2, true}, {false, 1, true}, {false, 0, false},
                                     {false, 0, false}, {true, 1, true}, {false, 0, false}};
    // The count carries over from step to step. Step 4 finishes a load when the count is already
    // 0, and step 5 then reaches 1; had the count gone to -1, step 5 would give 0 and leave the
    // indicator hidden.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].push) {
            map.PushLoading();
        } else {
            map.PopLoading();
        }
        EXPECT_EQ(map.loadingCount, steps[i].count) << "step " << i;
        EXPECT_EQ(Shown(map.loadingView), steps[i].shown) << "step " << i;
    }
}

TEST_F(MapScreenTest, TheKeysAreTheChapterTitles) {
    MapScreen& map = Map();
    map.chapters.resize(2);
    map.chapters[0].title.SetDebugValue("North");
    map.chapters[1].title.SetDebugValue("South");
    // One key comes back for each of the two chapters, in chapter order, with the chapter's index
    // as text. That is why the second title goes with "1".
    const auto keys = map.KeysToLocalize();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].indexText, "1");
    EXPECT_EQ(keys[1].key->debugValue(), "South");
}

TEST_F(MapScreenTest, TheSampleBundlesReadWithTheirAuthoredParts) {
    engine::content::ContentTypes& types = world.gui.host().Types();
    // Both sets of types are registered before the first read, because the reader builds
    // components by looking them up in this registry.
    RegisterGuiTypes(types);
    RegisterHomeScreenTypes(types);
    auto read = [&](const std::string& file) {
        // A file that cannot be opened gives empty text here and not an exception, so a missing
        // bundle shows up in the checks that follow.
        std::ifstream in(std::string(TAMROWS_DEFAULT_SOURCE_DIR) + "/content/bundles/" + file);
        std::stringstream text;
        text << in.rdbuf();
        auto result = engine::content::ReadTree(types, text.str(), file, world.gui.host().Table(), &canvas);
        // The chapter pages are the expeditions' views, a floor above: placeholders here.
        std::erase_if(result.warnings, [](const std::string& warning) { return warning.ends_with("kept as a placeholder"); });
        EXPECT_TRUE(result.warnings.empty()) << file << ": " << (result.warnings.empty() ? "" : result.warnings.front());
        return result;
    };
    const auto mapScene = read("map_screen/9e2a6c41d7b84f0a8c3e5b7d1f2a6001.scene");
    ASSERT_EQ(mapScene.roots.size(), 1u);
    const auto* map = mapScene.roots[0]->Get<MapScreen>();
    ASSERT_NE(map, nullptr);
    for (const auto* part : {&map->tpeButton, &map->chaptersButton, &map->tpeLockedButton, &map->tpeHomeButton,
                             &map->chaptersHomeButton, &map->loadingView}) {
        EXPECT_NE(part->Get(), nullptr);
    }
    // The strip's model has to exist before its mark can be read, so this check stops the test
    // while the next one does not.
    ASSERT_NE(map->tempLocations.GetBlueprint(), nullptr);
    EXPECT_NE(map->tempLocations.GetBlueprint()->selectedMark.Get(), nullptr);
    EXPECT_NE(map->chaptersList.Get(), nullptr);
    EXPECT_NE(map->tempEventsList.Get(), nullptr);
    // The chapters are authored with their title keys and their locations' text ids.
    ASSERT_EQ(map->chapters.size(), 2u);
    EXPECT_EQ(map->chapters[0].title.key(), "Sample.MapScreen.Chapter1");
    ASSERT_EQ(map->chapters[0].locations.size(), 2u);
    EXPECT_EQ(map->chapters[0].locations[0].id(), "00003008.1");
    EXPECT_EQ(map->chapters[0].locations[1].id(), "00001130.1");
    EXPECT_TRUE(map->chapters[0].content.IsSet()) << "the first chapter has its picture";
    EXPECT_TRUE(map->chapters[1].locations.empty());

    const auto questScene = read("quest_list_widget/9e2a6c41d7b84f0a8c3e5b7d1f2a6002.scene");
    ASSERT_EQ(questScene.roots.size(), 1u);
    const auto* widget = questScene.roots[0]->Get<QuestListWidget>();
    ASSERT_NE(widget, nullptr);
    EXPECT_NE(widget->NoMoreQuestsText.Get(), nullptr);
    ASSERT_NE(widget->questList.Get(), nullptr) << "the quests sit in a carousel";
    EXPECT_NE(widget->questList->noElements.Get(), nullptr);
    ASSERT_NE(widget->questList->element.Get(), nullptr);
    // The carousel's element refers to a component on the card, so the quest view is fetched from
    // the object that owns it.
    const QuestView* card = widget->questList->element->Owner().Get<QuestView>();
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->complete.Get(), nullptr);
    ASSERT_NE(card->exercises.GetBlueprint(), nullptr);
    EXPECT_NE(card->exercises.GetBlueprint()->helpButton.Get(), nullptr);
}

TEST(MapScreenKeys, TheStaticKeysTakeTheNamesTheLocalesHold) {
    // Static keys receive their names from this call, so it must come before key() is read. The
    // expected names are made of "Misc", the class name and the field name.
    korv::localization::StaticLocalization::LocalizeStaticKeys(MapScreen::KeyClass());
    korv::localization::StaticLocalization::LocalizeStaticKeys(FullExerciseView::KeyClass());
    EXPECT_EQ(MapScreen::SoonDescription.key(), "Misc.MapScreen.SoonDescription");
    EXPECT_EQ(FullExerciseView::FinishQuest.key(), "Misc.FullExerciseView.FinishQuest");
}

TEST(MapScreenTravel, GoingToALocationClosesTheMapAndSendsOneMove) {
    World world;
    // The home scene is loaded and its requests are answered first, so that nothing is pending
    // when the travel begins.
    world.Run(world.controller->LoadScene(*world.home, nullptr, ""));
    world.AnswerRequests();
    auto lagoon = std::make_shared<configs::ENodeSceneAccess>();
    lagoon->scene = world.lagoon;
    // The screen is created bare, without the fixture's buttons and lists, since closing and
    // travelling are what is checked here.
    MapScreen& map = world.table().Create("MapScreen").Add<MapScreen>();
    auto warps = [&] {
        // Counts the moves among the sent requests by their actual type, so requests of other
        // kinds do not affect the result.
        return std::count_if(world.sender->sent.begin(), world.sender->sent.end(), [](const auto& request) {
            return dynamic_cast<const modules::Scenes::Warp*>(request.get()) != nullptr;
        });
    };
    // A baseline is needed because loading the home scene may already have sent moves; the final
    // check looks at the difference.
    const auto before = warps();
    // The returned task is held, not yet run. The checks below show that the call itself already
    // marks the map for closing and sends the move.
    auto travel = map.GoToScene(lagoon);
    EXPECT_TRUE(map.shouldClose);
    ASSERT_EQ(world.sender->pending.size(), 1u);
    EXPECT_NE(dynamic_cast<const modules::Scenes::Warp*>(world.sender->pending.front().get()), nullptr);
    world.AnswerRequests();
    // The answer is given before the task is run to its end, since the travel waits for that
    // request. Counting after it has finished also catches a second move sent late.
    world.Run(std::move(travel));
    EXPECT_EQ(warps(), before + 1) << "one move only";
}

}  // namespace
}  // namespace tamrows::client::testing
