/*
 * Runs tutorial scenarios in a simulated world, advanced frame by frame, and checks when they may
 * show, how they start, and how they end. The `Scenarios` fixture installs the step services and
 * scenario bodies, then a test starts a scenario through its node's behaviour, `ShowScreen`, the
 * popup adapter or the in-game action. Outcomes are read from the returned task, the tutorial
 * layer, the log, the sent events and the progress of the running expedition. The installed
 * services and the popup switch are static state shared by the whole process, so the fixture's
 * destructor puts them back, and loops over cases build a fresh fixture per case.
 */
#include "client/features/tutorials/scenarios/tutorial_scenarios.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_tutorial.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/tutorials/configs/mailbox_scenarios.h"
#include "client/features/tutorials/scenarios/tutorial_scenario_screen.h"
#include "client/features/tutorials/scenarios/tutorial_scenario_services.h"
#include "client/features/tutorials/steps/tests/support/steps_world.h"
#include "client/features/tutorials/steps/tutorial_step_services.h"
#include "client/features/tutorials/steps/tutorial_world_step_services.h"
#include "client/startup/ingame_actions.h"
#include "engine/content/content_error.h"
#include "engine/core/tests/support/source_tree.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

using Result = TutorialSystem::Result;
using configs::testing::MakeNode;

// Where the tests' entities stand on the screen: away from the centre, where the camera rests.
constexpr engine::math::Vector2 kAside{1300, 540};

// The steps world with the scenario bodies and the slots that start scenarios installed, and the
// player's Tutorials module on its profile. Scenarios of a node run in an expedition of the lagoon
// (with a quest when the test gives one). Queued popups open over the HUD only when `popups`:
// otherwise a node's behaviour, a popup source, would start its scenario on its own as soon as
// its expedition runs, and the tests start it themselves.
struct Scenarios {
    explicit Scenarios(bool popups = false) {
        QuestHud::acceptsAutoScreens = popups;
        // The profile works on this very member, not on a copy: tests write `tutorialStatus` after
        // construction and expect `CanShowTutorial` to see the change.
        w.profile.Add(tutorials);
        InstallTutorialStepServices();
        InstallTutorialWorldStepServices();
        InstallTutorialScenarios();
    }
    // Order matters: running tutorials are ended first, while the bodies and services they may
    // call are still installed. The members are destroyed only after this body, so `w` is still
    // usable here. The popup switch goes back to true whatever the constructor was given, so a
    // later test does not inherit a closed queue.
    ~Scenarios() {
        w.EndTutorials();
        TutorialScenarioBodies::Reset();
        BaseIngameAction::Seams() = IngameActionSeams();
        ExpeditionServices::Reset();
        QuestHud::acceptsAutoScreens = true;
    }

    template <class T>
    static std::shared_ptr<T> Scenario(const char* name) {
        auto scenario = std::make_shared<T>();
        // This name is what a "TutorialAbort" event carries as its detail, so tests that compare
        // `AbortEvents()` depend on it.
        scenario->assetName = name;
        return scenario;
    }
    // An object of the lagoon by its scene id.
    configs::SceneIdRef Ref(std::int32_t id) const {
        return configs::SceneIdRef(w.entities.world.lagoon, id);
    }
    // A tutorial node of the scenario (and of the quest, when given) in a running expedition of the
    // lagoon; its behaviour.
    std::shared_ptr<ExpeditionTutorial> Node(std::shared_ptr<configs::TutorialScenarioRef> scenario,
                                             std::shared_ptr<configs::ENodeQuest> quest = nullptr) {
        // Kept in the member as well as in the expedition, because tests ask for its completion
        // later through `Completed(*s.node)`.
        node = MakeNode<configs::ENodeTutorial>(40, "tutorial node");
        node->tutorial = std::move(scenario);
        node->activeQuest = quest;
        std::vector<std::shared_ptr<configs::ExpeditionNode>> nodes = {node};
        // Setting `activeQuest` only links the quest; it also has to be listed among the nodes to
        // be part of the same expedition. The quest's own milestones are not added here.
        if (quest != nullptr) nodes.push_back(quest);
        w.Begin({w.Expedition(7330, nodes, configs::ExpeditionAccessibility::AutoStart, false)});
        // Null when the node has no processor or one of another type, which is why callers assert
        // on the result before using it.
        return std::dynamic_pointer_cast<ExpeditionTutorial>(w.system->GetNodeProcessor(node.get()));
    }
    // Runs frames until the task has ended (at most `frames`).
    template <class T>
    void RunOut(const korv::Task<T>& run, int frames = 600) {
        // Running out of frames is not reported here: the loop just stops, so a caller has to
        // check `IsCompleted()` itself afterwards. A task that has already ended costs no frames.
        for (int i = 0; i < frames && !run.IsCompleted(); ++i) w.Frames(1);
    }
    // The "TutorialAbort" events sent: detail and amount.
    std::vector<std::pair<std::string, float>> AbortEvents() const {
        std::vector<std::pair<std::string, float>> events;
        for (const Status::SendEvent* sent : w.Sent<Status::SendEvent>()) {
            // A missing detail is read as an empty string, so an event without a name still shows
            // up in the list instead of being dropped. The tests tell two endings apart by the
            // amount: 0 for a skip by the player, 1 for a tutorial that aborted on its own.
            if (sent->action == "TutorialAbort") events.emplace_back(sent->detail.value_or(""), sent->amount);
        }
        return events;
    }
    bool Logged(const std::string& text) const { return w.entities.world.Logged(text); }
    // Finds the running expedition that owns the node by pointer identity, then reads the node's
    // flag from that expedition's progress by file id. A node whose expedition is not running, or
    // has no progress yet, counts as not completed.
    bool Completed(const configs::ExpeditionNode& done) const {
        for (const auto& data : w.running) {
            std::shared_ptr<configs::ExpeditionProgress> progress;
            if (data.get() == done.owner() && w.expedition.expeditions.TryGetValue(data, progress)) {
                return progress->completed[done.fileId];
            }
        }
        return false;
    }

    // Declared before `w` so that it is destroyed after it: the world's profile refers to this
    // object.
    Tutorials tutorials;
    StepsWorld w;
    std::shared_ptr<configs::ENodeTutorial> node;
};

TEST(TutorialScenarios, ASpecialTutorialShowsByItsLimitAndCooldown) {
    constexpr std::int32_t kNow = 1'700'000'000;
    // A default timestamp together with zero times stands for a tutorial the player has not met.
    const korv::Timestamp never;
    struct Case {
        const char* name;
        std::int32_t showLimit;
        std::int32_t cooldown;
        std::int32_t times;
        korv::Timestamp last;
        bool shows;
    };
    // The cooldown boundary is inclusive: last met at now - 3599 with a cooldown of 3600 ends at
    // now + 1 and is refused, while now - 3600 ends exactly at now and shows. In the last case the
    // end is 1,700,000,000 + 2,147,483,647 = 3,847,483,647, beyond a signed 32-bit value; a sum
    // wrapped to a negative number would lie in the past and wrongly let the tutorial show.
    const std::vector<Case> cases = {
        {"a limit of 3, met once", 3, 0, 1, korv::Timestamp(kNow - 86'400), false},
        {"a limit of 1, never met", 1, 3600, 0, never, true},
        {"no limit, met five times, no cooldown", 0, 0, 5, korv::Timestamp(kNow), true},
        {"no limit, a negative cooldown counts as none", 0, -60, 2, korv::Timestamp(kNow), true},
        {"a one-hour cooldown, one second short of the hour", 0, 3600, 1, korv::Timestamp(kNow - 3599),
         false},
        {"a one-hour cooldown, the hour passed", 0, 3600, 1, korv::Timestamp(kNow - 3600), true},
        {"a one-hour cooldown, never met", 0, 3600, 0, never, true},
        {"the longest cooldown, met now: never again within it", 0, 2'147'483'647, 1, korv::Timestamp(kNow), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenarios s;
        s.w.clock.Set(kNow);
        TutorialScenarios asset;
        // Limits are found by the type's position: entry 0 belongs to `TimerGift`, entry 1 to
        // `GameFeelLeaderboard`. The default entry 0 sets no limit and no cooldown, so `TimerGift`
        // has to show whatever the case does to the other type.
        asset.shownLimits = {{}, {c.showLimit, korv::Duration(c.cooldown)}};
        s.tutorials.tutorialStatus[SpecialTutorialType::GameFeelLeaderboard] = {c.times, c.last};
        EXPECT_EQ(asset.CanShowTutorial(SpecialTutorialType::GameFeelLeaderboard), c.shows);
        EXPECT_TRUE(asset.CanShowTutorial(SpecialTutorialType::TimerGift))
            << "the other type's record is its own";
    }
}

TEST(TutorialScenarios, ACooldownLetsTheTutorialShowAgainOnlyOnceItHasPassed) {
    Scenarios s;
    s.w.clock.Set(1'700'000'000);
    TutorialScenarios asset;
    asset.shownLimits = {{0, korv::Duration::HOUR}, {}};
    // The last showing is taken from the clock set above, so the two advances below add up to
    // exactly 3600 seconds since it.
    s.tutorials.tutorialStatus[SpecialTutorialType::TimerGift] = {1, korv::Timestamp::Now()};
    EXPECT_FALSE(asset.CanShowTutorial(SpecialTutorialType::TimerGift));
    s.w.clock.Advance(3599);
    EXPECT_FALSE(asset.CanShowTutorial(SpecialTutorialType::TimerGift));
    s.w.clock.Advance(1);
    EXPECT_TRUE(asset.CanShowTutorial(SpecialTutorialType::TimerGift)) << "last + 1 h";
    // Leaves one entry, so index 1 of `GameFeelLeaderboard` is past the end. The lookup has to
    // throw instead of treating a missing limit as "no limit".
    asset.shownLimits.pop_back();
    EXPECT_THROW((void)asset.CanShowTutorial(SpecialTutorialType::GameFeelLeaderboard), std::out_of_range)
        << "a type outside the authored limits is the caller's index error";
}

TEST(TutorialScenarios, TheSampleAssetReadsAndABrokenMemberIsRefusedByName) {
    const std::filesystem::path file = engine::testing::SourceTree() / "content" / "bundles" / "tutorial" /
                                       "7e3a9c51d2b44f0e8a6c1d2e3f4a5170.json";
    std::ifstream in(file);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named `text` instead of a string.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::shared_ptr<TutorialScenarios> sample = TutorialScenarios::FromJson(text);
    ASSERT_EQ(sample->shownLimits.size(), 2u) << "one limit per special tutorial";
    EXPECT_EQ(sample->shownLimits[0].showLimit, 1);
    EXPECT_EQ(sample->shownLimits[1].cooldown, korv::Duration::DAY);
    EXPECT_FALSE(sample->cartStartCutScene.IsSet());
    EXPECT_EQ(sample->swampMinigameTutorial.Get(), nullptr);

    // Each source is paired with the member the error text has to name. An element of the wrong
    // type is reported under the list, `shownLimits`, but a bad value inside an element under its
    // own field. 4294967296 is 2^32: cut down to 32 bits it would become 0, which means no limit,
    // so it has to be refused, not narrowed.
    const std::vector<std::pair<std::string, std::string>> broken = {
        {R"([1])", "(file)"},
        {R"({"shownLimits": {}})", "shownLimits"},
        {R"({"shownLimits": [3]})", "shownLimits"},
        {R"({"shownLimits": [{"cooldown": "1h"}]})", "cooldown"},
        {R"({"shownLimits": [{"showLimit": 4294967296}]})", "showLimit"},
        {R"({"pirateJingle": "no guid"})", "pirateJingle"},
        {R"({"nalanyPirate": -1.5})", "nalanyPirate"},
    };
    for (const auto& [source, member] : broken) {
        try {
            (void)TutorialScenarios::FromJson(source);
            // A non-fatal failure, so the remaining sources are still tried after one is accepted
            // by mistake.
            ADD_FAILURE() << "read: " << source;
        } catch (const engine::content::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(member), std::string::npos)
                << source << ": " << error.what();
        }
    }
}

TEST(TutorialScenario, ASkipIsReportedUnderTheAssetNameOnlyWhenTheNodeStartedTheScenario) {
    struct Case {
        const char* name;
        bool byNode;
    };
    for (const Case& c :
         std::vector<Case>{{"through ShowScreen", false}, {"by its node, offered as its popup", true}}) {
        SCOPED_TRACE(c.name);
        // Popups are open only in the node case, where the queue is what starts the scenario. In
        // the other case the test's own `ShowScreen` call is the only starter.
        Scenarios s(c.byNode);
        EntityController& bush = s.w.Tappable("Bush", 3, kAside);
        auto scenario = Scenarios::Scenario<PointOnObjectTutorial>("BushPointer");
        scenario->target = s.Ref(3);
        // Stays unassigned in the node case, where the popup queue holds the run; it is read only
        // in the `ShowScreen` branch.
        korv::Task<void> shown;
        if (c.byNode) {
            ASSERT_NE(s.Node(scenario), nullptr);
        } else {
            shown = scenario->ShowScreen();
        }
        s.w.Frames(120);
        ASSERT_TRUE(s.w.layer->active()) << "still pointing";
        EXPECT_EQ(s.w.layer->arrowTarget(), &bush.Owner());
        s.w.layer->Skip();
        for (int i = 0; i < 60 && s.w.layer->active(); ++i) s.w.Frames(1);
        ASSERT_FALSE(s.w.layer->active());
        if (c.byNode) {
            EXPECT_EQ(s.AbortEvents(), (std::vector<std::pair<std::string, float>>{{"BushPointer", 0.f}}));
            // Completing the node is a command that is sent first and applied to the progress by
            // `PlayAll`, so `Completed` is meaningful only after it.
            s.w.PlayAll();
            EXPECT_TRUE(s.Completed(*s.node)) << "a skipped node tutorial completes its node";
        } else {
            EXPECT_TRUE(shown.IsCompleted());
            EXPECT_TRUE(s.AbortEvents().empty());
        }
    }
}

TEST(TutorialScenario, TheMailboxTourOpensTheQuestThenWaitsForTheTapOnTheMailbox) {
    struct Case {
        const char* name;
        bool withQuest;
        std::int32_t mailbox;
        const char* abort;
    };
    // Each failing case breaks one thing only: id 77 matches no entity while the quest is present,
    // and the last case has a valid mailbox but no quest. The expected abort text therefore points
    // at a single cause.
    const std::vector<Case> cases = {
        {"the mailbox tapped", true, 3, nullptr},
        {"a mailbox that does not resolve", true, 77, "No entity"},
        {"no quest on the node", false, 3, "Quest is not active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenarios s;
        EntityController& mailbox = s.w.Tappable("Mailbox", 3, kAside);
        auto scenario = Scenarios::Scenario<MailBoxTutorial>("MailboxTour");
        scenario->mailbox = s.Ref(c.mailbox);
        auto quest = QuestWorld::Quest(41, "Lagoon quest",
                                       {MakeNode<configs::ENodeCharacterMilestone>(42, "find the reeds")});
        const std::shared_ptr<ExpeditionTutorial> behaviour = s.Node(scenario, c.withQuest ? quest : nullptr);
        ASSERT_NE(behaviour, nullptr);
        // Started by hand, since this fixture keeps the popup queue closed.
        const korv::Task<void> run = behaviour->StartTutorial();
        s.w.Frames(60);
        if (c.abort == nullptr) {
            EXPECT_TRUE(s.Logged("Showing Quest Notification for Lagoon quest; reason: Tutorial force open"));
            ASSERT_FALSE(run.IsCompleted()) << "waiting for the tap on the mailbox";
            EXPECT_EQ(s.w.layer->arrowTarget(), &mailbox.Owner());
            s.w.Press(s.w.ScreenOf(mailbox), 1);
            EXPECT_EQ(*s.w.taps, std::vector<std::string>{"Mailbox tap"}) << "the tap reaches the mailbox";
        }
        // The aborting cases end here without any input; the tapped case needs these frames to
        // finish after the press.
        s.RunOut(run);
        ASSERT_TRUE(run.IsCompleted());
        if (c.abort != nullptr) {
            EXPECT_TRUE(s.Logged(std::string("Tutorial aborted: ") + c.abort));
            EXPECT_EQ(s.AbortEvents(), (std::vector<std::pair<std::string, float>>{{"MailboxTour", 1.f}}));
        } else {
            EXPECT_TRUE(s.AbortEvents().empty()) << "finished";
        }
        s.w.PlayAll();
        EXPECT_TRUE(s.Completed(*s.node)) << "the node completes however the tutorial ended";
    }
}

TEST(TutorialScenario, PointingAtAnObjectOpensTheQuestOnlyWhenTheNodeNamesOne) {
    for (const bool withQuest : {false, true}) {
        SCOPED_TRACE(withQuest ? "with a quest" : "without a quest");
        Scenarios s;
        EntityController& bush = s.w.Tappable("Bush", 3, kAside);
        auto scenario = Scenarios::Scenario<PointOnObjectTutorial>("BushPointer");
        scenario->target = s.Ref(3);
        auto quest = QuestWorld::Quest(41, "Lagoon quest",
                                       {MakeNode<configs::ENodeCharacterMilestone>(42, "find the reeds")});
        const std::shared_ptr<ExpeditionTutorial> behaviour = s.Node(scenario, withQuest ? quest : nullptr);
        const korv::Task<void> run = behaviour->StartTutorial();
        s.w.Frames(90);
        // Compared with the flag itself, so the run without a quest also proves that no quest was
        // forced open.
        EXPECT_EQ(s.Logged("reason: Tutorial force open"), withQuest);
        EXPECT_EQ(s.w.layer->arrowTarget(), &bush.Owner());
        // Nothing is tapped or skipped here: unlike the mailbox tour, this scenario ends by its
        // own timer, and the absence of an abort event below shows that such an ending counts as
        // finished.
        s.RunOut(run);
        ASSERT_TRUE(run.IsCompleted()) << "the pointing ends after 5 s";
        EXPECT_TRUE(s.AbortEvents().empty());
    }
}

TEST(TutorialScenario, AnEmptyCutsceneFinishesAtOnceAndItsNodeIsCompleted) {
    Scenarios s;
    const std::shared_ptr<ExpeditionTutorial> behaviour =
        s.Node(Scenarios::Scenario<CutsceneTutor>("Interlude"));
    ASSERT_NE(behaviour, nullptr);
    const korv::Task<void> run = behaviour->StartTutorial();
    s.w.Frames(2);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_TRUE(s.AbortEvents().empty());
    // Counted before `PlayAll` applies it: the command has to be sent exactly once for a finished
    // scenario.
    EXPECT_EQ(s.w.Count<modules::Expedition::CompleteNode>(), 1u);
    s.w.PlayAll();
    EXPECT_TRUE(s.Completed(*s.node));
}

// A scenario class whose body no library files.
class UnfiledTutorial final : public TutorialScenario {
public:
    // Hands over to the lookup of a filed body. As none is filed for this class, it lets the test
    // reach the path where a real scenario object has nothing to run.
    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override { return FiledTutorial(std::move(node)); }
};

TEST(TutorialScenario, AClassWithNoFiledBodyStaysInert) {
    // Popups are open so that the queue has a real chance to start the scenario; with them closed,
    // the missing "Start tutorial" log would prove nothing about the node.
    Scenarios s(true);
    auto scenario = Scenarios::Scenario<UnfiledTutorial>("Unfiled");
    EXPECT_FALSE(scenario->Check());
    const std::shared_ptr<ExpeditionTutorial> behaviour = s.Node(scenario);
    ASSERT_NE(behaviour, nullptr);
    ASSERT_NE(behaviour->scenario(), nullptr) << "a scenario all the same";
    const korv::Task<void> shown = scenario->ShowScreen();
    const korv::Task<void> action = BaseIngameAction::Seams().runTutorial(scenario);
    s.w.Frames(30);
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(action.IsCompleted());
    EXPECT_FALSE(s.Logged("Start tutorial")) << "neither the node's popup nor the starters ran one";
    // Staying registered is what keeps the node pending: it is neither dropped from the queue nor
    // completed for lack of a body.
    EXPECT_TRUE(behaviour->registeredAsSource()) << "the node waits for its check";
    EXPECT_EQ(s.w.Count<modules::Expedition::CompleteNode>(), 0u);
}

TEST(TutorialScenario, AReferenceThatIsNoScenarioStaysInert) {
    Scenarios s(true);
    // An instance of the base reference type itself, so the conversion to a scenario yields null,
    // just as it does for a null reference below.
    auto reference = std::make_shared<configs::TutorialScenarioRef>();
    reference->assetName = "NotAScenario";
    ExpeditionServices& services = ExpeditionServices::Current();
    EXPECT_EQ(services.nodeTutorialScenario(reference), nullptr);
    EXPECT_EQ(services.nodeTutorialScenario(nullptr), nullptr);
    const korv::Task<void> shown = services.showScenarioScreen(reference);
    const korv::Task<void> action = BaseIngameAction::Seams().runTutorial(reference);
    // No frame has run yet: both starters have to return tasks that are already completed, so a
    // caller awaiting them is not held up.
    EXPECT_TRUE(shown.IsCompleted());
    EXPECT_TRUE(action.IsCompleted());
    // The node still gets its behaviour; only its scenario is null, and the node is left
    // uncompleted instead of being passed over.
    const std::shared_ptr<ExpeditionTutorial> behaviour = s.Node(reference);
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->scenario(), nullptr);
    s.w.Frames(30);
    EXPECT_FALSE(s.Logged("Start tutorial"));
    EXPECT_EQ(s.w.Count<modules::Expedition::CompleteNode>(), 0u) << "the node waits";
}

TEST(TutorialScenario, TheInGameActionAndThePopupAdapterStartTheScenarioOutsideANode) {
    Scenarios s;
    EntityController& bush = s.w.Tappable("Bush", 3, kAside);
    auto scenario = Scenarios::Scenario<PointOnObjectTutorial>("BushPointer");
    scenario->target = s.Ref(3);
    const std::shared_ptr<TutorialScenarioScreen> popup = TutorialScenarioScreen::Of(scenario);
    EXPECT_EQ(TutorialScenarioScreen::Of(scenario), popup)
        << "one adapter per scenario, so the queue holds it once";
    EXPECT_EQ(popup->screenPriority(), static_cast<std::int32_t>(AutoScreenPriority::Tutorial));
    // Both starters run the same scenario object one after the other, so the second round also
    // shows that a skipped scenario can be started again.
    for (const bool byAction : {true, false}) {
        SCOPED_TRACE(byAction ? "the in-game action" : "the popup");
        const korv::Task<void> run =
            byAction ? BaseIngameAction::Seams().runTutorial(scenario) : popup->ShowScreen();
        s.w.Frames(90);
        EXPECT_EQ(s.w.layer->arrowTarget(), &bush.Owner());
        s.w.layer->Skip();
        s.RunOut(run);
        ASSERT_TRUE(run.IsCompleted());
    }
    EXPECT_TRUE(s.AbortEvents().empty()) << "started without the scenario";
}

}  // namespace
}  // namespace tamrows::client::testing
