#include <memory>

#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/screens/home/common/home_services.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/offers/simple_offers.h"

namespace tamrows::client {

void InstallOfferScreenServices() {
    // A running offer chest opens its offer's screen through the factory.
    WorldObjectServices::Current().showOfferScreen = [](const configs::SimpleOffer& offer) {
        (void)OfferScreenFactory::ShowOfferScreen(configs::GameData::Get<configs::OfferBase>(offer.itemId, false));
    };
    // An offer row inside an offer screen selects that screen's offer while its client offer shows.
    HomeServices::Current().offerScreenFocus = [](engine::core::SceneObject& inside) -> std::shared_ptr<ITemporaryEvent> {
        const OfferScreen* screen = OfferScreen::Enclosing(inside);
        OfferSystem* system = OfferSystem::Instance();
        if (screen == nullptr || screen->offer() == nullptr || system == nullptr) return nullptr;
        OfferSystem::ActiveOfferPtr activeOffer;
        if (!system->TryGetOffer(*screen->offer(), activeOffer) || activeOffer == nullptr || !activeOffer->visible) return nullptr;
        return activeOffer;
    };
}

}  // namespace tamrows::client
