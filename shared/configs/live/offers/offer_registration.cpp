#include "shared/configs/catalog/core/detail/area_registration.h"
#include "shared/configs/live/offers/detail/offer_registration_parts.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// Offers, purchases, segmentation, live offers, ads rules and web-shop settings.
void RegisterOfferConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared", "tamrows::configs");
    // Statistics below the configs read a price point's store id through the purchase interface.
    IPurchaseData::SetStoreIdReader([](const Pricepoint& pricepoint) -> std::optional<std::string> { return pricepoint.storeId; });
    RegisterOfferBaseTypes(configs);
    RegisterOfferKindTypes(configs);
    RegisterOfferChainAndRewardTypes(configs);
    RegisterLiveOfferTypes(configs);
    RegisterSpendingAndGameOfferTypes(configs);
    RegisterAdsAndWebShopTypes(configs);
}

}  // namespace tamrows::configs::detail
