/*
 * Registers the offer chains, the purchase bonus and obstacle drop offers, and the gacha types.
 * Most of the work is config type entries added to the registry passed in, but one call goes to
 * korv::Serialization instead and registers the stored progress of the event chain. A maintainer
 * who moves or drops the event chain has to deal with both registrations. The macro lines at the
 * end make the descriptions for the config types, and the progress type has none among them.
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

// The offer chains and their step graph, the reward offers and the lucky draw.
void RegisterOfferChainAndRewardTypes(korv::ConfigTypes& configs) {
    configs.Type<OfferChainCheckResult>("OfferChainCheckResult");
    configs.Type<OfferChainConfig>("OfferChainConfig");
    // The state type lives inside OfferChainConfig and not inside OfferChain, so both the full
    // name and NestedIn name the config class.
    configs.Type<OfferChainConfig::OfferChainState>("OfferChainState",
                                                    "tamrows::configs::OfferChainConfig::OfferChainState")
        .NestedIn<OfferChainConfig>();
    configs.Type<OfferChain>("OfferChain");
    // The chain is entered as a config type here, and its progress type is registered just below
    // through a static call that does not use configs. Calling this function therefore has an
    // effect beyond the registry it is given.
    configs.Type<GameEventOfferChain>("GameEventOfferChain");
    // The event chain's per-run storage, written by type inside the event records' slots.
    korv::Serialization::RegisterType<GameEventOfferChainProgress>();

    configs.Type<AnyPurchaseBonusOffer>("AnyPurchaseBonusOffer");
    configs.Type<AnyPurchaseBonusOfferStarter>("AnyPurchaseBonusOfferStarter");
    configs.Type<BonusObstacleDropOffer>("BonusObstacleDropOffer");

    configs.Type<GachaPurchaseData>("GachaPurchaseData");
    // The registered C++ type holds the purchase through a shared_ptr, but both names leave the
    // pointer out. The macro line for this type must spell the shared_ptr, because Dependency of
    // the bare class would be a different type. Dependency itself lies in tamrows, not in
    // tamrows::configs, and the full name follows that.
    configs.Type<Dependency<std::shared_ptr<GachaPurchaseData>>>("Dependency<GachaPurchaseData>",
                                                                 "tamrows::Dependency<tamrows::configs::GachaPurchaseData>");
    configs.Type<GachaData>("GachaData");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::Dependency<std::shared_ptr<tamrows::configs::GachaPurchaseData>>)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AnyPurchaseBonusOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::AnyPurchaseBonusOfferStarter)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::BonusObstacleDropOffer)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GachaData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GachaPurchaseData)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameEventOfferChain)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OfferChain)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OfferChainCheckResult)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OfferChainConfig)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::OfferChainConfig::OfferChainState)
