#pragma once

#include <memory>
#include <vector>

#include "client/features/commerce/offers/offer_system.h"
#include "client/features/commerce/offers/tests/support/admin_startup_world.h"
#include "client/features/commerce/payments/commerce_services.h"
#include "client/features/commerce/payments/global_payment_system.h"
#include "client/features/events/core/game_event_behaviour.h"
#include "client/features/events/core/game_event_subsystem.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/local_storage.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/commerce/payments.h"
#include "shared/modules/events/game_events.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {

// A running event's subsystems on the test world over local play: a profile with the Offers,
// Payments, Status, ProfileExtra, GameEvents (holding the event's Active record) and Expedition
// modules (and the Inventory, its energy capped at 100) on a clock the test moves, the game
// callbacks, the offer system (its start requests recorded; the test plays them on the profile as
// the local server does) and the configs: an event "Fair" that started an hour ago and ends in 5
// hours (a built-in start-up of 6 hours), two simple offers (one package each, so a start puts them
// on sale) and an expedition node. The test fills the event's offer start-ups or components, then
// creates subsystems over a behaviour of the event's record.
class EventOffersWorld {
public:
    static constexpr std::int32_t kNow = 1'704'067'200;
    static constexpr std::int32_t kHour = 3600;
    static constexpr std::int32_t kEventEndsIn = 5 * kHour;

    EventOffersWorld() {
        CommerceServices::Reset();
        LocalStorage::Clear();
        GlobalPaymentSystem::ResetInstance();
        IEconomyBalance::SetCurrent(balance);
        profile.Add(offers);
        profile.Add(payments);
        profile.Add(status);
        profile.Add(expedition);
        profile.Add(extra);
        profile.Add(gameEvents);
        status.currentBuild = korv::BuildVersion::Build::Global;
        SetEnergy(0);

        event = configs::testing::MakeItem<configs::GameEventData>(0x6201, "Fair");
        startup = configs::testing::MakeComponent<configs::BuiltinGameEventStartup>(1, "FairStart");
        startup->duration = korv::Duration::Hours(6);
        event->elements = {startup};
        first = configs::testing::MakeItem<configs::SimpleOffer>(0x6101, "FairOffer");
        second = configs::testing::MakeItem<configs::SimpleOffer>(0x6102, "FairSecondOffer");
        for (const auto& offer : {first, second}) {
            auto package = configs::testing::MakeComponent<configs::OfferPurchaseData>(1, "fair.package");
            package->purchaseId = "fair.package";
            configs::PurchasePair pair;
            pair.left = std::move(package);
            offer->purchases = {pair};
        }
        node = configs::testing::MakeComponent<configs::ExpeditionNode>(7, "FairNode");
        world.configs->Reload({world.home, world.lagoon, event, first, second});

        record = std::make_shared<configs::GameEventProgress>();
        record->key = event;
        record->state = configs::GameEventProgressState::Active;
        record->timeStart = korv::Timestamp(kNow - kHour);
        record->startup = startup;
        gameEvents.events.Set(event, record);

        GameCallbacks::SetNodeRequirementType(&RequirementType::Expedition);
        GameCallbacks::CreateSystem();
        GameCallbacks::Instance()->Init();
        OfferSystem::CreateSystem();
        OfferSystem::Instance()->Init();
    }
    ~EventOffersWorld() {
        if (subsystem) subsystem->Dispose();
        if (OfferSystem* system = OfferSystem::Instance()) system->Dispose();
        GameCallbacks::Instance()->Dispose();
        GameCallbacks::SetNodeRequirementType(nullptr);
        CommerceServices::Reset();
        GlobalPaymentSystem::ResetInstance();
        LocalStorage::Unload();
        IEconomyBalance::SetCurrent(nullptr);
    }
    EventOffersWorld(const EventOffersWorld&) = delete;
    EventOffersWorld& operator=(const EventOffersWorld&) = delete;

    // An offer start-up of the event for the offer, with the defaults of the config.
    configs::GameEventOfferStartup& AddStartup(const std::shared_ptr<configs::SimpleOffer>& offer) {
        configs::GameEventOfferStartup entry;
        entry.offer = offer;
        event->offers.push_back(entry);
        return event->offers.back();
    }
    // The event offers of a behaviour of the record, created as the behaviour's Init creates them.
    GameEventOffers& Start() {
        behaviour = std::make_shared<GameEventBehaviour>(startup, record);
        subsystem = std::make_shared<GameEventOffers>(*behaviour);
        return *subsystem;
    }
    // The start requests sent so far for the offer.
    std::vector<modules::Offers::StartOffer*> Starts(const std::shared_ptr<configs::SimpleOffer>& offer) const {
        std::vector<modules::Offers::StartOffer*> found;
        for (auto* start : world.Sent<modules::Offers::StartOffer>()) {
            if (start->parameters.offer == offer) found.push_back(start);
        }
        return found;
    }
    // Plays every pending request on the profile, as the local server does, and runs a frame.
    void Play() {
        while (!world.sender->pending.empty()) world.PlayNextLocally();
        world.Frames(1);
    }
    const configs::OfferInfo* Record(const std::shared_ptr<configs::SimpleOffer>& offer) const { return offers.GetRecord(*offer); }
    // Seconds from now to the offer record's end.
    std::int32_t EndsIn(const std::shared_ptr<configs::SimpleOffer>& offer) const {
        return static_cast<std::int32_t>(Record(offer)->ends) - clock.now;
    }
    // The offer's record as a sale that ended `ago` seconds ago, in the state given (Ended, or
    // Completed when bought); the module's listeners are told.
    void Ended(const std::shared_ptr<configs::SimpleOffer>& offer, configs::OfferState state, std::int32_t ago) {
        auto info = std::make_shared<configs::OfferInfo>();
        if (const configs::OfferInfo* old = Record(offer)) *info = *old;
        info->state = state;
        info->ends = korv::Timestamp(clock.now - ago);
        offers.offers.Set(offer, std::move(info));
        offers.NotifyChanges();
    }
    void SetEnergy(std::int32_t amount) {
        profile.inventory.energy[configs::EnergyType::Normal]->amount = amount;
        profile.inventory.energy[configs::EnergyType::Normal]->ts = korv::Timestamp(clock.now);
        profile.inventory.NotifyChanges();
    }
    // Moves the clock and runs a frame, so the time waits due by then run.
    void Advance(std::int32_t seconds) {
        clock.Advance(seconds);
        world.Frames(1);
    }

    World world;
    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    WidgetProfile profile;
    TestGameClock clock{profile, kNow};
    modules::Offers offers;
    modules::Payments payments;
    Status status;
    AdminNodeProgress expedition;
    ProfileExtra extra;
    modules::GameEvents gameEvents;
    std::shared_ptr<configs::GameEventData> event;
    std::shared_ptr<configs::BuiltinGameEventStartup> startup;
    std::shared_ptr<configs::SimpleOffer> first, second;
    std::shared_ptr<configs::ExpeditionNode> node;
    std::shared_ptr<configs::GameEventProgress> record;
    std::shared_ptr<GameEventBehaviour> behaviour;
    std::shared_ptr<GameEventOffers> subsystem;
};

}  // namespace tamrows::client::testing
