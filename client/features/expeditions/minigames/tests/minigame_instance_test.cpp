/*
 * Drives one level's bridge through the calls a level would make and checks the requests, icons
 * and tap filters that result. Most tests build a fresh MinigameWorld, load its main variant to
 * get the bridge, call the bridge and then end the level. Consumed boosters and saved variables
 * gather in the bridge during the run and leave together in the finish request. The end is final:
 * later calls send nothing more, though saved variables can still be read and written. The last
 * test also swaps process-wide service hooks and must reset them.
 */
#include "client/features/expeditions/minigames/minigame_instance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/minigames/tap_filters.h"
#include "client/features/expeditions/minigames/tests/support/minigame_world.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "shared/modules/admin_awards.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// Joins the stacks in order, as in "0 Item 4721 0, 1 Item 4722 0", so one comparison checks
// amounts, items and positions together. An empty list gives an empty string, which is how the
// cases express that nothing was asked for.
std::string Text(const std::vector<ItemStack>& stacks) {
    std::string out;
    for (const ItemStack& stack : stacks) {
        out += (out.empty() ? "" : ", ") + modules::AdminAwardsParser::GetString(stack, false);
    }
    return out;
}

// The finish request the level's end sends with the collected resources.
ProfileExtra::FinishMinigame* EndWith(MinigameWorld& world, MinigameInstance& bridge, std::int32_t result,
                                      const MinigameResourceCounts& collected) {
    bridge.EndMinigame(result, collected);
    const std::vector<ProfileExtra::FinishMinigame*> sent = world.Sent<ProfileExtra::FinishMinigame>();
    // Null stands for no request as well as for more than one, so the callers' ASSERT_NE also
    // catches a duplicate. The count covers everything sent in this world, not just by this call.
    return sent.size() == 1 ? sent[0] : nullptr;
}

// The collected count is multiplied by the conversion's amount and capped at the matching optional
// award: 30 x 1 = 30 is cut to 20, while 4 x 2 = 8 stays 8.
TEST(MinigameInstance, CollectedResourcesAskForTheOptionalAwardsTheyMatch) {
    struct Case {
        const char* name;
        std::int32_t result;
        const char* conversion;
        std::int32_t collected;
        const char* asked;
    };
    // The asked list is positional. When only Item 4722 was collected, the first award still goes
    // out with amount 0 so that the second keeps its place; when no award matches, the list is
    // empty instead of being filled with zeros.
    const std::vector<Case> cases = {
        {"30 against an optional award of 20: 20 are asked for", 1, "1 Item 4721 0", 30, "20 Item 4721 0"},
        {"fewer than the award", 1, "1 Item 4721 0", 5, "5 Item 4721 0"},
        {"a conversion of 2 each", 1, "2 Item 4721 0", 4, "8 Item 4721 0"},
        {"a skipped level still asks", 0, "1 Item 4721 0", 30, "20 Item 4721 0"},
        {"a negative result asks for nothing", -1, "1 Item 4721 0", 30, ""},
        {"the second award stands at its configured position", 1, "1 Item 4722 0", 1, "0 Item 4721 0, 1 Item 4722 0"},
        {"a resource no award matches is not sent", 1, "1 Item 4720 0", 9, ""},
        {"a resource without a conversion", 1, "", 9, ""},
        {"an unparsable conversion counts as nothing", 1, "plenty of gold", 9, ""},
        {"nothing collected", 1, "1 Item 4721 0", 0, ""},
    };
    for (const Case& c : cases) {
        // Each case needs its own world, because a finish request left from an earlier case would
        // make EndWith return null.
        MinigameWorld world;
        const std::shared_ptr<MinigameInstance> bridge = world.Load(world.main);
        ASSERT_NE(bridge, nullptr) << c.name;
        MinigameResourceCounts collected;
        collected.Set(MinigameWorld::Resource(c.conversion), c.collected);
        ProfileExtra::FinishMinigame* finish = EndWith(world, *bridge, c.result, collected);
        // A finish request is due even when nothing is asked for: the result -1 still travels,
        // with an empty award list.
        ASSERT_NE(finish, nullptr) << c.name;
        EXPECT_EQ(Text(finish->optionalAwards), c.asked) << c.name;
        EXPECT_EQ(finish->completionResult, c.result) << c.name;
        EXPECT_EQ(finish->variant, world.main) << c.name;
    }
}

TEST(MinigameInstance, AnUnparsableConversionIsLogged) {
    MinigameWorld world;
    // A conversion that cannot be parsed yields a stack that does not exist, plus a log line
    // quoting the text, and no exception reaches the caller.
    EXPECT_FALSE(MinigameInstance::MinigameResourceToItemStack(*MinigameWorld::Resource("plenty of gold")).exists());
    EXPECT_TRUE(world.world.Logged("plenty"));
    EXPECT_EQ(Text({MinigameInstance::MinigameResourceToItemStack(*MinigameWorld::Resource("3 Item 4722 0"))}), "3 Item 4722 0");
}

// The count is the inventory minus this run's use: 3 - 0 = 3, then 3 - 1 = 2, then 3 - 3 = 0. The
// inventory itself is not touched by ConsumeBooster.
TEST(MinigameInstance, BoostersCountTheInventoryLessWhatThisRunConsumed) {
    MinigameWorld world;
    const std::shared_ptr<MinigameInstance> bridge = world.Load(world.main);
    ASSERT_NE(bridge, nullptr);
    const auto booster = MinigameWorld::Resource("1 Item 4720 0", true);
    EXPECT_EQ(bridge->GetBoosterCount(*booster), 3);
    EXPECT_TRUE(bridge->ConsumeBooster(*booster, 1));
    EXPECT_EQ(bridge->GetBoosterCount(*booster), 2);
    EXPECT_TRUE(bridge->ConsumeBooster(*booster, 2));
    // Asking for more than is left is refused as a whole and leaves the count as it was; an amount
    // of 0 is refused too.
    EXPECT_FALSE(bridge->ConsumeBooster(*booster, 3));
    EXPECT_EQ(bridge->GetBoosterCount(*booster), 0);
    EXPECT_FALSE(bridge->ConsumeBooster(*booster, 0));
    // Not a booster, or a booster of nothing.
    EXPECT_EQ(bridge->GetBoosterCount(*MinigameWorld::Resource("1 Item 4720 0")), 0);
    EXPECT_EQ(bridge->GetBoosterCount(*MinigameWorld::Resource("gibberish", true)), 0);
    EXPECT_FALSE(bridge->ConsumeBooster(*MinigameWorld::Resource("gibberish", true), 1));
    // The inventory is untouched until the level ends; the end spends what was consumed.
    EXPECT_EQ(world.profile.inventory.ItemCount(world.booster->itemId), 3);
    ProfileExtra::FinishMinigame* finish = EndWith(world, *bridge, 1, MinigameResourceCounts());
    ASSERT_NE(finish, nullptr);
    // The two successful uses, 1 and 2, arrive as a single stack of 3. The refused attempts add
    // nothing to it.
    EXPECT_EQ(Text(finish->consumedBoosters), "3 Item 4720 0");
    world.PlayAll();
    EXPECT_EQ(world.profile.inventory.ItemCount(world.booster->itemId), 0);
}

TEST(MinigameInstance, SavedVariablesOfThisRunComeFirstAndOutliveTheLevel) {
    MinigameWorld world;
    // Stored variables are kept per game under its item id. The bridge falls back to them for a
    // name this run has not set, so "best" reads 12 before the set and 15 after it.
    world.extra.minigameSavedVars.Set(world.game->itemId, {{"best", "12"}, {"level", "3"}});
    const std::shared_ptr<MinigameInstance> bridge = world.Load(world.main);
    ASSERT_NE(bridge, nullptr);
    std::string value;
    EXPECT_TRUE(bridge->TryGetSavedVariable("best", value));
    EXPECT_EQ(value, "12");
    bridge->SetSavedVariable("best", "15");
    EXPECT_TRUE(bridge->TryGetSavedVariable("best", value));
    EXPECT_EQ(value, "15");
    EXPECT_FALSE(bridge->TryGetSavedVariable("missing", value));
    ProfileExtra::FinishMinigame* finish = EndWith(world, *bridge, 1, MinigameResourceCounts());
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->savedVars.at("best"), "15");
    // The request carries just what this run set. "level" was stored earlier but not written
    // before the end, so it stays out.
    EXPECT_FALSE(finish->savedVars.contains("level"));
    // After the end the variables still read and write.
    bridge->SetSavedVariable("level", "4");
    EXPECT_TRUE(bridge->TryGetSavedVariable("level", value));
    EXPECT_EQ(value, "4");
}

TEST(MinigameInstance, AfterTheEndTheLevelsCallsDoNothing) {
    MinigameWorld world;
    const std::shared_ptr<MinigameInstance> bridge = world.Load(world.main);
    ASSERT_NE(bridge, nullptr);
    bridge->SendAnalyticsEvent("Tap", MinigameAnalyticsDetail::Of(3));
    bridge->SendAnalyticsEvent("Start", MinigameAnalyticsDetail{});
    std::vector<Status::SendEvent*> events = world.Sent<Status::SendEvent>();
    // Three events for two calls, because loading the level already sent its show event as
    // events[0]. The level's own actions get the "Minigame_" prefix.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1]->action, "Minigame_Tap");
    EXPECT_EQ(events[1]->detail, "3");
    EXPECT_EQ(events[1]->item, world.game->itemId);
    EXPECT_EQ(events[1]->itemExtra, 1);
    // An empty detail must arrive as no detail at all, not as an empty string or a 0.
    EXPECT_EQ(events[2]->detail, std::nullopt);

    const auto booster = MinigameWorld::Resource("1 Item 4720 0", true);
    bridge->EndMinigame(1, MinigameResourceCounts());
    bridge->SendAnalyticsEvent("Late", MinigameAnalyticsDetail::Of(std::string("x")));
    EXPECT_EQ(world.Sent<Status::SendEvent>().size(), 3u);
    // An ended bridge reports no boosters, whatever the inventory holds, so a level still running
    // its last frames cannot spend any.
    EXPECT_EQ(bridge->GetBoosterCount(*booster), 0);
    EXPECT_FALSE(bridge->ConsumeBooster(*booster, 1));
    float delay = 0;
    int arrived = 0;
    bridge->DropRewardIcon(world.overlay, {MinigameWorld::Resource(""), 3}, nullptr, RewardSpawnAnimation::Drop, delay,
                           [&](std::int32_t part) { arrived += part; });
    EXPECT_EQ(world.Icons(), 0u);
    bridge->EndMinigame(2, MinigameResourceCounts());
    // The second end, with another result, adds no request; the first one stands.
    EXPECT_EQ(world.Sent<ProfileExtra::FinishMinigame>().size(), 1u);
}

TEST(MinigameInstance, TwelveArriveInPartsOverFiveIcons) {
    MinigameWorld world;
    const std::shared_ptr<MinigameInstance> bridge = world.Load(world.main);
    ASSERT_NE(bridge, nullptr);
    engine::core::SceneObject& source = world.world.table().Create("Chest", world.overlay);
    float delay = 0;
    std::vector<std::int32_t> parts;
    bridge->DropRewardIcon(&source, {MinigameWorld::Resource(""), 12}, nullptr, RewardSpawnAnimation::Drop, delay,
                           [&](std::int32_t part) { parts.push_back(part); });
    // The 12 are shown as five icons, not one icon per unit. The callback reports the amount that
    // each arrival adds.
    EXPECT_EQ(world.Icons(), 5u);
    world.world.engine.FramesUntil([&] { return world.Icons() == 0; }, "icons landed", 1200);
    std::int32_t total = 0;
    for (std::int32_t part : parts) total += part;
    // Whatever the split, the parts must add up to the full amount, or the counter would end on a
    // wrong number.
    EXPECT_EQ(total, 12);
    EXPECT_GE(parts.size(), 2u);
}

TEST(MinigameInstance, PartialArrivalsFollowTheReferencesLeft) {
    struct Case {
        const char* name;
        std::int32_t amount, icons;
        std::vector<std::int32_t> remaining;
        std::vector<std::int32_t> parts;
    };
    // The parts fit a rest still to come of amount x remaining / icons, rounded down. For 12 over
    // 5 icons the rest goes 9, 7, 4, 2, 0, which gives parts of 3, 2, 3, 2, 2. At 0 remaining the
    // rest is 0, so rounding loses nothing.
    const std::vector<Case> cases = {
        {"12 over five icons", 12, 5, {4, 3, 2, 1, 0}, {3, 2, 3, 2, 2}},
        {"one icon", 7, 1, {0}, {7}},
        {"3 over three icons", 3, 3, {2, 1, 0}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<std::int32_t> parts;
        PartialArrivals arrivals(c.amount, c.icons, [&](std::int32_t part) { parts.push_back(part); });
        for (std::int32_t remaining : c.remaining) arrivals.OnRemoveRef(remaining);
        EXPECT_EQ(parts, c.parts) << c.name;
    }
}

// The in-level tutorial step sets the controller's tap filter while it lasts.
TEST(MinigameInstance, ATutorialStepFiltersTapsUntilItEnds) {
    MinigameWorld world;
    const std::shared_ptr<MinigameInstance> bridge = world.Load(world.main);
    ASSERT_NE(bridge, nullptr);
    // These services are shared by the whole process. The hooks set below capture locals of this
    // test by reference, so they must be reset before those locals go.
    ExpeditionServices& services = ExpeditionServices::Current();
    services.startTutorial = [](DelayedTask tutorial, std::shared_ptr<configs::TutorialScenarioRef>) -> korv::Task<TutorialResult> {
        co_await tutorial;
        co_return TutorialResult::Finished;
    };
    std::vector<ExpeditionServices::MinigameStep> built;
    korv::TaskCompletionSource<> stepDone;
    // Records the step it was given and then waits until the test completes stepDone. As stepDone
    // is captured by reference, assigning a new source to it later makes the next step wait on
    // that one.
    services.minigameTutorialStep = [&](ExpeditionServices::MinigameStep step) -> DelayedTask {
        built.push_back(step);
        co_await stepDone.GetTask();
    };
    minigame_kit::MinigameController* controller = minigame_kit::MinigameController::Instance();
    ASSERT_NE(controller, nullptr);

    // Created without a parent, so it lies under no canvas, which is what triggers the fallback
    // below.
    engine::core::SceneObject& worldObject = world.world.table().Create("Rock");
    MinigamesTutorialStep step = MinigamesTutorialStep::ForceClickUi(&worldObject, nullptr, 4, true, 90);
    auto filter = std::make_shared<TapFilterSingleObject>(nullptr);
    step.tapFilter = nullptr;
    engine::loop::RoutineTask routine = bridge->TutorialStep(step);
    // Step returns true while the routine still has to wait and false once it has ended.
    EXPECT_TRUE(routine.Step());
    ASSERT_EQ(built.size(), 1u);
    // A UI step on an object outside every canvas waits for any tap instead.
    EXPECT_EQ(built[0].kind, ExpeditionServices::MinigameStep::Kind::AnyTap);
    EXPECT_TRUE(world.world.Logged("ClickTargetIgnore, ClickTargetPass work only on UI objects"));
    EXPECT_EQ(built[0].target, &worldObject);
    EXPECT_EQ(built[0].arrowAngle, 90);
    EXPECT_EQ(built[0].anchor, 4);
    // The step's own filter was cleared above, so the controller gets the shared TapFilterNothing
    // for as long as the step lasts.
    EXPECT_EQ(controller->filter, TapFilterNothing::Instance());
    EXPECT_TRUE(routine.Step());
    stepDone.SetResult();
    EXPECT_FALSE(routine.Step());
    // The filter must go away with the step, or it would go on deciding taps in the level
    // afterwards.
    EXPECT_EQ(controller->filter, nullptr);

    // A filter step waits for its filter and lets it decide the taps meanwhile.
    korv::TaskCompletionSource<> secondDone;
    // The first source is already completed; without a fresh one the second step would end at
    // once.
    stepDone = secondDone;
    MinigamesTutorialStep custom = MinigamesTutorialStep::CustomCondition(filter, nullptr, nullptr);
    engine::loop::RoutineTask second = bridge->TutorialStep(custom);
    EXPECT_TRUE(second.Step());
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[1].kind, ExpeditionServices::MinigameStep::Kind::Condition);
    // No tap has reached the filter yet, so its condition does not hold.
    EXPECT_FALSE(built[1].condition());
    EXPECT_EQ(controller->filter, filter);
    secondDone.SetResult();
    EXPECT_FALSE(second.Step());

    // Once the level has ended a step ends at once.
    bridge->EndMinigame(1, MinigameResourceCounts());
    engine::loop::RoutineTask late = bridge->TutorialStep(step);
    // The routine ends on its first Step without asking the service for a step, so the number
    // built stays at 2.
    EXPECT_FALSE(late.Step());
    EXPECT_EQ(built.size(), 2u);
    ExpeditionServices::Reset();
}

}  // namespace
}  // namespace tamrows::client::testing
