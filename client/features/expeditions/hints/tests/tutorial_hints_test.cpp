/*
 * Checks how tutorial hints are ranked, which entity they choose and what running them starts. The
 * ranking tests need no world: they build message hints and compare the winner by pointer. The
 * others place entities at known distances from the camera focus in a HintWorld, then look at the
 * chosen entity and its priority, or at the step names the world recorded. Distances are picked so
 * that choosing merely the nearest entity, or the first one listed, would give a different answer
 * in the cases that matter.
 */
#include "client/features/expeditions/hints/tutorial_hints.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "engine/core/object_table.h"

namespace tamrows::client {
namespace {

using testing::HintWorld;
using testing::ListHint;

korv::localization::LStringPtr Text(const char* text) { return korv::localization::LString::FromText(text); }

// A message hint of the current scene or of another one, with or without a message and a button.
std::shared_ptr<TutorialHint> Hint(bool here, bool withMessage, bool withButton) {
    // A null scene stands for the current one; each hint made for elsewhere gets a scene config of
    // its own.
    std::shared_ptr<configs::SceneData> elsewhere = here ? nullptr : std::make_shared<configs::RegularSceneData>();
    return std::make_shared<TutorialHintSimpleMessage>(withMessage ? Text("message") : nullptr, withButton ? Text("button") : nullptr,
                                                       std::function<void()>(), elsewhere);
}

// The six kinds of the score table, from the lowest score to the highest.
std::vector<std::shared_ptr<TutorialHint>> ScoreLadder() {
    // The order matters, because the test below refers to these hints by index. Its expected
    // scores add up as 64 for the current scene, 8 for having no message and 2 for a button beside
    // a message: index 4 is 64 + 2 = 66 and index 5 is 64 + 8 = 72.
    return {Hint(false, true, false), Hint(false, true, true), Hint(false, false, false),
            Hint(true, true, false),  Hint(true, true, true),  Hint(true, false, false)};
}

TEST(TutorialHintMultiple, TheHighestScoreWinsAndEqualScoresKeepTheEarlierHint) {
    const std::vector<std::shared_ptr<TutorialHint>> ladder = ScoreLadder();
    EXPECT_EQ((std::vector<std::int32_t>{TutorialHintMultiple::Score(*ladder[0]), TutorialHintMultiple::Score(*ladder[1]),
                                         TutorialHintMultiple::Score(*ladder[2]), TutorialHintMultiple::Score(*ladder[3]),
                                         TutorialHintMultiple::Score(*ladder[4]), TutorialHintMultiple::Score(*ladder[5])}),
              (std::vector<std::int32_t>{0, 2, 8, 64, 66, 72}));
    struct Case {
        const char* name;
        std::vector<int> order;
        int winner;
    };
    // `order` and `winner` hold ladder indices, not scores. {0, 3, 1, 4, 2} lists the scores 0,
    // 64, 2, 66, 8, so index 4 must win although a lower score follows it; in the other cases the
    // winner comes last.
    for (const Case& c : {Case{"72 beats all, listed last", {0, 1, 2, 3, 4, 5}, 5}, Case{"66 beats 64, 8, 2, 0", {0, 3, 1, 4, 2}, 4},
                          Case{"64 beats 8", {2, 3}, 3}, Case{"8 beats 2 and 0", {1, 0, 2}, 2}, Case{"2 beats 0", {0, 1}, 1}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<TutorialHint>> list;
        for (int i : c.order) list.push_back(ladder[static_cast<std::size_t>(i)]);
        TutorialHintMultiple multiple(list);
        EXPECT_EQ(multiple.selectedHint, ladder[static_cast<std::size_t>(c.winner)]);
        // The winners at index 2 and 5 have no message, so there the copied text must be null as
        // well.
        EXPECT_EQ(multiple.message, ladder[static_cast<std::size_t>(c.winner)]->message) << "the selected hint's texts are copied";
        EXPECT_EQ(multiple.scene(), ladder[static_cast<std::size_t>(c.winner)]->scene());
    }
    // Both score 66 but are separate objects, so comparing pointers shows which one was kept.
    const std::shared_ptr<TutorialHint> first = Hint(true, true, true);
    const std::shared_ptr<TutorialHint> second = Hint(true, true, true);
    EXPECT_EQ(TutorialHintMultiple({first, second}).selectedHint, first) << "a tie keeps the earlier hint";

    auto empty = std::make_shared<TutorialHintMultiple>(std::vector<std::shared_ptr<TutorialHint>>());
    EXPECT_EQ(empty->selectedHint, nullptr);
    EXPECT_FALSE(empty->Run(true)) << "an empty hint selects and starts nothing";
}

TEST(TutorialHintSimpleMessage, RunningOnTheCurrentSceneStartsNothingButInvokesItsAction) {
    for (bool withButton : {false, true}) {
        // The count starts again for each hint, so 2 means that both runs invoked the action,
        // whichever flag was passed and with or without a button.
        int clicks = 0;
        auto hint = std::make_shared<TutorialHintSimpleMessage>(Text("read me"), withButton ? Text("Go") : nullptr, [&clicks] { ++clicks; });
        EXPECT_FALSE(hint->Run(false));
        EXPECT_FALSE(hint->Run(true));
        EXPECT_EQ(clicks, 2);
    }
}

// The entity choice of a point-on-entity hint: a main set, a fallback set, a hidden entity and
// the cap.
TEST(TutorialHintPointOnEntity, TheChosenEntitysPriorityIsCappedByTheHint) {
    HintWorld world;
    // Main is farther from the focus than Spare (2 against 1), so choosing Main shows that the
    // main set goes before the fallback set whatever the distance.
    EntityController& main = world.Target("Main", 3, {2, 0});
    EntityController& spare = world.Target("Spare", 4, {1, 0});
    EntityController& hidden = world.Target("Hidden", 5, {0, 0}, false);
    struct Case {
        const char* name;
        std::vector<EntityController*> entities, fallback;
        HintPriority cap;
        const char* chosen;
        HintPriority priority;
    };
    // The first four cases have the cap at Primary and show the priority the choice earns by
    // itself. The last two lower the cap: Main drops from Primary to Secondary and Hidden from
    // Locked to Fallback, while the chosen entity stays the same.
    for (const Case& c : {Case{"a spawned main entity", {&main}, {&spare}, HintPriority::Primary, "Main", HintPriority::Primary},
                          Case{"only the fallback set", {}, {&spare}, HintPriority::Primary, "Spare", HintPriority::Secondary},
                          Case{"a hidden entity", {&hidden}, {}, HintPriority::Primary, "Hidden", HintPriority::Locked},
                          Case{"nothing", {}, {}, HintPriority::Primary, "none", HintPriority::Fallback},
                          Case{"a borrowed hint", {&main}, {&spare}, HintPriority::Secondary, "Main", HintPriority::Secondary},
                          Case{"capped below locked", {&hidden}, {}, HintPriority::Fallback, "Hidden", HintPriority::Fallback}}) {
        SCOPED_TRACE(c.name);
        ListHint hint(c.entities, c.fallback);
        hint.maxPriority = c.cap;
        std::vector<EntityController*> fullList;
        // Starts at the highest expected value, so a lower result must have been written by
        // ResolveEntity.
        HintPriority priority = HintPriority::Primary;
        EXPECT_EQ(HintWorld::NameOf(hint.ResolveEntity(*world.scene, fullList, priority)), c.chosen);
        EXPECT_EQ(priority, c.priority);
    }
}

TEST(TutorialHintDynamicObjectsTiered, OnlyTheHighestTierCompetesAndDistanceDecidesBetweenThem) {
    HintWorld world;
    // One is the nearest of the four at 0.5 but has the lowest tier. Tier 3 leaves the entities at
    // 9 and 4, and the nearer of these wins.
    EntityController& one = world.Target("One", 3, {0.5f, 0});
    EntityController& farThree = world.Target("Far three", 4, {9, 0});
    EntityController& nearThree = world.Target("Near three", 5, {4, 0});
    EntityController& two = world.Target("Two", 6, {1, 0});
    // The far entity is listed before the near one, so taking the first of the tier would give the
    // wrong target. HighestTier is expected to keep this order.
    const std::vector<std::pair<EntityController*, std::int32_t>> rated{{&one, 1}, {&farThree, 3}, {&nearThree, 3}, {&two, 2}};
    EXPECT_EQ(HighestTier(rated), (std::vector<EntityController*>{&farThree, &nearThree}));
    // The callback refers to `rated`, which must therefore outlive the hint.
    auto hint = std::make_shared<TutorialHintDynamicObjectsTiered<int>>(
        [&rated](GameScene&, const int&) { return rated; }, nullptr, 0);
    EXPECT_TRUE(hint->Run(false));
    // The pointing step is recorded while the tutorial is being built, hence before "started".
    EXPECT_EQ(world.steps, (std::vector<std::string>{"point Near three", "started"}));
}

// What running a point-on-entity hint starts: a forced tap with a continuation on a spawned
// target, the ghost path to a hidden target under clouds, an arrow otherwise; and nothing when
// the target vanished before the run.
TEST(TutorialHintPointOnEntity, RunningStartsTheStepThatFitsTheTarget) {
    HintWorld world;
    // Object 5 goes into cloud 3 of a row where only cloud 0 is open. The id ties Covered to that
    // cloud; its offset from the focus plays no part in this.
    world.Row(6, {{5, 3}});
    EntityController& shown = world.Target("Shown", 4, {1, 0});
    EntityController& covered = world.Target("Covered", 5, {0, 0}, false);
    EntityController& gone = world.Target("Gone", 6, {0, 0});

    auto tap = std::make_shared<ListHint>(std::vector<EntityController*>{&shown});
    // This continuation is what selects the forced tap: the arrow hint below has the same target
    // without one and only points.
    tap->AfterEntityClick = [](EntityController&) { return ExpeditionServices::Done(); };
    EXPECT_TRUE(tap->Run(false));
    auto ghost = std::make_shared<ListHint>(std::vector<EntityController*>{&covered});
    EXPECT_TRUE(ghost->Run(false));
    ASSERT_TRUE(ghost->ghostPath().has_value());
    EXPECT_EQ(ghost->ghostPath()->size(), 3u) << "clouds 3, 2 and 1 lead to the open cloud 0";
    auto arrow = std::make_shared<ListHint>(std::vector<EntityController*>{&shown});
    EXPECT_TRUE(arrow->Run(false));
    EXPECT_EQ(world.steps, (std::vector<std::string>{"force click Shown", "started", "ghost path Covered through 3", "started",
                                                    "point Shown", "started"}));

    int notFound = 0;
    // This hint names its target by scene id instead of holding a pointer, so it can still be run
    // after the entity is destroyed.
    auto vanished = std::make_shared<TutorialHintFixedObjects>(configs::SceneIdRef(world.entities.world.lagoon, 6));
    vanished->OnNotFound = [&notFound] { ++notFound; };
    engine::core::Destroy(&gone.Owner());
    // Gives the world a frame to drop the entity before the hint looks for it.
    world.Frames(1);
    // Clears the entries of the three runs above, so that the emptiness check speaks for this run
    // alone.
    world.steps.clear();
    EXPECT_FALSE(vanished->Run(false));
    EXPECT_TRUE(world.steps.empty());
    EXPECT_EQ(notFound, 1);
}

TEST(SelectHint, APrimaryCandidateBeatsNearerLockedOnesAndOtherScenesNeverCompete) {
    HintWorld world;
    EntityController& far = world.Target("Far", 3, {9, 0});
    EntityController& near = world.Target("Near", 4, {1, 0});
    // Hidden sits right at the focus, nearer than both spawned entities, so distance alone would
    // favour it.
    EntityController& hidden = world.Target("Hidden", 5, {0, 0}, false);
    auto message = std::make_shared<TutorialHintSimpleMessage>(Text("elsewhere"), nullptr, std::function<void()>(),
                                                               std::make_shared<configs::RegularSceneData>());
    auto locked = std::make_shared<ListHint>(std::vector<EntityController*>{&hidden});
    auto farHint = std::make_shared<ListHint>(std::vector<EntityController*>{&far});
    auto nearHint = std::make_shared<ListHint>(std::vector<EntityController*>{&near});
    auto otherScene = std::make_shared<ListHint>(std::vector<EntityController*>{&near});
    // Its target is spawned and near, so only the foreign scene can keep this hint from competing.
    otherScene->setScene(std::make_shared<configs::RegularSceneData>());
    auto nothing = std::make_shared<ListHint>(std::vector<EntityController*>{});
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<TutorialHint>> hints;
        std::shared_ptr<TutorialHint> chosen;
    };
    // In the first case no hint has a candidate on this scene, so the first one listed is returned
    // even though it is only a message. In the second, Far at distance 9 beats Hidden at 0 because
    // a spawned target ranks above a locked one. In the third, Far and Near are both primary, so 1
    // beats 9 although Far is listed first. An empty list gives null.
    for (const Case& c : {Case{"no candidate: the first hint", {message, otherScene, nothing}, message},
                          Case{"primary over locked", {locked, farHint}, farHint},
                          Case{"the nearer of equals", {farHint, locked, nearHint}, nearHint},
                          Case{"empty", {}, nullptr}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SelectHint(c.hints), c.chosen);
    }
}

}  // namespace
}  // namespace tamrows::client
