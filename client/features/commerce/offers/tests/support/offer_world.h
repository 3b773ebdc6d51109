#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/features/commerce/payments/tests/support/payment_flow_world.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/local_storage.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/offer_info.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/configs/live/offers/resource_spending_offers.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/modules/commerce/offers.h"

namespace tamrows::client::testing {

// The offer system on the purchase flow's world over local play: the profile also holds the
// Offers module; the store connection over the fake store (still starting until StoreReady);
// game callbacks running; an empty local storage. Offers: two monetised simple offers, a
// non-monetised reward rush and an offer that needs ads. The test writes records into the module
// as the server's patches would and raises the module's change.
class OfferWorld {
public:
    OfferWorld() {
        LocalStorage::Clear();
        flow.profile.Add(offers);
        simple = configs::testing::MakeItem<configs::SimpleOffer>(0x6101, "Simple");
        other = configs::testing::MakeItem<configs::SimpleOffer>(0x6102, "Other");
        rush = configs::testing::MakeItem<configs::RewardRushOffer>(0x6103, "Rush");
        noAds = configs::testing::MakeItem<configs::NoAdsOffer>(0x6104, "NoAds");
        flow.world.configs->Reload({flow.world.home, flow.world.lagoon, flow.pricepoints, flow.purchases, simple, other, rush, noAds});
        GameCallbacks::CreateSystem();
        GameCallbacks::Instance()->Init();
    }
    ~OfferWorld() {
        if (OfferSystem* system = OfferSystem::Instance()) system->Dispose();
        if (GameCallbacks* callbacks = GameCallbacks::Instance()) callbacks->Dispose();
        LocalStorage::Unload();
    }
    OfferWorld(const OfferWorld&) = delete;
    OfferWorld& operator=(const OfferWorld&) = delete;

    // A fresh offer system, as an initialisation makes it.
    OfferSystem& Start() {
        if (OfferSystem* old = OfferSystem::Instance()) old->Dispose();
        OfferSystem::CreateSystem();
        OfferSystem::Instance()->Init();
        return system();
    }
    static OfferSystem& system() { return *OfferSystem::Instance(); }
    // Runs the purchase flow until the fake store has described its products (it raises changed).
    void StoreReady() { (void)flow.StartWithStore(); }

    // Writes the record as a server patch would, without raising the change.
    std::shared_ptr<configs::OfferInfo> Record(const std::shared_ptr<configs::OfferBase>& offer, configs::OfferState state,
                                               korv::Timestamp ends) {
        auto info = std::make_shared<configs::OfferInfo>();
        info->state = state;
        info->ends = ends;
        offers.offers.Set(offer, info);
        return info;
    }
    // The module's change, as an applied patch raises it.
    void Changed() { offers.NotifyChanges(); }
    // Now on the profile's game time, and a time `seconds` from it.
    korv::Timestamp Now() const { return korv::Timestamp::Now(); }
    korv::Timestamp In(std::int64_t seconds) const { return Now() + korv::Duration(seconds); }

    // The client offer of the offer, or null (also when the offer is no registry key).
    std::shared_ptr<OfferSystem::ActiveOffer> Client(const configs::OfferBase& offer) const {
        std::shared_ptr<OfferSystem::ActiveOffer> found;
        (void)system().TryGetOffer(offer, found);
        return found;
    }
    // The automatic popups of type T offered so far: the one showing, then the queued ones.
    template <class T>
    static std::vector<std::shared_ptr<T>> Queued() {
        std::vector<std::shared_ptr<T>> found;
        if (auto typed = std::dynamic_pointer_cast<T>(AutoScreens::activeScreen)) found.push_back(typed);
        for (const auto& screen : AutoScreens::ShowLaterQueue) {
            if (auto typed = std::dynamic_pointer_cast<T>(screen)) found.push_back(typed);
        }
        return found;
    }
    std::vector<modules::Offers::StartOffer*> Starts() const { return flow.world.Sent<modules::Offers::StartOffer>(); }

    PaymentFlowWorld flow;
    modules::Offers offers;
    std::shared_ptr<configs::SimpleOffer> simple, other;
    std::shared_ptr<configs::RewardRushOffer> rush;
    std::shared_ptr<configs::NoAdsOffer> noAds;
};

}  // namespace tamrows::client::testing
