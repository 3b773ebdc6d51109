/*
 * Pins the values that offer configs hold right after construction, before any configuration is
 * loaded into them, so a changed default shows up as a named failure. Two tables carry the numeric
 * defaults, one of 64-bit integers and one of floats: each row builds a fresh object, reads one
 * member and sets it beside the expected value, and a loop compares the two. The web shop's
 * strings and locale list are checked on a single instance instead, since the list must match in
 * both length and order. The tests share no objects and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "shared/configs/live/offers/ads_config.h"
#include "shared/configs/live/offers/daily_offers.h"
#include "shared/configs/live/offers/disco_offer.h"
#include "shared/configs/live/offers/infinity_offers.h"
#include "shared/configs/live/offers/live_offer_kinds.h"
#include "shared/configs/live/offers/luck_dice_offer.h"
#include "shared/configs/live/offers/main_offers.h"
#include "shared/configs/live/offers/offer_chain.h"
#include "shared/configs/live/offers/offer_chain_config.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/configs/live/offers/piggy_bank_offer.h"
#include "shared/configs/live/offers/popup_noise.h"
#include "shared/configs/live/offers/resource_spending_offers.h"
#include "shared/configs/live/offers/reward_offers.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/configs/live/offers/xsolla_web_data.h"

namespace tamrows::configs {
namespace {

// Both units count seconds, because the durations below are read through Seconds(): 12 * kHour is
// 43200 and 7 * kDay is 604800.
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// The construction defaults of the offer configs, one row per persisted field whose default is
// not the type's zero (numbers, enums as their values, durations in seconds, flags as 0 or 1).
TEST(OfferConfigDefaultsTest, NewConfigsCarryTheirConstructorDefaults) {
    // One row type serves several kinds of field: flags and 32-bit numbers widen to 64 bits by
    // themselves, enums are cast to their number and durations arrive as seconds. An optional goes
    // in through has_value(), so an expected 0 in such a row means that no value is set, which is
    // not the same as a stored 0.
    struct Case {
        // Printed only when the row fails. Nothing looks the member up by this text, so it has to
        // be kept in step by hand with the expression next to it.
        const char* field;
        // A plain number read out of a temporary config, so the row keeps no reference to an
        // object that is gone by the time the loop runs.
        std::int64_t actual;
        std::int64_t expected;
    };
    // Brace initialisation refuses narrowing, so a member that becomes a float stops this table
    // from compiling and has to move to the float table. The dice price takes several rows because
    // type and amount alone would not tell Normal energy from another energy type; the last of
    // them compares the price with a complete stack of 50 Normal energy.
    const Case cases[] = {
        {"OfferChainConfig.OfferChainState.duration", OfferChainConfig::OfferChainState().duration.Seconds(), 12 * kHour},
        {"OfferBase.screenShowCooldown", SimpleOffer().screenShowCooldown.Seconds(), 12 * kHour},
        {"OfferBase.listTarget", static_cast<std::int32_t>(MainOffers().listTarget), 1},
        {"PaymentsData.bundleNewNotificationReset", PaymentsData().bundleNewNotificationReset.Seconds(), 30 * kDay},
        {"PaymentsData.dormantAfter", PaymentsData().dormantAfter.Seconds(), 28 * kDay},
        {"PaymentsData.helpshiftPaymentSumPeriod", PaymentsData().helpshiftPaymentSumPeriod.Seconds(), 90 * kDay},
        {"PaymentsData.MAX_PURCHASE_GROUP", PaymentsData::MAX_PURCHASE_GROUP, 5},
        {"BundlePurchaseData.paymentGroupRange.min", BundlePurchaseData().paymentGroupRange.min, 0},
        {"BundlePurchaseData.paymentGroupRange.max", BundlePurchaseData().paymentGroupRange.max, 5},
        {"DailyOffers.duration", DailyOffers().duration.Seconds(), 24 * kHour},
        {"DailyOffers.GroupOfferInfo.purchasesCount", DailyOffers::GroupOfferInfo().purchasesCount, 1},
        {"DailyOffers.PurchaseGroup.SortType.RandomSortType",
         static_cast<std::int32_t>(DailyOffers::PurchaseGroup::SortType::RandomSortType), 999},
        {"InfinityOffers.lastBuyTimeout", InfinityOffers().lastBuyTimeout.Seconds(), 21 * kDay},
        {"InfinityOffers.purchaseGroupTimeout", InfinityOffers().purchaseGroupTimeout, 4},
        {"OfferChain.maxDuration", OfferChain().maxDuration.Seconds(), 7 * kDay},
        {"PiggyBankOffer.minDuration", PiggyBankOffer().minDuration.Seconds(), 30 * 60},
        {"PiggyBankOffer.hasLastChance", PiggyBankOffer().hasLastChance, 1},
        {"SimpleOffer.showBackground", SimpleOffer().showBackground, 1},
        {"SimpleOffer.hasLastChance", SimpleOffer().hasLastChance, 1},
        {"AnyPurchaseBonusOffer.requirePurchases", AnyPurchaseBonusOffer().requirePurchases, 1},
        {"AnyPurchaseBonusOffer.iconBackground", AnyPurchaseBonusOffer().iconBackground, 1},
        {"BonusObstacleDropOffer.enodeClearObstaclesByTypeMultiplier",
         BonusObstacleDropOffer().enodeClearObstaclesByTypeMultiplier, 1},
        {"LiveOffer.minLevel", SimpleLiveOffer().minLevel, 9},
        {"LiveOfferVariant.lastChance", SimpleOfferVariant().lastChance.Seconds(), 3 * kDay},
        {"SimpleLiveOffer.showBackground", SimpleLiveOffer().showBackground, 1},
        {"InfinityLiveOffer.repeatLast", InfinityLiveOffer().repeatLast, 2},
        {"AnyPurchaseLiveOffer.requirePurchases", AnyPurchaseLiveOffer().requirePurchases, 1},
        {"ObstacleDiscountVariant.energyBonus", ObstacleDiscountVariant().energyBonus, 4},
        {"RacoonShopOffer.shopCount", RacoonShopOffer().shopCount, 6},
        {"RewardRushOffer.minDuration", RewardRushOffer().minDuration.Seconds(), kDay},
        {"RewardRushOffer.hasLastChance", RewardRushOffer().hasLastChance, 1},
        {"DiscoOffer.DiscoState.pendingPurchaseReward", DiscoOffer::DiscoState().pendingPurchaseReward, -1},
        {"DiscoOffer.DiscoState.usedRewards is null", DiscoOffer::DiscoState().usedRewards.has_value(), 0},
        {"LuckDiceOffer.initialDice", LuckDiceOffer().initialDice, 1},
        {"LuckDiceOffer.dicePrice.type", static_cast<std::int32_t>(LuckDiceOffer().dicePrice.type),
         static_cast<std::int32_t>(StackType::Energy)},
        {"LuckDiceOffer.dicePrice.amount", LuckDiceOffer().dicePrice.amount, 50},
        {"LuckDiceOffer.dicePrice is Normal energy", LuckDiceOffer().dicePrice == ItemStack::Energy(EnergyType::Normal, 50), 1},
        {"LuckDiceOffer.FIELD_SIZE", LuckDiceOffer::FIELD_SIZE, 18},
        {"StarterDailyBonus.maxTimeAfterInstall", StarterDailyBonus().maxTimeAfterInstall.Seconds(), 4 * kDay},
        {"StarterDailyBonus.dayResetTime", StarterDailyBonus().dayResetTime.Seconds(), 5 * kHour},
        {"FlashOfferConfig.minLevel", FlashOfferConfig().minLevel, 5},
        {"PopupNoiseData.maxShownPerBatch", PopupNoiseData().maxShownPerBatch, 4},
        {"ObstacleDiscountOffer.oneEnergyBonusPer", ObstacleDiscountOffer().oneEnergyBonusPer, 4},
        {"AdsGlobalConfig.showAdsEventCount", AdsGlobalConfig().showAdsEventCount, 6},
        {"AdsGlobalConfig.showAdsEventDuration", AdsGlobalConfig().showAdsEventDuration.Seconds(), kDay},
        {"AdsGlobalConfig.waitForPlayerToInitAds", AdsGlobalConfig().waitForPlayerToInitAds, 1},
        {"AdsGlobalConfig.rewardVideoTimeout", AdsGlobalConfig().rewardVideoTimeout.Seconds(), 24 * kHour},
        {"AdsGlobalConfig.installTimeout", AdsGlobalConfig().installTimeout.Seconds(), 14 * kDay},
        {"AdvertisementData.minLevel", AdvertisementData().minLevel, 1},
        {"AdvertisementData.placement is null", AdvertisementData().placement.has_value(), 0},
        {"XSollaWebData.requiredLevel", XSollaWebData().requiredLevel, 6},
        {"XSollaWebData.showIconFor", XSollaWebData().showIconFor.Seconds(), kDay},
        {"XSollaWebData.merchantId", XSollaWebData().merchantId, 0},
        {"OfferChainConfig.OfferChainState.name is null", OfferChainConfig::OfferChainState().name.has_value(), 0},
    };
    // EXPECT_EQ does not end the test, so one run reports every default that differs, each with
    // its field name.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.field;
}

// The fractional defaults.
TEST(OfferConfigDefaultsTest, RealDefaults) {
    // The fractions need a row type of their own, since a 64-bit integer column could not hold
    // 0.65 or 0.5.
    struct Case {
        const char* field;
        float actual;
        float expected;
    };
    const Case cases[] = {
        {"PaymentsData.purchaseGroupPercentile", PaymentsData().purchaseGroupPercentile, 0.65f},
        {"BundlePurchaseData.cashValue", BundlePurchaseData().cashValue, 1.0f},
        {"OfferPurchaseData.cashValue", OfferPurchaseData().cashValue, 1.0f},
        {"PiggyBankOffer.cashback", PiggyBankOffer().cashback, 0.5f},
        {"BonusObstacleDropOffer.extraRewardMultiplier", BonusObstacleDropOffer().extraRewardMultiplier, 1.0f},
        {"LuckDiceOffer.Segment.rewardProbabilityAfterRange", LuckDiceOffer::Segment().rewardProbabilityAfterRange, 0.2f},
        {"AdsGlobalConfig.badExitScoreThreshold", AdsGlobalConfig().badExitScoreThreshold, 1.0f},
        {"AdsGlobalConfig.sendRevenueStatThreshold", AdsGlobalConfig().sendRevenueStatThreshold, 1.0f},
    };
    // Exact comparison is enough although 0.65 and 0.2 have no exact binary form: a default
    // written as the same decimal rounds to the same float, and no arithmetic comes in between. A
    // default that is calculated could differ in the last bit and would need EXPECT_FLOAT_EQ.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.field;
}

// The web shop's default texts: the sign-in deep link, the account settings left empty, and the
// twelve locale codes in order.
TEST(OfferConfigDefaultsTest, WebShopTexts) {
    // Nothing is loaded or initialised here, so the texts and the locale list can only come from
    // construction. Being const, the instance also keeps one check from changing what the next one
    // reads.
    const XSollaWebData web;
    EXPECT_EQ(web.deepLinkArgument, "authxsolla");
    EXPECT_EQ(web.apiKey, "");
    EXPECT_EQ(web.webhookUrl, "");
    EXPECT_EQ(web.webShopUrl, "");
    using L = XSollaWebData::SystemLanguage;
    // The position counts as well as the pairing: two swapped entries in the defaults fail at both
    // of their indexes even though every language still has its right code.
    const std::pair<L, const char*> expected[] = {
        {L::English, "en-US"}, {L::Chinese, "zh-CN"},    {L::Russian, "ru-RU"},    {L::ChineseTraditional, "zh-TW"},
        {L::French, "fr-FR"},  {L::German, "de-DE"},     {L::Turkish, "tr-TR"},    {L::Spanish, "es-ES"},
        {L::Portuguese, "pt-BR"}, {L::Italian, "it-IT"}, {L::Korean, "ko-KR"},     {L::Japanese, "ja-JP"},
    };
    // This has to be an ASSERT, because the loop below runs to the length of the expected array
    // and would read past the end of a shorter locale list. It also catches surplus entries, which
    // the loop would never visit.
    ASSERT_EQ(web.xsollaLocales.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // Language and code are compared separately and tagged with the index, so a failure tells
        // a wrong order from a wrong code.
        EXPECT_EQ(web.xsollaLocales[i].language, expected[i].first) << i;
        EXPECT_EQ(web.xsollaLocales[i].value, expected[i].second) << i;
    }
}

}  // namespace
}  // namespace tamrows::configs
