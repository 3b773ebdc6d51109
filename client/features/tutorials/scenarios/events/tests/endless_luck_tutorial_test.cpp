/*
 * Plays the endless-luck tutorials against a fake event screen and checks where the arrow points,
 * which speech bubble shows, which music overrides the normal one and how the run ends. The
 * fixture pushes the screen, fills its parts with stage buttons and installs its own scenarios
 * instance. A test then starts a tutorial, advances frames, injects taps by object path and reads
 * the state between steps. Frames have to pass after each start or tap before the outcome is read,
 * because the tutorial moves on only as the world is ticked.
 */
#include "client/features/tutorials/scenarios/events/endless_luck_tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/features/tutorials/scenarios/events/endless_luck_screen.h"
#include "client/features/tutorials/scenarios/tutorial_scenarios.h"
#include "client/features/tutorials/steps/tests/support/pushed_screen.h"
#include "client/features/tutorials/tests/support/tutorial_world.h"
#include "client/features/tutorials/tutorial_arrow.h"
#include "client/kernel/lock_instance.h"
#include "client/presentation/tests/support/presentation_world.h"
#include "client/widgets/speech_bubble.h"
#include "engine/host/input_script.h"
#include "engine/ui/tests/support/pointer_stage.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/events/endless_luck_event.h"

namespace tamrows::client::testing {
namespace {

using engine::core::SceneObject;
using Result = TutorialSystem::Result;

// The event screen as the tutorials read it: its parts are the tutorial world's recording buttons
// (the cards children of one row), the two bubbles plain objects.
class FakeEndlessLuckScreen final : public UIScreen<>, public IEndlessLuckScreen {
public:
    SceneObject* startButton() const override { return start; }
    std::vector<SceneObject*> cards() const override { return cardViews; }
    SceneObject* rewards() const override { return prizes; }
    SceneObject* badLuckPlate() const override { return plate; }
    SceneObject* badLuckRewards() const override { return atStake; }
    SceneObject* continueButton() const override { return proceed; }
    std::vector<SceneObject*> moveImages() const override { return moves; }
    SpeechBubble* speechBubble() const override { return bubble; }
    SpeechBubble* cooldownSpeechBubble() const override { return cooldownBubble; }
    const configs::EndlessLuckGameEventData* eventData() const override { return data.get(); }
    int currentMove() const override { return move; }

    // The parts are borrowed pointers to objects made in the tutorial world. They stay null until
    // the fixture's constructor sets them, after the screen is pushed; `moves` stays empty unless
    // a test calls Moves().
    SceneObject* start = nullptr;
    std::vector<SceneObject*> cardViews;
    SceneObject* prizes = nullptr;
    SceneObject* plate = nullptr;
    SceneObject* atStake = nullptr;
    SceneObject* proceed = nullptr;
    std::vector<SceneObject*> moves;
    SpeechBubble* bubble = nullptr;
    SpeechBubble* cooldownBubble = nullptr;
    // Owned by the screen, so the raw pointer from eventData() is good for as long as the screen
    // is. It is mutable so that a test can set the round's length.
    std::shared_ptr<configs::EndlessLuckGameEventData> data =
        configs::testing::MakeItem<configs::EndlessLuckGameEventData>(0x7a01, "EndlessLuck");
    int move = 0;
};

class EndlessLuckTutorialTest : public ::testing::Test {
protected:
    EndlessLuckTutorialTest() {
        // The jingle is a reference built from a new Guid, so a match with `musicOverride` shows
        // that the tutorial took it from this instance.
        shared->pirateJingle = jingle;
        TutorialScenarios::ReplaceInstance(shared);
        screen = &PushScreen<FakeEndlessLuckScreen>(t, "EndlessLuck");
        screen->start = &t.Button("Start", {0, -300});
        // Off the centre, where the test layer's speech boxes stand.
        SceneObject& row = t.Button("Row", {300, 0});
        for (int i = 0; i < 2; ++i) {
            // Both cards hang under the row because the tutorial's arrow is expected at the cards'
            // parent, not at a single card.
            SceneObject& card = t.w.table().Create("Card " + std::to_string(i), &row);
            auto& rect = card.Add<engine::ui::UiRect>();
            rect.sizeDelta = {40, 40};
            // Gives x = -25 for card 0 and x = 25 for card 1. At 40 wide they cover -45 to -5 and
            // 5 to 45, so a tap at the middle of one cannot land on the other.
            rect.anchoredPosition = {-25.0f + 50.0f * static_cast<float>(i), 0};
            card.Add<engine::ui::UiGraphic>();
            // Writes the card's pointer events to `t.log`, where the test looks up "Card 1 click
            // 1".
            card.Add<engine::ui::testing::Recorder>(t.log);
            screen->cardViews.push_back(&card);
        }
        screen->prizes = &t.Button("Prizes", {-600, 300});
        screen->plate = &t.Button("Plate", {600, 300});
        // Starts hidden so that the black-mark tutorial has something to wait for.
        screen->plate->SetActive(false);
        screen->atStake = &t.Button("At stake", {600, 200});
        screen->proceed = &t.Button("Continue", {600, -200});
        screen->bubble = &t.Button("Bubble", {-600, -300}).Add<SpeechBubble>();
        screen->cooldownBubble = &t.Button("Cooldown bubble", {-600, -400}).Add<SpeechBubble>();
        audio = &AddMainAudio(t.w.table());
    }
    // Tutorials end while the fixture's scenarios instance is still installed and the screen's
    // parts still exist. Clearing the instance afterwards keeps it from leaking into the next
    // test.
    ~EndlessLuckTutorialTest() override {
        t.EndTutorials();
        TutorialScenarios::ReplaceInstance(nullptr);
    }

    // The two frames at the end let the tutorial take the tap and put up its next step, which is
    // why tests read the arrow directly after a Tap.
    void Tap(const std::string& path) {
        engine::host::testing::InputScript script(t.w.host());
        script.TapOn(path);
        script.Run();
        t.Frames(2);
    }
    // The screen's move list of `count` images.
    void Moves(int count) {
        // Stacks the images downwards 60 apart: a count of 4 gives y = 400, 340, 280 and 220. It
        // appends, so a second call would lengthen the list.
        for (int i = 0; i < count; ++i) screen->moves.push_back(&t.Button("Move " + std::to_string(i), {-800, 400.0f - 60.0f * static_cast<float>(i)}));
    }

    TutorialWorld t;
    AssetReference<AudioClip> jingle{korv::Guid::NewGuid()};
    // Held here: the singleton holds its asset weakly.
    std::shared_ptr<TutorialScenarios> shared = std::make_shared<TutorialScenarios>();
    FakeEndlessLuckScreen* screen = nullptr;
    MainAudio* audio = nullptr;
};

TEST_F(EndlessLuckTutorialTest, TheStartTutorialWalksThroughTheRoundUnderThePirateMusicAndResetsItAtTheEnd) {
    const korv::Task<Result> run = t.Start(EndlessLuckTutorial::StartEvenTutorial());
    t.Frames(2);
    EXPECT_EQ(audio->musicOverride, jingle);
    EXPECT_TRUE(screen->cooldownBubble->Owner().ActiveSelf()) << "the rules are announced in the cooldown bubble";
    EXPECT_EQ(t.layer->arrowTarget(), screen->start);
    Tap("Screen/Start");
    EXPECT_FALSE(screen->cooldownBubble->Owner().ActiveSelf());
    EXPECT_EQ(t.layer->arrowTarget(), screen->cardViews[0]->Parent()) << "the arrow at the card row";
    EXPECT_TRUE(t.layer->textActive());
    // Opening a card locks the screens until its animation ends: the prize list waits.
    std::shared_ptr<LockInstance> lock;
    // Plays the part of the card's opening animation. The prefix test lets only events that begin
    // with "click" take the lock. The lambda holds `lock` by reference, so it must not fire after
    // this test body returns; card 1 is tapped just once, below.
    screen->cardViews[1]->Get<engine::ui::testing::Recorder>()->onEvent = [&](const std::string& event) {
        if (event.rfind("click", 0) == 0) lock = t.controller->Lock();
    };
    // The second card is tapped although the arrow marks the whole row, which shows that the step
    // accepts a card other than the first.
    Tap("Screen/Row/Card 1");
    EXPECT_NE(std::find(t.log.begin(), t.log.end(), "Card 1 click 1"), t.log.end()) << "the click opens that card";
    ASSERT_NE(lock, nullptr);
    // Ten frames under the lock must not bring up the prize step, while two are enough once the
    // lock is disposed.
    t.Frames(10);
    EXPECT_NE(t.layer->arrowTarget(), screen->prizes);
    lock->Dispose();
    t.Frames(2);
    EXPECT_EQ(t.layer->arrowTarget(), screen->prizes);
    // The arrow is at the prizes, yet a tap on another object ends this step: it waits for a tap,
    // not for a click on its target.
    Tap("Screen/Start");
    EXPECT_EQ(t.layer->arrowTarget(), screen->cardViews[0]->Parent());
    Tap("Screen/Row/Card 0");
    t.Frames(2);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
    EXPECT_FALSE(audio->musicOverride.IsSet());
}

// "StartEvenTutorial skipped by the player: the pirate music stops and the cooldown speech bubble
// is hidden."
TEST_F(EndlessLuckTutorialTest, TheStartTutorialSkippedStopsThePirateMusicAndHidesTheCooldownBubble) {
    const korv::Task<Result> run = t.Start(EndlessLuckTutorial::StartEvenTutorial());
    t.Frames(2);
    // Asserted before the skip, since an unset override and a hidden bubble afterwards would prove
    // nothing had they never been set.
    ASSERT_EQ(audio->musicOverride, jingle);
    ASSERT_TRUE(screen->cooldownBubble->Owner().ActiveSelf());
    t.layer->Skip();
    t.Frames(2);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Skipped);
    EXPECT_FALSE(audio->musicOverride.IsSet());
    EXPECT_FALSE(screen->cooldownBubble->Owner().ActiveSelf());
}

// "BlackMarkTutorial started while the bad-luck plate is still hidden waits until the plate shows
// before its first text."
TEST_F(EndlessLuckTutorialTest, TheBlackMarkTutorialWaitsForThePlateThenSpeaksInTheBubbleAndHidesIt) {
    const korv::Task<Result> run = t.Start(EndlessLuckTutorial::BlackMarkTutorial());
    t.Frames(30);
    EXPECT_FALSE(screen->bubble->Owner().ActiveSelf()) << "no text before the plate shows";
    // This tap must be neither counted nor remembered: when the plate shows later, the first text
    // still appears and waits for a tap of its own.
    Tap("Screen/Start");
    EXPECT_FALSE(run.IsCompleted()) << "a tap before the plate changes nothing";
    screen->plate->SetActive(true);
    t.Frames(2);
    EXPECT_TRUE(screen->bubble->Owner().ActiveSelf());
    // The texts in the bubble and at the stake each end on a tap elsewhere; only the last step is
    // played by clicking its own target, Continue.
    Tap("Screen/Start");
    EXPECT_EQ(t.layer->arrowTarget(), screen->atStake);
    Tap("Screen/Start");
    EXPECT_EQ(t.layer->arrowTarget(), screen->proceed);
    Tap("Screen/Continue");
    t.Frames(2);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
    EXPECT_FALSE(screen->bubble->Owner().ActiveSelf()) << "hidden at the end";
}

// A screen closed while the black-mark tutorial waits for its plate ends the tutorial, the bubble
// hidden.
TEST_F(EndlessLuckTutorialTest, TheBlackMarkTutorialEndsWhenTheScreenClosesBeforeThePlateShows) {
    const korv::Task<Result> run = t.Start(EndlessLuckTutorial::BlackMarkTutorial());
    t.Frames(5);
    // The tutorial has not reached its first text, so the test calls Show itself before checking
    // that the bubble ends up hidden.
    screen->bubble->Show(nullptr);
    screen->Close();
    t.Frames(30);
    ASSERT_TRUE(run.IsCompleted());
    // A closed screen counts as a normal end here, not as an abort.
    EXPECT_EQ(run.GetResult(), Result::Finished);
    EXPECT_FALSE(screen->bubble->Owner().ActiveSelf());
}

// The move list runs from the last move: the index is movesPerRound − move − 1; index 0 (the
// round's last move) shows nothing, 1 to length − 1 an arrow at 90 degrees at that view's image.
TEST_F(EndlessLuckTutorialTest, TheSafeMovePointsAtTheMovesViewOnlyForAnIndexFromOneBelowTheListsLength) {
    screen->data->movesPerRound = 5;
    Moves(4);
    struct Case {
        int move;
        int index;  // -1: nothing shown
    };
    // With 5 moves a round and 4 images, move 4 gives 5 - 4 - 1 = 0 and shows nothing, move 3
    // gives 1, move 1 gives 3, the last image, and move 0 gives 4, which is already past the end
    // of the list.
    const Case cases[] = {{4, -1}, {3, 1}, {1, 3}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        screen->move = c.move;
        const korv::Task<Result> run = t.Start(EndlessLuckTutorial::SafeMoveTutorial());
        t.Frames(2);
        // With nothing to show, the tutorial must finish within the two frames and without a tap.
        if (c.index < 0) {
            ASSERT_TRUE(run.IsCompleted());
            EXPECT_EQ(run.GetResult(), Result::Finished);
            continue;
        }
        ASSERT_FALSE(run.IsCompleted());
        EXPECT_EQ(t.layer->arrowTarget(), screen->moves[static_cast<std::size_t>(c.index)]);
        // The tolerance absorbs the rounding of a rotation turned back into Euler angles.
        EXPECT_NEAR(t.arrow->Image()->Owner().localRotation.ToEuler().z, 90, 0.5);
        EXPECT_TRUE(t.layer->textActive());
        Tap("Screen/Start");
        // The cases share one screen and one world, so a run has to be over before the next one
        // starts.
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
    }
}

// "Event icon does not exist for event " and the event's text form when the HUD shows no icon.
TEST_F(EndlessLuckTutorialTest, TheIntroductionWithoutTheEventsIconAborts) {
    const korv::Task<Result> run = t.Start(EndlessLuckTutorial::IntroEventTutorial(screen->data.get()));
    t.Frames(120);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Failed);
    // The expected line is built from the same ToString() text, so the test does not depend on how
    // the event prints itself.
    EXPECT_TRUE(t.w.Logged("Tutorial aborted: Event icon does not exist for event " + screen->data->ToString()));
}

// Needs no world: the keys are written into static fields, and the placeholder must still be the
// field's initial text after that.
TEST(EndlessLuckTutorial, TheStaticTextsAreKeyedByFieldName) {
    korv::localization::StaticLocalization::LocalizeStaticKeys(EndlessLuckTutorial::KeyClass());
    EXPECT_EQ(EndlessLuckTutorial::SafeMoveText1.key(), "Tutorial.EndlessLuckTutorial.SafeMoveText1");
    EXPECT_EQ(EndlessLuckTutorial::IntroText.placeholder(), "Йо-хо-хо, хочешь попытать удачу и найти настоящее пиратское сокровище?");
}

}  // namespace
}  // namespace tamrows::client::testing
