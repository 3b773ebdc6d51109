/*
 * Checks when an awaiter calls back as the resources it waits for become affordable or stop being
 * so. SetResources compares the price with what is held and subscribes to the modules that can
 * change the answer: the Inventory for money, and for expedition items the modules of their node.
 * A change of one of those modules triggers a new check, and the callback runs only if the result
 * differs from before. A one-shot awaiter stops watching after its first success, while a keeping
 * one goes on until Dispose.
 */
#include "client/kernel/resources_awaiter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/kernel/tests/support/inventory_fixture.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/runtime/module.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/economy/inventory_stack_handler.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows::client::testing {

// Profile modules the awaiter may watch: "Expedition" and one that only conditions name.
template <int N>
class WatchModule : public korv::Module<WatchModule<N>> {
public:
    // Each value of N gives a separate type, so the two modules register under their own names and
    // keep their change events apart.
    static constexpr const char* kModuleName = N == 0 ? "Expedition" : "Relations";
    BOOST_DESCRIBE_CLASS(WatchModule, (), (), (), ())
};
using ExpeditionStandIn = WatchModule<0>;
using OtherModule = WatchModule<1>;

}  // namespace tamrows::client::testing

// The specialisation must precede the first use that would instantiate the traits for a
// WatchModule, which is why the test namespace is closed before it and opened again after it.
template <int N>
struct korv::SerializationTraits<tamrows::client::testing::WatchModule<N>> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// A condition node whose watched modules the test names.
class NamedCondition : public configs::ENodeCondition {
public:
    // The views refer to string literals in the tests, so nothing here needs to own the text.
    std::vector<std::string_view> names;
    std::vector<std::string_view> modules() const override { return names; }
};

// Expedition items count `held` each.
class HeldExpeditionItems final : public IInventoryStackHandler {
public:
    explicit HeldExpeditionItems(const std::int32_t& held) : held_(held) {}
    std::int32_t Count(const ItemStack&) const override { return held_; }
    bool Award(const ItemStack&, const TransactionInfo&, std::int32_t&) override { return false; }
    void Spend(const ItemStack&, const TransactionInfo&, std::int32_t&) override {}

private:
    // A reference and not a copy, so a test changes the count by assigning `held`. The handler
    // must therefore be gone before the fixture that owns the value.
    const std::int32_t& held_;
};

// A loaded profile with the Inventory, "Expedition" and "Relations" modules, and an expedition of
// a condition node (watching what the test names) and a plain node.
class ExpeditionItemAwaiterTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        // Both module types are registered before LoadProfile, which is given their serialised
        // data under the same names.
        Register<ExpeditionStandIn>();
        Register<OtherModule>();
        LoadProfile(1, [](korv::ProfileData& data) {
            data.Set("Expedition", korv::Serialization::Serialize(ExpeditionStandIn()));
            data.Set("Relations", korv::Serialization::Serialize(OtherModule()));
        });
        Inventory::SetStackHandler(configs::StackType::ExpeditionItem, std::make_shared<HeldExpeditionItems>(held));
        korv::ConfigType::Of<configs::ExpeditionData>();
        expedition->itemId = static_cast<korv::ItemId>(40);
        condition->fileId = static_cast<korv::FileId>(1);
        plain->fileId = static_cast<korv::FileId>(2);
        expedition->elements = {condition, plain};
        // Init runs once the elements and their file ids are set, and the finished expedition is
        // then loaded into the configs.
        expedition->Init();
        TamrowsSharedLogic::Instance().configs.LoadConfigsFromFixedList({expedition});
    }
    void TearDown() override {
        TamrowsSharedLogic::Instance().configs.LoadConfigsFromFixedList({});
        korv::SharedLogicBase::Start(nullptr);
        // The handler sits in static state and refers to the fixture's `held`, so it is removed
        // before the fixture is destroyed.
        Inventory::SetStackHandler(configs::StackType::ExpeditionItem, nullptr);
        ExpeditionStandIn::ClearEvents();
        OtherModule::ClearEvents();
        InventoryTest::TearDown();
    }
    template <class T>
    static void Register() {
        korv::ModuleBase::Register<T>();
        korv::Serialization::RegisterType<T>();
    }

    std::int32_t held = 0;
    std::shared_ptr<configs::ExpeditionData> expedition = std::make_shared<configs::ExpeditionData>();
    std::shared_ptr<NamedCondition> condition = std::make_shared<NamedCondition>();
    std::shared_ptr<configs::ExpeditionNode> plain = std::make_shared<configs::ExpeditionNode>();
};

TEST_F(ExpeditionItemAwaiterTest, ExpeditionItemsWatchTheirConditionsModules) {
    enum class Source { Inventory, Expedition, Relations };
    struct Case {
        bool conditionNode;
        std::vector<std::string_view> modules;
        Source changed;
        bool checks;
    };
    // A condition node is checked again only when a module it names changes. A plain node ignores
    // the names and watches Expedition alone, as the last three rows show.
    const std::vector<Case> cases{
        {true, {"Relations"}, Source::Relations, true},
        {true, {"Relations"}, Source::Inventory, false},
        {true, {"Relations"}, Source::Expedition, false},
        {true, {"Expedition", "Inventory"}, Source::Inventory, true},
        {true, {"Expedition", "Inventory"}, Source::Expedition, true},
        {true, {"Inventory"}, Source::Expedition, false},
        {false, {"Relations"}, Source::Expedition, true},
        {false, {"Relations"}, Source::Relations, false},
        {false, {"Relations"}, Source::Inventory, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        condition->names = c.modules;
        // Starting at 0 of 3 keeps the price out of reach, so SetResources itself does not call
        // back and a count of 1 can come only from the change below.
        held = 0;
        int calls = 0;
        ResourcesAwaiter awaiter(Action([&] { ++calls; }), true);
        const std::vector<ItemStack> price{ItemStack::ExpeditionItem(c.conditionNode ? *condition : *plain, 3)};
        awaiter.SetResources(&price);
        // Assigning the count notifies nobody. The awaiter learns of it only if the module that
        // reports a change next is one it watches.
        held = 3;
        switch (c.changed) {
            case Source::Inventory: Changed(); break;
            case Source::Expedition: ExpeditionStandIn::InstanceReadonly().NotifyChanges(); break;
            case Source::Relations: OtherModule::InstanceReadonly().NotifyChanges(); break;
        }
        EXPECT_EQ(calls, c.checks ? 1 : 0) << "case " << i;
    }
}

TEST_F(ExpeditionItemAwaiterTest, OtherModulesStayWatchedUntilCleared) {
    condition->names = {"Relations"};
    int calls = 0;
    ResourcesAwaiter awaiter(Action([&] { ++calls; }), true);
    const std::vector<ItemStack> item{ItemStack::ExpeditionItem(*condition, 3)};
    awaiter.SetResources(&item);
    const std::vector<ItemStack> none;
    // Going through an empty price and back neither drops the subscription nor adds a second one,
    // and it causes no callback of its own.
    awaiter.SetResources(&none);
    awaiter.SetResources(&item);
    held = 3;
    OtherModule::InstanceReadonly().NotifyChanges();
    EXPECT_EQ(calls, 1) << "watched once, through every SetResources";
    awaiter.Dispose();
    // Falling from 3 to 0 makes the price unaffordable again, a change that a keeping awaiter
    // would report if it still listened.
    held = 0;
    OtherModule::InstanceReadonly().NotifyChanges();
    EXPECT_EQ(calls, 1) << "cleared";
}

TEST_F(InventoryTest, AwaiterWithoutKeepingCallsBackOnceWhenAffordable) {
    int calls = 0;
    ResourcesAwaiter awaiter(Action([&] { ++calls; }), false);
    const std::vector<ItemStack> price{ItemStack::Money(50)};
    SetMoney(10);
    // With 10 held against a price of 50 the first check fails, so the awaiter subscribes and
    // waits instead of calling back at once.
    awaiter.SetResources(&price);
    EXPECT_EQ(calls, 0);
    SetMoney(60);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(awaiter.IsCompleted());
    // Dropping to 0 and rising to 70 crosses the price of 50 twice, so an awaiter still watching
    // would have had two chances to call again.
    SetMoney(0);
    SetMoney(70);
    EXPECT_EQ(calls, 1) << "it stopped watching";
    EXPECT_TRUE(awaiter.IsCompleted());
}

TEST_F(InventoryTest, OneShotAwaiterCompletedDuringSetResourcesWatchesNothing) {
    int calls = 0;
    ResourcesAwaiter awaiter(Action([&] { ++calls; }), false);
    const std::vector<ItemStack> price{ItemStack::Money(50)};
    SetMoney(60);
    // The 60 held already covers 50, so the one callback is spent inside this call and no
    // subscription remains for the changes below.
    awaiter.SetResources(&price);
    EXPECT_EQ(calls, 1) << "enough held: called during the call";
    SetMoney(0);
    SetMoney(70);
    EXPECT_EQ(calls, 1);
}

TEST_F(InventoryTest, KeepingAwaiterCallsBackAtEveryChangeOfAffordability) {
    std::vector<bool> seen;
    // The callback needs the awaiter it is passed to, which does not exist yet at that point, so
    // it goes through a pointer.
    ResourcesAwaiter* watched = nullptr;
    ResourcesAwaiter awaiter(Action([&] { seen.push_back(watched->IsCompleted()); }), true);
    // Must be set before SetResources, which can run the callback at once and would then follow a
    // null pointer.
    watched = &awaiter;
    const std::vector<ItemStack> price{ItemStack::Money(50)};
    SetMoney(60);
    awaiter.SetResources(&price);
    EXPECT_EQ(seen, (std::vector<bool>{true})) << "loaded profile and enough held: called during SetResources";
    // Only crossings of 50 are reported: 55 is still enough and adds nothing, 20 adds false and 80
    // adds true.
    SetMoney(55);
    SetMoney(20);
    SetMoney(80);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    awaiter.SetResources(&price);
    EXPECT_EQ(seen.size(), 3u) << "no new subscription, no check";
    awaiter.Dispose();
    // Going from 80 to 0 would be another crossing, so the unchanged size shows that Dispose ended
    // the watching.
    SetMoney(0);
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace tamrows::client::testing
