// The requests of the offers module: the day change, start, activation, end, cancel, interaction
// and the client's analytics.

#include <boost/describe/enum_to_string.hpp>
#include <boost/json.hpp>

#include "shared/framework/core/system_errors.h"
#include "shared/modules/commerce/offers.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"

namespace tamrows::modules {

using configs::OfferInfo;
using configs::OfferState;

namespace {

// The JSON text of a list of texts, as the statistics' raw payment package carries it.
std::string TextsJson(const std::vector<std::string>& texts) {
    // Two texts a and b give ["a","b"], and an empty list gives []. The serializer escapes quotes
    // and control characters.
    boost::json::array array;
    for (const std::string& text : texts) array.emplace_back(boost::json::string(text));
    return boost::json::serialize(array);
}

}  // namespace

void Offers::UpdateDay::Process(Offers& module) {
    // Uses the same shifted timezone as dayEndTime, so both agree that the day turns at 05:00
    // local time.
    module.day = module.day.Advance(module.timezone());
    for (const auto& [offer, record] : module.offers) {
        // Applies to records in any state and changes nothing but the count, which DoStartOffer
        // would otherwise carry into the next run.
        if (offer && record && offer->resetStartCountInNewDay) record->startCount = 0;
    }
}

void Offers::StartOffer::Process(Offers& module) { module.DoStartOffer(parameters); }

void Offers::ActivateOffer::Process(Offers& module) {
    if (!offer) return;
    OfferInfo* record = module.GetRecord(*offer);
    // The Hidden test makes a repeated request harmless: a record that is already Active does not
    // run OnActivate again.
    if (record && record->state == OfferState::Hidden) offer->OnActivate(*record);
}

void Offers::EndOffer::Process(Offers& module, Inventory::RewardsResponse&) {
    if (!offer) return;
    // The last-chance statistic is sent before the record is looked up, so it does not depend on
    // the offer's state and precedes whatever OnTimeout does.
    if (lastChance != configs::LastChanceMode::NoLastChance) {
        StatEvent("OfferLastChance")
            .SetItem(offer.get(), 0)
            .DetailSingle(std::string(boost::describe::enum_to_string(lastChance, "")))
            .Send();
    }
    OfferInfo* record = module.GetRecord(*offer);
    if (record && record->state != OfferState::Ended && record->state != OfferState::Completed) offer->OnTimeout(*record);
}

void Offers::CancelOffer::Process(Offers& module) {
    if (offer) module.DoCancelOffer(*offer);
}

void Offers::InteractWithOffer::Process(Offers& module, Inventory::RewardsResponse&) {
    if (!offer) return;
    OfferInfo* record = module.GetRecord(*offer);
    // The configs qualifier matters: inside this class the plain name means the request itself,
    // not the value the offer's hook takes.
    if (record && record->state == OfferState::Active) offer->OnInteract(*record, configs::InteractWithOffer{offer, p});
}

std::shared_ptr<Offers::SendOfferClientAnalytics> Offers::SendOfferClientAnalytics::Impression(const IPurchaseData* purchase) {
    // A null purchase is allowed and becomes a list with one null entry, which Process reports as
    // free.
    return Impression(std::vector<const IPurchaseData*>{purchase});
}

std::shared_ptr<Offers::SendOfferClientAnalytics> Offers::SendOfferClientAnalytics::Impression(
    std::vector<const IPurchaseData*> purchases) {
    // The offer is left null, so Process skips the record lookup and sends a Null end time.
    auto request = std::make_shared<SendOfferClientAnalytics>();
    request->evt = OfferClientAnalyticsEvent::OfferImpressions;
    request->purchases = std::move(purchases);
    return request;
}

void Offers::SendOfferClientAnalytics::Process(Offers& module) {
    korv::Timestamp ends = korv::Timestamp::Null;
    if (offer) {
        const OfferInfo* record = module.GetRecord(*offer);
        // Unlike the other requests, which ignore an offer without a record, this one throws,
        // before any statistic is sent.
        if (record == nullptr) throw korv::NullReferenceException("The offer " + offer->name() + " has no record");
        ends = record->ends;
    }
    std::vector<std::string> ids;
    std::vector<std::string> storeIds;
    // Each pass adds one entry to both lists, so equal positions describe the same purchase. A
    // null purchase followed by one with id a and no pricepoint gives ["free","a"] and
    // ["free","free"]. Unset purchases give two empty lists.
    for (const IPurchaseData* purchase : purchases.value_or(std::vector<const IPurchaseData*>())) {
        if (purchase == nullptr) {
            ids.emplace_back("free");
            storeIds.emplace_back("free");
            continue;
        }
        ids.push_back(purchase->purchaseId().value_or(""));
        const auto pricepoint = purchase->GetPricepoint();
        storeIds.push_back(pricepoint ? IPurchaseData::StoreIdOf(pricepoint.get()).value_or("") : std::string("free"));
    }
    StatEvent(std::string(boost::describe::enum_to_string(evt, "")))
        .Field("timestamp_offer_end", ends)
        .SetItem(offer.get(), 0)
        .PaymentPackageRaw(TextsJson(ids), TextsJson(storeIds))
        .Send();
}

void Offers::UpdateAdminOffers::Process(Offers&, AdminOffersResponseData& response) {
    // The list is written straight into the response, chosen by the store in the player's status;
    // the module's own state is not used.
    configs::AdminOffersData::Instance()->GetFilteredAdminOffers(Status::InstanceReadonly().pstore, response.offers);
}

}  // namespace tamrows::modules
