#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/live/offers/ads_config.h"
#include "shared/configs/live/offers/live_offer_kinds.h"
#include "shared/configs/live/offers/luck_dice_offer.h"
#include "shared/configs/live/offers/main_offers.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/reward_offers.h"
#include "shared/runtime/shared_logic_config_provider.h"

namespace tamrows::configs {
namespace {

using Items = std::vector<std::shared_ptr<korv::GameItemBase>>;

template <class T>
std::shared_ptr<T> Item(std::int32_t id) {
    auto item = std::make_shared<T>();
    item->itemId = static_cast<korv::ItemId>(id);
    item->assetName = "item" + std::to_string(id);
    return item;
}

std::shared_ptr<OfferPurchaseData> Purchase(const std::string& id, std::int32_t fileId) {
    auto purchase = std::make_shared<OfferPurchaseData>();
    purchase->purchaseId = id;
    purchase->fileId = static_cast<korv::FileId>(fileId);
    return purchase;
}

LiveOfferPurchase LivePurchase(const std::string& id, std::int32_t index) {
    LiveOfferPurchase purchase;
    purchase.purchaseId = id;
    purchase.index = index;
    return purchase;
}

// A purchases list with the given purchases and a simple live offer whose one variant sells the
// given live purchases.
Items PurchaseConfigs(std::vector<std::shared_ptr<PurchaseData>> listed, std::vector<LiveOfferPurchase> live) {
    auto list = Item<PurchasesList>(1);
    list->elements = std::move(listed);
    auto offer = Item<SimpleLiveOffer>(2);
    offer->versions.emplace_back();
    offer->versions.back().segments.emplace_back();
    offer->versions.back().segments.back().purchases = std::move(live);
    return {list, offer};
}

std::string IdOf(const IPurchaseData* purchase) { return purchase ? purchase->purchaseId().value_or("") : "(none)"; }

// The registry holds the purchases of the loaded configuration only: the list's and the live
// offers', a later purchase with the same id replacing an earlier one; a reload drops the old ones.
TEST(PurchasesListTest, HoldsThePurchasesOfTheLoadedConfigurationOnly) {
    korv::SharedLogicConfigProvider provider;
    auto first = Purchase("pack.a", 1);
    auto replaced = Purchase("pack.b", 2);
    auto replacing = Purchase("pack.b", 3);
    auto unnamed = std::make_shared<CashPurchaseData>();
    provider.LoadConfigsFromFixedList(PurchaseConfigs({first, replaced, replacing}, {LivePurchase("live.c", 0)}));

    EXPECT_EQ(PurchasesList::GetPurchaseByPurchaseId("pack.a"), first.get());
    EXPECT_EQ(PurchasesList::GetPurchaseByPurchaseId("pack.b"), replacing.get());
    EXPECT_EQ(IdOf(PurchasesList::GetPurchaseByPurchaseId("live.c")), "live.c");
    EXPECT_EQ(PurchasesList::GetPurchaseByPurchaseId(std::nullopt), nullptr);
    EXPECT_EQ(PurchasesList::GetAllPurchaseIds(), (std::vector<std::string>{"pack.a", "pack.b", "live.c"}));

    // A reload whose configuration lacks the old purchases does not find them any more.
    korv::SharedLogicConfigProvider reloaded;
    reloaded.LoadConfigsFromFixedList(PurchaseConfigs({Purchase("pack.d", 1)}, {}));
    EXPECT_EQ(PurchasesList::GetPurchaseByPurchaseId("pack.a"), nullptr);
    EXPECT_EQ(PurchasesList::GetPurchaseByPurchaseId("live.c"), nullptr);
    EXPECT_EQ(PurchasesList::GetAllPurchaseIds(), (std::vector<std::string>{"pack.d"}));

    // A reload without any purchase leaves the registry empty.
    korv::SharedLogicConfigProvider empty;
    empty.LoadConfigsFromFixedList({Item<MainOffers>(5)});
    EXPECT_TRUE(PurchasesList::GetAllPurchases().empty());
}

// Instance holders publish the loaded offer and read null after a reload without one.
TEST(OfferInstanceTest, InstanceHoldersBelongToTheLoadedConfiguration) {
    korv::SharedLogicConfigProvider provider;
    auto main = Item<MainOffers>(1);
    auto starter = Item<AnyPurchaseBonusOfferStarter>(2);
    auto invite = Item<DoubleInviteBonusOffer>(3);
    provider.LoadConfigsFromFixedList({main, starter, invite});
    EXPECT_EQ(MainOffers::Instance(), main.get());
    EXPECT_EQ(AnyPurchaseBonusOfferStarter::Instance(), starter.get());
    EXPECT_EQ(DoubleInviteBonusOffer::Instance(), invite.get());

    korv::SharedLogicConfigProvider reloaded;
    reloaded.LoadConfigsFromFixedList({Item<PurchasesList>(4)});
    EXPECT_EQ(MainOffers::Instance(), nullptr);
    EXPECT_EQ(AnyPurchaseBonusOfferStarter::Instance(), nullptr);
    EXPECT_EQ(DoubleInviteBonusOffer::Instance(), nullptr);
}

// The luck dice board's reward-cell mask: bit (cell mod 32) of every reward cell, rebuilt (not
// accumulated) by every initialisation.
TEST(OfferInitTest, LuckDiceRewardCellMask) {
    struct Case {
        std::vector<std::int32_t> cells;
        std::int32_t mask;
    };
    const Case cases[] = {
        {{}, 0},
        {{4, 9}, (1 << 4) | (1 << 9)},
        {{0, 17}, 1 | (1 << 17)},
        {{33}, 1 << 1},
        {{-3}, 1 << 29},
        {{31}, static_cast<std::int32_t>(0x80000000u)},
    };
    for (const Case& c : cases) {
        LuckDiceOffer offer;
        offer.segments.emplace_back();
        for (std::int32_t cell : c.cells) offer.segments.back().fieldRewards.push_back({cell, {}, nullptr});
        offer.InitGameItem();
        offer.InitGameItem();
        const LuckDiceOffer::Segment& segment = offer.segments.back();
        EXPECT_EQ(segment.bitmaskCellsWithRewards, c.mask) << c.cells.size();
        for (std::int32_t cell : c.cells) EXPECT_TRUE(segment.SlotHasReward(cell)) << cell;
        if (c.cells.empty()) {
            EXPECT_FALSE(segment.SlotHasReward(0));
        }
    }
    LuckDiceOffer offer;
    offer.segments.push_back({});
    offer.segments.back().fieldRewards.push_back({4, {}, nullptr});
    offer.InitGameItem();
    EXPECT_FALSE(offer.segments.back().SlotHasReward(5));
    EXPECT_TRUE(offer.segments.back().SlotHasReward(4 + 32));
}

// The infinity variant's main line: 1 + the larger last index of its purchases and free rewards.
TEST(OfferInitTest, InfinityVariantMainLineLength) {
    struct Case {
        std::vector<std::int32_t> purchaseIndexes;
        std::vector<std::int32_t> freeIndexes;
        std::int32_t length;
    };
    const Case cases[] = {
        {{}, {}, 1},
        {{0, 2}, {1, 3, 5}, 6},
        {{0, 7}, {1}, 8},
        {{}, {4}, 5},
    };
    for (const Case& c : cases) {
        auto offer = Item<InfinityLiveOffer>(1);
        offer->versions.emplace_back();
        InfinityOfferVariant& variant = offer->versions.back().segments.emplace_back();
        for (std::int32_t index : c.purchaseIndexes) variant.purchases.push_back(LivePurchase("p", index));
        for (std::int32_t index : c.freeIndexes) variant.freeRewards.emplace_back().index = index;
        offer->InitGameItem();
        EXPECT_EQ(offer->versions.back().segments.back().mainLineLength, c.length) << c.length;
    }
}

// A live offer's initialisation gives every start-up and variant its owner.
TEST(OfferInitTest, LiveOfferOwnsItsStartupsAndVariants) {
    auto offer = Item<CouponLiveOffer>(1);
    offer->calendar.resize(2);
    offer->versions.resize(2);
    offer->versions[0].segments.resize(1);
    offer->versions[1].segments.resize(3);
    offer->InitGameItem();
    for (const LiveOfferStartup& startup : offer->calendar) EXPECT_EQ(startup.offer, offer.get());
    for (const auto& version : offer->versions) {
        for (const CouponOfferVariant& variant : version.segments) EXPECT_EQ(variant.owner, offer.get());
    }
}

// A placement's rewards are its weighted rewards' items in order, replaced on every
// initialisation.
TEST(OfferInitTest, AdvertisementRewardsFollowTheWeightedRewards) {
    AdvertisementData placement;
    placement.weightedRewards = {{2.0f, ItemStack::Money(5)}, {1.0f, ItemStack::Cash(1)}};
    placement.InitGameItem();
    placement.InitGameItem();
    EXPECT_EQ(placement.rewards, (std::vector<ItemStack>{ItemStack::Money(5), ItemStack::Cash(1)}));
}

}  // namespace
}  // namespace tamrows::configs
