#include "client/features/tutorials/configs/node_feature_scenarios.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/minigames/puzzle_minigame_screen.h"
#include "client/features/expeditions/minigames/tests/support/swamp_world.h"
#include "client/features/tutorials/scenarios/node_feature_scenario_bodies.h"
#include "client/features/tutorials/scenarios/tests/support/board_world.h"
#include "client/features/tutorials/scenarios/tests/support/build_screen.h"
#include "client/features/tutorials/scenarios/tests/support/building_scenario_world.h"
#include "client/features/tutorials/scenarios/tests/support/early_game_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/production/need_resources_build_screen.h"
#include "client/screens/home/production/tests/support/fake_need_resources.h"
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

// "Swamp: with the player standing at the left edge (Left already closed), the first round plays
// `afterSecond`, not `afterFirst`."; from the middle lane (nothing closed) it plays `afterFirst`.
TEST(SwampMinigameTutorialTest, TheFirstRoundsCutsceneIsChosenByTheDirectionsClosedBeforeTheClick) {
    const configs::Cutscene afterFirst(korv::Guid::Parse("1a2b3c4d5e6f40718293a4b5c6d7e8f9"));
    const configs::Cutscene afterSecond(korv::Guid::Parse("9f8e7d6c5b4a40392817a6b5c4d3e2f1"));
    // The step library passes over a cut-scene that is not in the bundles, naming it.
    auto played = [&](const configs::Cutscene& cutscene, const W& w) {
        return w.entities.world.Logged("Skipping cutscene " + cutscene.guid() + " because it is not valid");
    };
    struct Case {
        const char* name;
        std::int32_t start;
        bool second;
    };
    const std::vector<Case> cases = {
        {"at the left edge: Left closed before the click", 0, true},
        {"in the middle lane: nothing closed", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W w;
        SwampWorld s(w, c.start, true);
        SwampMinigameBehaviour& swamp = s.Place();
        w.Frames(30);
        ASSERT_EQ(swamp.currentRow(), 0);
        ASSERT_EQ(static_cast<std::int32_t>(swamp.state()) != 0, c.second);
        auto scenario = W::Scenario<SwampMinigameTutorial>("Swamp");
        scenario->target = {w.entities.world.lagoon, 3};
        scenario->afterFirst = afterFirst;
        scenario->afterSecond = afterSecond;
        ASSERT_TRUE(scenario->Check()) << "the mini-game is on row 0";
        const korv::Task<Result> run = w.Run(scenario);
        // The forced click goes to the first spawned tile among the mini-game's children.
        SwampMinigamePathSegment* first = nullptr;
        for (SwampMinigamePathSegment* tile : swamp.Owner().FindAllInChildren<SwampMinigamePathSegment>(true)) {
            if (tile->spawned()) {
                first = tile;
                break;
            }
        }
        ASSERT_NE(first, nullptr);
        w.Frames(120);
        const engine::math::Vector3 at = w.entities.world.camera->WorldToScreen(first->Owner().Position());
        w.Press({at.x, at.y}, 2);
        s.Play();
        w.Frames(3);
        EXPECT_EQ(played(afterSecond, w), c.second);
        EXPECT_EQ(played(afterFirst, w), !c.second);
        EXPECT_FALSE(run.IsCompleted()) << "the first try on the tutorial row sinks: another round";
    }
}

// The greenhouse site of the early-game world (its quest, the tutorial node naming it): a tap on
// the greenhouse (object 4) opens its build screen, built as its scene file holds it, over a
// need-resources node with nothing to deliver, so the build button is all it asks for.
struct GreenhouseSite {
    GreenhouseSite() {
        InstallNodeFeatureScenarios();
        (void)LoadBuildScreen(w.entities.world.table());
        greenhouse = &w.Opener("Greenhouse", 4, {1400, 700}, [this] {
            ++opened;
            auto data = std::make_shared<NeedResourcesData>();
            data->entity = greenhouse;
            data->node = &node;
            (void)NeedResourcesBuildScreen::Show(data);
        });
        scenario->greenhouse = configs::SceneIdRef(w.entities.world.lagoon, 4);
    }
    NeedResourcesBuildScreen* Open() const { return ScreenController::Instance()->GetTopScreen<NeedResourcesBuildScreen>(); }
    // Runs frames until the arrow points at the build button of the open build screen; whether
    // it got there without ever pointing at the greenhouse.
    bool BuildButtonWithoutGreenhouseArrow() {
        bool greenhouseArrow = false;
        for (int i = 0; i < 300; ++i) {
            greenhouseArrow = greenhouseArrow || w.layer->arrowTarget() == &greenhouse->Owner();
            NeedResourcesBuildScreen* open = Open();
            if (open != nullptr && w.layer->arrowTarget() == open->buildButton.Get()) return !greenhouseArrow;
            w.Frames(1);
        }
        ADD_FAILURE() << "the arrow never reached the build button";
        return false;
    }

    EarlyGameWorld w;
    FakeNeedResources node;
    EntityController* greenhouse = nullptr;
    int opened = 0;
    std::shared_ptr<GreenhouseTutorial> scenario = W::Scenario<GreenhouseTutorial>("Greenhouse");
};

// "Greenhouse: tapping the greenhouse during the quest hint skips the forced greenhouse tap but not
// the rest of the sequence."; the hint followed instead leads to the forced tap; without a node
// the quest hint is left out and the forced tap comes first.
TEST(GreenhouseTutorialTest, AGreenhouseTapDuringTheQuestHintTakesThePlaceOfTheForcedTapAndWithoutANodeTheHintIsLeftOut) {
    enum class Way { TapGreenhouseDuringHint, FollowHint, NoNode };
    struct Case {
        const char* name;
        Way way;
    };
    const std::vector<Case> cases = {
        {"the greenhouse tapped while the hint points at the exercise", Way::TapGreenhouseDuringHint},
        {"the hint's exercise clicked: then the forced greenhouse tap", Way::FollowHint},
        {"no tutorial node: no quest hint, the forced greenhouse tap at once", Way::NoNode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GreenhouseSite site;
        EarlyGameWorld& w = site.w;
        const korv::Task<Result> run = w.Run(site.scenario, "Greenhouse", c.way != Way::NoNode);
        if (c.way == Way::TapGreenhouseDuringHint) {
            for (int i = 0; i < 120 && w.Panel() == nullptr; ++i) w.Frames(1);
            ASSERT_NE(w.Panel(), nullptr) << "the quest hint is open";
            w.Frames(30);
            w.Press(w.ScreenOf(*site.greenhouse), 2);
            w.Frames(5);
            EXPECT_EQ(site.opened, 1) << "the tap reached the greenhouse";
            EXPECT_TRUE(site.BuildButtonWithoutGreenhouseArrow()) << "no forced greenhouse tap";
        } else {
            if (c.way == Way::FollowHint) {
                w.ClickHint();
            } else {
                w.Frames(3);
                EXPECT_EQ(w.Panel(), nullptr) << "no quest opened";
            }
            ASSERT_TRUE(w.ArrowReaches(&site.greenhouse->Owner())) << "the forced greenhouse tap";
            EXPECT_EQ(site.opened, 0);
            w.Press(w.ScreenOf(*site.greenhouse), 2);
            w.Frames(5);
            EXPECT_EQ(site.opened, 1);
            ASSERT_TRUE(w.ArrowReaches(site.Open() != nullptr ? site.Open()->buildButton.Get() : nullptr));
        }
        NeedResourcesBuildScreen* open = site.Open();
        ASSERT_NE(open, nullptr);
        EXPECT_FALSE(run.IsCompleted());
        EXPECT_TRUE(w.Click(*open->buildButton.Get())) << "the build click ends the sequence";
        w.RunOut(run);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
        EXPECT_EQ(site.opened, 1) << "the greenhouse was opened once";
    }
}

// The special-order tutorial on the board world: the sawmill (object 5) opens its build screen over
// ten coins and three planks (the plank standing for the item the board's special order pays), and
// the board holds two plain orders around one that pays two planks.
struct SpecialOrderBoard {
    SpecialOrderBoard() {
        (void)LoadBuildScreen(w.entities.world.table());
        scenario->requiredBuilding = w.Building("Sawmill", 5, {1400, 700}, [this] {
            auto data = std::make_shared<NeedResourcesData>();
            data->list = {configs::ItemStack::Money(10), configs::ItemStack::Item(w.plank.get(), 3)};
            data->node = &node;
            (void)NeedResourcesBuildScreen::Show(data);
        });
        scenario->requriedItem = configs::ItemStack::Item(w.plank.get(), 1);
        special = w.Asking(4);
        special->award = {configs::ItemStack::Money(5), configs::ItemStack::Item(w.plank.get(), 2)};
        w.SetOrders({w.Asking(20), special, w.Asking(5)});
    }
    // Runs frames until the arrow points at `target` (at most `frames`); whether it does.
    bool ArrowReaches(const engine::core::SceneObject* target, int frames = 300) {
        for (int i = 0; i < frames && (target == nullptr || w.layer->arrowTarget() != target); ++i) w.Frames(1);
        return target != nullptr && w.layer->arrowTarget() == target;
    }

    BoardWorld w;
    FakeNeedResources node;
    std::shared_ptr<Order> special;
    std::shared_ptr<SpecialOrderTutorial> scenario = W::Scenario<SpecialOrderTutorial>("SpecialOrder");
};

// "Special order: the final step also ends when the player leaves the order board or selects
// another order."; while the special order stays selected on the open board, the step waits,
// pointing at the collect button.
TEST(SpecialOrderTutorialTest, TheFinalStepEndsWhenThePlayerLeavesTheBoardOrSelectsAnotherOrder) {
    enum class Move { Nothing, CloseBoard, SelectOther };
    struct Case {
        const char* name;
        Move move;
        bool ends;
    };
    const std::vector<Case> cases = {
        {"the special order stays selected: the step waits", Move::Nothing, false},
        {"the board closed", Move::CloseBoard, true},
        {"another order selected", Move::SelectOther, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpecialOrderBoard t;
        BoardWorld& w = t.w;
        const korv::Task<Result> run = w.Run(t.scenario);
        w.TapBuilding(t.scenario->requiredBuilding);
        w.Frames(5);
        NeedResourcesBuildScreen* build = ScreenController::Instance()->GetTopScreen<NeedResourcesBuildScreen>();
        ASSERT_NE(build, nullptr) << "the forced tap opened the sawmill's build screen";
        const std::vector<NeedResourcesBuildResource*> rows = build->resourceList.Elements();
        ASSERT_EQ(rows.size(), 2u);
        engine::core::SceneObject& planks = rows[1]->target->Owner();
        ASSERT_TRUE(t.ArrowReaches(&planks)) << "the row of the item, whatever its amount";
        (void)w.Passes(planks, InputEvent::Down);
        EXPECT_TRUE(w.Passes(planks, InputEvent::Click));
        ASSERT_TRUE(t.ArrowReaches(&w.collect())) << "the board opened, its collect button pointed at";
        ASSERT_TRUE(w.screen->visible());
        OrderboardScreen* board = ScreenController::Instance()->GetTopScreen<OrderboardScreen>();
        ASSERT_NE(board, nullptr);
        const std::vector<OrderView*> cards = w.Spread(board->orders.Elements(), "Card");
        ASSERT_EQ(cards.size(), 3u);
        ASSERT_TRUE(board->IsOrderSelected(cards[1])) << "the order paying the item is selected";
        EXPECT_TRUE(w.layer->textActive());
        switch (c.move) {
            case Move::Nothing:
                break;
            case Move::CloseBoard:
                board->Close();
                break;
            case Move::SelectOther:
                w.TapUi(cards[0]->Owner());
                EXPECT_TRUE(board->IsOrderSelected(cards[0])) << "every UI event passes in this step";
                break;
        }
        w.Frames(30);
        EXPECT_EQ(run.IsCompleted(), c.ends);
        if (c.ends) {
            EXPECT_EQ(run.GetResult(), Result::Finished);
        }
    }
}

}  // namespace
}  // namespace tamrows::client::testing
