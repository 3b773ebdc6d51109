/*
 * Checks how a score becomes a position on a track of goals, and how the track marks goals as
 * reached, collectable or still to come. The pure mapping from score to goal progress is tested
 * first, without a scene. The fixture then wires a track with a bar, a level label and one goal
 * template, and feeds it through Set, where the previous score decides whether the bar jumps or
 * animates. The last test taps goal elements and follows the event up to the track.
 */
#include "client/widgets/popups/progress_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/read_component.h"

namespace tamrows::client::testing {
namespace {

using configs::GameEventScoreAward;
using configs::ItemStack;

// Each goal awards as much money as its score, so the awards differ between goals. Scores are
// given in ascending order, as the mapping counts the goals passed.
std::vector<GameEventScoreAward> Goals(std::vector<std::int32_t> scores) {
    std::vector<GameEventScoreAward> goals;
    for (std::int32_t score : scores) {
        GameEventScoreAward goal;
        goal.score = score;
        goal.awards = {ItemStack::Money(score)};
        goals.push_back(goal);
    }
    return goals;
}

TEST(ProgressViewScores, ScoresMapToGoalsReachedAndTheWayToTheNext) {
    const auto goals = Goals({10, 20, 40});
    struct Case {
        std::int32_t score;
        float expected;
    };
    // The whole part is the number of goals reached and the fraction is the way from the last one
    // to the next: 15 gives 1 + (15 - 10) / (20 - 10) = 1.5, and 30 gives 2 + 10 / 20 = 2.5. Past
    // the last goal the result stays at the goal count, so 55 gives 3 like 40.
    for (const Case c : {Case{0, 0}, Case{5, 0.5f}, Case{10, 1}, Case{15, 1.5f}, Case{30, 2.5f}, Case{40, 3}, Case{55, 3}}) {
        SCOPED_TRACE(c.score);
        EXPECT_FLOAT_EQ(ProgressView::ScoreToGoalProgress(goals, c.score), c.expected);
    }
    EXPECT_FLOAT_EQ(ProgressView::ScoreToGoalProgress({}, 7), 0) << "no goals";
}

// A track under the canvas: a bar rect, a level label and a goal element template in a row.
class ProgressViewTest : public PopupTest {
protected:
    // The track is inactive while its parts are attached, so whatever runs on activation finds the
    // bar, label and template in place. OnCreated is then called by hand, before the first frame.
    ProgressViewTest() {
        engine::core::SceneObject& object = Tappable("Track");
        object.SetActive(false);
        view = &object.Add<ProgressView>();
        engine::core::SceneObject& bar = world.gui.Object("Bar", &object);
        auto& fill = bar.Add<engine::ui::UiRect>();
        view->progress.bar = &fill;
        view->levelCount = &world.gui.Object("Level", &object).Add<LText>();
        engine::core::SceneObject& row = world.gui.Object("Row", &object);
        engine::core::SceneObject& element = world.gui.Object("Goal", &row);
        element.Add<engine::ui::UiRect>();
        auto& goal = AddRead<ProgressViewElement>(element);
        goal.canCollectWidget = &world.gui.Object("Collect", &element);
        goal.completed = &world.gui.Object("Done", &element);
        goal.count = &world.gui.Object("Count", &element).Add<LText>();
        view->goalList.view = &goal;
        object.SetActive(true);
        view->OnCreated();
        world.Frames();
    }
    // Passes the current goals member, so a test changes the track by assigning goals first. The
    // tests give -1 as prev when no score has been shown before; canCollectNext allows the goal
    // after the reached ones to be highlighted.
    void Set(std::int32_t count, std::int32_t level, std::int32_t prev, bool canCollectNext = false) {
        view->SetAwards(nullptr, count, level, goals, prev, true, {}, canCollectNext, false);
    }
    bool Highlighted(int index) const {
        return view->goalList.Elements().at(index)->canCollectWidget->ActiveSelf();
    }

    std::vector<GameEventScoreAward> goals = Goals({10, 20, 40});
    ProgressView* view = nullptr;
};

TEST_F(ProgressViewTest, AScoreBelowTheLastShownJumpsAndAHigherOneAnimates) {
    Set(10, 1, -1);
    EXPECT_TRUE(view->progress.initialized()) << "the first setting is immediate";
    // Score 10 reaches one goal of three, so the bar's share is 1/3. Goals take equal lengths of
    // the bar, whatever the distance between their scores.
    EXPECT_FLOAT_EQ(view->progress.anchorValue(), view->progress.GetAnchorValue(1.0f / 3));
    Set(30, 2, 10);
    EXPECT_TRUE(view->progress.animation()) << "progress made since the last showing animates";
    // A new cycle: the score went down, the bar jumps at once.
    Set(5, 0, 30);
    EXPECT_FALSE(view->progress.animation());
    // Score 5 is half the way to the first goal, which makes 0.5 of 3 goals. The animation towards
    // 30 started above must be dropped; the check after 120 frames would catch it still moving the
    // bar.
    EXPECT_FLOAT_EQ(view->progress.anchorValue(), view->progress.GetAnchorValue(0.5f / 3));
    world.Frames(120);
    EXPECT_FLOAT_EQ(view->progress.anchorValue(), view->progress.GetAnchorValue(0.5f / 3)) << "no animation runs on";
    EXPECT_EQ(Caption(*view->levelCount), "Relative 0 3");
}

TEST_F(ProgressViewTest, TheNextCollectableGoalIsHighlightedUntilAllAreReached) {
    struct Case {
        std::int32_t level;
        bool canCollectNext;
        int highlighted;  // -1: none
    };
    // The level is also the index of the next goal: level 2 highlights element 2. At level 3 no
    // goal is left, so nothing is highlighted even with canCollectNext set.
    for (const Case c : {Case{2, true, 2}, Case{0, true, 0}, Case{3, true, -1}, Case{2, false, -1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.canCollectNext ? " collectable" : ""));
        // Takes the score of the last goal reached, for example goals[1] = 20 at level 2. Level 0
        // has none, so the index is held at 0 instead of running below the array.
        Set(goals[static_cast<std::size_t>(std::max(c.level - 1, 0))].score, c.level, -1, c.canCollectNext);
        ASSERT_EQ(view->goalList.itemsCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Highlighted(i), i == c.highlighted) << "element " << i;
            EXPECT_EQ(view->goalList.Elements().at(i)->IsCompleted(), i < c.level) << "element " << i;
        }
    }
}

TEST_F(ProgressViewTest, ExcludingTheLastGoalAndAnEmptyTrack) {
    goals = Goals({10, 20, 40, 80});
    // The flag removes the last goal's element but not the goal itself: three elements are listed
    // while the label still counts to 4.
    view->excludeLastGoal = true;
    Set(25, 2, -1);
    EXPECT_EQ(view->goalList.itemsCount(), 3);
    EXPECT_EQ(Caption(*view->levelCount), "Relative 2 4");
    // The next goal counts the score against its own; reached ones hide their count.
    EXPECT_FALSE(view->goalList.Elements().at(1)->count->Owner().ActiveSelf());
    EXPECT_EQ(WidgetTest::Caption(*view->goalList.Elements().at(2)->count), "Relative 25 40");
    goals.clear();
    // The goals were emptied in place, so the same view must drop its three elements and hide the
    // bar, without dividing the score by a goal count of zero.
    Set(25, 0, 25);
    EXPECT_EQ(view->goalList.itemsCount(), 0);
    EXPECT_FALSE(view->progress.bar->Owner().ActiveSelf()) << "an empty track shows an empty bar";
}

// A tap on the collectable goal raises the track's event with that element; a tap on another
// goal, or on a collectable one outside a track, shows nothing of the event.
TEST_F(ProgressViewTest, ATapOnTheCollectableGoalRaisesTheTracksEvent) {
    // With 10 and 20 reached, element 2 is the collectable one. Element 0 is already reached, so
    // the second tap must leave the counter at 1.
    Set(20, 2, -1, true);
    int raised = 0;
    auto listener = view->onCollectNextRewardClick.AddListener([&] { ++raised; });
    engine::ui::PointerData tap;
    ProgressViewElement* next = view->goalList.Elements().at(2);
    next->OnPointerClick(tap);
    EXPECT_EQ(raised, 1);
    // The event carries no argument; a listener learns which goal was tapped from clickedElement.
    EXPECT_EQ(view->clickedElement.Get(), next);
    view->goalList.Elements().at(0)->OnPointerClick(tap);
    EXPECT_EQ(raised, 1) << "a goal that cannot be collected opens its tooltip instead";
}

}  // namespace
}  // namespace tamrows::client::testing
