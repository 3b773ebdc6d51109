/*
 * Drives the inventory through awards, spends, purchases, level-ups and energy reads, and checks
 * both the stored state and the statistics sent. Work runs inside world.InScope, which takes the
 * game time in seconds and returns the statistics events of that scope; the inventory lives on
 * between scopes, so a later one sees what an earlier one stored. Awards and spends go through a
 * TransactionInfo that names their source, usually kQuest. Buying is tested twice, once as a
 * serialized command through the profile's Handle and once by calling Process directly.
 */
#include "shared/economy/inventory.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "shared/runtime/game_time.h"
#include "shared/runtime/profile_updating_scope.h"
#include "shared/economy/inventory_events.h"
#include "shared/economy/not_enough_resources_exception.h"
#include "shared/economy/transaction_extra.h"
#include "shared/profile/special_reward.h"
#include "shared/economy/tests/support/economy_world.h"
#include "shared/profile/rng.h"
#include "shared/profile/stat_event.h"

namespace tamrows {
namespace {

using configs::ItemStack;
using testing::EconomyWorld;

// The ids 77 and 3 serve only to be recognised again in the statistics, as source_id and
// source_extra_id.
const TransactionInfo kQuest(&TransactionSource::Quest, korv::ItemId(77), korv::FileId(3));

// The test framework builds a new fixture for each test, so no inventory carries over from one
// test to the next.
class InventoryTest : public ::testing::Test {
protected:
    EconomyWorld world;
    // An amount of 0 still identifies the item, which is how the tests pass A(0) to Count.
    ItemStack A(std::int32_t amount) const { return ItemStack::Item(world.itemA.get(), amount); }
    ItemStack B(std::int32_t amount) const { return ItemStack::Item(world.itemB.get(), amount); }
};

// A special reward that counts what it is given and may decline.
class Medal final : public configs::GameItem, public ISpecialReward {
public:
    bool accept = true;
    std::int32_t held = 0;
    bool Award(std::int32_t amount, const TransactionInfo&, std::int32_t& after) override {
        // Declining returns before held or after is touched, so the caller gets no new balance to
        // report.
        if (!accept) return false;
        held += amount;
        after = held;
        return true;
    }
    void Spend(std::int32_t amount, const TransactionInfo&, std::int32_t& after) override { after = held -= amount; }
    std::int32_t resourceCount() const override { return held; }
    std::shared_ptr<Icon> resourceIcon() const override { return nullptr; }
    korv::localization::Lkey<> resourceName() const override { return {}; }
    korv::localization::Lkey<> resourceDescription() const override { return {}; }
    SpecialRewardType type() const override { return SpecialRewardType::Special; }
};

TEST_F(InventoryTest, SpendingMoreThanHeldFailsWithTheShortageMessage) {
    world.InScope(1000, [&] {
        kQuest.Award(A(4));
        try {
            kQuest.Spend(A(5));
            FAIL() << "the spend must fail";
        } catch (const NotEnoughResourcesException& error) {
            EXPECT_EQ(error.errorType(), korv::ErrorType::NotEnoughResources);
            // The message names the kind and the amount needed, then the item with its id padded
            // to eight digits and the amount held.
            EXPECT_STREQ(error.what(), "Not enough Item need 5 Item 00000001 amount 4");
        }
        // The failed spend has taken nothing: the 4 from the award are still there.
        EXPECT_EQ(world.inventory().Count(A(0)), 4);
        // Currency shortages carry no message of their own.
        try {
            kQuest.Spend(ItemStack::Money(1));
            FAIL() << "the spend must fail";
        } catch (const NotEnoughResourcesException& error) {
            EXPECT_STREQ(error.what(), "NotEnoughResources");
        }
        // Experience cannot be spent at all, so even an amount of 0 is refused. A negative award
        // fails with a different exception, because it is a wrong call and not a shortage.
        EXPECT_THROW(kQuest.Spend(ItemStack::Experience(0)), NotEnoughResourcesException);
        EXPECT_THROW(kQuest.Award(A(-1)), korv::NotSupportedException);
    });
}

TEST_F(InventoryTest, AwardsAndSpendsSendTheirStatisticsAndNothingElseDoes) {
    auto medal = std::make_shared<Medal>();
    medal->itemId = korv::ItemId(20);
    world.shared->configs.LoadConfigsFromFixedList({world.itemA, world.itemB, world.chest, world.package, medal});

    // Of these six calls only the first two may send statistics. Empty stacks, a fake stack and a
    // reward that declines must leave no trace.
    const auto events = world.InScope(1000, [&] {
        kQuest.Award(A(3));
        kQuest.Spend(A(2));
        kQuest.Award(ItemStack());
        kQuest.Award(ItemStack::Fake(world.itemA.get(), 5));
        kQuest.Spend(ItemStack());
        medal->accept = false;
        kQuest.Award(ItemStack::Special(medal.get(), 1));
    });
    ASSERT_EQ(events.size(), 2u);
    const StatEventOld& award = *events[0];
    EXPECT_EQ(award.event_type, "Resource");
    EXPECT_EQ(award.event_action, "Award");
    EXPECT_EQ(award.amount, 3);
    EXPECT_EQ(award.amount_after, 3);
    EXPECT_EQ(award.item_type, "Item");
    EXPECT_EQ(award.item_id, 1);
    EXPECT_EQ(award.source_type, "Quest");
    EXPECT_EQ(award.source_id, 77);
    EXPECT_EQ(award.source_extra_id, 3);
    const StatEventOld& spend = *events[1];
    EXPECT_EQ(spend.event_action, "Spend");
    // Spends report a negative amount; the balance afterwards is 3 - 2 = 1.
    EXPECT_EQ(spend.amount, -2);
    EXPECT_EQ(spend.amount_after, 1);
    EXPECT_EQ(medal->held, 0);
}

// An award paid through the web shop carries the shop's purchase record in both statistics forms;
// an award without one carries none of its fields.
TEST_F(InventoryTest, AWebShopAwardReportsItsPurchaseRecord) {
    TransactionInfo paid(&TransactionSource::XsollaWebPayment);
    // The purchase record holds two different package names, x_gems and tamrows.gems, so the
    // checks below can tell which one ends up in which field.
    paid.extra = std::make_shared<TransactionExtra>(std::optional<std::string>("x_gems"), "t-9", 2.5f,
                                                    std::make_shared<XsollaPurchase>(XsollaPurchase{"x_gems", "tamrows.gems", 250}));
    const auto events = world.InScope(1000, [&] {
        paid.Award(ItemStack::Money(100));
        kQuest.Award(ItemStack::Money(5));
    });
    ASSERT_EQ(events.size(), 2u);
    ASSERT_EQ(world.lastEventRecords.size(), 2u);
    // The older form puts the store's name in payment_package, while the detail record below has
    // x_gems under the same key and the store's name under payment_store_id.
    EXPECT_EQ(events[0]->payment_package, "tamrows.gems");
    // A missing key reads as the marker text, so absence can be compared like any other value.
    const auto detail = [&](std::size_t event, std::string_view key) {
        const auto* value = world.lastEventRecords[event]->event_detail->Find(key);
        return value ? *value : std::optional<std::string>("<absent>");
    };
    const std::pair<const char*, const char*> fields[] = {{"payment_package", "x_gems"},
                                                         {"payment_store_id", "tamrows.gems"},
                                                         {"extension_package_id", "x_gems"},
                                                         {"base_price", "2.5"}};
    for (const auto& [key, expected] : fields) {
        EXPECT_EQ(detail(0, key), expected) << key;
        EXPECT_EQ(detail(1, key), "<absent>") << key;
    }
    EXPECT_FALSE(events[1]->payment_package);
}

TEST_F(InventoryTest, AnItemChanceWinsExactlyOnDrawsBelowItsThousandths) {
    bool won = false;
    bool lost = false;
    world.InScope(1000, [&] {
        for (int i = 0; i < 60; ++i) {
            // The generator is copied, so the probe foretells the draw that the award is about to
            // make without using it up.
            RNG probe = RNG::InstanceReadonly();
            const std::int32_t draw = probe.To(1000);
            const std::int32_t before = world.inventory().Count(A(0));
            // The list of queued statistics can still be null, which counts as 0. Comparing sizes
            // before and after isolates what this single award added.
            const std::size_t queued = korv::ProfileUpdatingScope::CurrentUpdating()->accumulatedStatistics()
                                           ? korv::ProfileUpdatingScope::CurrentUpdating()->accumulatedStatistics()->size()
                                           : 0;
            // For an item chance the amount is the probability in thousandths, not a number of
            // items: 250 wins a quarter of the time and gives one item. A draw of 249 wins and 250
            // loses.
            kQuest.Award(ItemStack(configs::StackType::ItemChance, 250, world.itemA->itemId));
            const bool gained = world.inventory().Count(A(0)) == before + 1;
            EXPECT_EQ(gained, draw < 250) << "draw " << draw;
            const std::size_t after = korv::ProfileUpdatingScope::CurrentUpdating()->accumulatedStatistics()
                                          ? korv::ProfileUpdatingScope::CurrentUpdating()->accumulatedStatistics()->size()
                                          : 0;
            EXPECT_EQ(after - queued, gained ? 1u : 0u);
            (gained ? won : lost) = true;
        }
    });
    // Both results must have occurred, or the loop would have checked only one side of the
    // threshold.
    EXPECT_TRUE(won);
    EXPECT_TRUE(lost);
}

TEST_F(InventoryTest, ItemConfigsReadTheirInventoryCount) {
    EXPECT_EQ(world.itemA->inventoryCount(), 0);
    world.InScope(1000, [&] { kQuest.Award(A(4)); });
    EXPECT_EQ(world.itemA->inventoryCount(), 4);
    EXPECT_EQ(world.itemB->inventoryCount(), 0);
    // The count is read from the current profile, so without one the read throws instead of
    // returning 0. The profile is put back afterwards for whatever runs later in this test's
    // world.
    korv::Profile::SetCurrent(nullptr);
    EXPECT_THROW(world.itemA->inventoryCount(), korv::NullReferenceException);
    korv::Profile::SetCurrent(world.profile.get());
}

TEST_F(InventoryTest, UnsafeRewardsAreCappedAndBadOnesSkipped) {
    world.InScope(1000, [&] {
        // Only itemA has a limit of its own, so 25 is cut to 10. itemB falls under the general cap
        // of 100, id 999 is skipped without stopping the rest, and Money is held only to the last
        // argument, here the largest integer.
        const std::vector<ItemStack> limits = {A(10)};
        const std::vector<ItemStack> rewards = {A(25), B(250), ItemStack(configs::StackType::Item, 3, korv::ItemId(999)),
                                                ItemStack::Money(5000)};
        TransactionInfo(&TransactionSource::NewsReward)
            .AwardUnsafeRewards(rewards, limits, 100, std::numeric_limits<std::int32_t>::max());
    });
    EXPECT_EQ(world.inventory().Count(A(0)), 10);
    EXPECT_EQ(world.inventory().Count(B(0)), 100);
    EXPECT_EQ(world.inventory().money(), 5000);
}

TEST_F(InventoryTest, RewardListShowsTheStacksAsGivenAndChestsAndPackagesExpand) {
    Inventory::RewardsResponse response;
    world.InScope(1000, [&] {
        // Collection of rewards starts here and ends with ResponsePostProcess, which hands the
        // list to the response. Awards made outside this pair would not be listed.
        response.ResponsePreProcess();
        kQuest.Award(ItemStack::Package(world.package.get(), 2));
        kQuest.Award(ItemStack::Chest(world.chest.get(), 3));
        kQuest.Award(ItemStack::Money(5)).Award(ItemStack::Money(7));
        response.ResponsePostProcess();
    });
    // Two packages put six of itemA into the inventory, three from each. The list below still
    // shows the package itself, not its contents.
    EXPECT_EQ(world.inventory().Count(A(0)), 6);
    EXPECT_EQ(world.inventory().pendingChests.size(), 3u);
    // Four awards give three entries, because the two Money stacks merge into 5 + 7 = 12.
    ASSERT_EQ(response.rewards.size(), 3u);
    EXPECT_TRUE(response.rewards[0].EqualWithAmount(ItemStack::Package(world.package.get(), 2)));
    EXPECT_EQ(response.rewards[2].amount, 12);
    // The collecting list is gone after post-processing, so later awards are not gathered for a
    // response that is already finished.
    EXPECT_FALSE(world.inventory().collectedAwards);
}

TEST_F(InventoryTest, LevelUpUsesTheNeedAndAddsTheNormalEnergyMaximum) {
    world.InScope(1000, [&] {
        Inventory& inventory = Inventory::Instance();
        inventory.level = 1;
        // One point short of the 100 that level 1 needs: the request changes nothing and does not
        // fail.
        inventory.experience = 99;
        Inventory::LevelUpRequest request;
        Inventory::RewardsResponse response;
        request.Process(inventory, response);
        EXPECT_EQ(inventory.level, 1);

        inventory.experience = 150;
        EnergyAmount& normal = *inventory.energy[configs::EnergyType::Normal];
        // Setting the start to the current time keeps regeneration out of the result, so the count
        // below comes from the stored 5 and the bonus alone.
        normal.ts = korv::GameTime::time();
        normal.amount = 5;
        request.Process(inventory, response);
        EXPECT_EQ(inventory.level, 2);
        // The need is subtracted and the rest carried over: 150 - 100 = 50.
        EXPECT_EQ(inventory.experience, 50);
        // 5 plus the maximum of 20 gives 25; the bonus may lift the energy above its maximum.
        EXPECT_EQ(inventory.NormalEnergyCount(), 25);
        EXPECT_EQ(inventory.maxExperience(), 200);
    });
}

TEST_F(InventoryTest, EnergyRegeneratesWholeIntervalsUpToItsMaximum) {
    world.InScope(1000, [&] {
        EnergyAmount& energy = *Inventory::Instance().energy[configs::EnergyType::Normal];
        energy.amount = 10;
        energy.ts = korv::Timestamp(1000);
    });
    // Reads give the regenerated amount and the next restore time and store nothing: the client
    // reads for its screens where the server does not, and both must keep the same inventory.
    world.InScope(1000 + 12 * 60, [&] {
        EnergyAmount& energy = *Inventory::Instance().energy[configs::EnergyType::Normal];
        korv::Timestamp next;
        // One unit returns every five minutes. Twelve minutes hold two whole intervals, so 10
        // becomes 12, and the third unit is due 15 minutes after the start.
        EXPECT_EQ(energy.GetCount(world.balance->normal), 12);
        EXPECT_EQ(energy.GetCount(world.balance->normal, next), 12);
        EXPECT_EQ(next, korv::Timestamp(1000 + 15 * 60));
        EXPECT_EQ(energy.amount, 10);
        EXPECT_EQ(energy.ts, korv::Timestamp(1000));
    });
    const auto events = world.InScope(1000 + 3600 + 12 * 60, [&] {
        EnergyAmount& energy = *Inventory::Instance().energy[configs::EnergyType::Normal];
        korv::Timestamp next;
        // 72 minutes would restore 14 units, but the count stops at the maximum of 20. A full
        // store has no next restore time, hence the null timestamp.
        EXPECT_EQ(energy.GetCount(world.balance->normal, next), 20);
        EXPECT_EQ(next, korv::Timestamp::Null);
        EXPECT_EQ(energy.ts, korv::Timestamp(1000));
        // A spend, unlike a read, stores the regenerated amount first and then takes its 4 from
        // it.
        kQuest.Spend(ItemStack::Energy(configs::EnergyType::Normal, 4));
        EXPECT_EQ(Inventory::InstanceReadonly().totalEnergySpent, 4);
        EXPECT_THROW(kQuest.Spend(ItemStack::Energy(configs::EnergyType::Normal, 40)), NotEnoughResourcesException);
        // The total is raised before the shortage is found, so the refused 40 are in it: 4 + 40 =
        // 44.
        EXPECT_EQ(Inventory::InstanceReadonly().totalEnergySpent, 44);
    });
    // The restoration since the last mutating collapse is reported once, before the spend.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0]->source_type, "Restoration");
    // The stored 10 had grown to 20, so 10 units are reported as restored.
    EXPECT_EQ(events[0]->amount, 10);
    EXPECT_EQ(events[1]->event_action, "Spend");
}

// Statistics are built on the server alone (a failure report, say), so reading the energy for
// them must leave the stored energy as it is, or the server would store a regeneration start the
// client never computed.
TEST_F(InventoryTest, StatisticsReportTheRegeneratedEnergyWithoutChangingIt) {
    struct Case {
        std::int32_t amount;
        std::int32_t reported;
    };
    // From 10, twelve minutes give 12. An amount of 25 is already above the maximum of 20 and is
    // reported as it is, neither increased nor cut.
    for (const Case c : {Case{10, 12}, Case{25, 25}}) {
        SCOPED_TRACE(c.amount);
        world.InScope(1000, [&] {
            EnergyAmount& energy = *Inventory::Instance().energy[configs::EnergyType::Normal];
            energy.amount = c.amount;
            energy.ts = korv::Timestamp(1000);
        });
        const auto events = world.InScope(1000 + 12 * 60, [&] {
            // Building the event is what reads the energy; the checks that follow make sure the
            // read left both the amount and the start time alone.
            StatEvent("Check").Send();
            const EnergyAmount& energy = *Inventory::InstanceReadonly().energy[configs::EnergyType::Normal];
            EXPECT_EQ(energy.amount, c.amount);
            EXPECT_EQ(energy.ts, korv::Timestamp(1000));
        });
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]->energy_after, static_cast<float>(c.reported));
    }
}

// The purchase data of the currency-cost cases: each currency unit carries the whole value.
class Pack final : public IPurchaseData {
public:
    std::optional<std::string> purchaseId() const override { return "pack"; }
    const AssetReference<Sprite>& purchaseIcon() const override { return icon; }
    bool CalculatePreProcessInfo(configs::PaymentPreProcessInfo&) const override { return true; }
    // With a value of 1 for every currency, the full price paid is booked on the currency received
    // and nothing is split off.
    float GetCurrencyValue(configs::CurrencyType) const override { return 1.0f; }
    bool Purchase(const TransactionInfo&, configs::PaymentPreProcessInfo&) const override { return false; }
    bool Purchasable() const override { return true; }
    std::shared_ptr<configs::Pricepoint> GetPricepoint() const override { return nullptr; }

private:
    AssetReference<Sprite> icon;
};

TEST(CurrencyAmountTest, AverageCostFollowsPurchasesAndIsKeptForAnEmptyAward) {
    CurrencyAmount money;
    money.count = 100;
    money.cost = 0.01f;
    TransactionInfo purchase(&TransactionSource::RealMoneyPurchase);
    purchase.extra = std::make_shared<TransactionExtra>(2.0f, std::make_shared<Pack>(), "t1");
    money.Award(100, configs::CurrencyType::Money, purchase);
    EXPECT_EQ(money.count, 200);
    // The cost is an average for each unit: 100 held at 0.01 are worth 1, the purchase adds 2 for
    // another 100, and 3 / 200 = 0.015.
    EXPECT_FLOAT_EQ(money.cost, 0.015f);
    money.Award(100, configs::CurrencyType::Money, kQuest);
    // The quest's 100 cost nothing, so the same worth of 3 is spread over 300 units.
    EXPECT_FLOAT_EQ(money.cost, 0.01f);

    CurrencyAmount empty;
    empty.cost = 0.25f;
    // With nothing held and nothing added the average would be 0 / 0. The old cost must survive,
    // since a NaN would spoil each later average.
    empty.Award(0, configs::CurrencyType::Money, purchase);
    EXPECT_EQ(empty.count, 0);
    EXPECT_FLOAT_EQ(empty.cost, 0.25f);
    EXPECT_FALSE(std::isnan(empty.cost));
    EXPECT_THROW(empty.Spend(1, kQuest), NotEnoughResourcesException);
}

TEST_F(InventoryTest, BuyThroughTheServerProfileSpendsCashAndAnswersAPatch) {
    // The starting cash is stored in a scope of its own, so the command finds it in the profile as
    // the result of earlier play.
    world.InScope(1000, [&] { Inventory::Instance().CurrencyOf(configs::CurrencyType::Cash).count = 10; });

    Inventory::Buy buy;
    buy.stacks = {A(3), ItemStack::Money(250)};
    auto command = std::make_shared<korv::SharedMessage>();
    command->Id = 5;
    command->Route = std::make_shared<korv::MessageRoute>("1", "SharedLogic", "Inventory", "Buy");
    // The request travels as bytes, as it would from a client, so this also covers the
    // serialization of Buy and its stacks.
    command->Data = korv::Serialization::Serialize(buy);
    command->GameSessionTime = 1100;
    command->PostHash = "h2";
    const korv::SharedLogicResult result = world.profile->Handle(command, 0).GetResult();
    // Puts an empty flow context back, so the checks do not run in whatever context the command
    // left on this thread.
    korv::FlowContext::Current() = korv::FlowContext();

    ASSERT_TRUE(result.Message());
    // The message is read only when the check fails, which is exactly when Error is set, so the
    // pointer is not followed while it is null.
    EXPECT_FALSE(result.Message()->Error) << result.Message()->Error->Message.value_or("");
    ASSERT_TRUE(result.Message()->ProfileData);
    ASSERT_TRUE(result.Message()->ProfileData->Data.contains("Inventory"));
    // The patch is decoded into a fresh inventory, so the checks see what the answer carries and
    // not the server's own object. Of the 10 cash, 5 + 3 are spent and 2 remain.
    Inventory stored;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(result.Message()->ProfileData->Data.at("Inventory")), stored);
    // 3 A at 1.5 cost 5 and 250 Money at 100 per unit cost 3.
    EXPECT_EQ(stored.cash(), 2);
    EXPECT_EQ(stored.money(), 250);
}

TEST_F(InventoryTest, BuyingWhatHasNoCashPriceFailsBeforeSpending) {
    world.InScope(1000, [&] {
        Inventory& inventory = Inventory::Instance();
        inventory.CurrencyOf(configs::CurrencyType::Cash).count = 10;
        Inventory::Buy buy;
        // The item that can be bought comes first and the 10 cash would cover it. A purchase that
        // paid stack by stack would already have taken its price before reaching Experience.
        buy.stacks = {A(1), ItemStack::Experience(5)};
        try {
            buy.Process(inventory);
            FAIL() << "the purchase must fail";
        } catch (const korv::AssertionException& error) {
            EXPECT_STREQ(error.what(), "Cannot purchase Experience");
        }
        // The whole list is checked before any cash is taken, so the balance is untouched.
        EXPECT_EQ(inventory.cash(), 10);
    });
}

}  // namespace
}  // namespace tamrows
