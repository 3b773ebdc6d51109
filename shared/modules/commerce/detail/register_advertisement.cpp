/*
 * Registers the advertisement module, its progress record and its requests with the type registrar
 * and the serializer, and defines the serializers that advertisement.h declares extern.
 * RegisterCommerceTypes calls it as the last of the commerce families.
 */
#include "shared/modules/commerce/detail/commerce_registration_parts.h"

#include "shared/framework/serialization/serialization.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/modules/home/detail/request_registration.h"

namespace tamrows::modules {

// The names are plain strings, so renaming a class does not change them; they have to be kept in
// step by hand.
void detail::RegisterAdvertisement(korv::TypeRegistrar& registrar) {
    registrar.Type<Advertisement>("Advertisement", "tamrows::modules::Advertisement");
    korv::Serialization::RegisterType<Advertisement>();
    // The progress record is no request, so it is registered with the serializer directly. Its
    // traits leave out key, which SetKey binds again from the collection.
    korv::Serialization::RegisterType<AdvertisementProgress>();
    // Each request nested in Advertisement needs its own call here as well as a traits line in the
    // header and a serializer instance below.
    RegisterRequest<Advertisement, Advertisement::Update>(registrar, "Update",
                                                          "tamrows::modules::Advertisement::Update");
    RegisterRequest<Advertisement, Advertisement::UpdateNewDay>(
        registrar, "UpdateNewDay", "tamrows::modules::Advertisement::UpdateNewDay");
    RegisterRequest<Advertisement, Advertisement::SendWatchingEvent>(
        registrar, "SendWatchingEvent", "tamrows::modules::Advertisement::SendWatchingEvent");
    RegisterRequest<Advertisement, Advertisement::TakeReward>(registrar, "TakeReward",
                                                              "tamrows::modules::Advertisement::TakeReward");
    RegisterRequest<Advertisement, Advertisement::TakeExtraReward>(
        registrar, "TakeExtraReward", "tamrows::modules::Advertisement::TakeExtraReward");
    RegisterRequest<Advertisement, Advertisement::ChangeHomeActiveChest>(
        registrar, "ChangeHomeActiveChest", "tamrows::modules::Advertisement::ChangeHomeActiveChest");
    RegisterRequest<Advertisement, Advertisement::ShowFlashNoAdsOffer>(
        registrar, "ShowFlashNoAdsOffer", "tamrows::modules::Advertisement::ShowFlashNoAdsOffer");
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement::ChangeHomeActiveChest)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement::SendWatchingEvent)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement::ShowFlashNoAdsOffer)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement::TakeExtraReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement::TakeReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement::Update)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Advertisement::UpdateNewDay)
KORV_SERIALIZER_INSTANCE(tamrows::modules::AdvertisementProgress)
KORV_SERIALIZER_INSTANCE(tamrows::modules::AdvertisementsCollection)
