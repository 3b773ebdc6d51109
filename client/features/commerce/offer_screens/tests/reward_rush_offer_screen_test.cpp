/*
 * Drives the reward rush screen through a stage that stands in for the server: a click sends an
 * interaction, and the test then plays it locally or refuses it. The constructor builds the offer,
 * its packages and the screen; a test then opens the screen on a record that fixes the cycle, the
 * energy spent, the collected rungs and whether the package is still for sale. Expectations are
 * read back from the rung views, the record and the inventory. The screen has to be open before
 * rungs are looked up, and a sent collection leaves the screen locked until it is answered.
 */
#include "client/features/commerce/offer_screens/reward_rush_offer_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "client/features/commerce/offer_screens/tests/support/offer_screen_stage.h"
#include "client/features/commerce/payments/payment_result_screens.h"
#include "client/widgets/tests/support/read_component.h"

namespace tamrows::client::testing {
namespace {

using modules::Offers;
using Rush = configs::RewardRushOffer;

// A reward rush over normal energy of two cycles, each of three rungs (10: 5 energy, 20: 10 money,
// 30: 15 energy) and its own package; its screen built as its scene is (the package's pair, the
// bought group, the total text and a rung view with its progress, collect, done and lock
// looks), and the purchase message box loaded.
class RewardRushOfferScreenTest : public ::testing::Test {
protected:
    RewardRushOfferScreenTest() {
        offer = configs::testing::MakeItem<Rush>(0x7c10, "RewardRush");
        offer->spendingItems = {configs::ItemStack::Energy(configs::EnergyType::Normal, 1)};
        // One day is far longer than the 600 seconds that Open gives by default, so the test that
        // moves on to a next cycle passes a longer time of its own.
        offer->minDuration = korv::Duration::Days(1);
        Rush::Segment segment;
        for (std::int32_t cycle = 0; cycle < 2; ++cycle) {
            Rush::Instance instance;
            auto package = configs::testing::MakeComponent<configs::OfferDynamicPurchaseData>(0x7c11 + cycle, "rush.package");
            package->purchaseId = cycle == 0 ? "rush.first" : "rush.second";
            package->pricepoint = s.w.flow.small;
            // The fixture shares ownership of the packages, indexed by cycle, because records hold
            // them as raw pointers and the tests compare the buttons' products by address.
            packages.push_back(package);
            instance.purchase = package;
            instance.discount = 40;
            // Amounts rise with the rung index, and only rung 1 pays money, so a change in the
            // money balance can be traced to that rung alone.
            for (const auto& [amount, reward] : {std::pair{10, configs::ItemStack::Energy(configs::EnergyType::Normal, 5)},
                                                 std::pair{20, configs::ItemStack::Money(10)},
                                                 std::pair{30, configs::ItemStack::Energy(configs::EnergyType::Normal, 15)}}) {
                Rush::RewardRushTask task;
                task.amount = amount;
                task.rewards = {reward};
                instance.tasks.push_back(task);
            }
            segment.instances.push_back(instance);
        }
        offer->segments = {segment};
        s.Load({offer});

        engine::core::ObjectTable& table = s.table();
        screen = &ReadScreen<RewardRushOfferScreen>(table, "RewardRushOfferScreen", [&](RewardRushOfferScreen& o, engine::core::SceneObject& root) {
            o.purchaseButton = &s.Pair(root);
            o.purchasedGroup = &table.Create("Bought", &root);
            o.totalEnergyText = &table.Create("Total", &root).Add<LText>();
            engine::core::SceneObject& list = table.Create("Rungs", &root);
            engine::core::SceneObject& rung = table.Create("Rung", &list);
            auto& view = AddRead<RewardRushTaskView>(rung);
            view.progressGroup = &table.Create("Progress", &rung);
            view.collectGroup = &table.Create("Collect", &rung);
            view.doneGroup = &table.Create("Done", &rung);
            view.lockedGroup = &table.Create("Locked", &rung);
            // The rung built here is the list's template; the rung views the tests read come from
            // the list's elements after opening.
            o.taskList.view = &view;
        });
        box = &ReadScreen<PurchaseMessageBox>(table, "PurchaseMessageBox", [&](PurchaseMessageBox& o, engine::core::SceneObject& root) {
            o.title = &table.Create("Title", &root).Add<LText>();
            o.message = &table.Create("Message", &root).Add<LText>();
            o.button = &s.Pair(root);
        });
    }

    // The record of the cycle with the amount spent and the collected rungs, the package bought or
    // not, ending in `endsIn` seconds; then the screen opened.
    void Open(std::int32_t cycle, bool bought, float spent, std::int32_t mask, std::int64_t endsIn = 600) {
        record = s.w.Record(offer, configs::OfferState::Active, s.w.In(endsIn));
        // The record's variant selects the cycle, and with it the package and the ladder shown.
        record->variant = cycle;
        record->f = spent;
        // Bit i of the mask marks rung i as collected: 0b001 means rung 0, 0b011 means rungs 0 and
        // 1.
        record->data.Set(mask);
        // The list names what can still be bought, so an empty one stands for a package already
        // bought.
        record->purchases = bought ? std::vector<const IPurchaseData*>{}
                                   : std::vector<const IPurchaseData*>{packages[static_cast<std::size_t>(cycle)].get()};
        (void)RewardRushOfferScreen::Show(offer);
        s.Frames();
    }
    // The rung indices in list order.
    std::vector<int> Order() const {
        // List order differs from rung order once something is collected, so the indices are read
        // from the views as the list holds them.
        std::vector<int> order;
        for (RewardRushTaskView* view : screen->taskList.Elements()) order.push_back(view->index);
        return order;
    }
    // Looks a rung up by its own index, not its position, since collected rungs move to the end.
    // The result is dereferenced unchecked, so the index must belong to a rung in the list.
    RewardRushTaskView& Rung(int index) const {
        return *screen->taskList.Find([index](RewardRushTaskView& view) { return view.index == index; });
    }
    std::int32_t Mask() const { return record->data.GetOrDefault<std::int32_t>(); }
    std::size_t Collections() const { return s.SentCount<Offers::InteractWithOffer>(); }

    // Declared first and therefore destroyed last, so the stage outlives the offer, packages and
    // record that the fixture holds.
    OfferScreenStage s;
    std::shared_ptr<Rush> offer;
    std::vector<std::shared_ptr<configs::OfferDynamicPurchaseData>> packages;
    std::shared_ptr<configs::OfferInfo> record;
    RewardRushOfferScreen* screen = nullptr;
    PurchaseMessageBox* box = nullptr;
};

TEST_F(RewardRushOfferScreenTest, BeforeThePurchaseEveryRungIsLockedAndAReachedRungOffersThePackageSendingNothing) {
    // With 25 spent, the rungs at 10 and 20 are reached and the one at 30 is not, which is why the
    // collect look is expected for i < 2 only.
    Open(0, false, 25, 0);
    ASSERT_TRUE(screen->IsFullyOpened());
    ASSERT_EQ(Order(), (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        // The lock depends on the purchase alone and is shown together with the collect or
        // progress look, not in place of it.
        EXPECT_TRUE(Rung(i).lockedGroup->ActiveSelf()) << i;
        EXPECT_EQ(Rung(i).collectGroup->ActiveSelf(), i < 2) << i;
        EXPECT_EQ(Rung(i).progressGroup->ActiveSelf(), i == 2) << i;
    }
    EXPECT_TRUE(screen->purchaseButton->Owner().ActiveSelf());
    EXPECT_EQ(screen->purchaseButton->product(), packages[0].get());
    EXPECT_FALSE(screen->purchasedGroup->ActiveSelf());
    Rung(0).CollectClick();
    s.Frames();
    EXPECT_EQ(Collections(), 0u) << "a collection before the purchase never reaches the server";
    EXPECT_TRUE(box->IsFullyOpened());
    EXPECT_EQ(box->button->product(), packages[0].get());
}

TEST_F(RewardRushOfferScreenTest, AfterThePurchaseAReachedRungCollectsAndCollectedRungsGoLast) {
    // Rung 0 is already collected, so it follows the open rungs 1 and 2, giving the order 1, 2, 0.
    Open(0, true, 25, 0b001);
    ASSERT_EQ(Order(), (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(Rung(0).doneGroup->ActiveSelf());
    EXPECT_FALSE(Rung(1).lockedGroup->ActiveSelf());
    EXPECT_TRUE(Rung(1).collectGroup->ActiveSelf());
    EXPECT_TRUE(Rung(2).progressGroup->ActiveSelf());
    EXPECT_FALSE(screen->purchaseButton->Owner().ActiveSelf());
    EXPECT_TRUE(screen->purchasedGroup->ActiveSelf());
    const std::int32_t moneyBefore = s.w.flow.profile.inventory.money();
    Rung(1).CollectClick();
    s.Frames();
    ASSERT_EQ(Collections(), 1u);
    // The message carries the rung's index, not its place in the list, where rung 1 stood first.
    EXPECT_EQ(s.w.flow.world.Sent<Offers::InteractWithOffer>().back()->p, 1);
    EXPECT_TRUE(s.Locked());
    s.PlayLocally<Offers::InteractWithOffer>();
    EXPECT_FALSE(s.Locked());
    EXPECT_EQ(s.w.flow.profile.inventory.money(), moneyBefore + 10);
    // Two rungs are now collected, and they keep index order among themselves behind the open one:
    // 2, then 0, 1.
    EXPECT_EQ(Order(), (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(Rung(1).doneGroup->ActiveSelf());
}

TEST_F(RewardRushOfferScreenTest, TheLastRungOfACycleStartsTheNextOneOrCompletesTheOffer) {
    const struct {
        const char* name;
        std::int32_t cycle;
        bool next;
    } cases[] = {{"a cycle with a next one and time left", 0, true}, {"the last cycle", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Spending 30 reaches the whole ladder and 0b011 leaves only rung 2 open, so its
        // collection ends the cycle. Three days left exceed the one-day minimum duration, which
        // lets the first case go on to another cycle.
        Open(c.cycle, true, 30, 0b011, korv::Duration::Days(3).Seconds());
        ASSERT_TRUE(screen->IsFullyOpened());
        Rung(2).CollectClick();
        s.Frames();
        s.PlayLocally<Offers::InteractWithOffer>();
        if (!c.next) {
            EXPECT_EQ(record->state, configs::OfferState::Completed);
            EXPECT_TRUE(screen->IsCompleted()) << "the screen closed";
            // The screen has already closed itself here, so the closing step at the end of the
            // loop is skipped.
            continue;
        }
        EXPECT_EQ(record->state, configs::OfferState::Active);
        // A new cycle starts from nothing: neither the collected bits nor the 30 spent carry over.
        EXPECT_EQ(screen->collectedMask, 0);
        EXPECT_EQ(screen->progress(), 0);
        EXPECT_EQ(screen->purchaseButton->product(), packages[1].get()) << "the next cycle's package";
        EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
        for (int i = 0; i < 3; ++i) {
            // The second package is not bought yet, so the rungs are locked again, and with zero
            // progress none of them is reached.
            EXPECT_TRUE(Rung(i).lockedGroup->ActiveSelf()) << i;
            EXPECT_TRUE(Rung(i).progressGroup->ActiveSelf()) << i;
        }
        screen->Close();
        s.Frames();
    }
}

TEST_F(RewardRushOfferScreenTest, ARefusedCollectionReleasesTheLockAndLeavesTheLadder) {
    Open(0, true, 30, 0);
    Rung(0).CollectClick();
    s.Frames();
    ASSERT_EQ(Collections(), 1u);
    s.Refuse<Offers::InteractWithOffer>();
    EXPECT_FALSE(s.Locked());
    EXPECT_TRUE(screen->IsFullyOpened());
    // The collected bit is not left set after a refusal, so rung 0 keeps its place and can be
    // collected again.
    EXPECT_EQ(Mask(), 0);
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Rung(0).collectGroup->ActiveSelf());
}

}  // namespace
}  // namespace tamrows::client::testing
