/*
 * Fills hooks of the home screen and world object services with lambdas that answer from the offer
 * system. Each lambda asks for OfferSystem::Instance() when it is called, not when it is
 * installed, so without a system it gives null or false, or does nothing.
 */
#include <memory>

#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/screens/home/common/home_services.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/offers/daily_offers.h"
#include "shared/configs/live/offers/live_offer_kinds.h"
#include "shared/configs/live/offers/simple_offers.h"

namespace tamrows::client {

void InstallOfferServices() {
    HomeServices& home = HomeServices::Current();
    // The client offer of the offer the stack names (an offer currency or a fake of the offer).
    home.offerEventOf = [](const configs::ItemStack& stack) -> std::shared_ptr<ITemporaryEvent> {
        OfferSystem* system = OfferSystem::Instance();
        const auto offer = configs::GameData::Get<configs::OfferBase>(stack.ItemId(), false);
        OfferSystem::ActiveOfferPtr activeOffer;
        // TryGetOffer also succeeds for a key whose client offer is still null, so passing this
        // check can still end in returning null.
        if (system == nullptr || offer == nullptr || !system->TryGetOffer(*offer, activeOffer)) return nullptr;
        return activeOffer;
    };
    home.couponOfferRunning = [] {
        OfferSystem* system = OfferSystem::Instance();
        if (system == nullptr) return false;
        for (const OfferSystem::ActiveOfferPtr& activeOffer : system->GetActiveOffers()) {
            // The list holds visible, non-null client offers, so no null check is needed and a
            // coupon offer that isn't visible doesn't count.
            if (std::dynamic_pointer_cast<configs::CouponLiveOffer>(activeOffer->offer) != nullptr) return true;
        }
        return false;
    };
    home.isDailyOffer = [](const ITemporaryEvent& event) {
        const auto* activeOffer = dynamic_cast<const OfferSystem::ActiveOffer*>(&event);
        return activeOffer != nullptr && std::dynamic_pointer_cast<configs::DailyOffers>(activeOffer->offer) != nullptr;
    };

    WorldObjectServices& world = WorldObjectServices::Current();
    // The offer chest: the client runs the offer once it is a registry key.
    world.offerRunning = [](const configs::SimpleOffer& offer) {
        OfferSystem* system = OfferSystem::Instance();
        OfferSystem::ActiveOfferPtr activeOffer;
        // Only the key matters here: activeOffer is a required out argument and may well be null.
        return system != nullptr && system->TryGetOffer(offer, activeOffer);
    };
    world.startOffer = [](const std::shared_ptr<configs::SimpleOffer>& offer, korv::Duration duration) {
        OfferSystem* system = OfferSystem::Instance();
        if (system == nullptr || offer == nullptr) return;
        // The end is fixed at the call: a duration of two hours started at 10:00 ends at 12:00.
        system->StartOffer(configs::OfferStartParameters{offer, korv::Timestamp::Now() + duration, std::nullopt, 0, nullptr});
    };
}

}  // namespace tamrows::client
