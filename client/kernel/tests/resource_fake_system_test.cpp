/*
 * Checks how reservations hold back part of the displayed amount of a resource until their icons
 * land or they are disposed. Each reservation registers with the current system, which subtracts
 * the reserved stacks from the inventory count and gathers changes into one notification in the
 * next step. Landings shrink the caller's own stack array in place, so several tests keep that
 * array and read it directly. The system is a replaceable singleton, and reservations made under
 * an earlier one must not affect its successor.
 */
#include "client/kernel/resource_fake_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/kernel/tests/support/inventory_fixture.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

class ResourceFakeTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        ResourceFakeSystem::CreateSystem();
        system().Init();
        system().AddResourcesChanged(countNotifications);
        // A frame runs before the count is reset, so that a notification still pending from the
        // setup is not counted in a test.
        Frame();
        notifications = 0;
    }
    // The system outlives the test (it is current until the next initialisation): it forgets the
    // fixture and the Inventory module.
    void TearDown() override {
        system().RemoveResourcesChanged(countNotifications);
        system().Dispose();
        InventoryTest::TearDown();
    }
    // Looked up on each call because CreateSystem replaces the instance; a stored reference would
    // still name the earlier system.
    static ResourceFakeSystem& system() { return *ResourceFakeSystem::Instance(); }
    static ReservedStacks Stacks(std::vector<ItemStack> stacks) {
        return std::make_shared<std::vector<ItemStack>>(std::move(stacks));
    }

    int notifications = 0;
    // Kept as a member so that SetUp and TearDown pass the same Action to add and to remove.
    const Action countNotifications = Action([this] { ++notifications; });
};

TEST_F(ResourceFakeTest, DisplayedAmountIsTheCountLessTheReservationsNeverBelowZero) {
    struct Case {
        std::int32_t held;
        std::vector<std::int32_t> reserved;
        std::int32_t shown;
    };
    // With 100 held and 80 + 50 reserved the difference is -30, which is shown as 0.
    for (const Case& c : std::vector<Case>{{100, {30}, 70}, {100, {80, 50}, 0}, {0, {30}, 0}, {5, {}, 5}}) {
        SetMoney(c.held);
        std::vector<std::unique_ptr<ResourceFake>> fakes;
        for (std::int32_t amount : c.reserved) fakes.push_back(std::make_unique<ResourceFake>(ItemStack::Money(amount)));
        EXPECT_EQ(system().GetAmount(ItemStack::Money(1)), c.shown) << c.held;
        EXPECT_EQ(system().GetAmount(ItemStack::WebTokens(1)), 0) << "another kind is not held back";
        for (auto& fake : fakes) fake->Dispose();
        EXPECT_EQ(system().GetAmount(ItemStack::Money(1)), c.held) << "disposed reservations hold nothing back";
    }
}

TEST_F(ResourceFakeTest, LandingsReleaseAmountsInArrayOrderAndTheLastReferenceEndsIt) {
    SetMoney(100);
    const auto stacks = Stacks({ItemStack::Money(5), ItemStack::WebTokens(4), ItemStack::Money(10)});
    ResourceFake fake(stacks);
    for (int i = 0; i < 3; ++i) fake.AddRef();
    // The 8 is taken from money entries from the front: 5 empties the first, the other 3 cut the
    // last from 10 to 7, and the web tokens between them are skipped. Of 100 held, 93 are then
    // shown.
    fake.RemoveRef(ItemStack::Money(8));
    EXPECT_EQ((*stacks)[0].amount, 0);
    EXPECT_EQ((*stacks)[1].amount, 4);
    EXPECT_EQ((*stacks)[2].amount, 7);
    EXPECT_EQ(system().GetAmount(ItemStack::Money(1)), 93);
    fake.RemoveRef(ItemStack::WebTokens(4));
    EXPECT_EQ(fake.GetAmount(ItemStack::WebTokens(0)), 0);
    EXPECT_TRUE(fake.live());
    // This is the third landing for three references, so it ends the reservation as a whole
    // instead of reducing the entry of 7.
    fake.RemoveRef(ItemStack::Money(7));
    EXPECT_FALSE(fake.live()) << "the third landing removes the whole reservation";
    EXPECT_TRUE(system().fakes().empty());
    EXPECT_EQ((*stacks)[2].amount, 7) << "the last landing releases nothing itself";
}

TEST_F(ResourceFakeTest, RemovalCallbackHearsEachCountAndZeroOnAnEarlyDispose) {
    std::vector<std::int32_t> heard;
    const std::vector<ItemStack> stacks{ItemStack::Money(10)};
    ResourceFake fake([&](std::int32_t count) { heard.push_back(count); }, stacks);
    fake.AddRef();
    fake.AddRef();
    fake.AddRef();
    // Three references less one landing makes the callback hear 2. The first Dispose then reports
    // 0 although two landings are outstanding, and the second Dispose reports nothing.
    fake.RemoveRef(ItemStack::Money(3));
    fake.Dispose();
    fake.Dispose();
    EXPECT_EQ(heard, (std::vector<std::int32_t>{2, 0}));
}

TEST_F(ResourceFakeTest, ChangesOfOneFrameNotifyOnceInTheNextStep) {
    {
        ResourceFake first(ItemStack::Money(1));
        ResourceFake second(ItemStack::Money(2));
        first.Dispose();
        SetMoney(3);
        // Passing the reservation's own array back is the normal way to announce a change to it;
        // here it is one of several changes that share a single notification.
        second.Update(second.resources());
        second.Dispose();
        EXPECT_EQ(notifications, 0);
    }
    Frame();
    EXPECT_EQ(notifications, 1);
    // A further frame without changes must stay silent, which shows that the pending notification
    // was used up.
    Frame();
    EXPECT_EQ(notifications, 1);

    ResourceFake inert(std::vector<ItemStack>{});
    inert.Dispose();
    Frame();
    EXPECT_EQ(notifications, 1) << "an empty reservation registers nothing";
    EXPECT_TRUE(system().fakes().empty());
}

TEST_F(ResourceFakeTest, UpdateWithAnotherArrayWarnsAndStillNotifies) {
    ResourceFake fake(ItemStack::Money(1));
    Frame();
    notifications = 0;
    // The new array has equal contents but is another object, so the check goes by identity and
    // not by value.
    fake.Update(Stacks({ItemStack::Money(1)}));
    Frame();
    EXPECT_TRUE(logger->Contains("ResourceFake Update() must be called with the same ItemStack[] used on creation"));
    EXPECT_EQ(notifications, 1);
    fake.Dispose();
}

TEST_F(ResourceFakeTest, DestroyedUndisposedLogsItsStacksAndIsRemoved) {
    SetMoney(50);
    { ResourceFake leaked(std::vector<ItemStack>{ItemStack::Money(30), ItemStack::WebTokens(2)}); }
    EXPECT_TRUE(logger->Contains("Resource fake was garbage collected without disposing - this will leak resources. Resources: " +
                                 ItemStack::Money(30).ToString() + "; " + ItemStack::WebTokens(2).ToString()));
    EXPECT_TRUE(system().fakes().empty());
    EXPECT_EQ(system().GetAmount(ItemStack::Money(1)), 50);

    // Without clearing, the message logged by the leaked reservation above would still be found
    // and the last check would fail.
    logger->Clear();
    {
        ResourceFake disposed(ItemStack::Money(1));
        disposed.Dispose();
    }
    EXPECT_FALSE(logger->Contains("garbage collected"));
}

TEST_F(ResourceFakeTest, ReservationsOfAnEarlierSystemNoLongerTouchTheNewOne) {
    SetMoney(100);
    ResourceFake old(ItemStack::Money(30));
    old.AddRef();
    old.AddRef();
    // Replacing the system while a reservation is live ends that reservation, although its two
    // references were never released.
    ResourceFakeSystem::CreateSystem();
    system().Init();
    EXPECT_FALSE(old.live());
    EXPECT_EQ(system().GetAmount(ItemStack::Money(1)), 100);
    ResourceFake fresh(ItemStack::Money(10));
    // Both calls on the ended reservation must do nothing: only the fresh 10 is held back, so 100
    // shows as 90.
    old.RemoveRef(ItemStack::Money(5));
    old.Dispose();
    EXPECT_EQ(system().GetAmount(ItemStack::Money(1)), 90);
    fresh.Dispose();
}

TEST_F(ResourceFakeTest, SplitMovesOnlyEntriesWithTheSameAmount) {
    SetMoney(100);
    const auto stacks = Stacks({ItemStack::Money(20), ItemStack::Money(5), ItemStack::WebTokens(3)});
    ResourceFake fake(stacks);
    // An entry moves only if kind and amount both match: Money 5 finds its equal, while WebTokens
    // 1 does not match the entry of 3. The total held back stays 20 + 5, so 75 is shown before and
    // after the move.
    auto moved = fake.Split(Stacks({ItemStack::Money(5), ItemStack::WebTokens(1)}));
    EXPECT_EQ(fake.GetAmount(ItemStack::Money(0)), 20);
    EXPECT_EQ(fake.GetAmount(ItemStack::WebTokens(0)), 3) << "a different amount is not moved";
    EXPECT_EQ(moved->GetAmount(ItemStack::Money(0)), 5);
    EXPECT_EQ(system().GetAmount(ItemStack::Money(1)), 75);
    moved->Dispose();
    fake.Dispose();
}

TEST_F(ResourceFakeTest, PackagesAreReservedAsTheirContents) {
    auto package = std::make_shared<configs::PackageItem>();
    package->itemId = static_cast<korv::ItemId>(11);
    package->contents = ItemStack::Money(10);
    auto unloaded = std::make_shared<configs::PackageItem>();
    unloaded->itemId = static_cast<korv::ItemId>(12);
    // Only the first package is loaded; the second stays unknown to the configs, which is the case
    // checked below.
    TamrowsSharedLogic::Instance().configs.LoadConfigsFromFixedList({package});
    SetMoney(100);
    const auto stacks = Stacks({ItemStack::Package(package.get(), 3), ItemStack::Package(unloaded.get(), 2)});
    ResourceFake fake(stacks);
    // Three packages of 10 money each become one entry of 30, written over the package entry in
    // the caller's array.
    EXPECT_EQ((*stacks)[0], ItemStack::Money(30)) << "expanded in place";
    EXPECT_EQ((*stacks)[1].type, configs::StackType::Nothing) << "a package the configs do not know reserves nothing";
    EXPECT_EQ(system().GetAmount(ItemStack::Money(1)), 70);
    // Two references are needed, since with one the landing below would be the last and would
    // remove everything instead of releasing 10 of the 30.
    fake.AddRef();
    fake.AddRef();
    fake.RemoveRef(ItemStack::Package(package.get(), 1));
    EXPECT_EQ(system().GetAmount(ItemStack::Money(1)), 80) << "a landed package releases its contents";
    fake.Dispose();
    // The configs and the shared logic are global, so they are reset here to keep the package out
    // of later tests.
    TamrowsSharedLogic::Instance().configs.LoadConfigsFromFixedList({});
    korv::SharedLogicBase::Start(nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
