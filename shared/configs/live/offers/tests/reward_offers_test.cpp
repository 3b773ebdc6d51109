/*
 * Checks offers that give a player extras: a gift after enough payments, and added awards when
 * obstacles are cleared. The first tests load offers into an OfferWorld, start a record, send
 * payments or awards through the profile and compare the record, the balance, the logged awards
 * and the statistics. The expedition test instead hands clear events straight to the offer and
 * reads the progress of an expedition node. State builds up within a test, so cases compare
 * differences or clear the log, and random rounding is pinned by awarding inside a request with a
 * known seed.
 */
#include "shared/configs/live/offers/reward_offers.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/tests/support/in_request.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/expedition_item_stacks.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/tests/support/node_kinds_world.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/framework/core/random.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {
namespace {

using testing::MakeComponent;
using testing::MakeItem;
using testing::OfferWorld;

// Keeps every award the profile makes, with its transaction, while its record is Active.
class AwardLog : public OfferBase, public IOfferEventObserver<Inventory::ItemStackAwarding> {
public:
    // Mutable because Event is const, yet has to append here. Entries stay until a test clears
    // them.
    mutable std::vector<Inventory::ItemStackAwarding> awards;
    void OnActivate(OfferInfo& state) const override { Activate(state, {}); }
    // Leaves the bool reference untouched, so logging an award reports no change to the record.
    void Event(const Inventory::ItemStackAwarding& data, OfferInfo&, bool&) const override { awards.push_back(data); }

    // The member lists are empty, so code that walks the members described to Boost.Describe does
    // not see awards.
    BOOST_DESCRIBE_CLASS(AwardLog, (OfferBase), (), (), ())
};

class RewardOffersTest : public ::testing::Test {
protected:
    OfferInfo& Start(const OfferBase& offer) { return world.Start(offer); }
    // Dispatches the payment event alone, without running a purchase, so a test decides exactly
    // what the offer observes. The pointer is raw: the purchase must outlive the call, and null
    // means a payment without a purchase.
    void Pay(const IPurchaseData* purchase) {
        world.profile->DispatchServerEvent(PaymentEvent{purchase, TransactionInfo(&TransactionSource::RealMoneyPurchase), 199});
    }
    std::int32_t money() { return world.profile->inventory.money(); }

    OfferWorld world;
};

// With requirePurchases 2 the mark shows after the second payment; the gift comes on interaction
// or at the sale's end ("OfferGiftReceived", "gift", 0) and the record is Completed; with one
// payment the interaction does nothing and the sale's end only ends the offer.
TEST_F(RewardOffersTest, AnyPurchaseBonusGivesItsGiftAfterEnoughPayments) {
    auto offer = MakeItem<AnyPurchaseBonusOffer>(0x700, "any");
    offer->requirePurchases = 2;
    offer->awards = {ItemStack::Money(100)};
    world.Load({offer});
    // The class has a field with the same name as the interface's method, and the field hides it.
    // The method can be called by name only through a reference to the interface.
    const IAnyPurchaseOffer& gift = *offer;
    EXPECT_EQ(gift.requirePurchases(), 2);
    struct Case {
        const char* what;
        std::int32_t payments;
        bool timeout;
        OfferState state;
        std::int32_t paid;
    };
    const Case cases[] = {
        {"two payments, interaction", 2, false, OfferState::Completed, 100},
        {"two payments, sale's end", 2, true, OfferState::Completed, 100},
        {"one payment, interaction", 1, false, OfferState::Active, 0},
        {"one payment, sale's end", 1, true, OfferState::Ended, 0},
    };
    // The cases share one offer and one profile, so each Start must hand back a record whose count
    // begins at zero: the second case expects 2 payments in f, not 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfferInfo& record = Start(*offer);
        for (std::int32_t i = 0; i < c.payments; ++i) {
            // Tested before each payment, so with two payments the mark must be absent at counts 0
            // and 1.
            EXPECT_FALSE(offer->NeedShowExcMark(record));
            Pay(nullptr);
        }
        EXPECT_EQ(record.f, static_cast<float>(c.payments));
        EXPECT_EQ(offer->NeedShowExcMark(record), c.payments >= 2);
        // The result is dropped on purpose: statistics from the start and the payments must not
        // mix with the gift events read after the interaction or timeout.
        world.TakeStats("");
        // Money from earlier cases stays in the inventory, so the gift is measured as a
        // difference.
        const std::int32_t before = money();
        if (c.timeout) {
            offer->OnTimeout(record);
        } else {
            offer->OnInteract(record, InteractWithOffer{offer, 0});
        }
        EXPECT_EQ(record.state, c.state);
        EXPECT_EQ(money() - before, c.paid);
        const auto gifts = world.TakeStats("se_trw_offer_gift_received");
        // An assertion that stops the test, because gifts[0] is read next and would be out of
        // bounds on an empty list.
        ASSERT_EQ(gifts.size(), c.paid > 0 ? 1u : 0u);
        if (c.paid > 0) {
            EXPECT_NE(gifts[0].find("category: gift, ordinal: 0"), std::string::npos) << gifts[0];
        }
    }
}

// The starter counts payments of premium currency and bank bundles only: offer packages and
// payments without a purchase do not count. Its initialisation publishes Instance; without a node
// it needs only the calendar's conditions.
TEST_F(RewardOffersTest, TheStarterCountsOnlyBankPayments) {
    auto offer = MakeItem<AnyPurchaseBonusOfferStarter>(0x701, "starter");
    world.Load({offer});
    EXPECT_EQ(AnyPurchaseBonusOfferStarter::Instance(), offer.get());
    EXPECT_TRUE(offer->requirement().met());
    OfferInfo& record = Start(*offer);
    const auto cash = MakeComponent<CashPurchaseData>(1, "cash");
    const auto bundle = MakeComponent<BundlePurchaseData>(2, "bundle");
    const auto package = MakeComponent<OfferPurchaseData>(3, "package");
    const auto dynamic = MakeComponent<OfferDynamicPurchaseData>(4, "dynamic");
    // Payments that do not count sit between the two that do, so the counter should go 1, 1, 1, 1,
    // 2. This also shows that an uncounted payment does not reset it.
    for (const IPurchaseData* purchase : std::vector<const IPurchaseData*>{cash.get(), package.get(), nullptr, dynamic.get(), bundle.get()}) {
        Pay(purchase);
    }
    EXPECT_EQ(record.f, 2.0f);
}

// An obstacle drop of 3 listed wood with multiplier 0.5 adds 1 or 2 (1.5 rounded on the request's
// generator) under ClearObstacleBonus with the clear's item and file ids, and the extra award is
// not boosted again; a listed stack from another source and an unlisted stack are never boosted.
TEST_F(RewardOffersTest, ObstacleDropsOfListedStacksGetExtra) {
    auto wood = MakeItem<ItemData>(0x21, "wood");
    auto stone = MakeItem<ItemData>(0x22, "stone");
    auto offer = MakeItem<BonusObstacleDropOffer>(0x702, "drops");
    // The listed stack holds one wood while the clear awards three: the list is matched by item,
    // not by amount.
    offer->fixedItemsMultiplier = {ItemStack::Item(wood.get(), 1)};
    offer->extraRewardMultiplier = 0.5f;
    auto log = MakeItem<AwardLog>(0x703, "log");
    world.Load({offer, log, wood, stone});
    Start(*offer);
    // The log sees awards only while its own record is Active, so it is started as well as the
    // offer under test.
    Start(*log);
    // Recognisable item and file ids, so that the checks on the bonus can tell they were carried
    // over from the clear.
    const TransactionInfo clear(&TransactionSource::ClearObstacle, static_cast<korv::ItemId>(0x40), korv::FileId{7});
    std::set<std::int32_t> seen;
    for (std::int32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        log->awards.clear();
        const std::int32_t before = world.profile->inventory.ItemCount(wood->itemId);
        testing::InRequest(seed, [&] { clear.Award(ItemStack::Item(wood.get(), 3)); });
        // Repeats the offer's rounding with a fresh generator on the same seed. The half left over
        // from 1.5 rounds up to 2 when the first draw is below 0.5, else down to 1. An additional
        // draw before the rounding would break this match.
        const std::int32_t extra = korv::Random(seed).NextDouble() < 0.5 ? 2 : 1;
        EXPECT_EQ(world.profile->inventory.ItemCount(wood->itemId) - before, 3 + extra);
        seen.insert(extra);
        // A boosted bonus would show up as a third entry. Stopping here also protects the two
        // indexes below.
        ASSERT_EQ(log->awards.size(), 2u) << "the clear's award and one extra award";
        // The bonus is picked by its source because the test does not fix which of the two awards
        // is logged first.
        const auto bonus = log->awards[0].transaction.source == &TransactionSource::ClearObstacleBonus ? log->awards[0]
                                                                                                      : log->awards[1];
        EXPECT_EQ(bonus.transaction.source, &TransactionSource::ClearObstacleBonus);
        EXPECT_EQ(bonus.transaction.id, clear.id);
        EXPECT_EQ(bonus.transaction.fid, clear.fid);
        EXPECT_TRUE(bonus.stack.EqualWithAmount(ItemStack::Item(wood.get(), extra)));
    }
    // Guards the seeds themselves: if all twelve rounded the same way, the loop would have covered
    // just one outcome.
    EXPECT_EQ(seen, (std::set<std::int32_t>{1, 2}));

    struct Case {
        const char* what;
        const TransactionSource* source;
        ItemStack stack;
    };
    // Each row breaks one condition and keeps the other: listed wood from another source, then
    // unlisted stone from an obstacle clear.
    const Case never[] = {
        {"a listed stack from a chest", &TransactionSource::Cheat, ItemStack::Item(wood.get(), 3)},
        {"an unlisted stack of a clear", &TransactionSource::ClearObstacle, ItemStack::Item(stone.get(), 3)},
    };
    for (const Case& c : never) {
        SCOPED_TRACE(c.what);
        log->awards.clear();
        testing::InRequest(1, [&] { TransactionInfo(c.source).Award(c.stack); });
        EXPECT_EQ(log->awards.size(), 1u);
    }
    const OfferInfo record;
    EXPECT_FALSE(offer->HasLastChance(record));
    EXPECT_TRUE(offer->isNonMonetizationOffer());
}

// A scene opened by an expedition's scene-access node whose expedition holds an expedition-item
// node with a by-type clearing source of rocks: a full rock clear there adds the source's average
// award (4 items over 2 rocks: 2) x 1.5 = 3 of the node's expedition item; a clear that finishes no
// rock, another obstacle type, and the offer without by-type boosting add none.
class ObstacleDropExpeditionItemsTest : public ::testing::Test {
protected:
    // The nodes were already placed in the expedition by the member initialisers. Filling them
    // here still works because the expedition shares the same objects.
    ObstacleDropExpeditionItemsTest() {
        ExpeditionItemStackHandler::Install();
        scene->entities.resize(8);
        // Two rocks match expectedObjectCount, and the bush gives the scene an obstacle that the
        // source does not cover.
        scene->entities[2] = rock;
        scene->entities[6] = rock;
        scene->entities[4] = bush;
        byType->scene = scene;
        byType->obstacleType = rock;
        byType->expectedObjectCount = 2;
        byType->spreadCount = 4;
        // Called once the scene, the obstacle type and both counts are set, and before the node is
        // used as an item source.
        byType->Init();
        testing::SetItemSources(*itemNode, {byType});
        access->scene = scene;
        world.expeditions().Start(*expedition);
        world.scenes.progress[scene->itemId].access = access;
        offer->extraRewardMultiplier = 1.5f;
    }

    // Passes the event directly to the offer, so no started record is needed. Returns the node's
    // total so far, not what this clear added.
    std::int32_t ItemsAfter(const ObstacleData& obstacle, bool fullClear) {
        SceneObstacleStageClearEvent clear;
        clear.obstacle = &obstacle;
        // The target stays entity 2, a rock, even when the bush is passed. The zero expected for
        // the bush therefore depends on the event's obstacle.
        clear.target = SceneIdRef(scene, 2);
        clear.stageFrom = 0;
        clear.stageTo = 1;
        clear.fullClear = fullClear;
        OfferInfo record;
        bool changed = false;
        testing::InRequest(1, [&] { offer->Event(clear, record, changed); });
        EXPECT_FALSE(changed);
        // There may be no progress object before the first award, which counts as zero items.
        const ExpeditionNodeProgress* progress = itemNode->GetNodeProgress();
        return progress ? progress->p : 0;
    }

    // Members are built in this order: the world first, then the scene and nodes, then the
    // expedition that takes the nodes, then the loaded set. Moving a member above something it
    // uses would read it before it is constructed.
    testing::NodeKindsWorld world;
    std::shared_ptr<RegularSceneData> scene = MakeItem<RegularSceneData>(5, "scene");
    std::shared_ptr<ObstacleData> rock = MakeItem<ObstacleData>(20, "rock");
    std::shared_ptr<ObstacleData> bush = MakeItem<ObstacleData>(21, "bush");
    std::shared_ptr<ENodeClearObstacleByType> byType = testing::MakeNode<ENodeClearObstacleByType>(1);
    std::shared_ptr<ENodeExpeditionItem> itemNode = testing::MakeNode<ENodeExpeditionItem>(2);
    std::shared_ptr<ENodeSceneAccess> access = testing::MakeNode<ENodeSceneAccess>(3);
    std::shared_ptr<ExpeditionData> expedition = testing::MakeExpedition(70, {byType, itemNode, access});
    testing::LoadedConfigs loaded{{expedition, scene, rock, bush}};
    std::shared_ptr<BonusObstacleDropOffer> offer = MakeItem<BonusObstacleDropOffer>(0x702, "drops");
};

TEST_F(ObstacleDropExpeditionItemsTest, ClearsInTheExpeditionSceneAddExpeditionItems) {
    EXPECT_EQ(offer->GetSceneExpeditionAccess(*scene), access.get());
    EXPECT_TRUE(offer->AffectsObstacle(*rock, *scene, SceneId{2}));
    EXPECT_FALSE(offer->AffectsObstacle(*bush, *scene, SceneId{4}));
    // The clears that add nothing run before the paying one because the total is cumulative.
    EXPECT_EQ(ItemsAfter(*rock, false), 0) << "no rock finished";
    EXPECT_EQ(ItemsAfter(*bush, true), 0) << "another type";
    EXPECT_EQ(ItemsAfter(*rock, true), 3);
    const auto& last = world.changes().back();
    EXPECT_EQ(last.source, "ClearObstacleBonus");
    EXPECT_TRUE(last.stack.EqualWithAmount(ItemStack::ExpeditionItem(*itemNode, 3)));

    offer->enodeClearObstaclesByTypeMultiplier = false;
    EXPECT_EQ(offer->GetSceneExpeditionAccess(*scene), nullptr);
    EXPECT_FALSE(offer->AffectsObstacle(*rock, *scene, SceneId{2}));
    // Still the 3 from the earlier clear; a boosted clear would have raised it to 6.
    EXPECT_EQ(ItemsAfter(*rock, true), 3) << "no by-type boosting";
    // By-type boosting is still off, so the bush is affected purely through its clear award.
    // Listed Money(1) matches an award of Money(20), again regardless of amount.
    offer->fixedItemsMultiplier = {ItemStack::Money(1)};
    bush->clearAward = {ItemStack::Money(20)};
    EXPECT_TRUE(offer->AffectsObstacle(*bush, *scene, SceneId{4})) << "a listed clear award";
}

}  // namespace
}  // namespace tamrows::configs
