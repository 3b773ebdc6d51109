#include "client/features/tutorials/configs/node_feature_scenarios.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/minigames/puzzle_minigame_screen.h"
#include "client/features/tutorials/scenarios/tests/support/building_scenario_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/stations/trader_screen.h"
#include "client/widgets/speech_bubble.h"
#include "shared/configs/catalog/tests/support/recording_logger.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/trader.h"

namespace tamrows::client::testing {
namespace {

using W = BuildingScenarioWorld;
using Result = TutorialSystem::Result;
using configs::testing::MakeNode;
using engine::math::Vector2;

constexpr Vector2 kCentre{960, 540};
// A second long after every test clock.
constexpr std::int32_t kFarFuture = 2000000000;

// The warnings logged while it lives.
struct Warnings {
    Warnings() { korv::Logger::SetCurrent(logger); }
    ~Warnings() { korv::Logger::SetCurrent(nullptr); }
    std::shared_ptr<configs::testing::RecordingLogger> logger = std::make_shared<configs::testing::RecordingLogger>();
};

// "Timer gift: with an active node of another kind, the warning is "TimerGiftTutorial skipped: "
// followed by "activeNode has no ENodeTimerGift, " and "target entity not found, ", and no step is
// shown."; the same reasons without a node, and a chest that does not resolve alone.
TEST(TimerGiftTutorialTest, WithoutItsChestTheWarningNamesEachMissingPartAndNoStepIsShown) {
    struct Case {
        const char* name;
        bool withNode;
        bool giftNode;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"an active node of another kind", true, false,
         "TimerGiftTutorial skipped: activeNode has no ENodeTimerGift, target entity not found, "},
        {"no tutorial node", false, false, "TimerGiftTutorial skipped: activeNode has no ENodeTimerGift, target entity not found, "},
        {"a timer gift whose chest is not on the scene", true, true, "TimerGiftTutorial skipped: target entity not found, "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W w;
        std::shared_ptr<configs::ENodeTutorial> node;
        if (c.withNode) {
            node = MakeNode<configs::ENodeTutorial>(1, "tutorial");
            if (c.giftNode) {
                auto gift = MakeNode<configs::ENodeTimerGift>(2, "gift");
                gift->sceneRef = {w.entities.world.lagoon, 9999};
                node->activeNode = gift;
            } else {
                node->activeNode = MakeNode<configs::ENodeCheat>(2, "other");
            }
        }
        Warnings log;
        const korv::Task<Result> run = w.Run(W::Scenario<TimerGiftTutorial>("TimerGift"), node);
        EXPECT_EQ(TutorialSystem::Instance()->currentStep(), nullptr) << "no step is shown";
        w.Frames(3);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
        EXPECT_EQ(log.logger->warnings, std::vector<std::string>{c.warning});
    }
}

// The checks of the screen-bound puzzle and of the swamp when what they watch is missing: a
// mini-game node without a live client behaviour, a swamp target that does not resolve.
TEST(NodeFeatureScenarioChecks, AMissingNodeBehaviourOrSwampTargetAnswersFalse) {
    W w;
    auto puzzle = W::Scenario<PuzzleMinigameTutorial>("Puzzle");
    EXPECT_FALSE(puzzle->Check()) << "no node";
    puzzle->node = MakeNode<configs::ENodeMinigame>(7, "puzzle");
    EXPECT_FALSE(puzzle->Check()) << "a node without behaviour";
    ASSERT_TRUE(puzzle->onScreen().has_value());
    EXPECT_EQ(*puzzle->onScreen(), std::type_index(typeid(PuzzleMinigameScreen))) << "exactly the puzzle screen";
    auto swamp = W::Scenario<SwampMinigameTutorial>("Swamp");
    EXPECT_FALSE(swamp->Check()) << "no target";
    swamp->target = {w.entities.world.lagoon, 9999};
    EXPECT_FALSE(swamp->Check()) << "a target not on the scene";
    EXPECT_FALSE(W::Scenario<TraderTutorial>("Trader")->onScreen().has_value()) << "the others follow the map";
}

// "Trader: the trader screen's speech bubble is hidden also when the player skips the tutorial in
// the middle."; and when the tutorial finishes.
TEST(TraderTutorialTest, TheScreensSpeechBubbleIsHiddenHoweverTheTutorialEnds) {
    for (const bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped at the first text" : "played to the end");
        W w;
        // A trader on its visit, whose screen stays open.
        modules::Trader trader;
        trader.departure = korv::Timestamp(kFarFuture);
        trader.orders.emplace();
        w.profile.Add(trader);
        (void)w.Screen<TraderScreen>("Trader", [&w](TraderScreen& s, engine::core::SceneObject& o) {
            engine::core::SceneObject* bubble = &w.Part(o, "Bubble", {0, 300});
            bubble->Add<SpeechBubble>();
            bubble->SetActive(false);
            s.speechBubble = bubble;
        });
        int opened = 0;
        auto scenario = W::Scenario<TraderTutorial>("Trader");
        scenario->traderEntity = w.Building("Trader", 17, kCentre, [&opened] { ++opened; (void)TraderScreen::Show(); });
        const korv::Task<Result> run = w.Run(scenario);
        w.Frames(120);
        w.TapBuilding(scenario->traderEntity);
        w.Frames(30);
        ASSERT_EQ(opened, 1) << "the forced tap reached the trader";
        TraderScreen* top = ScreenController::Instance()->GetTopScreen<TraderScreen>();
        ASSERT_NE(top, nullptr) << "the trader screen is open";
        engine::core::SceneObject* bubble = top->speechBubble.Get();
        ASSERT_FALSE(run.IsCompleted());
        ASSERT_TRUE(bubble->ActiveSelf()) << "the first text is in the screen's own bubble";
        if (skip) {
            TutorialSystem::Instance()->Skip();
        } else {
            // The orders' tap, then the progress click that has no target (no position with rewards):
            // the step's activity check ends the tutorial.
            w.TapUi(*bubble);
            w.Frames(120);
        }
        w.Frames(5);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), skip ? Result::Skipped : Result::Failed);
        EXPECT_FALSE(bubble->ActiveSelf()) << "the bubble is hidden";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
