#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/detail/ab_test_kinds_registration.h"
#include "shared/runtime/config_types.h"

// The rest of the config type descriptions that register_ab_test_kinds.cpp registers (their headers declare
// them extern), compiled apart from it to keep each unit within the build budget
// (docs/architecture.md, "Build budget").
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestIncreasingSegmentation)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestInterstitial)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestMountainOfGifts)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestNewPlayerExperience)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestNewPlayerExperienceNHLE)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestOfferPurchaseReplacement)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestOfferPurchaseReplacement::PurchaseReplacement)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestOfferSegments)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestOfferSegments::PiggyBankOfferUpdate)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestOfferSegments::SimpleOfferUpdate)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestOfferSegments::ThreeInOneOfferUpdate)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestOfferSkin)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestOfferSkin::SkinChangeParams)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestRoomClouds)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ReplaceOffer)
