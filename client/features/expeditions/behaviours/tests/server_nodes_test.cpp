/*
 * Runs the client behaviours of server-side expedition nodes against a simulated world: the timer,
 * the time-window waits, the general logic with its hints, the offer watcher and the social bonus.
 * A test typically runs a node in a new world, hands the behaviour a progress record or lets time
 * pass, and counts the StartNode and CompleteNode requests sent. Those requests stay in the
 * sender's pending queue until the test answers or clears them, which is how the tests hold a
 * request in flight. The social bonus tests also swap global service callbacks for recorders and
 * put them back afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_node_offer.h"
#include "client/features/expeditions/behaviours/expedition_server_logic.h"
#include "client/features/expeditions/behaviours/expedition_timed_nodes.h"
#include "client/features/expeditions/hints/quest_tutorial_keys.h"
#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/widgets/popups/reward_screen.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/live/expeditions/event_nodes.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/timer_nodes.h"
#include "shared/modules/commerce/offers.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeItem;
using configs::testing::MakeNode;
using CompleteNode = modules::Expedition::CompleteNode;
using StartNode = modules::Expedition::StartNode;

// Reads the clock at every call, so two calls with the same argument need not give equal times. A
// negative argument gives a past time: In(-10) is ten seconds ago.
korv::Timestamp In(std::int32_t seconds) { return korv::Timestamp::Now() + korv::Duration::Seconds(seconds); }

// Sets only t, which the timer behaviours take as the end of the wait; the other fields keep their
// defaults.
std::shared_ptr<configs::ExpeditionNodeProgress> RecordEnding(korv::Timestamp t) {
    auto record = std::make_shared<configs::ExpeditionNodeProgress>();
    record->t = t;
    return record;
}

// The 600 second duration does not decide when the timers below fire. The record's t does: with an
// end 60 seconds off, the completion is there after 61 seconds.
std::shared_ptr<configs::ENodeTimer> TimerNode(std::int32_t fileId) {
    auto node = MakeNode<configs::ENodeTimer>(fileId, "timer");
    node->duration = korv::Duration::Seconds(600);
    return node;
}

TEST(ExpeditionTimer, AnEndTimeAlreadyPassedAtTheFirstUpdateCompletesAtOnceAndArmsNoTimer) {
    struct Case {
        const char* name;
        // A function rather than a value, so that the clock is read when the case runs and not
        // when the table is built.
        std::function<korv::Timestamp()> end;
    };
    // The default timestamp belongs with the past ends: a record without an end time is expected
    // to complete the node, not to leave it waiting.
    const std::vector<Case> cases = {
        {"ten seconds ago", [] { return In(-10); }},
        {"now", [] { return In(0); }},
        {"no end time", [] { return korv::Timestamp(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpeditionWorld w;
        auto node = TimerNode(1);
        w.Run({node});
        ExpeditionTimer timer(node);
        timer.UpdateProgress(RecordEnding(c.end()));
        EXPECT_EQ(w.Count<CompleteNode>(), 1u);
        EXPECT_EQ(timer.timer(), nullptr);
        // Nobody answered the completion, so it is dropped here before this turn's world goes.
        w.sender->pending.clear();
    }
}

TEST(ExpeditionTimer, AFutureEndArmsTheTimerALaterOneKeepsItAndStopDisarmsIt) {
    ExpeditionWorld w;
    auto node = TimerNode(1);
    w.Run({node});
    ExpeditionTimer timer(node);
    // Kept in a variable because the comparisons below need the very same timestamp, which a
    // second In(60) need not give.
    const korv::Timestamp first = In(60);
    timer.UpdateProgress(RecordEnding(first));
    // An ASSERT, since the next line dereferences the timer.
    ASSERT_NE(timer.timer(), nullptr);
    EXPECT_EQ(timer.timer()->curTime(), first);
    timer.UpdateProgress(RecordEnding(In(120)));
    EXPECT_EQ(timer.timer()->curTime(), first) << "the earlier time stays";
    EXPECT_EQ(w.Count<CompleteNode>(), 0u);
    // 61 seconds is past the first end (60) but short of the second (120), so a completion now
    // shows that the later record did not move the timer.
    w.Advance(61);
    EXPECT_EQ(w.Count<CompleteNode>(), 1u) << "the timer's firing completes the node";

    // A second behaviour on the same node and world. The count carries on from the completion
    // above, so it has to stay at 1, not 0.
    ExpeditionTimer stopped(node);
    stopped.UpdateProgress(RecordEnding(In(60)));
    stopped.Stop();
    // Stop keeps the timer object and only nulls its time, so timer() can still be dereferenced
    // afterwards.
    EXPECT_TRUE(stopped.timer()->curTime().IsNull());
    w.Advance(61);
    EXPECT_EQ(w.Count<CompleteNode>(), 1u) << "a stopped timer sends nothing";
    w.sender->pending.clear();
}

// A zero duration means that this edge of the window is not set and needs no wait.
std::shared_ptr<configs::ENodeSpendInTime> Timed(korv::Duration after, korv::Duration before) {
    auto node = MakeNode<configs::ENodeSpendInTime>(1, "timed");
    node->canCompleteAfter = after;
    node->canCompleteBefore = before;
    return node;
}

TEST(ExpeditionTimedServerLogic, SetsOneWaitPerWindowEdgeFromTheStartAndEndsThemWithTheBehaviour) {
    struct Case {
        std::int32_t after;
        std::int32_t before;
        int waits;
    };
    // One wait for each edge that is not zero: {100, 0} and {0, 100} give one, {100, 200} gives
    // two and {0, 0} none.
    for (const Case& c : std::vector<Case>{{0, 0, 0}, {100, 0, 1}, {0, 100, 1}, {100, 200, 2}}) {
        SCOPED_TRACE(std::to_string(c.after) + "/" + std::to_string(c.before));
        ExpeditionWorld w;
        auto node = Timed(korv::Duration::Seconds(c.after), korv::Duration::Seconds(c.before));
        w.Run({node});
        ExpeditionTimedServerLogic logic(node);
        // The waits exist as soon as the behaviour is constructed; no UpdateProgress call is
        // needed first.
        EXPECT_EQ(logic.pendingWaits(), c.waits);
        logic.Stop();
        EXPECT_EQ(logic.pendingWaits(), 0) << "the waits end with the behaviour";
    }
}

TEST(ExpeditionTimedServerLogic, WithoutARecordTheEdgesAreMeasuredFromConstructionAndEachWaitFiresOnce) {
    ExpeditionWorld w;
    // The lower edge (200) lies after the upper one (100), so no moment is inside the window. That
    // does not matter here: each edge has its own wait, and the upper one comes due first.
    auto node = Timed(korv::Duration::Seconds(200), korv::Duration::Seconds(100));
    w.Run({node});
    ExpeditionTimedServerLogic logic(node);
    // 98 seconds is just short of the upper edge's wait, which comes due at 100 - 1 = 99.
    w.Advance(98);
    EXPECT_EQ(logic.pendingWaits(), 2);
    EXPECT_EQ(w.Count<StartNode>(), 0u);
    w.Advance(1);
    EXPECT_EQ(logic.pendingWaits(), 1) << "one second inside the upper edge";
    EXPECT_EQ(w.Count<StartNode>(), 1u) << "the wait handed the missing record over: the start";
    // 98 + 1 + 102 = 201 seconds in all, past the lower edge at 200, so the second wait has fired
    // too.
    w.Advance(102);
    EXPECT_EQ(logic.pendingWaits(), 0);
    w.sender->pending.clear();
}

TEST(ExpeditionTimedServerLogic, AWaitOfABehaviourGoneBeforeItFiresRunsNothing) {
    ExpeditionWorld w;
    auto node = Timed(korv::Duration::Zero, korv::Duration::Seconds(100));
    w.Run({node});
    { ExpeditionTimedServerLogic logic(node); }
    // Had the behaviour lived, its single wait would have fired at 99 seconds and sent a
    // StartNode. The block above destroyed it without a call to Stop, so destruction alone must
    // cancel the wait.
    w.Advance(150);
    EXPECT_EQ(w.Count<StartNode>(), 0u);
}

// The server-side hint of a node kind, by its class.
std::string HintKind(const std::shared_ptr<TutorialHint>& hint) {
    // The casts also accept derived classes, so the first match names the hint. A message hint
    // carries its text in the result, which lets a case check the wording too, and an unexpected
    // class gives "other" and fails the comparison.
    if (hint == nullptr) return "none";
    if (dynamic_cast<TutorialHintSimpleMessage*>(hint.get()) != nullptr) return "message " + HintWorld::TextOf(hint->message);
    if (dynamic_cast<TutorialHintHardTutorial*>(hint.get()) != nullptr) return "tutorial";
    if (dynamic_cast<TutorialHintFixedObjects*>(hint.get()) != nullptr) return "fixed objects";
    if (dynamic_cast<TutorialHintDynamicObjects*>(hint.get()) != nullptr) return "dynamic objects";
    if (dynamic_cast<TutorialHintPointOnEntity*>(hint.get()) != nullptr) return "home object";
    return "other";
}

TEST(ExpeditionServerLogic, TheHintGoesByTheNodeKind) {
    HintWorld w;
    // An obstacle type that the world's scenes do not hold. The table's lambdas capture it and the
    // world by reference, so both are declared before the table.
    auto cleared = MakeItem<configs::ObstacleData>(0x4560, "nowhere rock");
    struct Case {
        const char* name;
        std::function<std::shared_ptr<configs::ENodeServerSideLogic>()> make;
        std::string hint;
    };
    const std::vector<Case> cases = {
        {"the base kind", [] { return MakeNode<configs::ENodeServerSideLogic>(1); }, "none"},
        {"a timer", [] { return TimerNode(1); }, "none"},
        {"orders", [] { return MakeNode<configs::ENodeCompleteOrder>(1); }, "tutorial"},
        {"trader orders", [] { return MakeNode<configs::ENodeCompleteTraderOrder>(1); }, "home object"},
        {"parties", [] { return MakeNode<configs::ENodeCompleteParty>(1); }, "tutorial"},
        {"clothing", [] { return MakeNode<configs::ENodeChangeClothing>(1); }, "tutorial"},
        {"animals", [] { return MakeNode<configs::ENodeCollectAnimal>(1); }, "dynamic objects"},
        {"fox recharges", [] { return MakeNode<configs::ENodeRechargeDecor>(1); }, "dynamic objects"},
        {"advertisements", [] { return MakeNode<configs::ENodeAdvertisementWatched>(1); }, "fixed objects"},
        {"a recipe not set", [] { return MakeNode<configs::ENodeFinishRecipes>(1); }, "none"},
        {"clears without a scene or types", [] { return MakeNode<configs::ENodeClearObstacleEvents>(1); }, "none"},
        {"clears of types no reachable scene holds",
         [&cleared] {
             // Only the type filter is set. The same node class gives three results in this table:
             // none without filters, a message for types found nowhere, and dynamic objects for a
             // scene.
             auto node = MakeNode<configs::ENodeClearObstacleEvents>(1);
             node->filterByTypes = {cleared};
             return node;
         },
         "message " + std::string(QuestTutorialKeys::ObstacleNotExists.placeholder())},
        {"clears on a scene",
         [&w] {
             auto node = MakeNode<configs::ENodeClearObstacleEvents>(1);
             node->filterByScene = w.entities.world.lagoon;
             return node;
         },
         "dynamic objects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The node is not run in the world and gets no record, so the hint has to come from its
        // kind and filters alone.
        ExpeditionServerLogic logic(c.make());
        EXPECT_EQ(HintKind(logic.GetTutorial()), c.hint);
        EXPECT_FALSE(logic.GetGhostPath().has_value());
    }
}

TEST(ExpeditionServerLogic, StartsWithoutARecordAndCompletesOnceTheSharedTestHolds) {
    ExpeditionWorld w;
    auto node = MakeNode<configs::ENodeCompleteOrder>(1, "orders");
    node->count = 2;
    w.Run({node});
    ExpeditionServerLogic logic(node);
    // A null record means the node has not started. The first call sends StartNode; the second
    // finds that request still unanswered and must not send another.
    logic.UpdateProgress(nullptr);
    logic.UpdateProgress(nullptr);
    EXPECT_EQ(w.Count<StartNode>(), 1u);
    auto record = std::make_shared<configs::ExpeditionNodeProgress>();
    // The progress p is measured against the node's count of 2: p = 1 sends nothing, p = 2
    // completes.
    record->p = 1;
    logic.UpdateProgress(record);
    EXPECT_EQ(w.Count<CompleteNode>(), 0u);
    record->p = 2;
    logic.UpdateProgress(record);
    logic.UpdateProgress(record);
    EXPECT_EQ(w.Count<CompleteNode>(), 1u) << "one completion in flight at a time";
    w.sender->pending.clear();
}

// An offer node whose offer's end the test sets.
class TestOfferNode final : public configs::ENodeOffer {
public:
    // Ignores the record, so that the flag alone decides when the offer is over.
    bool ShouldComplete(const configs::ExpeditionNodeProgress&) const override { return ended; }
    bool ended = false;
};

TEST(ExpeditionNodeOffer, CompletesOnceWhenTheOfferEndsAndStopsWatching) {
    ExpeditionWorld w;
    modules::Offers offers;
    w.profile.Add(offers);
    auto node = MakeNode<TestOfferNode>(1, "offer");
    w.Run({node});
    w.Record(*node);
    ExpeditionNodeOffer behaviour(node);
    // A change while the offer still runs: the behaviour checks the node, sends nothing and keeps
    // watching.
    offers.NotifyChanges();
    EXPECT_EQ(w.Count<CompleteNode>(), 0u);
    EXPECT_TRUE(behaviour.watching());
    node->ended = true;
    offers.NotifyChanges();
    EXPECT_EQ(w.Count<CompleteNode>(), 1u);
    EXPECT_FALSE(behaviour.watching());
    // With the first completion no longer in flight, the next change would be free to send
    // another. The count includes requests already cleared, so a steady 1 shows that the behaviour
    // has stopped watching.
    w.sender->pending.clear();
    offers.NotifyChanges();
    EXPECT_EQ(w.Count<CompleteNode>(), 1u) << "no second completion after another change";
}

std::shared_ptr<configs::ENodeSocialBonus> SocialNode() {
    auto node = MakeNode<configs::ENodeSocialBonus>(1, "social");
    node->duration = korv::Duration::Seconds(600);
    node->reward = configs::ItemStack::Money(5);
    return node;
}

// The social bonus over the world with a recording HUD side list and a join screen the test
// answers.
struct Social {
    // The service callbacks are global, so the earlier ones are kept for the destructor to put
    // back. The world and the node are members and already exist when this body runs.
    Social() {
        WorldObjectServices& services = WorldObjectServices::Current();
        keptAdd = services.addTemporaryEvent;
        keptRemove = services.removeTemporaryEvent;
        keptJoin = ExpeditionServices::Current().showJoinPageScreen;
        services.addTemporaryEvent = [this](std::shared_ptr<ITemporaryEvent> event) {
            // Adding the same event again changes nothing, so repeated updates leave one entry.
            if (std::find(listed.begin(), listed.end(), event) == listed.end()) listed.push_back(std::move(event));
        };
        services.removeTemporaryEvent = [this](const std::shared_ptr<ITemporaryEvent>& event) { std::erase(listed, event); };
        ExpeditionServices::Current().showJoinPageScreen = [this](const configs::ItemStack& reward) {
            offered.push_back(reward);
            // The answer is an already finished task, and join is read at the time of the call, so
            // a test may set it after constructing this object.
            return korv::Task<bool>::FromResult(join);
        };
        w.Run({node});
        w.Record(*node).t = In(600);
    }
    ~Social() {
        WorldObjectServices& services = WorldObjectServices::Current();
        services.addTemporaryEvent = keptAdd;
        services.removeTemporaryEvent = keptRemove;
        ExpeditionServices::Current().showJoinPageScreen = keptJoin;
        // The edition flag is global as well. It goes back to false whatever the test set, so the
        // next test starts in the regular edition.
        korv::BuildVersion::Chinese = false;
    }
    bool RewardScreenOnTop() const {
        const UIScreen<>* top = ScreenController::Instance()->currentTopScreen();
        return top != nullptr && dynamic_cast<const RewardScreen*>(top) != nullptr;
    }

    decltype(WorldObjectServices::addTemporaryEvent) keptAdd;
    decltype(WorldObjectServices::removeTemporaryEvent) keptRemove;
    decltype(ExpeditionServices::showJoinPageScreen) keptJoin;
    ExpeditionWorld w;
    // Declared after the world, so the node is made once the world exists and is released before
    // it.
    std::shared_ptr<configs::ENodeSocialBonus> node = SocialNode();
    std::vector<std::shared_ptr<ITemporaryEvent>> listed;
    std::vector<configs::ItemStack> offered;
    bool join = true;
};

TEST(ExpeditionSocialBonus, IsListedWhileItHasARecordOutsideThePartnerEditionAndLeavesTheListOnStop) {
    for (const bool partner : {false, true}) {
        SCOPED_TRACE(partner ? "partner edition" : "regular");
        Social t;
        // Set before the behaviour is built, so that it sees one edition for its whole life.
        korv::BuildVersion::Chinese = partner;
        auto bonus = std::make_shared<ExpeditionSocialBonusBehaviour>(t.node);
        bonus->UpdateProgress(nullptr);
        EXPECT_TRUE(t.listed.empty()) << "no record: not listed";
        auto record = RecordEnding(In(600));
        bonus->UpdateProgress(record);
        bonus->UpdateProgress(record);
        EXPECT_EQ(t.listed.size(), partner ? 0u : 1u);
        EXPECT_NE(bonus->timer(), nullptr) << "the timer runs in both editions";
        if (!partner) {
            EXPECT_EQ(bonus->endTime(), record->t);
            // The start is derived from the end: an end 600 seconds off less the node's duration
            // of 600 gives the moment the record was made.
            EXPECT_EQ(bonus->startTime(), record->t - korv::Duration::Seconds(600));
            EXPECT_EQ(bonus->listTarget(), configs::TemporaryEventListTarget::RightList);
        }
        bonus->Stop();
        EXPECT_TRUE(t.listed.empty());
        t.w.sender->pending.clear();
    }
}

TEST(ExpeditionSocialBonus, AJoinCompletesTheNodeAndTheRewardShowsOnlyOnceTheCompletionSucceeded) {
    struct Case {
        const char* name;
        bool join;
        bool fail;
        std::size_t completions;
        bool rewardShown;
    };
    const std::vector<Case> cases = {
        {"closed without joining", false, false, 0, false},
        {"joined and completed", true, false, 1, true},
        {"joined but refused", true, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Social t;
        // The reward screen has to be loaded before the click, or there would be none to find on
        // top.
        t.w.LoadScreen<RewardScreen>("RewardScreen");
        t.join = c.join;
        auto bonus = std::make_shared<ExpeditionSocialBonusBehaviour>(t.node);
        bonus->UpdateProgress(RecordEnding(In(600)));
        // The join answer is ready at once, so after a join the click has already sent its
        // completion when it returns here and waits only for the reply.
        korv::Task<void> click = bonus->IconClick();
        ASSERT_EQ(t.offered.size(), 1u);
        EXPECT_EQ(t.offered.front(), t.node->reward);
        EXPECT_EQ(t.w.Count<CompleteNode>(), c.completions);
        EXPECT_FALSE(t.RewardScreenOnTop()) << "nothing shows before the answer";
        if (c.completions > 0) {
            if (c.fail) {
                t.w.sender->pending.front()->Failure(std::make_exception_ptr(std::runtime_error("refused")));
                t.w.sender->pending.pop_front();
            } else {
                t.w.PlayAll();
            }
        }
        // Gives the waiting click some frames to resume after the reply and open the reward
        // screen.
        t.w.Frames(5);
        EXPECT_EQ(t.RewardScreenOnTop(), c.rewardShown);
        EXPECT_TRUE(click.IsCompleted());
        // A refusal comes out as a fault of the click's own task; closing the join screen without
        // joining ends it normally.
        EXPECT_EQ(click.IsFaulted(), c.fail);
        bonus->Stop();
    }
}

}  // namespace
}  // namespace tamrows::client::testing
