/*
 * Checks how a mini-game screen is entered, started and left, with a small game screen and
 * behaviour defined here. Showing the screen for an available node puts a start screen over it;
 * its button sends a start request, and the answer decides whether the game starts. A node already
 * in progress skips that. Later tests cover the typed controller instance, using a fake kit base,
 * and the close control of the external level's screen. Requests stay unanswered until a test
 * answers them, so the states in between can be checked.
 */
#include "client/features/expeditions/minigames/minigame_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/minigames/external_minigame_screen.h"
#include "client/features/expeditions/minigames/minigame_controller.h"
#include "client/features/expeditions/minigames/tests/support/screen_minigame_world.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/user_global.h"
#include "client/world/world_services.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;

// The map behaviour of the test's mini-game.
class TestMinigame final : public MinigameBehaviour {
public:
    // Taps on the map play no part here: the tests show the game screen themselves.
    void Tap(engine::ui::PointerData*) override {}
};

// A game screen that counts its starts.
class TestGameScreen final : public MinigameScreen<TestMinigame> {
public:
    // The base start runs first, so a test can check IsStarted together with the count, which
    // shows that the game started exactly once.
    void StartGame() override {
        MinigameScreen::StartGame();
        ++starts;
    }
    int starts = 0;
};

// The screen mini-game world over the test's behaviour, with the test's game screen loaded bare.
struct MinigameWorld : ScreenMinigameWorld<TestMinigame> {
    MinigameWorld() : ScreenMinigameWorld("Game") { (void)w.LoadScreen<TestGameScreen>("TestGameScreen"); }

    // Opens the game screen for the mini-game and runs a few frames.
    TestGameScreen* Open() {
        (void)UIScreen<void>::ShowRaw<TestGameScreen>([this](TestGameScreen& screen) { screen.SetData(*minigame); });
        // The entry flow runs over frames, so the start screen, if one is due, appears only after
        // these.
        w.Frames(3);
        return Game();
    }
    // Null when the game screen is closed and also when another screen stands over it. Open
    // therefore returns null for an available node, as the start screen is then on top.
    TestGameScreen* Game() const { return w.entities.screens->GetTopScreen<TestGameScreen>(); }
    StartMinigameScreen* Start() const { return w.entities.screens->GetTopScreen<StartMinigameScreen>(); }
    // Closes a start screen still open, so the entry flow awaiting it ends before the world goes.
    void CloseStartScreen() {
        // Does nothing when no start screen is open, so tests can call it on every path.
        if (StartMinigameScreen* start = Start()) start->Close();
        w.Frames(5);
    }
};

TEST(MinigameScreen, AStartedNodeOpensStraightIntoTheGameAnAvailableOneShowsTheStartScreenFirst) {
    struct Case {
        const char* name;
        bool started;
        bool startScreen;
        int starts;
    };
    const std::vector<Case> cases = {{"InProgress: straight into the game", true, false, 1},
                                     {"Available: the start screen first", false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MinigameWorld m;
        // Recording the node moves it from Available to InProgress; the assertion below makes sure
        // the case begins in the state it names.
        if (c.started) m.w.Record(*m.node);
        ASSERT_EQ(m.node->state(), c.started ? configs::NodeState::InProgress : configs::NodeState::Available);
        m.Open();
        EXPECT_EQ(m.Start() != nullptr, c.startScreen);
        EXPECT_EQ(m.Game() != nullptr, !c.startScreen) << "the start screen stands over the game";
        // Opening sends no start in either case: a started node needs none, and an available one
        // waits for the button.
        EXPECT_EQ(m.w.Count<modules::Expedition::StartNode>(), 0u);
        m.CloseStartScreen();
    }
}

TEST(MinigameScreen, CancellingTheStartScreenClosesBothScreensAndChargesNothing) {
    MinigameWorld m;
    m.Open();
    StartMinigameScreen* start = m.Start();
    ASSERT_NE(start, nullptr);
    start->Close();
    m.w.Frames(5);
    EXPECT_EQ(m.Start(), nullptr);
    // With the start screen gone nothing covers the game screen any more, so null here means that
    // it is closed.
    EXPECT_EQ(m.w.entities.screens->GetTopScreen<TestGameScreen>(), nullptr) << "the game screen closed too";
    EXPECT_EQ(m.w.Count<modules::Expedition::StartNode>(), 0u);
    EXPECT_EQ(m.w.profile.inventory.money(), 10);
}

TEST(MinigameScreen, TheStartScreenClosesOnceTheFeeIsTakenAndStaysOpenWhenTheStartIsRefused) {
    struct Case {
        const char* name;
        bool refused;
    };
    for (const Case& c : std::vector<Case>{{"answered: the game starts", false}, {"refused: the start screen stays", true}}) {
        SCOPED_TRACE(c.name);
        MinigameWorld m;
        m.Open();
        StartMinigameScreen* start = m.Start();
        ASSERT_NE(start, nullptr);
        start->StartButtonOnClick();
        m.w.Frames(2);
        ASSERT_EQ(m.w.Count<modules::Expedition::StartNode>(), 1u);
        // The click alone changes nothing on screen. The start screen stays and input is locked
        // until the answer, which keeps a second click from sending another start.
        EXPECT_NE(m.Start(), nullptr) << "open while the start is unanswered";
        EXPECT_TRUE(m.w.entities.screens->locked()) << "the screens are locked meanwhile";
        if (c.refused) {
            // The argument true makes the answer a refusal. The screens must be unlocked after it
            // as well, or the player would be stuck.
            m.w.AnswerNext(true);
        } else {
            m.w.PlayAll();
        }
        m.w.Frames(5);
        EXPECT_FALSE(m.w.entities.screens->locked());
        EXPECT_EQ(m.Start() != nullptr, c.refused);
        if (!c.refused) {
            TestGameScreen* game = m.Game();
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(game->starts, 1);
            EXPECT_TRUE(game->IsStarted());
            // The player begins with 10 and the fee is 5, so 5 remain.
            EXPECT_EQ(m.w.profile.inventory.money(), 5) << "the fee was paid";
        }
        m.CloseStartScreen();
    }
}

TEST(MinigameScreen, OnlyAWonGameLeavesAndItsCompletionIsSentOnce) {
    MinigameWorld m;
    // A node in progress goes straight into the game, so Open returns the screen and not null.
    m.w.Record(*m.node);
    TestGameScreen* game = m.Open();
    ASSERT_NE(game, nullptr);
    // Until the game is won, neither a click outside nor the back button may close it or send a
    // completion.
    game->OutsideClick();
    game->OnBackButtonPress();
    m.w.Frames(3);
    ASSERT_NE(m.Game(), nullptr) << "an unfinished game stays";
    EXPECT_EQ(m.w.CompleteRequests(), 0u);
    game->Complete();
    EXPECT_EQ(m.w.CompleteRequests(), 0u) << "the win sends nothing by itself";
    // Both ways of leaving are used before any frame runs, so the second comes while the first
    // completion is still unanswered.
    game->OutsideClick();
    game->Close();
    m.w.Frames(3);
    EXPECT_EQ(m.Game(), nullptr);
    EXPECT_EQ(m.w.CompleteRequests(), 1u) << "the second completion in flight sends nothing";
}

// A stand-in of the kit's controller base: the untyped instance and the start it records.
class FakeKit : public engine::core::Component {
public:
    static inline FakeKit* instance = nullptr;
    virtual korv::Task<void> StartInternal(int* bridge, std::string variant) {
        instance = this;
        keptBridge = bridge;
        started = variant;
        return korv::Task<void>::Completed();
    }
    void OnDestroying() override {
        // Only the current instance clears the pointer; a controller that was never started must
        // not wipe out another's.
        if (instance == this) instance = nullptr;
    }
    int* keptBridge = nullptr;
    std::string started;
};

class CoinsLevel final : public MinigameController<CoinsLevel, FakeKit> {
public:
    korv::Task<void> StartMinigame(std::string variant) override {
        levelVariant = variant;
        // Taken inside the level's start, because the order matters: level code may use either
        // instance from its first line on.
        sawKitStart = FakeKit::instance == this && Instance() == this;
        return korv::Task<void>::Completed();
    }
    std::string levelVariant;
    bool sawKitStart = false;
};

TEST(MinigameController, TheTypedInstanceFollowsTheStartAndIsLetGoOnlyByItsOwnController) {
    ExpeditionWorld w;
    engine::core::ObjectTable& table = w.entities.world.table();
    CoinsLevel& first = table.Create("First").Add<CoinsLevel>();
    CoinsLevel& second = table.Create("Second").Add<CoinsLevel>();
    // Creating controllers sets no instance; only a start does.
    EXPECT_EQ(CoinsLevel::Instance(), nullptr);
    int bridge = 0;
    // Called through the base type, so the virtual call has to lead into the typed controller,
    // which runs the kit's start and then the level's.
    const korv::Task<void> started = static_cast<FakeKit&>(first).StartInternal(&bridge, "hard");
    EXPECT_TRUE(started.IsCompleted());
    EXPECT_EQ(first.keptBridge, &bridge) << "the kit's start ran";
    EXPECT_EQ(first.levelVariant, "hard");
    EXPECT_TRUE(first.sawKitStart) << "the level starts after both instances are set";
    // The second controller was never started, so its destruction must leave both instances on the
    // first.
    engine::core::DestroyNow(&second.Owner());
    EXPECT_EQ(CoinsLevel::Instance(), &first) << "another controller's destruction keeps it";
    EXPECT_EQ(FakeKit::instance, &first);
    engine::core::DestroyNow(&first.Owner());
    EXPECT_EQ(CoinsLevel::Instance(), nullptr);
    EXPECT_EQ(FakeKit::instance, nullptr);
}

TEST(ExternalMinigameScreen, TheCloseControlLeavesTheLevelWithScoreZeroAndTheWorldStaysTappable) {
    ExpeditionWorld w;
    ExternalMinigameScreen& screen = w.LoadScreen<ExternalMinigameScreen>("ExternalMinigameScreen");
    std::vector<int> scores;
    ExternalMinigameScreen::forceFinishCurrentMinigame = [&scores](int score) { scores.push_back(score); };
    EXPECT_TRUE(screen.allowWorldInteractions());
    screen.ReturnHome();
    // Exactly one call, with score 0.
    EXPECT_EQ(scores, std::vector<int>({0}));
    // The hook is static and outlives this test, while the lambda it held refers to the local
    // scores, so it is replaced by one that captures nothing.
    ExternalMinigameScreen::forceFinishCurrentMinigame = [](int) {};
}

}  // namespace
}  // namespace tamrows::client::testing
