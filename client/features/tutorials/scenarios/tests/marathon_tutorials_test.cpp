#include "client/features/tutorials/scenarios/events/marathon_tutorials.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/features/tutorials/tests/support/tutorial_world.h"
#include "engine/host/input_script.h"
#include "engine/ui/controls.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using Result = TutorialSystem::Result;

// A marathon screen whose parts are buttons of the tutorial world's screen canvas: the quests,
// the tabs, the score, the first leaderboard row's rewards (with `gifts`), the player's avatar and
// the first pass step's collect button. Parts a test leaves out are null.
class FakeMarathonScreen final : public IMarathonGameEventScreen,
                                 public IGameEventLeaderboardView,
                                 public IGameEventLeaderboardElement,
                                 public IGameEventBattlePassView,
                                 public IGameEventScoreWidget {
public:
    // The parts sit at least 200 units apart, so that a tap aimed at one by name has its own spot.
    // Without `gifts` no such button is made at all, and giftsObject() answers null.
    explicit FakeMarathonScreen(TutorialWorld& t, bool gifts = true)
        : quest(&t.Button("Quest", {-600, 300})),
          timer(&t.Button("Timer", {-600, 100})),
          start(&t.Button("Start", {-600, -100})),
          main(&t.Button("Main tab", {-800, -400})),
          ratingTab(&t.Button("Rating tab", {-600, -400})),
          passTab(&t.Button("Pass tab", {-400, -400})),
          points(&t.Button("Score", {600, 300})),
          giftsList(gifts ? &t.Button("Gifts", {600, 100}) : nullptr),
          avatar(&t.Button("Avatar", {600, -100})),
          collect(&t.Button("Collect", {600, -300})) {}

    std::vector<SceneObject*> inactiveQuests() const override { return {quest}; }
    SceneObject* questTimer() const override { return timer; }
    SceneObject* startButton() const override { return start; }
    SceneObject* mainTab() const override { return main; }
    // Fixed at the main tab, and Select() does nothing: a tab tap never changes what the fake
    // reports, so the tests follow the arrow instead of the selected tab.
    SceneObject* selected() const override { return main; }
    void Select(SceneObject*) override {}
    SceneObject* GetTabWithWidget(GameEventWidgetKind kind) const override {
        if (kind == GameEventWidgetKind::Leaderboard) return ratingTab;
        if (kind == GameEventWidgetKind::SeasonPass) return passTab;
        return nullptr;
    }
    IGameEventShopView* GetShopWidget(GameEventShopType) const override { return nullptr; }
    // The fake is its own leaderboard, pass and score widget. These accessors are const but hand
    // out mutable pointers, hence the const_cast.
    IGameEventLeaderboardView* leaderboardWidget() const override { return const_cast<FakeMarathonScreen*>(this); }
    IGameEventBattlePassView* battlePassWidget() const override { return const_cast<FakeMarathonScreen*>(this); }
    IGameEventScoreWidget* scoreWidget() const override { return const_cast<FakeMarathonScreen*>(this); }
    SceneObject* fullPageRewardLine() const override { return nullptr; }

    // The single row is the fake itself, so the first place's giftsObject() is the one chosen by
    // `gifts`.
    std::vector<IGameEventLeaderboardElement*> rows() const override { return {const_cast<FakeMarathonScreen*>(this)}; }
    // The row and the avatar are the same object, so an arrow at either one reads "Avatar".
    SceneObject* playerRow() const override { return avatar; }
    SceneObject* playerAvatar() const override { return avatar; }
    bool HasLeaderboard() const override { return true; }
    SceneObject* giftsObject() const override { return giftsList; }
    std::vector<SceneObject*> freeCollectButtons() const override { return {collect}; }
    SceneObject* score() const override { return points; }

    // Plain pointers: the fake's destructor leaves the buttons in the world, and a test that
    // builds another screen must destroy them first. Members are initialised in this order, which
    // is therefore also the order in which the buttons are created.
    SceneObject *quest, *timer, *start, *main, *ratingTab, *passTab, *points, *giftsList, *avatar, *collect;
};

class MarathonTutorialsTest : public ::testing::Test {
protected:
    TutorialWorld t;

    // Presses and releases on the named part, then runs two more frames so that the tutorial can
    // react before the caller looks at the arrow.
    void Tap(const std::string& name) {
        engine::host::testing::InputScript script(t.w.host());
        script.TapOn("Screen/" + name);
        script.Run();
        t.Frames(2);
    }
};

// "The ratings pointers end early at the first touch; the score pointer otherwise stays 10 s, the
// others 5 s." A first place without its rewards' view is left out. A tap ends one pointer: its
// release does not end the next.
TEST_F(MarathonTutorialsTest, TheRatingsPointersStayTheirSecondsOrEndAtTheFirstTouch) {
    enum class Touch { None, HeldFinger, Tap };
    struct Case {
        const char* name;
        bool gifts;
        Touch touch;
        // The names expected under the arrow, in order; each one must have ended before the next
        // is checked.
        std::vector<const char*> pointers;
    };
    const std::vector<Case> cases = {
        {"untouched: 10 s at the score, 5 s at the rewards and the avatar", true, Touch::None, {"Score", "Gifts", "Avatar"}},
        {"a touch ends each pointer", true, Touch::HeldFinger, {"Score", "Gifts", "Avatar"}},
        {"a tap ends each pointer, one at a time", true, Touch::Tap, {"Score", "Gifts", "Avatar"}},
        {"no rewards view on the first place: no pointer at it", false, Touch::None, {"Score", "Avatar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialWorld& w = t;
        FakeMarathonScreen screen(w, c.gifts);
        const korv::Task<Result> run = w.Start(MarathonTutorials::RatingsTutorial(screen));
        w.Frames(1);
        ASSERT_EQ(w.layer->arrowTarget(), screen.ratingTab);
        Tap("Rating tab");
        // The next finger to press with. Three held pointers use fingers 1, 2 and 3 and leave 4
        // here; in the other cases it stays 1.
        int fingers = 1;
        for (const char* pointer : c.pointers) {
            ASSERT_NE(w.layer->arrowTarget(), nullptr);
            EXPECT_EQ(w.layer->arrowTarget()->name, pointer);
            EXPECT_TRUE(w.layer->textActive());
            if (c.touch == Touch::Tap) {
                // "B" is none of the fake's parts, so the tap ends the pointer without hitting its
                // target. The next pass proves that one tap ends one pointer: after "Score" it
                // demands "Gifts", and would find "Avatar" if the release had ended a pointer too.
                Tap("B");
                EXPECT_NE(w.layer->arrowTarget() != nullptr ? w.layer->arrowTarget()->name : "", pointer) << "ended at the tap";
                continue;
            }
            if (c.touch == Touch::HeldFinger) {
                // A new finger each time, held: each touch's Down is the one event that ends the
                // pointer it meets.
                engine::host::testing::InputScript touch(w.w.host());
                touch.finger = fingers++;
                touch.Press(touch.CentreOf("Screen/B")).Then(2);
                touch.Run();
                EXPECT_NE(w.layer->arrowTarget() != nullptr ? w.layer->arrowTarget()->name : "", pointer) << "ended at the touch";
                continue;
            }
            // Wrapped in a string so that the text is compared, not the addresses of two literals.
            const float seconds = std::string(pointer) == "Score" ? MarathonTutorials::kScorePointSeconds : MarathonTutorials::kPointSeconds;
            SceneObject* const target = w.layer->arrowTarget();
            int frames = 0;
            // Counts the frames until the arrow leaves this target, for another part or for none.
            // The cap of 1200 frames, 20 s at 60 frames a second, keeps a pointer that never ends
            // from hanging the test; the check below then fails.
            while (w.layer->arrowTarget() == target && frames < 20 * 60) {
                w.Frames(1);
                ++frames;
            }
            // The tolerance is about 6 frames: a 5 s pointer may end between roughly frame 294 and
            // 306.
            EXPECT_NEAR(frames / 60.0f, seconds, 0.1f) << "how long the pointer stayed";
        }
        w.Frames(2);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
        // Lifts the fingers still held, so that no press carries over into the next case. With
        // `fingers` at 1 the loop has nothing to release.
        engine::host::testing::InputScript lift(w.w.host());
        for (int finger = 1; finger < fingers; ++finger) {
            lift.finger = finger;
            lift.Release(lift.CentreOf("Screen/B"));
        }
        lift.Then(1).Run();
        // The next case makes buttons of the same names, and Tap() finds its target by name, so
        // the old ones have to go first. The gifts entry is null in the case without them.
        for (SceneObject* part : {screen.quest, screen.timer, screen.start, screen.main, screen.ratingTab, screen.passTab, screen.points,
                                  screen.giftsList, screen.avatar, screen.collect})
            if (part != nullptr) w.w.table().Destroy(part);
        w.Frames(1);
    }
}

// The first pass reward is collected only through a collect button the player can press; the
// tutorial then returns to the main tab and ends at a tap.
TEST_F(MarathonTutorialsTest, TheRewardsTutorialCollectsTheFirstRewardOnlyWhenItsButtonWorks) {
    struct Case {
        const char* name;
        // Changes the fresh collect button before the tutorial starts.
        std::function<void(SceneObject&)> collect;
        bool clicked;
    };
    const std::vector<Case> cases = {
        {"active and enabled: the forced click", [](SceneObject&) {}, true},
        {"inactive: left out", [](SceneObject& b) { b.SetActive(false); }, false},
        {"not interactable: left out", [](SceneObject& b) { b.Add<engine::ui::Button>().interactable = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeMarathonScreen screen(t);
        c.collect(*screen.collect);
        const korv::Task<Result> run = t.Start(MarathonTutorials::RewardsTutorial(screen));
        t.Frames(1);
        ASSERT_EQ(t.layer->arrowTarget(), screen.passTab);
        Tap("Pass tab");
        // When the button can't be pressed, the arrow must go straight from the pass tab to the
        // main tab, with no stop in between.
        if (c.clicked) {
            ASSERT_EQ(t.layer->arrowTarget(), screen.collect);
            Tap("Collect");
        }
        ASSERT_EQ(t.layer->arrowTarget(), screen.main);
        Tap("Main tab");
        // The main tab's tap isn't the end: the closing text still waits for a tap of its own,
        // which may land anywhere.
        ASSERT_FALSE(run.IsCompleted());
        EXPECT_TRUE(t.layer->textActive()) << "the closing line";
        Tap("B");
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
        EXPECT_EQ(std::count(t.log.begin(), t.log.end(), "Collect click 1"), c.clicked ? 1 : 0);
        for (SceneObject* part : {screen.quest, screen.timer, screen.start, screen.main, screen.ratingTab, screen.passTab, screen.points,
                                  screen.giftsList, screen.avatar, screen.collect})
            t.w.table().Destroy(part);
        // The log outlives the case. Left uncleared, the first case's "Collect click 1" would be
        // counted in the next two, which expect 0.
        t.log.clear();
        t.Frames(1);
    }
}

// The starting tutorial: a tap, the first quest taken, the timer shown, the quest started.
TEST_F(MarathonTutorialsTest, TheStartingTutorialTakesTheFirstQuestAndStartsIt) {
    FakeMarathonScreen screen(t);
    const korv::Task<Result> run = t.Start(MarathonTutorials::StartingTutorial(screen));
    t.Frames(1);
    // The first step points at nothing and waits for a tap.
    EXPECT_EQ(t.layer->arrowTarget(), nullptr);
    Tap("B");
    ASSERT_EQ(t.layer->arrowTarget(), screen.quest);
    Tap("Quest");
    ASSERT_EQ(t.layer->arrowTarget(), screen.timer);
    // The timer is only shown: a tap elsewhere moves on, whereas the quest and the start button
    // are tapped themselves, as the click counts at the end confirm.
    Tap("B");
    ASSERT_EQ(t.layer->arrowTarget(), screen.start);
    Tap("Start");
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
    EXPECT_EQ(std::count(t.log.begin(), t.log.end(), "Quest click 1"), 1);
    EXPECT_EQ(std::count(t.log.begin(), t.log.end(), "Start click 1"), 1);
}

}  // namespace
}  // namespace tamrows::client::testing
