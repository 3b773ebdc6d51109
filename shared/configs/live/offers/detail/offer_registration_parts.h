#pragma once

namespace korv {
class ConfigTypes;
}

namespace tamrows::configs::detail {

// The offer area's registration, split by family; called by RegisterOfferConfigs in this order
// (bases before the classes deriving from them).
void RegisterOfferBaseTypes(korv::ConfigTypes& configs);
void RegisterOfferKindTypes(korv::ConfigTypes& configs);
void RegisterOfferChainAndRewardTypes(korv::ConfigTypes& configs);
void RegisterLiveOfferTypes(korv::ConfigTypes& configs);
void RegisterSpendingAndGameOfferTypes(korv::ConfigTypes& configs);
void RegisterAdsAndWebShopTypes(korv::ConfigTypes& configs);

}  // namespace tamrows::configs::detail
