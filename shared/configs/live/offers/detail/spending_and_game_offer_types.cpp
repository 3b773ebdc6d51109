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

// The rest of the config type descriptions that register_spending_and_game_offers.cpp registers (their headers declare
// them extern), compiled apart from it to keep each unit within the build budget
// (docs/architecture.md, "Build budget").
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LabOffer::LabOfferTubeStep)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LabOffer::LabOfferTubeType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LuckDiceOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LuckDiceOffer::Segment)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LuckDiceOffer::Slot)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::NoAdsOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ObstacleDiscountOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OfferWithDecor)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlaytestTargetElement)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PopupNoiseData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RacoonShopOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RacoonShopOffer::RacoonShopOfferSegment)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RacoonShopOffer::ShopEntry)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RewardRushOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RewardRushOffer::Instance)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RewardRushOffer::RewardRushTask)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RewardRushOffer::Segment)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::StarterDailyBonus)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ThreeInOneSkinnedOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TokenEndlessOffer)
