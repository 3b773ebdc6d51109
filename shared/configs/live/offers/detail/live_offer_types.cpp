#include "shared/configs/live/offers/ads_config.h"
#include "shared/configs/live/offers/detail/deployment_secrets.h"
#include "shared/configs/live/offers/detail/offer_registration_parts.h"
#include "shared/configs/live/offers/live_offer.h"
#include "shared/configs/live/offers/live_offer_kinds.h"
#include "shared/configs/live/offers/segmentation.h"
#include "shared/configs/live/offers/stamp_card_offer.h"
#include "shared/configs/live/offers/xsolla_web_data.h"
#include "shared/runtime/config_types.h"

// The rest of the config type descriptions that register_live_offers.cpp registers (their headers declare
// them extern), compiled apart from it to keep each unit within the build budget
// (docs/architecture.md, "Build budget").
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOfferFreeReward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOfferIgnoreRow)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOfferPurchase)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOfferRow)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOfferScoreAward)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOfferStartup)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LiveOfferVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ObstacleDiscountLiveOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ObstacleDiscountVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PickOneDealLiveOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::Segmentation)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SegmentationType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SequentialOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SimpleLiveOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SimpleOfferVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::StampCardBonusOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::StampCardBonusOffer::ExtraStampConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::StampCardBonusOffer::StampCardOfferSegment)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::StampCardBonusOffer::StampConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::StampCardOfferVariant)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ThreeInOneLiveOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ThreeInOneOfferVariant)
