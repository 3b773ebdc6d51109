/*
 * Drives a need-resources node from a tap on its bridge to the completion request that goes out,
 * and checks what the player sees on the way. Each world is built from a list of steps; node
 * settings such as skin and logic are written next, then Bind puts the map object on the bridge,
 * and a record or money may follow. Requests stay unanswered until a test plays or answers them,
 * so the lock can be observed while a delivery is in flight. Two helpers read the step line and
 * the build screen, and one test calls a static function without a world.
 */
#include "client/features/expeditions/map_objects/need_resources_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "client/features/expeditions/map_objects/tests/support/need_resources_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/production/need_resources_build_screen.h"
#include "client/world/entity/entity_controller.h"
#include "shared/economy/global_keys.h"

namespace tamrows::client::testing {
namespace {

using configs::NeedResourcesLogic;

// A step text as "Step 2 3" or "Relative 2 3" for those keys, "none" without one.
std::string StepText(const korv::localization::LStringPtr& text) {
    // The argument type and the key must both match: int pairs count only under the Step key,
    // float pairs only under Relative. Anything else gives "other", so an unexpected line cannot
    // pass for a missing one.
    if (text == nullptr) return "none";
    using Ints = korv::localization::LParamString<std::tuple<int, int>>;
    using Floats = korv::localization::LParamString<std::tuple<float, float>>;
    if (const auto* step = dynamic_cast<const Ints*>(text.get()); step != nullptr && step->source().SameKey(GlobalKeys::Step)) {
        return "Step " + std::to_string(std::get<0>(step->data())) + " " + std::to_string(std::get<1>(step->data()));
    }
    if (const auto* pair = dynamic_cast<const Floats*>(text.get()); pair != nullptr && pair->source().SameKey(GlobalKeys::Relative)) {
        // The floats are cut to whole numbers to keep the expected strings simple: 2.0 and 3.0
        // read as "Relative 2 3".
        return "Relative " + std::to_string(static_cast<int>(std::get<0>(pair->data()))) + " " +
               std::to_string(static_cast<int>(std::get<1>(pair->data())));
    }
    return "other";
}

// Looks the screen up among the open ones at the time of the call, so it is called after the tap
// and the frames that open it. Tests assert that the result is not null before pressing its
// button.
NeedResourcesBuildScreen* BuildScreen(NeedResourcesWorld& n) { return n.w.entities.screens->GetTopScreen<NeedResourcesBuildScreen>(); }

TEST(NeedResourcesBehaviour, TheViewShowsTheStepLineByLogicAndAConfirmationDeliversTheWholeStepUnderTheLock) {
    struct Case {
        const char* name;
        std::int32_t steps;
        NeedResourcesLogic logic;
        std::string text;
    };
    const std::vector<Case> cases = {{"one step: no line", 1, NeedResourcesLogic::Build, "none"},
                                     {"a Build node at its second of three", 3, NeedResourcesLogic::Build, "Step 2 3"},
                                     {"a Give node at its second of three", 3, NeedResourcesLogic::Give, "Relative 2 3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps the money, the sent requests and the lock of one case
        // out of the next.
        NeedResourcesWorld n(std::vector<configs::ENodeResourceStep>(static_cast<std::size_t>(c.steps), MoneyStep(4)));
        n.node->logic = c.logic;
        n.node->skin = configs::NeedResourcesSkin::BuildScreen;
        const auto bound = n.Bind();
        // The record counts steps from 0 while the line counts from 1: with three steps, p = 1 is
        // the second step and reads "2 3". A single step has only index 0.
        const std::int32_t at = c.steps > 1 ? 1 : 0;
        n.SetRecord(*bound, at, 0, 0);
        // Exactly the price of the step, so the final balance shows both movements: 4 - 4 + 1 = 1.
        n.SetMoney(4);
        n.w.TapCentre();
        n.w.Frames(2);
        NeedResourcesBuildScreen* screen = BuildScreen(n);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->data, nullptr);
        EXPECT_EQ(StepText(screen->data->stepText), c.text);
        EXPECT_EQ(screen->data->list, MoneyStep(4).resources);
        EXPECT_EQ(screen->data->node, bound.get());
        EXPECT_TRUE(n.bridge.locked()) << "locked while the view is open";

        screen->BuildClick();
        n.w.Frames(2);
        // The completion carries the largest 32-bit signed value as p, and one request covers the
        // whole price of four.
        EXPECT_EQ(n.SentP(), std::vector<std::int32_t>{2147483647});
        n.w.PlayAll();
        EXPECT_FALSE(n.bridge.locked());
        EXPECT_EQ(n.w.profile.inventory.money(), 1) << "the step's four paid, its one reward given";
    }
}

// Two ways for a confirmation to come to nothing. In the refused case another delivery already
// occupies the behaviour, so the click sends no request; in the failed case the click's own
// request goes out and is answered with a failure. Both must end in the same state, checked once
// after the branches.
TEST(NeedResourcesBehaviour, ARefusedOrFailedDeliveryReleasesTheLockAndLeavesTheObjectAsItIs) {
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "failed");
        auto step = MoneyStep(4);
        step.stepViewState = "waiting";
        step.stepInProgressState = "building";
        NeedResourcesWorld n({step, step});
        n.node->skin = configs::NeedResourcesSkin::BuildScreen;
        const auto bound = n.Bind();
        // Without a record the node stands at its first step, which is also where it must still be
        // at the end.
        bound->UpdateProgress(nullptr);
        n.SetMoney(4);
        // Declared outside the branch so that the task handle lives until the end of the
        // iteration. In the failed case it stays an already completed task and occupies nothing.
        korv::Task<void> occupying = korv::Task<void>::Completed();
        if (refused) occupying = bound->Allocate(nullptr, 0);
        n.w.TapCentre();
        n.w.Frames(2);
        ASSERT_NE(BuildScreen(n), nullptr);
        BuildScreen(n)->BuildClick();
        n.w.Frames(2);
        if (refused) {
            EXPECT_EQ(n.SentP(), std::vector<std::int32_t>{1}) << "only the delivery already under way";
        } else {
            ASSERT_EQ(n.SentP(), std::vector<std::int32_t>{2147483647});
            EXPECT_TRUE(n.bridge.locked());
            n.w.AnswerNext(true);
            n.w.Frames(2);
        }
        // In the refused case the earlier delivery is still unanswered at this point, yet the
        // bridge is free: the lock taken for the view must not wait for somebody else's request.
        // The view name must be back at "waiting", not "building".
        EXPECT_FALSE(n.bridge.locked());
        EXPECT_EQ(n.Object()->GetOverriddenViewState(), std::optional<std::string>("waiting"));
        EXPECT_EQ(bound->currentStep(), 0);
    }
}

// Completion sounds only when nothing is left to wait for: the step is the last one and has no
// duration. A last step of 10 minutes, or an instant step with others after it, gets the started
// sound. The Give and Craft rows expect no sound.
TEST(NeedResourcesBehaviour, TheConfirmationSoundOfBuildAndRepairNodesMarksTheirLastInstantStep) {
    struct Case {
        NeedResourcesLogic logic;
        bool last;
        std::int32_t minutes;
        // A pointer to a member names the expected field of GlobalSounds, not its content, so no
        // sound content has to be loaded. Null stands for no sound.
        std::string GlobalSounds::*sound;
    };
    const std::vector<Case> cases = {
        {NeedResourcesLogic::Build, true, 0, &GlobalSounds::buildCompleted},
        {NeedResourcesLogic::Build, true, 10, &GlobalSounds::buildStarted},
        {NeedResourcesLogic::Build, false, 0, &GlobalSounds::buildStarted},
        {NeedResourcesLogic::Repair, true, 0, &GlobalSounds::buildCompleted},
        {NeedResourcesLogic::Give, true, 0, nullptr},
        {NeedResourcesLogic::Craft, false, 10, nullptr},
    };
    for (const Case& c : cases) {
        // Packs the case into one number for the failure output: a last step adds 10 and the
        // minutes are added as they are, so a last step of 10 minutes adds 20 to the hundreds of
        // its logic.
        SCOPED_TRACE(static_cast<int>(c.logic) * 100 + (c.last ? 10 : 0) + c.minutes);
        EXPECT_EQ(NeedResourcesBehaviour::ConfirmSound(c.logic, c.last, korv::Duration::Minutes(c.minutes)), c.sound);
    }
}

// The timer is the end of the first production and c = 2 adds two more, each 10 minutes later.
// With t 15 minutes ago the ends lie at -15, -5 and +5 minutes, so two of three are ready and the
// icon shows 2 × 5 = 10.
TEST(NeedResourcesBehaviour, ReadyProductionsShowTheirRewardTimesTheCountAndRefreshWhenTheNextIsDone) {
    NeedResourcesWorld n({MoneyStep(1, 10, 5)});
    n.node->skin = configs::NeedResourcesSkin::CraftScreen;
    const auto bound = n.Bind();
    n.SetRecord(*bound, 0, 2, -15 * 60);
    ASSERT_NE(n.Object(), nullptr);
    EXPECT_EQ(bound->GetState(bound->progress().get()), (expeditions::ExpeditionNeedResources::State{2, 3}));
    EXPECT_STREQ(NodeWorld::Overhead(n.bridge), "icons");
    EXPECT_EQ(n.OverheadText(), "10");
    EXPECT_EQ(n.Object()->GetQueue(), (std::vector<std::int32_t>{0, 0, 0}));
    // Stops one second short of the third end, 300 seconds away. The next single second must bring
    // the redraw, with no new record or notification in between, so the object has to schedule it
    // itself.
    n.w.Advance(5 * 60 - 1);
    EXPECT_EQ(n.OverheadText(), "10");
    n.w.Advance(1);
    EXPECT_EQ(n.OverheadText(), "15") << "redrawn at t + 2 × duration";
}

TEST(NeedResourcesBehaviour, TheTimerSetsStateAndViewAndATapOnAReadyNodeCollects) {
    auto step = MoneyStep(1, 10);
    step.stepViewState = "site";
    step.stepInProgressState = "building";
    step.stepCompleteState = "built";
    struct Case {
        const char* name;
        // Seconds from now. 0 stores no timer at all, so the "waiting" row is a step not yet paid
        // for, not one ending at this moment.
        std::int32_t tFromNow;
        configs::AttractorObjectState state;
        const char* view;
    };
    for (const Case& c : std::vector<Case>{{"waiting", 0, configs::AttractorObjectState::Idle, "site"},
                                           {"producing", 60, configs::AttractorObjectState::Working, "building"},
                                           {"ready", -60, configs::AttractorObjectState::Ready, "built"}}) {
        SCOPED_TRACE(c.name);
        NeedResourcesWorld n({step});
        n.node->logic = NeedResourcesLogic::Craft;
        const auto bound = n.Bind();
        n.SetRecord(*bound, 0, 0, c.tFromNow);
        NeedResourcesBehaviour* object = n.Object();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->objectState(), c.state);
        EXPECT_EQ(object->GetOverriddenViewState(), std::optional<std::string>(c.view));
    }

    // The worlds of the loop are gone, so the tap needs its own. The timer ended a minute ago, and
    // the tap alone sends the collect, with no screen to confirm; its p is -1, unlike the value a
    // delivery sends.
    NeedResourcesWorld n({step});
    n.node->logic = NeedResourcesLogic::Craft;
    const auto bound = n.Bind();
    n.SetRecord(*bound, 0, 0, -60);
    n.w.TapCentre();
    n.w.Frames(2);
    EXPECT_EQ(n.SentP(), std::vector<std::int32_t>{-1});
    // Asserted first because calling back() on an empty list is undefined.
    ASSERT_FALSE(n.w.entities.floated.empty());
    EXPECT_NE(n.w.entities.floated.back().find("Completed"), std::string::npos) << n.w.entities.floated.back();
}

// The three names are optional, so a name that was not set differs from one that was: with all
// three unset the object still handles the view. No record is stored, so the answer is read from
// the object just as Bind left it.
TEST(NeedResourcesBehaviour, AnEmptyCompleteViewLeavesTheEntitysViewToItsOtherBehaviours) {
    struct Case {
        std::optional<std::string> complete;
        std::optional<std::string> inProgress;
        std::optional<std::string> view;
        bool handles;
    };
    for (const Case& c : std::vector<Case>{{"", "", "", false},
                                           {std::nullopt, std::nullopt, std::nullopt, true},
                                           {std::nullopt, "", "site", true},
                                           {"", "building", "site", true}}) {
        auto step = MoneyStep(1);
        step.stepCompleteState = c.complete;
        step.stepInProgressState = c.inProgress;
        step.stepViewState = c.view;
        NeedResourcesWorld n({step});
        const auto bound = n.Bind();
        ASSERT_NE(n.Object(), nullptr);
        EXPECT_EQ(n.Object()->ShouldHandle(), c.handles);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
