/*
 * Registers the offers tied to spending, the disco, lab and luck dice games, a group of small
 * offers, and the pop-up and obstacle discount types. Owners come before their nested types, and
 * the wrapped forms of some nested types get entries of their own. The macro lines at the end
 * cover only part of what the function registers. Those for the remaining types, from
 * LabOfferTubeStep on, are in spending_and_game_offer_types.cpp. A type added here should get its
 * macro line in one of the two units and not in both, since a second definition of the same
 * description would break the one-definition rule.
 */
#include "shared/configs/live/offers/detail/offer_registration_parts.h"
#include "shared/configs/live/offers/daily_offers.h"
#include "shared/configs/live/offers/disco_offer.h"
#include "shared/configs/live/offers/gacha_data.h"
#include "shared/configs/live/offers/infinity_offers.h"
#include "shared/configs/live/offers/lab_offer.h"
#include "shared/configs/live/offers/luck_dice_offer.h"
#include "shared/configs/live/offers/main_offers.h"
#include "shared/configs/live/offers/offer_chain.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/configs/live/offers/piggy_bank_offer.h"
#include "shared/configs/live/offers/popup_noise.h"
#include "shared/configs/live/offers/resource_spending_offers.h"
#include "shared/configs/live/offers/reward_offers.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/runtime/config_types.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::configs::detail {

// The offers that reward spending, the disco, lab and luck dice games, the small offer kinds,
// pop-up priorities and obstacle discounts.
void RegisterSpendingAndGameOfferTypes(korv::ConfigTypes& configs) {
    using Spending = AwardForSpendingResourcesOfferBase;
    // The alias is used for this one entry. The base is marked abstract, while the spending offers
    // that follow are entered without that mark.
    configs.Type<Spending>("AwardForSpendingResourcesOfferBase")
        .Abstract();
    configs.Type<EnergyMarathonOffer>("EnergyMarathonOffer");
    configs.Type<EnergyMarathonOffer::EnergyMarathonStepData>(
               "EnergyMarathonStepData", "tamrows::configs::EnergyMarathonOffer::EnergyMarathonStepData")
        .NestedIn<EnergyMarathonOffer>();
    // The first of three types in this function with the short name Segment; RewardRushOffer and
    // LuckDiceOffer have the others. Each passes its own full name and owner, which must stay in
    // step with the template argument.
    configs.Type<EnergyMarathonOffer::Segment>("Segment", "tamrows::configs::EnergyMarathonOffer::Segment")
        .NestedIn<EnergyMarathonOffer>();
    configs.Type<RacoonShopOffer>("RacoonShopOffer");
    configs.Type<RacoonShopOffer::ShopEntry>("ShopEntry", "tamrows::configs::RacoonShopOffer::ShopEntry")
        .NestedIn<RacoonShopOffer>();
    // Here the class name already contains the name of the offer, so the short name is unique in
    // this function, unlike the plain Segment entries. It is still nested and still needs its
    // owner.
    configs.Type<RacoonShopOffer::RacoonShopOfferSegment>("RacoonShopOfferSegment",
                                                          "tamrows::configs::RacoonShopOffer::RacoonShopOfferSegment")
        .NestedIn<RacoonShopOffer>();
    configs.Type<RewardRushOffer>("RewardRushOffer");
    configs.Type<RewardRushOffer::RewardRushTask>("RewardRushTask", "tamrows::configs::RewardRushOffer::RewardRushTask")
        .NestedIn<RewardRushOffer>();
    // Instance is as general a name as Segment. The full name is what shows that it belongs to
    // RewardRushOffer.
    configs.Type<RewardRushOffer::Instance>("Instance", "tamrows::configs::RewardRushOffer::Instance")
        .NestedIn<RewardRushOffer>();
    configs.Type<RewardRushOffer::Segment>("Segment", "tamrows::configs::RewardRushOffer::Segment")
        .NestedIn<RewardRushOffer>();
    configs.Type<EnergyAwardOffer>("EnergyAwardOffer");
    configs.Type<EnergyAwardOffer::ScoreAward>("ScoreAward", "tamrows::configs::EnergyAwardOffer::ScoreAward")
        .NestedIn<EnergyAwardOffer>();
    // GroupSettings and ScoreAward are separate children of EnergyAwardOffer, so both entries
    // point straight at the offer.
    configs.Type<EnergyAwardOffer::GroupSettings>("GroupSettings", "tamrows::configs::EnergyAwardOffer::GroupSettings")
        .NestedIn<EnergyAwardOffer>();

    configs.Type<DiscoOffer>("DiscoOffer");
    configs.Type<DiscoOffer::RollConfig>("RollConfig", "tamrows::configs::DiscoOffer::RollConfig").NestedIn<DiscoOffer>();
    // The wrapper gets its own entry besides RollConfig, because Dependency of a type is a
    // separate C++ type. A disco pool keeps its rolls in a vector of these, looked up by spin
    // number. The short name joins owner and type with a dot, while the full name uses the C++
    // double colon. Dependency is not a member of DiscoOffer, so there is no NestedIn here.
    configs.Type<Dependency<DiscoOffer::RollConfig>>("Dependency<DiscoOffer.RollConfig>",
                                                     "tamrows::Dependency<tamrows::configs::DiscoOffer::RollConfig>");
    configs.Type<DiscoOffer::PoolConfig>("PoolConfig", "tamrows::configs::DiscoOffer::PoolConfig").NestedIn<DiscoOffer>();

    using Lab = LabOffer;
    // The alias Lab keeps the nested entries short. The names in the strings are not affected by
    // it and repeat LabOffer in full.
    configs.Type<Lab>("LabOffer");
    configs.Type<Lab::LabOfferTubeType>("LabOfferTubeType", "tamrows::configs::LabOffer::LabOfferTubeType").NestedIn<Lab>();
    configs.Type<Lab::LabOfferStep>("LabOfferStep", "tamrows::configs::LabOffer::LabOfferStep").NestedIn<Lab>();
    // LabOfferStep and LabOfferTubeStep differ by one word and are both owned by LabOffer. The
    // template argument and both strings of an entry must refer to the same one of them.
    configs.Type<Lab::LabOfferTubeStep>("LabOfferTubeStep", "tamrows::configs::LabOffer::LabOfferTubeStep").NestedIn<Lab>();
    configs.Type<Lab::LabOfferTubeEntry>("LabOfferTubeEntry", "tamrows::configs::LabOffer::LabOfferTubeEntry")
        .NestedIn<Lab>();
    configs.Type<Lab::LabOfferSegment>("LabOfferSegment", "tamrows::configs::LabOffer::LabOfferSegment").NestedIn<Lab>();
    // As with the disco rolls, the wrapped segment is entered apart from the segment itself. It
    // lies in the tamrows namespace and has no owner, though its argument is a type nested in
    // LabOffer.
    configs.Type<Dependency<Lab::LabOfferSegment>>("Dependency<LabOffer.LabOfferSegment>",
                                                   "tamrows::Dependency<tamrows::configs::LabOffer::LabOfferSegment>");

    configs.Type<LuckDiceOffer>("LuckDiceOffer");
    // Slot and Segment are both children of LuckDiceOffer. Their macro lines are in the companion
    // unit, as is the one for the offer itself.
    configs.Type<LuckDiceOffer::Slot>("Slot", "tamrows::configs::LuckDiceOffer::Slot").NestedIn<LuckDiceOffer>();
    configs.Type<LuckDiceOffer::Segment>("Segment", "tamrows::configs::LuckDiceOffer::Segment").NestedIn<LuckDiceOffer>();

    // These small offers have no nested types to enter, so a short name is enough for each.
    configs.Type<DoubleInviteBonusOffer>("DoubleInviteBonusOffer");
    configs.Type<OfferWithDecor>("OfferWithDecor");
    configs.Type<NoAdsOffer>("NoAdsOffer");
    configs.Type<StarterDailyBonus>("StarterDailyBonus");
    configs.Type<ThreeInOneSkinnedOffer>("ThreeInOneSkinnedOffer");
    configs.Type<TokenEndlessOffer>("TokenEndlessOffer");
    // The abstract singleton instance comes first and FlashOfferConfig follows as a separate
    // entry. Registering one does not register the other, so both lines are needed.
    configs.Type<GameItemSingleton<FlashOfferConfig>>("GameItemSingleton<FlashOfferConfig>",
                                                      "tamrows::configs::GameItemSingleton<tamrows::configs::FlashOfferConfig>")
        .Abstract();
    configs.Type<FlashOfferConfig>("FlashOfferConfig");
    configs.Type<PlaytestTargetElement>("PlaytestTargetElement");

    // Same pairing as for the flash offer. The macro line for the singleton instance is in this
    // unit, while the one for PopupNoiseData itself is in the companion unit.
    configs.Type<GameItemSingleton<PopupNoiseData>>("GameItemSingleton<PopupNoiseData>",
                                                    "tamrows::configs::GameItemSingleton<tamrows::configs::PopupNoiseData>")
        .Abstract();
    configs.Type<PopupNoiseData>("PopupNoiseData");
    configs.Type<ObstacleDiscountOffer>("ObstacleDiscountOffer");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::Dependency<tamrows::configs::DiscoOffer::RollConfig>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::Dependency<tamrows::configs::LabOffer::LabOfferSegment>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AwardForSpendingResourcesOfferBase)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DiscoOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DiscoOffer::PoolConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DiscoOffer::RollConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DoubleInviteBonusOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EnergyAwardOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EnergyAwardOffer::GroupSettings)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EnergyAwardOffer::ScoreAward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EnergyMarathonOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EnergyMarathonOffer::EnergyMarathonStepData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::EnergyMarathonOffer::Segment)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::FlashOfferConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::FlashOfferConfig>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemSingleton<tamrows::configs::PopupNoiseData>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LabOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LabOffer::LabOfferSegment)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LabOffer::LabOfferStep)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LabOffer::LabOfferTubeEntry)
