// The event screen frame on the test world: the tab a screen opens on from what its widgets report,
// the close at the event's end, the close widget, and the rating widget's place.
#include "client/features/events/core/game_event_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/features/events/core/game_event_widgets.h"
#include "client/features/events/core/live_events_registration.h"
#include "client/screens/home/common/home_services.h"
#include "shared/configs/live/events/event_currency.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "client/features/events/core/tests/support/event_screen_tabs.h"
#include "client/features/events/core/tests/support/event_screen_world.h"
#include "client/gui/core/tests/support/pending_sprite_loads.h"
#include "shared/framework/core/guid.h"

namespace tamrows::client {
namespace {

using OpenPriority = CommonGameEventWidget::OpenPriority;

// A widget that reports the priority the test sets and counts the screen's calls.
class ReportingWidget final : public CommonGameEventWidget {
public:
    // Set by a test before opening, because the screen collects it during OnOpen.
    OpenPriority report = OpenPriority::None;
    // The three counters are not reset between openings, so a test that reads them opens the
    // screen once.
    int refreshed = 0;
    int refreshedInactive = 0;
    int closed = 0;

    void OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) override {
        // The base binds the widget to the event, which the tests check through behaviour. It runs
        // first, so that the reported priority replaces whatever it leaves in openPriority.
        CommonGameEventWidget::OnOpen(std::move(gameEvent), openPriority);
        openPriority = report;
    }
    void Refresh() override { ++refreshed; }
    void RefreshInactive() override { ++refreshedInactive; }
    void OnClose() override { ++closed; }
};

// A kind the player may or may not end, answering the confirmation as the test says.
class ClosableEvent final : public GameEventBehaviour {
public:
    using GameEventBehaviour::GameEventBehaviour;
    bool CanUserClose() const override { return canClose; }
    // Finishes at once with the set answer, so no dialog has to be played.
    korv::Task<bool> UserClose() override { co_return confirm; }
    bool canClose = false;
    bool confirm = false;
};

// Adds nothing to the common screen; a concrete type is needed for ShowRaw to name it.
class FairScreen final : public CommonGameEventScreen<GameEventBehaviour> {
public:
    BOOST_DESCRIBE_CLASS(FairScreen, (), (), (), ())
};

// A screen of three tabs, each page holding one reporting widget, as its scene file lays it out.
class EventScreenTest : public ::testing::Test {
protected:
    // Builds the scene once; the tests then open and close this same screen repeatedly, so state
    // left by one opening is still there at the next.
    EventScreenTest() {
        screen = &w.Screen<FairScreen>("FairScreen", [this](FairScreen& s, engine::core::SceneObject& o) {
            tabs.Build(w, s, o);
            // Widget i lives on page i, so one index serves for the tab, its page and its widget.
            for (std::size_t i = 0; i < tabs.size(); ++i) widgets[i] = &w.Object("Widget", tabs.Page(i)).Add<ReportingWidget>();
            // The counters hang directly under the screen and not on a page, so they are present
            // whichever tab is open.
            engine::core::SceneObject& counters = w.Object("Counters", o);
            premium = &w.Object("Premium", counters).Add<GameEventCurrencyWidget>();
            // Rewards are matched to a currency widget by this type; a currency of another type
            // finds no widget here.
            premium->type = configs::EventCurrencyType::Premium;
            premium->flyTarget = &w.Object("Premium target", premium->Owner()).Add<ItemDropViewFlyTarget>();
            points = &w.Object("Score", counters).Add<GameEventScoreWidget>();
            points->flyTarget = &w.Object("Score target", points->Owner()).Add<ItemDropViewFlyTarget>();
            closeButton = &w.Object("Close", o);
            closeButton->Add<engine::ui::UiRect>();
            closeButton->Add<engine::ui::Button>();
            // Sits on the button's own object, so the object's active flag tells whether the
            // player is offered the close.
            close = &closeButton->Add<GameEventCloseWidget>();
        });
        w.Load();
    }
    // Opens the fixture's screen for the given event and runs the frames it needs to settle. The
    // result of ShowRaw is dropped, since the tests look at the screen itself.
    void Open(std::shared_ptr<GameEventBehaviour> gameEvent) {
        (void)UIScreen<>::ShowRaw<FairScreen>(std::move(gameEvent));
        w.world.Frames(5);
    }
    // Has to run between two openings in a loop, so that the next case starts from a closed
    // screen.
    void CloseScreen() {
        screen->Close();
        w.world.Frames(5);
    }
    bool Showing() const { return screen->visible(); }
    // The index of the selected tab, comparable with the indexes of tabs and widgets.
    int OpenTab() const { return tabs.Selected(*screen); }

    // Declared first, so it is destroyed last, after the helpers whose objects it holds.
    testing::EventScreenWorld w;
    FairScreen* screen = nullptr;
    testing::EventScreenTabs<3> tabs;
    std::array<ReportingWidget*, 3> widgets{};
    engine::core::SceneObject* closeButton = nullptr;
    GameEventCloseWidget* close = nullptr;
    GameEventCurrencyWidget* premium = nullptr;
    GameEventScoreWidget* points = nullptr;
};

TEST_F(EventScreenTest, TheWidgetThatAsksMostOpensItsTab) {
    // The first tab is the main one and wins unless a widget asks for at least Normal. At equal
    // priority the tab already selected wins, then the first in hierarchy order: with rewards on
    // tabs 1 and 2, a selection of 0 opens 1 and a selection of 2 opens 2.
    const struct {
        const char* name;
        std::array<OpenPriority, 3> reports;
        int selectedBefore;  // -1: whatever the last opening left
        bool thirdTabHidden;
        int opens;
    } cases[] = {
        {"every widget reports none", {OpenPriority::None, OpenPriority::None, OpenPriority::None}, 1, false, 0},
        {"a widget reporting 4 (UnclaimedReward) on the second tab makes the screen open there",
         {OpenPriority::None, OpenPriority::UnclaimedReward, OpenPriority::None}, 0, false, 1},
        {"two rewards: the first in hierarchy order",
         {OpenPriority::None, OpenPriority::UnclaimedReward, OpenPriority::UnclaimedReward}, 0, false, 1},
        {"two rewards: the one whose tab is selected already",
         {OpenPriority::None, OpenPriority::UnclaimedReward, OpenPriority::UnclaimedReward}, 2, false, 2},
        {"a tie with the main tab goes to the selected tab", {OpenPriority::None, OpenPriority::Normal, OpenPriority::None}, 1, false, 1},
        {"a tie with the main tab, another tab selected", {OpenPriority::None, OpenPriority::Normal, OpenPriority::None}, 0, false, 0},
        {"below the main tab's priority", {OpenPriority::None, OpenPriority::Inactive, OpenPriority::None}, 1, false, 0},
        {"a widget on an inactive tab never decides", {OpenPriority::None, OpenPriority::None, OpenPriority::UserRequest}, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < widgets.size(); ++i) widgets[i]->report = c.reports[i];
        // Hidden before the opening, so even UserRequest on its page must not pull the screen
        // there.
        tabs[2]->Owner().SetActive(!c.thirdTabHidden);
        // Moves the selection while the screen is closed, standing in for what an earlier visit
        // left behind.
        if (c.selectedBefore >= 0) screen->selectedTab->Move(tabs[static_cast<std::size_t>(c.selectedBefore)]);
        // Kept in a local, so the binding check compares with the very behaviour that was passed
        // in.
        const auto gameEvent = w.Behaviour();
        Open(gameEvent);
        // A screen that did not open would still report the old selection, so the tab check is
        // worth nothing without this.
        ASSERT_TRUE(Showing());
        EXPECT_EQ(OpenTab(), c.opens);
        EXPECT_EQ(screen->selected(), &tabs[static_cast<std::size_t>(c.opens)]->Owner()) << "the tutorials see the same tab";
        for (ReportingWidget* widget : widgets) EXPECT_EQ(widget->behaviour, gameEvent) << "every widget binds itself, hidden ones too";
        CloseScreen();
        tabs[2]->Owner().SetActive(true);
    }
}

TEST_F(EventScreenTest, OnlyTheOpenTabsWidgetsRefreshAndEveryWidgetHearsTheClose) {
    // Makes the screen open on a page other than the main one, so that the refreshes cannot come
    // from a default selection.
    widgets[1]->report = OpenPriority::UnclaimedReward;
    Open(w.Behaviour());
    ASSERT_EQ(OpenTab(), 1);
    // How often the open page refreshes is not fixed, so more than zero is enough; for the hidden
    // page the count must be exactly zero.
    EXPECT_GT(widgets[1]->refreshed, 0);
    EXPECT_EQ(widgets[0]->refreshed, 0) << "a page not shown is not refreshed";
    EXPECT_GT(widgets[0]->refreshedInactive, 0) << "but hears the inactive refresh";
    EXPECT_TRUE(widgets[1]->isFullyOpened);
    EXPECT_FALSE(widgets[0]->isFullyOpened);
    // A tab's click goes through the screen's selection.
    tabs[0]->SelectClick();
    // No frame runs after the click: the selection and the refresh have to happen within it.
    EXPECT_EQ(OpenTab(), 0);
    EXPECT_GT(widgets[0]->refreshed, 0);
    EXPECT_TRUE(widgets[0]->isFullyOpened) << "a page shown after the opening is told it is fully opened";
    EXPECT_FALSE(widgets[1]->isFullyOpened);
    CloseScreen();
    // Exactly one call each, including the third widget, whose page was never shown.
    for (ReportingWidget* widget : widgets) EXPECT_EQ(widget->closed, 1);
}

// The HUD's fly target while an event screen is on top: the currency widget of the currency's type,
// else the score widget; without such a widget still the screen's (found, none).
TEST_F(EventScreenTest, RewardsLandOnTheOpenScreensWidgets) {
    auto premiumCurrency = configs::testing::MakeComponent<configs::GameEventCurrencySystem>(2, "FairGems");
    premiumCurrency->currencyType = configs::EventCurrencyType::Premium;
    // Keeps its default currency type, which no widget on this screen carries.
    auto plainCurrency = configs::testing::MakeComponent<configs::GameEventCurrencySystem>(3, "FairCoins");
    // Has to come before the target function is read, as the registration provides it.
    InstallLiveEvents();
    // A reference into the shared services, so it must not be used after the Reset at the end.
    const auto& target = HomeServices::Current().eventScreenTarget;
    // Starts as true, so that the false below can only come from the call.
    bool found = true;
    EXPECT_EQ(target(SpecialRewardType::GameEventScoring, nullptr, found), nullptr);
    EXPECT_FALSE(found) << "no event screen is open";
    Open(w.Behaviour());
    const struct {
        const char* name;
        SpecialRewardType type;
        const ISpecialReward* reward;
        ItemDropViewFlyTarget* lands;
    } cases[] = {
        {"points", SpecialRewardType::GameEventScoring, nullptr, points->flyTarget.Get()},
        {"the premium currency", SpecialRewardType::GameEventCurrency, premiumCurrency.get(), premium->flyTarget.Get()},
        {"a currency without its widget", SpecialRewardType::GameEventCurrency, plainCurrency.get(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set to the opposite of the expected value before each call, for the same reason.
        found = false;
        EXPECT_EQ(target(c.type, c.reward, found), c.lands);
        // True even where the target is null: the caller can tell a screen without a fitting
        // widget from no open screen at all.
        EXPECT_TRUE(found);
    }
    CloseScreen();
    // The services are shared beyond this fixture, so the registration is removed before other
    // tests run.
    HomeServices::Reset();
}

// The score widget keeps a scoring system preset in its layout only when it is this event's.
TEST_F(EventScreenTest, TheScoreWidgetTakesThisEventsScoringSystem) {
    auto main = configs::testing::MakeComponent<configs::GameEventSimpleScoringSystem>(4, "FairPoints");
    auto objective = configs::testing::MakeComponent<configs::GameEventSimpleScoringSystem>(5, "FairObjective");
    // The only system here given a type; the lookup by MainObjective has to find it although it is
    // listed after the other.
    objective->systemType = configs::ScoringSystemType::MainObjective;
    auto other = configs::testing::MakeItem<configs::GameEventData>(0x6302, "OtherFair");
    // Has the same number, 4, as this event's own system, so the number alone cannot show which
    // event it belongs to.
    auto foreign = configs::testing::MakeComponent<configs::GameEventSimpleScoringSystem>(4, "OtherPoints");
    other->elements = {foreign};
    // The order matters: with no system of the wanted type, the first scoring system in the list
    // is taken, which is main. The startup stays in the list, since the behaviours are built on
    // it.
    w.event->elements = {w.startup, main, objective};
    // Loads after both events have their elements, so the systems are known as parts of their
    // events.
    w.Load({other});
    const struct {
        const char* name;
        std::shared_ptr<configs::GameEventScoringSystem> preset;
        configs::ScoringSystemType type;
        std::shared_ptr<configs::GameEventScoringSystem> shown;
    } cases[] = {
        {"none preset: the event's of the type", nullptr, configs::ScoringSystemType::MainObjective, objective},
        {"none of the type: the event's first", nullptr, configs::ScoringSystemType::GlobalTasks, main},
        {"a preset of this event stays", objective, configs::ScoringSystemType::Default, objective},
        {"a preset of another event gives way", foreign, configs::ScoringSystemType::Default, main},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each case, because opening replaces the widget's system in place. In the
        // third case the preset stays although its type differs from the one asked for: a preset
        // of this event goes before the type.
        points->scoringSystem = c.preset;
        points->systemType = c.type;
        Open(w.Behaviour());
        EXPECT_EQ(points->scoringSystem, c.shown);
        CloseScreen();
    }
}

TEST_F(EventScreenTest, AScreenOpenedTenSecondsBeforeTheEndClosesItselfTenSecondsLater) {
    // Set before the behaviour is made, so the screen opens with the short end already in place.
    w.EndsIn(10);
    Open(w.Behaviour());
    ASSERT_TRUE(Showing());
    w.Advance(9);
    EXPECT_TRUE(Showing());
    // 9 + 1 reaches the 10 seconds exactly, so the close is due at the end itself and not some
    // time after it.
    w.Advance(1);
    w.world.Frames(5);
    EXPECT_FALSE(Showing()) << "A screen opened 10 s before the event's end closes itself 10 s later.";
}

TEST_F(EventScreenTest, TheCloseWidgetShowsOnlyForKindsThePlayerMayEndAndClosesOnAConfirmation) {
    // The first case answers yes to the confirmation and the screen still stays, so the right to
    // end the event is checked before the answer counts.
    const struct {
        const char* name;
        bool canClose;
        bool confirm;
        bool shown;
        bool staysOpen;
    } cases[] = {
        {"a kind the player may not end", false, true, false, true},
        {"the player declines", true, false, true, true},
        {"the player confirms", true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made by hand from the world's startup and record, because the test needs its own kind of
        // behaviour.
        auto gameEvent = std::make_shared<ClosableEvent>(w.startup, w.record);
        // Set before opening, which is when the button is shown or hidden.
        gameEvent->canClose = c.canClose;
        gameEvent->confirm = c.confirm;
        Open(gameEvent);
        EXPECT_EQ(closeButton->ActiveSelf(), c.shown);
        // Called directly, so it also runs where the button is hidden and could not be tapped.
        close->UserCloseEvent();
        w.world.Frames(5);
        EXPECT_EQ(Showing(), c.staysOpen);
        // After a confirmation the screen has closed itself; in the other cases it must be closed
        // before the next opening.
        if (Showing()) CloseScreen();
    }
}

// The rating widget over hand-finished sprite loads: which sprite it asks for shows which icon.
class RatingWidgetTest : public ::testing::Test {
protected:
    // In order of place: index 0 is for place 1, so place 2 asks for index 1.
    static constexpr std::array<const char*, 3> kIcons = {"1a000000000000000000000000000001", "1a000000000000000000000000000002",
                                                          "1a000000000000000000000000000003"};
    // Decreased refers to the number: from 9 to 7 the place number falls, which is a better rank.
    static constexpr const char* kDecreased = "1a0000000000000000000000000000d1";
    static constexpr const char* kIncreased = "1a0000000000000000000000000000e1";

    // Builds the widget on a bare object without a screen; the tests call RefreshState directly
    // with the places they want.
    RatingWidgetTest() {
        engine::core::SceneObject& root = w.world.table().Create("Rating");
        rating = &root.Add<GameEventRatingWidget>();
        rating->firstPlaceImage = &w.Object("First place", root).Add<engine::ui::SpriteImage>();
        engine::core::SceneObject& container = w.Object("Place", root);
        rating->nonFirstPlaceContainer = &container;
        rating->nonFirstPlace = &w.Object("Number", container).Add<LText>();
        rating->placeDifference = &w.Object("Change", root).Add<engine::ui::SpriteImage>();
        // The list's length sets how many top places show an icon: with three entries, place 3
        // still has one and place 7 shows its number.
        for (const char* icon : kIcons) rating->firstPlaceIcons.push_back(SpriteReference(korv::Guid::Parse(icon)));
        rating->placeDecreased = SpriteReference(korv::Guid::Parse(kDecreased));
        rating->placeIncreased = SpriteReference(korv::Guid::Parse(kIncreased));
    }
    // Looks among the loads not yet finished. The text is parsed and printed again, so that both
    // sides use the same spelling of the key.
    bool Asked(const char* guid) const { return loads.pending.count(korv::Guid::Parse(guid).ToString()) != 0; }

    testing::EventScreenWorld w;
    // After the world, whose bundler installs its own loader.
    testing::PendingSpriteLoads loads;
    GameEventRatingWidget* rating = nullptr;
};

TEST_F(RatingWidgetTest, TopPlacesShowTheirIconOthersTheNumberAndAChangeItsDirection) {
    const struct {
        const char* name;
        std::int32_t place;
        // 0 stands for no place viewed before and gives no change mark; nor does a place equal to
        // the last one.
        std::int32_t lastViewed;
        const char* icon;  // null: the number
        const char* change;  // null: no change mark
    } cases[] = {
        {"place 2 with three icons shows icon 2", 2, 0, kIcons[1], nullptr},
        {"place 3 is the last icon", 3, 3, kIcons[2], nullptr},
        {"place 7 shows the number", 7, 0, nullptr, nullptr},
        {"last viewed 9, now 7: placeDecreased", 7, 9, nullptr, kDecreased},
        {"last viewed 1, now 2: placeIncreased", 2, 1, kIcons[1], kIncreased},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case asked for; otherwise a sprite requested there could pass
        // for one requested here.
        loads.FinishAll();
        // Hidden first, so that the active flag below proves RefreshState shows the widget itself.
        rating->Owner().SetActive(false);
        rating->RefreshState(c.place, c.lastViewed);
        EXPECT_TRUE(rating->Owner().ActiveSelf());
        EXPECT_EQ(rating->firstPlaceImage->Owner().ActiveSelf(), c.icon != nullptr);
        // Icon and number exclude each other: exactly one of them is active in each case.
        EXPECT_EQ(rating->nonFirstPlaceContainer->ActiveSelf(), c.icon == nullptr);
        if (c.icon != nullptr) {
            EXPECT_TRUE(Asked(c.icon));
        } else {
            EXPECT_EQ(rating->nonFirstPlace->text()->Text(), std::to_string(c.place));
        }
        EXPECT_EQ(rating->placeDifference->Owner().ActiveSelf(), c.change != nullptr);
        if (c.change != nullptr) {
            EXPECT_TRUE(Asked(c.change));
        }
    }
    // The last case left its change mark showing, so this call has something to hide.
    rating->HidePlaceChanges();
    EXPECT_FALSE(rating->placeDifference->Owner().ActiveSelf());
}

TEST_F(RatingWidgetTest, NoPlaceLeavesTheWidgetHidden) {
    rating->Owner().SetActive(false);
    // Place 0 means the player has no place. The last viewed 4 must not be enough to bring the
    // widget up.
    rating->RefreshState(0, 4);
    EXPECT_FALSE(rating->Owner().ActiveSelf());
}

}  // namespace
}  // namespace tamrows::client
