/*
 * Checks when a tutorial node starts its scenario and when the node is completed. A fake scenario
 * answers the behaviour's questions, and the tests raise the triggers by hand: a change of the top
 * screen, or a game event that leads through the popup queue. Results are read from the requests
 * sent, the "started" steps of the hint world and the hooks still subscribed. The scenario's
 * answers about its triggers are set before the behaviour is made, because it picks its hooks
 * then.
 */
#include "client/features/expeditions/behaviours/expedition_tutorial.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/screen_controller.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;
using CompleteNode = modules::Expedition::CompleteNode;

class TutorialTopScreen : public UIScreen<> {};
// Adds nothing but a type of its own, so that a match by exact type can be told from a match by
// inheritance.
class DerivedTopScreen final : public TutorialTopScreen {};

// A scenario whose answers the test sets; its tutorial notes that it ran and runs `body`.
class TestScenario final : public INodeTutorialScenario {
public:
    bool Check() override { return check; }
    void Finish() override { ++finishes; }
    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override { return Body(this, node != nullptr); }
    bool isGameEventNeeded() const override { return gameEvent; }
    std::optional<std::type_index> onScreen() const override { return screen; }

    bool check = true;
    bool gameEvent = false;
    bool fail = false;
    std::optional<std::type_index> screen;
    int finishes = 0;
    std::vector<std::string> ran;

private:
    // Keeps a raw pointer to the scenario, which must therefore outlive the task; the shared_ptr
    // in Tutorials sees to that. The run is noted before the throw, so a failing tutorial still
    // counts as having run.
    static DelayedTask Body(TestScenario* self, bool forNode) {
        self->ran.push_back(forNode ? "node tutorial" : "tutorial");
        if (self->fail) throw std::runtime_error("scenario failed");
        co_return;
    }
};

// The hint world running the test's nodes, with the tutorial node's scenario slot answering
// `scenario` for a scenario reference (none without one), and the game events' change raised by
// the test.
struct Tutorials {
    Tutorials() {
        ExpeditionServices& services = ExpeditionServices::Current();
        services.nodeTutorialScenario = [this](const std::shared_ptr<configs::TutorialScenarioRef>& ref) {
            // Counted before the reference is looked at, so a lookup with a null reference counts
            // too; zero means the behaviour never asked.
            ++asked;
            return ref != nullptr ? std::static_pointer_cast<INodeTutorialScenario>(scenario) : nullptr;
        };
        services.subscribeGameEventsChanged = [this](std::function<void()> callback) {
            // Handing out the subscription of the test's own event lets Count() show whether the
            // behaviour still holds its hook.
            return gameEventsChanged.Subscribe(std::move(callback));
        };
    }
    // The popup lists are static and outlive the fixture, so entries left here would reach the
    // next test.
    ~Tutorials() { AutoScreens::ResetAll(); }
    std::shared_ptr<configs::ENodeTutorial> Node(std::int32_t fileId = 1, bool withScenario = true) {
        auto node = MakeNode<configs::ENodeTutorial>(fileId, "tutorial");
        // Without a scenario the reference stays null, and the lookup above then answers null.
        if (withScenario) node->tutorial = std::make_shared<configs::TutorialScenarioRef>();
        return node;
    }
    std::shared_ptr<ExpeditionTutorial> Make(const std::shared_ptr<configs::ENodeTutorial>& node) {
        return std::static_pointer_cast<ExpeditionTutorial>(ExpeditionTutorial::Create(node));
    }
    // A tutorial node of the scenario, running alone, and its behaviour.
    std::shared_ptr<ExpeditionTutorial> Live() {
        // The node has to be part of the running expedition before Make, since the behaviour
        // already checks its state while being created.
        auto node = Node();
        w.Run({node});
        return Make(node);
    }
    std::size_t started() const { return static_cast<std::size_t>(std::count(w.steps.begin(), w.steps.end(), "started")); }

    HintWorld w;
    std::shared_ptr<TestScenario> scenario = std::make_shared<TestScenario>();
    korv::Event<> gameEventsChanged;
    int asked = 0;
};

TEST(ExpeditionTutorial, ANodeNoLongerNeededCompletesAtOnceAndShowsNothing) {
    struct Case {
        const char* name;
        bool disabled;
        bool questDone;
        bool nodeDone;
    };
    for (const Case& c : std::vector<Case>{{"disabled", true, false, false},
                                           {"its quest completed", false, true, false},
                                           {"its node completed", false, false, true}}) {
        SCOPED_TRACE(c.name);
        Tutorials t;
        auto node = t.Node();
        node->disabled = c.disabled;
        auto quest = MakeNode<configs::ENodeQuest>(2, "quest");
        auto other = MakeNode<configs::ENodeCheat>(3, "other");
        if (c.questDone) node->activeQuest = quest;
        if (c.nodeDone) node->activeNode = other;
        t.w.Run({node, quest, other});
        // Both nodes are marked completed in every case, but that matters only where the tutorial
        // node refers to one of them. Each case thus has a single reason to complete.
        t.w.running->completed.Set(quest->fileId, true);
        t.w.running->completed.Set(other->fileId, true);
        std::shared_ptr<ExpeditionTutorial> behaviour = t.Make(node);
        // Creating the behaviour is enough to send the completion; no frame or trigger is needed.
        EXPECT_EQ(t.w.Count<CompleteNode>(), 1u);
        EXPECT_EQ(t.asked, 0) << "no scenario is looked for";
        EXPECT_FALSE(behaviour->registeredAsSource());
        EXPECT_EQ(t.started(), 0u);
        t.w.sender->pending.clear();
    }
}

TEST(ExpeditionTutorial, AReferenceThatIsNoScenarioLeavesTheNodeInert) {
    Tutorials t;
    auto node = t.Node(1, false);
    t.w.Run({node});
    std::shared_ptr<ExpeditionTutorial> behaviour = t.Make(node);
    EXPECT_EQ(behaviour->scenario(), nullptr);
    EXPECT_FALSE(behaviour->registeredAsSource());
    // Unlike a node that is no longer needed, one without a scenario is not completed.
    EXPECT_EQ(t.w.Count<CompleteNode>(), 0u);
    EXPECT_FALSE(behaviour->ShowScreen().IsValid()) << "nothing to show";
    EXPECT_EQ(t.started(), 0u);
}

TEST(ExpeditionTutorial, AScenarioOfAScreenTypeStartsOnlyOnThatExactScreenWhileItsCheckHolds) {
    Tutorials t;
    // Naming a screen type moves the trigger from the popup queue to the top screen's changes.
    t.scenario->screen = typeid(TutorialTopScreen);
    std::shared_ptr<ExpeditionTutorial> behaviour = t.Live();
    EXPECT_FALSE(behaviour->registeredAsSource()) << "a screen-bound scenario is no popup source";
    TutorialTopScreen& exact = t.w.LoadScreen<TutorialTopScreen>("exact");
    DerivedTopScreen& derived = t.w.LoadScreen<DerivedTopScreen>("derived");
    korv::Event<UIScreen<>*>& topChanged = ScreenController::Instance()->topScreenChanged;

    // The event passes a UIScreen pointer, so the behaviour has to compare the object's runtime
    // type; DerivedTopScreen is not TutorialTopScreen.
    topChanged.Invoke(&derived);
    EXPECT_EQ(t.started(), 0u) << "a subclass of that screen does not count";
    t.scenario->check = false;
    topChanged.Invoke(&exact);
    EXPECT_EQ(t.started(), 0u) << "the check fails";
    // The failed check must leave the hook in place, or this second arrival on the same screen
    // would start nothing.
    t.scenario->check = true;
    topChanged.Invoke(&exact);
    EXPECT_EQ(t.started(), 1u);
    EXPECT_EQ(t.scenario->ran, std::vector<std::string>{"node tutorial"});
    EXPECT_EQ(t.w.Count<CompleteNode>(), 1u) << "the tutorial's end completes the node";
    topChanged.Invoke(&exact);
    EXPECT_EQ(t.started(), 1u) << "the hook went when the tutorial started";
    t.w.sender->pending.clear();
}

TEST(ExpeditionTutorial, ATutorialThatFailsStillCompletesItsNode) {
    Tutorials t;
    t.scenario->fail = true;
    std::shared_ptr<ExpeditionTutorial> behaviour = t.Live();
    // Called directly, without popup queue or screen hook. The exception stays in the task, where
    // the test can look at it, and does not leave this call.
    korv::Task<void> run = behaviour->DoTutorial().AsTask();
    EXPECT_TRUE(run.IsFaulted()) << "the failure ends the task";
    EXPECT_EQ(t.w.Count<CompleteNode>(), 1u);
    EXPECT_EQ(t.scenario->finishes, 1) << "the scenario is let go before it runs";
    t.w.sender->pending.clear();
}

TEST(ExpeditionTutorial, AGameEventChangeOffersTheTutorialToThePopupQueue) {
    Tutorials t;
    t.scenario->gameEvent = true;
    std::shared_ptr<ExpeditionTutorial> behaviour = t.Live();
    EXPECT_EQ(t.gameEventsChanged.Count(), 1u);
    // Turned off after creation, so the hook is in place but the offer is refused when the event
    // comes.
    t.scenario->check = false;
    t.gameEventsChanged.Invoke();
    t.w.Frames(3);
    EXPECT_EQ(t.started(), 0u) << "the check fails";
    t.scenario->check = true;
    t.gameEventsChanged.Invoke();
    // The popup queue needs frames to show an entry, whereas the screen hook starts its tutorial
    // within Invoke.
    t.w.Frames(3);
    EXPECT_EQ(t.started(), 1u);
    EXPECT_EQ(t.w.Count<CompleteNode>(), 1u);
    EXPECT_EQ(t.gameEventsChanged.Count(), 0u) << "the hook went when the tutorial started";
    t.w.sender->pending.clear();
}

TEST(ExpeditionTutorial, HooksEndWhenTheBehaviourStops) {
    Tutorials t;
    t.scenario->gameEvent = true;
    std::shared_ptr<ExpeditionTutorial> behaviour = t.Live();
    EXPECT_TRUE(behaviour->registeredAsSource());
    EXPECT_EQ(AutoScreens::TempAutoScreenList.size(), 1u);
    // Stop has to undo the popup registration and the event hook and let the scenario finish; each
    // is checked on its own below.
    behaviour->Stop();
    EXPECT_FALSE(behaviour->registeredAsSource());
    EXPECT_TRUE(AutoScreens::TempAutoScreenList.empty());
    EXPECT_EQ(t.gameEventsChanged.Count(), 0u);
    EXPECT_EQ(t.scenario->finishes, 1);
    // The scenario's check still holds here, so a registration left behind would start the
    // tutorial during these frames.
    t.w.Frames(3);
    EXPECT_EQ(t.started(), 0u);
    EXPECT_EQ(t.w.Count<CompleteNode>(), 0u) << "a stopped node is not completed";
}

}  // namespace
}  // namespace tamrows::client::testing
