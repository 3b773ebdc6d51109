#include "client/kernel/game_callbacks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/kernel/tests/support/expedition_progress_stand_in.h"
#include "client/kernel/tests/support/inventory_fixture.h"
#include "client/kernel/trigger_system.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/module.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// A requirement kind that blocks while its target node is not completed.
class NodeKind final : public RequirementType {
public:
    bool IsRequired(std::int32_t, const RequirementTarget& target) const override {
        return !IsExpeditionNodeCompleted(target.As<configs::ExpeditionNode>());
    }
    korv::localization::LStringPtr ToLString(std::int32_t, const RequirementTarget&) const override { return nullptr; }
};
const NodeKind kNodeKind;

class GameCallbacksTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        korv::ModuleBase::Register<ExpeditionProgressStandIn>();
        korv::Serialization::RegisterType<ExpeditionProgressStandIn>();
        LoadProfile(3, [](korv::ProfileData& data) {
            data.Set("Expedition", korv::Serialization::Serialize(ExpeditionProgressStandIn()));
        });
        GameCallbacks::SetNodeRequirementType(&kNodeKind);
        GameCallbacks::CreateSystem();
        callbacks().Init();
    }
    void TearDown() override {
        GameCallbacks::CreateSystem();
        GameCallbacks::SetNodeRequirementType(nullptr);
        ExpeditionProgressStandIn::ClearEvents();
        InventoryTest::TearDown();
    }
    static GameCallbacks& callbacks() { return *GameCallbacks::Instance(); }
    static void Complete(const configs::ExpeditionNode& node) {
        // Completion is stored by the node's address and before the notification, because
        // NotifyChanges is what makes the waits look again; in the reverse order they would still
        // see the node as not completed.
        ExpeditionProgressStandIn::InstanceReadonly().completed.insert(&node);
        ExpeditionProgressStandIn::InstanceReadonly().NotifyChanges();
    }
    Action Record(std::string name) {
        return Action([this, name] { calls.push_back(name); });
    }

    std::shared_ptr<configs::ExpeditionNode> node = std::make_shared<configs::ExpeditionNode>();
    std::vector<std::string> calls;
};

TEST_F(GameCallbacksTest, LevelWaitsRunWhenTheLevelIsReached) {
    callbacks().WaitForLevel(3, Record("3 now"));
    callbacks().WaitForLevel(2, Record("2 now"));
    EXPECT_EQ(calls, (std::vector<std::string>{"3 now", "2 now"}));
    calls.clear();
    for (std::int32_t level : {6, 4, 5}) callbacks().WaitForLevel(level, Record(std::to_string(level)));
    Changed();
    EXPECT_TRUE(calls.empty()) << "a change that keeps the level re-tests nothing";
    // Of the waits for 6, 4 and 5, level 5 meets the last two. The one for 6 stays registered,
    // runs at level 6 and is not called again at 7.
    SetLevel(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"4", "5"})) << "several levels in one change, in registration order";
    SetLevel(6);
    SetLevel(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"4", "5", "6"}));
}

TEST_F(GameCallbacksTest, ItemsBelowRunsAtOnceOrOnceWhenTheCountDrops) {
    SetMoney(3);
    callbacks().WaitForItemsBelow(ItemStack::Money(5), Record("already below"));
    SetMoney(10);
    callbacks().WaitForItemsBelow(ItemStack::Money(5), Record("dropped"));
    EXPECT_EQ(calls, (std::vector<std::string>{"already below"}));
    // 6 is not below 5, so nothing runs; 4 is, and uses up the wait, so the drop to 2 calls
    // nothing.
    SetMoney(6);
    SetMoney(4);
    SetMoney(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"already below", "dropped"}));

    SetMoney(10);
    const CallbackToken token = callbacks().WaitForItemsBelow(ItemStack::Money(5), Record("cancelled"));
    token.UnregisterCallback();
    SetMoney(1);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(GameCallbacksTest, NodeWaitsRunInRegistrationOrderAndSurviveUnregisteringEachOther) {
    CallbackToken second;
    callbacks().WaitForNodeCompleted(node.get(), Action([&] {
                                         calls.push_back("first");
                                         // The second wait still runs although it is withdrawn
                                         // here: the waits that are due were settled before the
                                         // first was called. The third was withdrawn before the
                                         // dispatch and does not run.
                                         second.UnregisterCallback();
                                     }));
    second = callbacks().WaitForNodeCompleted(node.get(), Record("second"));
    const CallbackToken third = callbacks().WaitForNodeCompleted(node.get(), Record("third"));
    third.UnregisterCallback();
    callbacks().WaitForNodeCompleted(nullptr, Record("missing node"));
    EXPECT_EQ(calls, (std::vector<std::string>{"missing node"}));
    Complete(*node);
    EXPECT_EQ(calls, (std::vector<std::string>{"missing node", "first", "second"}));
    ExpeditionProgressStandIn::InstanceReadonly().NotifyChanges();
    EXPECT_EQ(calls.size(), 3u) << "a dispatched wait is gone";
    callbacks().WaitForNodeCompleted(node.get(), Record("completed"));
    EXPECT_EQ(calls.back(), "completed");
}

TEST_F(GameCallbacksTest, WaitsRegisteredDuringADispatchWaitForTheNextChange) {
    callbacks().WaitForLevel(4, Action([&] {
                                 calls.push_back("4");
                                 // Added while the dispatch for level 4 is at work; clearing away
                                 // the finished wait must not take this new one with it.
                                 callbacks().WaitForLevel(5, Record("5"));
                             }));
    SetLevel(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"4"}));
    SetLevel(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"4", "5"}));
}

TEST_F(GameCallbacksTest, RequirementsRunAtOnceWaitOrNeverRun) {
    struct Case {
        const char* name;
        Requirement requirement;
        bool atOnce;
        bool afterLevel5;
    };
    const std::vector<Case> cases{
        {"met", Requirement::None(), true, true},
        {"level", Requirement(RequirementType::Level, 5), false, true},
        {"fixed", Requirement::Fixed("closed"), false, false},
        {"limit", Requirement::Limit(), false, false},
        {"timeout", Requirement::Closed(), false, false},
        {"items below without a stack", Requirement(RequirementType::ItemsBelow, 0), false, false},
    };
    for (const Case& c : cases) callbacks().WaitForRequirement(c.requirement, Record(c.name));
    std::vector<std::string> atOnce, later;
    for (const Case& c : cases) {
        if (c.atOnce) atOnce.push_back(c.name);
        if (c.afterLevel5) later.push_back(c.name);
    }
    EXPECT_EQ(calls, atOnce);
    // The calls are not cleared in between, so the list grows from "met" to "met", "level". The
    // others, among them ItemsBelow with no stack to count, do not run.
    SetLevel(5);
    EXPECT_EQ(calls, later);
}

TEST_F(GameCallbacksTest, PrerequisiteWaitsForALevelThenANode) {
    struct Owner final : IHasPrerequisites {
        const configs::ExpeditionNode* node;
        explicit Owner(const configs::ExpeditionNode* n) : node(n) {}
        // The answer changes with the state: below level 5 it names the level, from 5 on the node,
        // so meeting the first requirement does not yet free the wait.
        Requirement requirement() const override {
            if (Inventory::InstanceReadonly().level < 5) return Requirement(RequirementType::Level, 5);
            // The fixture owns the node, so the deleter does nothing and the shared pointer just
            // wraps the raw one.
            return Requirement::Get(kNodeKind, 0, RequirementTarget::Of(std::shared_ptr<const configs::ExpeditionNode>(node, [](auto*) {})));
        }
    };
    callbacks().WaitForPrerequisite(std::make_shared<Owner>(node.get()), Record("open"));
    Complete(*node);
    SetLevel(4);
    EXPECT_TRUE(calls.empty()) << "the node was done first, but the level still blocks";
    // Cleared without a notification, so the next event is the level change, which then finds the
    // node not completed.
    ExpeditionProgressStandIn::InstanceReadonly().completed.clear();
    SetLevel(5);
    EXPECT_TRUE(calls.empty()) << "now the node blocks";
    Complete(*node);
    EXPECT_EQ(calls, (std::vector<std::string>{"open"}));
}

TEST_F(GameCallbacksTest, TimeWaitsRunAtOnceOrInTheFrameThatReachesThem) {
    Frame();
    const std::int32_t now = GameTime();
    callbacks().WaitForTime(korv::Timestamp(0), Record("zero"));
    callbacks().WaitForTime(korv::Timestamp(now - 1), Record("past"));
    callbacks().WaitForTime(korv::Timestamp(now + 5), Record("future"));
    const CallbackToken token = callbacks().WaitForTime(korv::Timestamp(now + 3), Record("cancelled"));
    token.UnregisterCallback();
    EXPECT_EQ(calls, (std::vector<std::string>{"zero", "past"}));
    // now + 4 is past the withdrawn wait at now + 3 and short of now + 5, so this frame shows that
    // the cancelled one is gone.
    SetGameTime(now + 4);
    Frame();
    EXPECT_EQ(calls.size(), 2u);
    SetGameTime(now + 5);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"zero", "past", "future"}));
}

TEST_F(GameCallbacksTest, TriggersCallTheLaterListenerFirstAndEachOnce) {
    TriggerSystem::CreateSystem();
    TriggerSystem& triggers = *TriggerSystem::Instance();
    triggers.InvokeTrigger(Trigger::BankScreenClose);
    const Action first = Record("first");
    triggers.AddTriggerListener(Trigger::EnergyOffersShow, first);
    triggers.AddTriggerListener(Trigger::EnergyOffersShow, Action([] { throw std::runtime_error("listener failed"); }));
    triggers.AddTriggerListener(Trigger::EnergyOffersShow, Record("second"));
    // Adding the same listener again neither doubles nor moves it: the calls go backwards from
    // "second" over the throwing one to "first". Had it been added at the end, "first" would come
    // before "second".
    triggers.AddTriggerListener(Trigger::EnergyOffersShow, first);
    triggers.InvokeTrigger(Trigger::EnergyOffersShow);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(logger->Contains("listener failed"));
    triggers.RemoveTriggerListener(Trigger::EnergyOffersShow, first);
    triggers.RemoveTriggerListener(Trigger::BankScreenClose, first);
    triggers.InvokeTrigger(Trigger::EnergyOffersShow);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first", "second"}));
    // Invoking a trigger without listeners does nothing, as in the first call above, but a value
    // out of range throws.
    EXPECT_THROW(triggers.InvokeTrigger(static_cast<Trigger>(3)), korv::IndexOutOfRangeException);
}

}  // namespace
}  // namespace tamrows::client::testing
