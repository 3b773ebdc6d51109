#include "client/features/tutorials/scenarios/events/cart_event_items_tutorial.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/scenarios/events/tests/support/cart_event_world.h"
#include "client/screens/home/common/home_services.h"

namespace tamrows::client::testing {
namespace {

using Result = TutorialSystem::Result;

// "The start tutorial's click on the HUD icon opens the event screen, and the store walk-through
// continues on that screen within the same tutorial." The player follows every pointer: orders,
// bonus, shop tab, the first shop item, leaderboard tab, main tab; each forced click reaches its
// part, and the award tooltip the bonus click opened is closed before the shop tab is selected.
TEST(CartEventTutorials, TheStartTutorialOpensTheScreenFromItsIconAndWalksThroughItsStore) {
    CartEventWorld w;
    ASSERT_NE(w.EventIcon(), nullptr) << "the HUD lists the cart event";
    const korv::Task<Result> run = w.Start(CartEventItemsTutorial::StartTutorial());
    ASSERT_TRUE(w.TapPointed(w.EventIcon())) << "the arrow points at the event's side icon";
    EXPECT_EQ(w.iconClicks, 1) << "the click reached the icon and opened the screen";
    w.Frames(10);
    FakeCartScreen& s = *w.cart;
    ASSERT_TRUE(s.visible());
    EXPECT_EQ(w.ShownText(false), CartEventItemsTutorial::CartText2->placeholder()) << "the opening text, upper left";
    w.TapAnywhere();
    ASSERT_TRUE(w.ArrowReaches(s.orderViews[0]));
    EXPECT_EQ(w.ShownText(true), CartEventItemsTutorial::CartText3->placeholder()) << "at the first order, upper right";
    const std::vector<engine::core::SceneObject*> pointed = {s.orderViews[0], nullptr, s.orderViews[2], s.bonus,
                                                             s.tabs[1], nullptr, s.tabs[2], s.tabs[0]};
    for (std::size_t i = 0; i < pointed.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        if (pointed[i] == nullptr) {
            w.Frames(5);
            w.TapAnywhere();
            continue;
        }
        ASSERT_TRUE(w.TapPointed(pointed[i]));
    }
    w.RunOut(run);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished) << "the same tutorial ran on to the end";
    const std::vector<const engine::core::SceneObject*> expected = {s.orderViews[0], s.orderViews[2], s.bonus,
                                                                    s.tabs[1],       s.tabs[2],       s.tabs[0]};
    EXPECT_EQ(s.clicked, expected) << "each forced click reached its part";
    EXPECT_EQ(s.tooltipOpenAtSelect, (std::vector<bool>{false, false, false}))
        << "the award tooltip was closed before the shop tab";
    EXPECT_EQ(s.selected(), s.tabs[0]) << "back on the main page";
}

// A screen that opens on its shop page (something there is affordable) is turned to the main
// page before the walk points at the first order, which only that page shows.
TEST(CartEventTutorials, TheStartTutorialBeginsOnTheMainPageWhenTheScreenOpensOnAnother) {
    CartEventWorld w;
    ASSERT_NE(w.EventIcon(), nullptr);
    FakeCartScreen& s = *w.cart;
    s.Select(s.tabs[1]);
    const korv::Task<Result> run = w.Start(CartEventItemsTutorial::StartTutorial());
    ASSERT_TRUE(w.TapPointed(w.EventIcon()));
    w.Frames(10);
    EXPECT_EQ(s.selected(), s.tabs[0]) << "the walk starts on the main page";
    w.TapAnywhere();
    EXPECT_TRUE(w.ArrowReaches(s.orderViews[0]));
}

// The start tutorial fails rather than point at nothing: without the event's HUD icon it aborts
// with the event's text form, and once the event screen is closed under it the forced click on
// the first order (a part of a screen that is gone: none) aborts after the activity check.
TEST(CartEventTutorials, TheStartTutorialAbortsWithoutItsIconOrOnceItsScreenIsGone) {
    struct Case {
        const char* name;
        std::function<void(CartEventWorld&)> before;
        bool closeScreen;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no running cart event", [](CartEventWorld& w) { w.gameEvents.events[w.cartEvent]->state = configs::GameEventProgressState::Completed; }, false,
         "Tutorial aborted: Event icon does not exist for event "},
        {"the running event has no side icon",
         [](CartEventWorld&) {
             HomeServices::Current().eventOfData = [](const configs::GameItem&) { return std::shared_ptr<ITemporaryEvent>(); };
         },
         false,
         "Tutorial aborted: Event icon does not exist for event Cart festival"},
        {"the event screen closed after the opening text", [](CartEventWorld&) {}, true,
         "Tutorial aborted: Tutorial target is inactive (Timeout)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CartEventWorld w;
        c.before(w);
        w.Frames(2);
        const korv::Task<Result> run = w.Start(CartEventItemsTutorial::StartTutorial());
        if (c.closeScreen) {
            ASSERT_TRUE(w.TapPointed(w.EventIcon()));
            w.Frames(10);
            w.cart->Close();
            w.Frames(10);
            w.TapAnywhere();
        }
        w.RunOut(run, 180);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Failed);
        EXPECT_TRUE(w.entities.world.Logged(c.message));
        EXPECT_EQ(w.layer->arrowTarget(), nullptr);
    }
}

// The rating tutorial on the open screen: the forced click on the leaderboard tab (its text upper
// left), a tap with the arrow at the player's own row (its text upper right), then the last text.
TEST(CartEventTutorials, TheRatingTutorialOpensTheLeaderboardAndPointsAtThePlayersRow) {
    CartEventWorld w;
    (void)UIScreen<>::ShowRaw<FakeCartScreen>();
    w.Frames(10);
    FakeCartScreen& s = *w.cart;
    const korv::Task<Result> run = w.Start(CartEventItemsTutorial::RatingTutorial(s));
    ASSERT_TRUE(w.ArrowReaches(s.tabs[2]));
    EXPECT_EQ(w.ShownText(false), CartEventItemsTutorial::LeaderBoardText1->placeholder());
    w.TapUi(*s.tabs[2]);
    EXPECT_EQ(s.selected(), s.tabs[2]) << "the click reached the tab";
    ASSERT_TRUE(w.ArrowReaches(s.leaderboard->playerRow()));
    EXPECT_EQ(w.ShownText(true), CartEventItemsTutorial::LeaderBoardText2->placeholder());
    w.TapAnywhere();
    w.Frames(3);
    EXPECT_EQ(w.ShownText(true), CartEventItemsTutorial::LeaderBoardText3->placeholder());
    w.TapAnywhere();
    w.RunOut(run);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
}

}  // namespace
}  // namespace tamrows::client::testing
