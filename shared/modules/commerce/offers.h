#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/item_collection.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/global/global_documents.h"
#include "shared/configs/live/offers/last_chance_mode.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/offer_event_observer.h"
#include "shared/configs/live/offers/offer_facts.h"
#include "shared/configs/live/offers/offer_info.h"
#include "shared/configs/live/offers/payment_records.h"
// Requests name offers by reference (their id); the offer class is abstract: the serializer's
// refusing creation path for it is declared once, beside the scenes' offer discount record.
#include "shared/configs/live/offers/popup_noise.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/new.h"
#include "shared/framework/core/profile_day.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/response.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

// The player's record per offer, keyed by the offer config (stored under its item id text). A
// stored entry whose offer config no longer exists is dropped at load. Records are held by shared
// pointers, so the rules may keep one while the collection changes.
class OffersCollection : public configs::ItemCollection<configs::OfferBase, std::shared_ptr<configs::OfferInfo>> {
public:
    OffersCollection() : ItemCollection(true) {}
};

// The client's offer analytics events.
enum class OfferClientAnalyticsEvent : std::int32_t { OfferImpressions = 0, OfferGiftClicked = 1 };
BOOST_DESCRIBE_ENUM(OfferClientAnalyticsEvent, OfferImpressions, OfferGiftClicked)

// The administrator offers for the player, in the document's order (empty by default).
class AdminOffersResponseData : public korv::Response {
public:
    std::vector<configs::ClientAdminOffer> offers;
    BOOST_DESCRIBE_CLASS(AdminOffersResponseData, (korv::Response), (offers), (), ())
};

// The player's side of every shop offer: one record per offer the player ever had and the
// offers' day (which starts at 05:00 local time). It starts, activates, ends, cancels and resets
// offers, routes a payment to the offer that sells it and hands every server event to the Active
// offers that observe it (IOfferEventObserver<T>, for each event type registered with
// RegisterEventType). The rules read it through configs::IOfferFacts. A profile module: changed
// only inside its requests and the rules they run, on the profile's thread.
class Offers : public korv::Module<Offers>, public configs::IOfferFacts, public korv::IAllEventsObserver {
public:
    // The offers' day begins this long after local midnight (not stored).
    static constexpr korv::Duration resetTime{5 * 3600};

    OffersCollection offers;
    // The module's current day in its timezone.
    korv::ProfileDay day;

    // Derived times ------------------------------------------------------------------------------
    // The player's timezone offset minus resetTime.
    korv::Duration timezone() const;
    // The end of `day` in that timezone: 05:00 local time.
    korv::Timestamp dayEndTime() const;

    // Operations ---------------------------------------------------------------------------------
    // Starts the offer for `duration` from now with the starter, style and version.
    void DoStartOffer(const std::shared_ptr<configs::OfferBase>& offer, std::shared_ptr<korv::GameItemOrComponent> starter,
                      std::optional<std::string> style, korv::Duration duration, std::int32_t version);
    // The offer's OnCancel when its record is None, Hidden or Active; otherwise nothing.
    void DoCancelOffer(const configs::OfferBase& offer);
    // Some record is Active and its ends has not passed.
    bool HasActiveOffers() const;
    // Deletes every Active record whose offer no longer admits it or whose purchases are null or
    // hold a purchase that no longer exists, logging each; then the base validation.
    void Validate() override;
    // Hands the event to the Active records' offers that observe its type, in the collection's
    // order (over a snapshot: observers may start or end offers).
    void Event(const korv::ServerEvent& event, bool& changed) override;

    // Makes the offers observe events of type T (IOfferEventObserver<T>). Start-up thread, before
    // requests run; a module that declares another event type offers observe registers it in its
    // own registration.
    template <class T>
    static void RegisterEventType() {
        RegisterEventDelivery(std::type_index(typeid(T)), [](const configs::OfferBase& offer, configs::OfferInfo& info,
                                                             const korv::ServerEvent& event, bool& changed) {
            const auto* observer = dynamic_cast<const configs::IOfferEventObserver<T>*>(&offer);
            if (observer == nullptr) return;
            observer->Event(*event.As<T>(), info, changed);
        });
    }

    // The facts the config rules read ---------------------------------------------------------------
    configs::OfferState GetState(const configs::OfferBase& offer) const override;
    korv::Timestamp GetLastCompletion(const configs::OfferBase& offer) const override;
    configs::OfferInfo* GetRecord(const configs::OfferBase& offer) const override;
    void DoStartOffer(const configs::OfferStartParameters& parameters) override;
    void ResetOffer(const configs::OfferBase& offer) override;
    bool TryGetOfferHandlingPayment(const IPurchaseData& purchase, std::shared_ptr<configs::OfferBase>& offer,
                                    configs::OfferInfo*& record) const override;
    bool TryCalculatePreProcessInfo(const IPurchaseData& purchase, configs::PaymentPreProcessInfo& info) override;
    std::shared_ptr<configs::OfferBase> OfferPurchase(const IPurchaseData& purchase, configs::PaymentPreProcessInfo& info,
                                                      const TransactionInfo& transaction) override;

    // Requests -----------------------------------------------------------------------------------
    // The day change: the day advances and the offers that ask for it get startCount 0.
    class UpdateDay : public Request<> {
    public:
        void Process(Offers& module) override;
        BOOST_DESCRIBE_CLASS(UpdateDay, (Request<>), (), (), ())
    };
    class StartOffer : public Request<> {
    public:
        configs::OfferStartParameters parameters;
        void Process(Offers& module) override;
        BOOST_DESCRIBE_CLASS(StartOffer, (Request<>), (parameters), (), ())
    };
    // A Hidden record's offer activates; otherwise nothing.
    class ActivateOffer : public Request<> {
    public:
        std::shared_ptr<configs::OfferBase> offer;
        void Process(Offers& module) override;
        BOOST_DESCRIBE_CLASS(ActivateOffer, (Request<>), (offer), (), ())
    };
    // The end of an offer's run: a None, Hidden or Active record times out.
    class EndOffer : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::OfferBase> offer;
        configs::LastChanceMode lastChance = configs::LastChanceMode::NoLastChance;
        void Process(Offers& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(EndOffer, (Request<Inventory::RewardsResponse>), (offer, lastChance), (), ())
    };
    class CancelOffer : public Request<> {
    public:
        std::shared_ptr<configs::OfferBase> offer;
        void Process(Offers& module) override;
        BOOST_DESCRIBE_CLASS(CancelOffer, (Request<>), (offer), (), ())
    };
    // An Active record's offer interprets the interaction code; otherwise nothing.
    class InteractWithOffer : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::OfferBase> offer;
        std::int32_t p = 0;
        void Process(Offers& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(InteractWithOffer, (Request<Inventory::RewardsResponse>), (offer, p), (), ())
    };
    // One statistics event of what the client showed or the player clicked.
    class SendOfferClientAnalytics : public Request<> {
    public:
        std::shared_ptr<configs::OfferBase> offer;
        OfferClientAnalyticsEvent evt = OfferClientAnalyticsEvent::OfferImpressions;
        std::optional<std::vector<const IPurchaseData*>> purchases;

        // An impression of one purchase, or of several, without an offer.
        static std::shared_ptr<SendOfferClientAnalytics> Impression(const IPurchaseData* purchase);
        static std::shared_ptr<SendOfferClientAnalytics> Impression(std::vector<const IPurchaseData*> purchases);

        void Process(Offers& module) override;
        BOOST_DESCRIBE_CLASS(SendOfferClientAnalytics, (Request<>), (offer, evt, purchases), (), ())
    };

    // The administrator offers for the player's store.
    class UpdateAdminOffers : public Request<AdminOffersResponseData> {
    public:
        void Process(Offers& module, AdminOffersResponseData& response) override;
        BOOST_DESCRIBE_CLASS(UpdateAdminOffers, (Request<AdminOffersResponseData>), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(Offers, (), (offers, day), (), ())

private:
    using EventDelivery =
        std::function<void(const configs::OfferBase&, configs::OfferInfo&, const korv::ServerEvent&, bool&)>;
    static void RegisterEventDelivery(std::type_index type, EventDelivery delivery);
    static const EventDelivery* FindEventDelivery(std::type_index type);

    std::shared_ptr<configs::OfferInfo> FindRecord(const configs::OfferBase& offer) const;
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Offers)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::AdminOffersResponseData)
#define TAMROWS_OFFERS_TRAITS(Name) KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Offers::Name)
TAMROWS_OFFERS_TRAITS(UpdateDay)
TAMROWS_OFFERS_TRAITS(StartOffer)
TAMROWS_OFFERS_TRAITS(ActivateOffer)
TAMROWS_OFFERS_TRAITS(EndOffer)
TAMROWS_OFFERS_TRAITS(CancelOffer)
TAMROWS_OFFERS_TRAITS(InteractWithOffer)
TAMROWS_OFFERS_TRAITS(SendOfferClientAnalytics)
TAMROWS_OFFERS_TRAITS(UpdateAdminOffers)
#undef TAMROWS_OFFERS_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::AdminOffersResponseData)
KORV_EXTERN_SERIALIZER(tamrows::modules::Offers)
KORV_EXTERN_SERIALIZER(tamrows::modules::Offers::ActivateOffer)
KORV_EXTERN_SERIALIZER(tamrows::modules::Offers::CancelOffer)
KORV_EXTERN_SERIALIZER(tamrows::modules::Offers::EndOffer)
KORV_EXTERN_SERIALIZER(tamrows::modules::Offers::InteractWithOffer)
KORV_EXTERN_SERIALIZER(tamrows::modules::Offers::SendOfferClientAnalytics)
KORV_EXTERN_SERIALIZER(tamrows::modules::Offers::StartOffer)
KORV_EXTERN_SERIALIZER(tamrows::modules::Offers::UpdateAdminOffers)
KORV_EXTERN_SERIALIZER(tamrows::modules::Offers::UpdateDay)
KORV_EXTERN_SERIALIZER(tamrows::modules::OffersCollection)
