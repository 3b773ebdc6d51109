/*
 * Follows a prize draw from the purchase that opens it, through taking rewards and buying another
 * try, to its end and its stored form. The fixture registers the draw and its purchases with a
 * commerce world and loads it, and the helpers send requests to the profile's Gacha module. A draw
 * runs only after BuyTheOffer, so tests that need one call it first; several then write the
 * module's fields directly to reach a state quickly. Take and Finish both hand out the same stored
 * reward list, with nextRewardIndex marking the next entry.
 */
#include "shared/modules/commerce/gacha.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/commerce/tests/support/commerce_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules {
namespace {

using configs::ItemStack;
using korv::Duration;
using testing::Accepted;
using testing::CommerceWorld;
using testing::MakeComponent;
using testing::MakeItem;
using testing::SaleOffer;

class GachaTest : public ::testing::Test {
protected:
    // The try purchase and the draw have to be added to the world's lists before Load is called at
    // the end.
    GachaTest() {
        package = world.Package("draw.pack", 5);
        offer = world.Sale(0x300, "draw.offer", *package);
        tryPurchase = MakeComponent<configs::GachaPurchaseData>(6, "draw.try");
        tryPurchase->purchaseId = "draw.try";
        // Borrows the price of an existing package; the web token test shows that it comes to 9
        // tokens.
        tryPurchase->pricepoint = world.big->pricepoint;
        world.purchases->elements.push_back(tryPurchase);
        draw = MakeItem<configs::GachaData>(0x900, "draw");
        draw->offer = offer;
        draw->duration = Duration::Days(2);
        draw->startTryCount = 3;
        std::vector<configs::WeightedItem<ItemStack>> rewards;
        // Distinct powers of two: five rewards adding up to 31 can only be each of these once,
        // which lets a test prove the list complete whatever its order.
        for (std::int32_t money : {1, 2, 4, 8, 16}) rewards.push_back({1.0f, ItemStack::Money(money)});
        draw->rewards = {{0, rewards}};
        draw->purchases = {{0, tryPurchase}};
        world.extraItems.push_back(draw);
        world.Load();
    }
    Gacha& gacha() { return world.profile->GetModule<Gacha>(false); }
    // Buys the draw's offer through the store.
    void BuyTheOffer(const std::string& transactionId) {
        world.InRequest([&] { world.profile->GetModule<Offers>(false).DoStartOffer(offer, nullptr, std::nullopt, Duration::Days(1), 0); });
        world.Announce(*package);
        world.billing->answer = Accepted(2.5);
        auto payment = CommerceWorld::Payment(*package, transactionId);
        ASSERT_EQ(world.Process(*payment).result, quarnel::billing::PaymentStatus::Validated);
    }
    std::vector<ItemStack> Take(std::int32_t slot) {
        Gacha::TakeReward request;
        request.index = slot;
        return world.Answer<Inventory::RewardsResponse>(request, gacha()).rewards;
    }
    // The failure text of opening the slot; empty when it opens. A refusal leaves the stored
    // draw and inventory as they were.
    std::string Refusal(std::int32_t slot) {
        // Taken before the attempt, so a refusal that had already spent a try or marked a slot
        // would show up as different bytes.
        const korv::Bytes before = Stored();
        try {
            Take(slot);
            return "";
        } catch (const std::exception& error) {
            EXPECT_EQ(Stored(), before) << error.what();
            return error.what();
        }
    }
    // Joins the draw and the inventory into one byte string, so a change in either breaks the
    // comparison.
    korv::Bytes Stored() {
        korv::Bytes bytes = korv::Serialization::Serialize(gacha());
        const korv::Bytes inventory = korv::Serialization::Serialize(world.inventory());
        bytes.insert(bytes.end(), inventory.begin(), inventory.end());
        return bytes;
    }
    std::vector<ItemStack> Finish() {
        Gacha::Finish request;
        return world.Answer<Inventory::RewardsResponse>(request, gacha()).rewards;
    }

    // Declared first, so it is built before the members below and destroyed after them.
    CommerceWorld world;
    std::shared_ptr<configs::OfferPurchaseData> package;
    std::shared_ptr<SaleOffer> offer;
    std::shared_ptr<configs::GachaPurchaseData> tryPurchase;
    std::shared_ptr<configs::GachaData> draw;
};

// Buying the draw's offer opens the draw with its start tries and every reward in a drawn order;
// buying it again while the draw runs changes nothing.
TEST_F(GachaTest, BuyingTheOfferOpensTheDrawOnce) {
    BuyTheOffer("gpa-1");
    ASSERT_EQ(gacha().current, draw);
    EXPECT_EQ(gacha().tryCount, 3);
    EXPECT_EQ(gacha().purchaseData, tryPurchase);
    // Measured from the purchase, using the draw's own two days and not the offer's one day.
    EXPECT_EQ(gacha().endTime, world.profile->time() + Duration::Days(2));
    ASSERT_TRUE(gacha().rewards.has_value());
    std::int32_t sum = 0;
    for (const ItemStack& reward : *gacha().rewards) sum += reward.amount;
    EXPECT_EQ(gacha().rewards->size(), 5U);
    EXPECT_EQ(sum, 31);

    // Differs from the 3 start tries, so a draw opened anew would be noticed.
    gacha().tryCount = 1;
    const std::vector<ItemStack> order = *gacha().rewards;
    // Half of the draw's two days, so it is still running at the second purchase.
    world.profile->AdvanceTime(Duration::Days(1));
    BuyTheOffer("gpa-2");
    EXPECT_EQ(gacha().tryCount, 1);
    EXPECT_EQ(*gacha().rewards, order);
}

// The slot chosen does not choose the reward: slots 5, 0 and 3 give the first three in order.
TEST_F(GachaTest, SlotsGiveTheRewardsInTheirDrawnOrder) {
    BuyTheOffer("gpa-1");
    const std::vector<ItemStack> order = *gacha().rewards;
    // Slot 5 lies beyond the five rewards' indexes 0 to 4, so slots are counted separately from
    // rewards. It still gives order[0], as it is opened first.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::int32_t slot = std::vector<std::int32_t>{5, 0, 3}[i];
        EXPECT_EQ(Take(slot), std::vector<ItemStack>{order[i]}) << slot;
        // Taken marks go by slot, while nextRewardIndex goes by position in the drawn order.
        EXPECT_TRUE(gacha().takenRewards[slot]);
    }
    EXPECT_EQ(gacha().tryCount, 0);
    EXPECT_EQ(gacha().nextRewardIndex, 3);
}

// The checks come in order: no draw, no tries, completed, slot taken; a negative slot fails.
TEST_F(GachaTest, TakeRewardChecksComeInOrder) {
    EXPECT_EQ(Refusal(0), "No active gacha");
    BuyTheOffer("gpa-1");
    // Leaves slot 1 taken, two tries and the next reward at index 1.
    Take(1);
    struct Case {
        std::int32_t tries;
        std::int32_t next;
        const char* message;
    };
    // Each row leaves one obstacle fewer for slot 1. The first has no tries, no rewards left and a
    // taken slot, so its message shows which check wins; the last has only the taken slot.
    for (const Case& c : {Case{0, 5, "No tries"}, Case{2, 5, "Gacha completed"}, Case{2, 1, "Rewards already taken"}}) {
        gacha().tryCount = c.tries;
        gacha().nextRewardIndex = c.next;
        EXPECT_EQ(Refusal(1), c.message);
    }
    // Back to a state that passes the earlier checks, so the negative slot is what fails.
    gacha().tryCount = 2;
    gacha().nextRewardIndex = 1;
    EXPECT_EQ(Refusal(-1), "Index was outside the bounds of the array.");
}

// The try purchase is stored as its purchase id; a document of the older form, holding the packed
// component id, still reads, as does a null reference.
TEST_F(GachaTest, TheTryPurchaseIsStoredByItsPurchaseId) {
    BuyTheOffer("gpa-1");
    const korv::Bytes stored = korv::Serialization::Serialize(gacha());
    const ::tamrows::testing::StoredDocument document(stored);
    EXPECT_EQ(document.String({}, "purchaseData"), "draw.try");

    enum class Stored { Text, Packed, Null };
    struct Case {
        const char* name;
        Stored form;
        const char* text;
        std::shared_ptr<configs::GachaPurchaseData> read;
    };
    const Case cases[] = {
        {"purchase id", Stored::Text, "draw.try", tryPurchase},
        {"packed component id", Stored::Packed, nullptr, tryPurchase},
        {"unknown purchase id", Stored::Text, "no.such", nullptr},
        {"null", Stored::Null, nullptr, nullptr},
    };
    // Each row builds a document with this one element in the chosen form; every other field of
    // the draw is absent.
    for (const Case& c : cases) {
        bson_t doc = BSON_INITIALIZER;
        if (c.form == Stored::Text) BSON_APPEND_UTF8(&doc, "purchaseData", c.text);
        if (c.form == Stored::Packed) BSON_APPEND_INT64(&doc, "purchaseData", configs::GameItemComponent::Pack(tryPurchase.get()));
        if (c.form == Stored::Null) BSON_APPEND_NULL(&doc, "purchaseData");
        // Copies the data out, because bson_destroy frees the buffer.
        const korv::Bytes bytes(bson_get_data(&doc), bson_get_data(&doc) + doc.len);
        bson_destroy(&doc);
        Gacha read;
        // Starts filled, so the unknown id and the null must actually clear the reference to match
        // the expected null.
        read.purchaseData = tryPurchase;
        korv::Serialization::Deserialize(bytes, read);
        EXPECT_EQ(read.purchaseData, c.read) << c.name;
    }
}

// Finish gives one reward while tries and rewards are left, however many, then ends the draw;
// without tries it gives nothing.
TEST_F(GachaTest, FinishGivesAtMostOneReward) {
    BuyTheOffer("gpa-1");
    Take(0);
    gacha().tryCount = 2;
    // Take(0) gave the reward at index 0, so the next in line is at index 1.
    const ItemStack next = gacha().rewards->at(1);
    // Two tries and four rewards were left, yet only one reward is given.
    EXPECT_EQ(Finish(), std::vector<ItemStack>{next});
    EXPECT_EQ(gacha().current, nullptr);
    EXPECT_EQ(gacha().tryCount, 0);
    EXPECT_EQ(gacha().nextRewardIndex, 0);

    // The first draw has ended, so this purchase opens a new one, unlike a purchase made while a
    // draw is running.
    world.profile->AdvanceTime(Duration::Days(1));
    BuyTheOffer("gpa-2");
    gacha().tryCount = 0;
    EXPECT_TRUE(Finish().empty());
    // Ending the draw does not depend on a reward being given.
    EXPECT_EQ(gacha().current, nullptr);
}

// The try purchase sells one try to a running draw without tries left.
TEST_F(GachaTest, TheTryPurchaseAddsATry) {
    BuyTheOffer("gpa-1");
    // The purchase is sold only when no tries are left.
    gacha().tryCount = 0;
    world.inventory().CurrencyOf(configs::CurrencyType::WebTokens).count = 9;
    Payments::WebTokenPayment request;
    request.purchase = tryPurchase.get();
    // The request goes to the payments module; the try then turns up in the draw and the 9 tokens
    // are gone.
    world.Answer<Inventory::RewardsResponse>(request, world.payments());
    EXPECT_EQ(gacha().tryCount, 1);
    EXPECT_EQ(world.inventory().webTokens(), 0);
}

TEST_F(GachaTest, MarkShownSetsTheScreenAndOneTutorial) {
    struct Case {
        bool screen;
        bool buyTutor;
        bool tutorial;
        bool buyTutorial;
    };
    // A request for the screen marks no tutorial, even with buyTutor set, as the first row shows.
    // Otherwise buyTutor picks which of the two tutorials is marked, and the screen counts as
    // shown as well.
    for (const Case& c : {Case{true, true, false, false}, Case{false, false, true, false}, Case{false, true, false, true}}) {
        // Cleared for each row, since marks from the previous one would otherwise remain.
        gacha().screenShown = gacha().turoialShown = gacha().buyTuroialShown = false;
        Gacha::MarkShown request;
        request.screenShown = c.screen;
        request.buyTutor = c.buyTutor;
        world.InRequest([&] { request.Process(gacha()); });
        EXPECT_TRUE(gacha().screenShown);
        EXPECT_EQ(gacha().turoialShown, c.tutorial);
        EXPECT_EQ(gacha().buyTuroialShown, c.buyTutorial);
    }
}

}  // namespace
}  // namespace tamrows::modules
