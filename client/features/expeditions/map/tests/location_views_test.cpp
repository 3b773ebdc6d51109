/*
 * Checks how a map location view turns a location's state into marks, timers and answers to a tap.
 * A test sets the state, close time or access on a TestLocation, binds it to a view built by
 * MapWorld, then reads the visible parts. Tap tests start the flow without waiting for it and run
 * frames by hand, reading the recorded tooltip texts and the screen lock in between.
 */
#include "client/features/expeditions/map/location_views.h"

#include <gtest/gtest.h>

#include "client/features/expeditions/map/tests/support/map_world.h"
#include "client/gui/components/ui_animations.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client::testing {
namespace {

using configs::ExpeditionState;
using world_map::LocationView;

class LocationViewTest : public ::testing::Test {
protected:
    void Bind(LocationView& view, const std::shared_ptr<TestLocation>& location,
              std::shared_ptr<configs::GameEventStartup> startup = nullptr) {
        // MapWorld builds its views inactive. Switching the view on before it gets its data also
        // lets a test tell that binding hid the page.
        view.Owner().SetActive(true);
        view.SetData(location, std::move(startup));
        world.Frames(1);
    }
    MapWorld world;
};

TEST_F(LocationViewTest, TheMarksFollowTheLocationsState) {
    struct Case {
        const char* name;
        ExpeditionState state;
        bool accessible;
        bool locked, done;
    };
    // Locked and done are separate answers. A location in its closing timer is already done but
    // can still be entered, so it shows the done mark without the lock.
    for (const Case& c : {Case{"not started", ExpeditionState::Inactive, false, true, false},
                          Case{"running", ExpeditionState::Active, true, false, false},
                          Case{"closing, still enterable", ExpeditionState::DeactivatingTimer, true, false, true},
                          Case{"finished", ExpeditionState::Finished, false, false, true}}) {
        SCOPED_TRACE(c.name);
        LocationView& view = world.View(c.name);
        // Each row gets a scene id of its own: a scene seen locked in the first row and open in a
        // later one would show the lock mark again for its unlock effect, and the running row
        // would fail.
        auto location = world.Location(c.state, 9100 + static_cast<int>(c.state));
        location->accessible = c.accessible;
        Bind(view, location);
        EXPECT_EQ(view.isLocked, c.locked);
        EXPECT_EQ(view.IsCompleted, c.done);
        EXPECT_EQ(MapWorld::Shown(view.locked), c.locked);
        EXPECT_EQ(MapWorld::Shown(view.competed), c.done);
    }
}

TEST_F(LocationViewTest, AFinishedLocationThatCanNoLongerBeEnteredShowsTheDoneMarkAndAnswersATapWithTheCompletedTooltip) {
    LocationView& view = world.View();
    auto location = world.Location(ExpeditionState::Finished);
    location->accessible = false;
    Bind(view, location);
    EXPECT_TRUE(MapWorld::Shown(view.competed));

    // The selection keeps the tooltip open over the frames that follow; with nothing selected it
    // could close before its text and the lock are checked.
    MapWorld::Select(view.Owner());
    // The tap's flow ends only once the tooltip closes, so it is left to run on its own; waiting
    // here would never reach CloseTooltip.
    AwaitableExtensions::Eat(view.Tap());
    world.Frames(2);
    ASSERT_EQ(MapWorld::ShownTexts(), std::vector<std::string>{LocationView::LocationGenericCompleted.placeholder()});
    EXPECT_TRUE(MapWorld::ScreensLocked()) << "the screens stay locked while the tooltip is open";
    world.CloseTooltip();
    EXPECT_FALSE(MapWorld::ScreensLocked()) << "closing the tooltip ends the flow and frees the lock";
}

TEST_F(LocationViewTest, ALockedLocationExplainsWhatOpensIt) {
    struct Case {
        const char* name;
        std::shared_ptr<configs::GameEventStartup> startup;
        std::string text;
    };
    const std::vector<Case> cases{
        {"no start-up", nullptr, LocationView::LocationGenericLocked.placeholder()},
        {"a level start-up", std::make_shared<RequirementStartup>(Requirement::Level(999)), Requirement::Level(999).ToLString()->ToString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder gathers texts across rows. Without clearing, the second row would compare
        // its one expected text with a list of two.
        RecordingTextTooltip::Clear();
        LocationView& view = world.View(c.name);
        Bind(view, world.Location(ExpeditionState::Inactive), c.startup);
        ASSERT_TRUE(view.isLocked);
        MapWorld::Select(view.Owner());
        AwaitableExtensions::Eat(view.Tap());
        world.Frames(2);
        EXPECT_EQ(MapWorld::ShownTexts(), std::vector<std::string>{c.text});
        EXPECT_TRUE(MapWorld::ScreensLocked());
        world.CloseTooltip();
        EXPECT_FALSE(MapWorld::ScreensLocked());
    }
}

TEST_F(LocationViewTest, TheUnlockEffectPlaysOncePerScenePerRun) {
    auto location = world.Location(ExpeditionState::Inactive);
    LocationView& view = world.View();
    auto& animations = view.locked->Add<UIAnimations>();
    animations.AddClip(OneShotClip(0.5f));
    Bind(view, location);
    EXPECT_TRUE(MapWorld::Shown(view.locked));
    EXPECT_FALSE(animations.IsPlaying(animations.animations.front()));

    location->expeditionState = ExpeditionState::Active;
    view.RefreshData();
    EXPECT_TRUE(MapWorld::Shown(view.locked)) << "the lock mark shows once more for its unlock effect";
    EXPECT_TRUE(animations.IsPlaying(animations.animations.front()));

    // Another view of the same scene (the map opened again) shows it open at once.
    world.Frames(60);
    // The second view has no state of its own yet, so a hidden lock mark here shows that the
    // played effect is remembered per scene and not per view.
    LocationView& again = world.View("Again");
    Bind(again, location);
    EXPECT_FALSE(MapWorld::Shown(again.locked));
    view.RefreshData();
    EXPECT_FALSE(MapWorld::Shown(view.locked));
}

TEST_F(LocationViewTest, TheTimersOfATimeLimitedPage) {
    const korv::Timestamp now = korv::Timestamp::Now();
    auto chain = [](korv::Duration) { return std::make_shared<configs::ChainGameEventStartup>(); };
    struct Case {
        const char* name;
        korv::Timestamp close;
        std::shared_ptr<configs::GameEventStartup> startup;
        bool pageShown, timerShown, beforeShown;
    };
    // The third row has the same passed close time as the second, five seconds ago, yet its page
    // stays: the start-up's time requirement, an hour ahead, takes over the countdown and brings
    // up the before-text.
    const std::vector<Case> cases{
        {"closing later", now + korv::Duration(600), nullptr, true, true, false},
        {"a time-limited page whose close time has passed is hidden", now - korv::Duration(5), nullptr, false, false, false},
        {"a timestamp start-up counts down to the start and stays", now - korv::Duration(5),
         std::make_shared<RequirementStartup>(Requirement::Time(now + korv::Duration(3600))), true, true, true},
        {"a chain start-up with zero teaser time hides the timer group", now + korv::Duration(600), chain(korv::Duration::Zero), true,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocationView& view = world.View(c.name, true);
        auto location = world.Location(ExpeditionState::Active);
        location->closeTime = c.close;
        Bind(view, location, c.startup);
        EXPECT_EQ(view.Owner().ActiveSelf(), c.pageShown);
        EXPECT_EQ(view.timerGroup->Owner().ActiveSelf(), c.timerShown);
        EXPECT_EQ(view.timeBeforeText->ActiveSelf(), c.beforeShown);
    }
}

TEST_F(LocationViewTest, AnOpenLocationGoesThereAndFreesTheLockAtOnce) {
    auto location = world.Location(ExpeditionState::Active);
    LocationView& view = world.View();
    Bind(view, location);
    int moves = 0;
    const korv::Subscription listen = view.OnMoveToScene.Subscribe([&](const configs::GameItemComponent& node, ActiveExpedition* closer) {
        ++moves;
        EXPECT_EQ(&node, location.get());
        EXPECT_EQ(closer, nullptr) << "no running expedition closes after this location";
    });
    // No frames run between the tap and the checks, so the move and the release of the lock have
    // to happen within the call itself.
    AwaitableExtensions::Eat(view.Tap());
    EXPECT_FALSE(MapWorld::ScreensLocked());
    EXPECT_EQ(moves, 1);
    EXPECT_TRUE(RecordingTextTooltip::shown.empty());
}

TEST_F(LocationViewTest, TheHomeLocationMarksWhereThePlayerIs) {
    LocationView& view = world.View();
    // This view is given no data, which is how the home location is represented; it must come up
    // unlocked all the same.
    view.Owner().SetActive(true);
    world.Frames(1);
    EXPECT_FALSE(MapWorld::Shown(view.selected)) << "the player is on the lagoon";
    EXPECT_FALSE(view.isLocked);

    LocationView& lagoon = world.View("Lagoon");
    auto location = world.Location(ExpeditionState::Active);
    // The scene made by Location is replaced with the lagoon, where the player is, before binding;
    // that match is what brings up the mark.
    location->scene = world.entities.world.lagoon;
    Bind(lagoon, location);
    EXPECT_TRUE(MapWorld::Shown(lagoon.selected));
}

}  // namespace
}  // namespace tamrows::client::testing
