/*
 * Keeps one record per offer and moves it through its states, leaving what happens at each step to
 * the offer's own hooks such as OnStart, OnCancel and OnPurchase. Starting puts a fresh record in
 * the collection, and a payment is matched to an offer through the purchases listed in its record.
 * Server events go through a table shared by the whole process, which registration fills, to the
 * offers that are Active at that moment. Records are shared pointers, so code that calls hooks or
 * observers holds its own reference while the collection may change.
 */
#include "shared/modules/commerce/offers.h"

#include <algorithm>
#include <map>
#include <utility>

#include "shared/framework/core/logger.h"
#include "shared/runtime/profile.h"
#include "shared/profile/status.h"

namespace tamrows::modules {

using configs::OfferBase;
using configs::OfferInfo;
using configs::OfferState;

namespace {

// The table is created on first use, so registration does not depend on the order in which static
// objects of different source files are initialised.
std::map<std::type_index, std::function<void(const OfferBase&, OfferInfo&, const korv::ServerEvent&, bool&)>>& Deliveries() {
    static std::map<std::type_index, std::function<void(const OfferBase&, OfferInfo&, const korv::ServerEvent&, bool&)>> table;
    return table;
}

// None is neither running nor over: such an offer can be started and cancelled, but ResetOffer
// leaves it alone.
bool IsRunning(OfferState state) { return state == OfferState::Hidden || state == OfferState::Active; }
bool IsOver(OfferState state) { return state == OfferState::Ended || state == OfferState::Completed; }

}  // namespace

// Registering a type again replaces its delivery, so an event is not delivered twice.
void Offers::RegisterEventDelivery(std::type_index type, EventDelivery delivery) { Deliveries()[type] = std::move(delivery); }

const Offers::EventDelivery* Offers::FindEventDelivery(std::type_index type) {
    const auto found = Deliveries().find(type);
    // The pointer stays valid when other types are added, because std::map does not move its
    // elements.
    return found == Deliveries().end() ? nullptr : &found->second;
}

korv::Duration Offers::timezone() const {
    korv::Profile* profile = korv::Profile::current();
    const korv::Duration local = profile ? profile->GetModule<Status>(true).timezone : korv::Duration::Zero;
    // Subtracting the reset time moves the day boundary from midnight to 05:00 local time. For an
    // offset of +3 hours the result is -2 hours, whose midnight is 02:00 UTC, or 05:00 for the
    // player. Without a current profile the offset counts as zero.
    return local - resetTime;
}

korv::Timestamp Offers::dayEndTime() const { return day.CurrentDayEnd(timezone()); }

std::shared_ptr<OfferInfo> Offers::FindRecord(const OfferBase& offer) const {
    std::shared_ptr<OfferInfo> record;
    offers.TryGetValue(offer.itemId, record);
    return record;
}

OfferState Offers::GetState(const OfferBase& offer) const {
    const std::shared_ptr<OfferInfo> record = FindRecord(offer);
    return record ? record->state : OfferState::None;
}

korv::Timestamp Offers::GetLastCompletion(const OfferBase& offer) const {
    const std::shared_ptr<OfferInfo> record = FindRecord(offer);
    // The record's end time is returned whatever its state; an offer without a record gives Null.
    return record ? record->ends : korv::Timestamp::Null;
}

// The collection keeps ownership: the raw pointer is good only while the record stays stored, so
// callers that run observers should hold the shared pointer from FindRecord.
OfferInfo* Offers::GetRecord(const OfferBase& offer) const { return FindRecord(offer).get(); }

void Offers::DoStartOffer(const configs::OfferStartParameters& parameters) {
    if (!parameters.offer) return;
    const std::shared_ptr<OfferInfo> old = FindRecord(*parameters.offer);
    // A second start of a Hidden or Active offer is ignored, which keeps its end time and
    // purchases.
    if (old && IsRunning(old->state)) return;
    auto fresh = std::make_shared<OfferInfo>();
    // Only the count survives from the old record: an offer that ended with startCount 2 begins
    // its new record with 2, and OnStart sees that value.
    fresh->startCount = old ? old->startCount : 0;
    fresh->starter = parameters.starter;
    fresh->version = parameters.version;
    fresh->style = parameters.style;
    fresh->ends = parameters.endTime;
    // Stored before OnStart, so that rules called from the hook already find the new record
    // through GetRecord or GetState.
    offers.Set(parameters.offer, fresh);
    parameters.offer->OnStart(*fresh);
}

void Offers::DoStartOffer(const std::shared_ptr<OfferBase>& offer, std::shared_ptr<korv::GameItemOrComponent> starter,
                          std::optional<std::string> style, korv::Duration duration, std::int32_t version) {
    configs::OfferStartParameters parameters;
    parameters.offer = offer;
    parameters.endTime = korv::Timestamp::Now() + duration;
    parameters.starter = std::move(starter);
    parameters.style = std::move(style);
    parameters.version = version;
    DoStartOffer(parameters);
}

void Offers::ResetOffer(const OfferBase& offer) {
    const std::shared_ptr<OfferInfo> record = FindRecord(offer);
    if (!record || !IsOver(record->state)) return;
    // The record stays in the collection; only its state and count are cleared, so the next start
    // carries over 0.
    record->state = OfferState::None;
    record->startCount = 0;
}

void Offers::DoCancelOffer(const OfferBase& offer) {
    const std::shared_ptr<OfferInfo> record = FindRecord(offer);
    if (record && !IsOver(record->state)) offer.OnCancel(*record);
}

bool Offers::HasActiveOffers() const {
    for (const auto& [offer, record] : offers) {
        if (record && record->state == OfferState::Active && !record->ends.Passed()) return true;
    }
    return false;
}

bool Offers::TryGetOfferHandlingPayment(const IPurchaseData& purchase, std::shared_ptr<OfferBase>& offer,
                                        OfferInfo*& record) const {
    offer = nullptr;
    record = nullptr;
    for (const auto& [candidate, info] : offers) {
        if (!info || !info->purchases) continue;
        const auto& sold = *info->purchases;
        // Purchases are matched by address, so an equal purchase held in another object does not
        // count.
        if (std::find(sold.begin(), sold.end(), &purchase) == sold.end()) continue;
        const bool better = record == nullptr ||
                            (record->state != OfferState::Active && info->state == OfferState::Active) ||
                            record->ends < info->ends;
        if (better) {
            offer = candidate;
            record = info.get();
        }
    }
    return record != nullptr;
}

bool Offers::TryCalculatePreProcessInfo(const IPurchaseData& purchase, configs::PaymentPreProcessInfo& info) {
    std::shared_ptr<OfferBase> offer;
    OfferInfo* record = nullptr;
    if (!TryGetOfferHandlingPayment(purchase, offer, record)) return false;
    // The offer is remembered here so that OfferPurchase can use it without searching again.
    info.purchasable = offer;
    return offer->CalculatePreProcessInfo(*record, purchase, info);
}

std::shared_ptr<OfferBase> Offers::OfferPurchase(const IPurchaseData& purchase, configs::PaymentPreProcessInfo& info,
                                                 const TransactionInfo& transaction) {
    // The cast gives null when nothing was remembered or the purchasable is not an offer; the
    // search by purchase then takes over.
    std::shared_ptr<OfferBase> offer = std::dynamic_pointer_cast<OfferBase>(info.purchasable);
    // Held for the whole purchase: the event's observers may change the collection.
    std::shared_ptr<OfferInfo> record = offer ? FindRecord(*offer) : nullptr;
    if (!record) {
        OfferInfo* found = nullptr;
        if (!TryGetOfferHandlingPayment(purchase, offer, found)) return nullptr;
        record = FindRecord(*offer);
    }
    // Observers hear of the purchase before the offer's own hook runs, so they see the record as
    // it was before OnPurchase. Gacha opens its draw on this event.
    DispatchServerEvent(configs::OfferPurchaseEvent{transaction, offer, record->starter});
    offer->OnPurchase(*record, purchase);
    return offer;
}

void Offers::Event(const korv::ServerEvent& event, bool& changed) {
    const EventDelivery* delivery = FindEventDelivery(event.Type());
    if (delivery == nullptr) return;
    std::vector<std::pair<std::shared_ptr<OfferBase>, std::shared_ptr<OfferInfo>>> active;
    for (const auto& [offer, record] : offers) {
        if (offer && record && record->state == OfferState::Active) active.emplace_back(offer, record);
    }
    // The state was tested when the snapshot was taken, so an offer ended by an earlier observer
    // in this loop still receives the event.
    for (const auto& [offer, record] : active) (*delivery)(*offer, *record, event, changed);
}

void Offers::Validate() {
    std::vector<std::shared_ptr<OfferBase>> stale;
    for (const auto& [offer, record] : offers) {
        if (!offer || !record || record->state != OfferState::Active) continue;
        const bool missingPurchase =
            !record->purchases ||
            std::find(record->purchases->begin(), record->purchases->end(), nullptr) != record->purchases->end();
        if (missingPurchase || !offer->ValidateExistence(*record)) stale.push_back(offer);
    }
    // Removal waits until the walk is done, because erasing entries during it could invalidate the
    // iteration.
    for (const auto& offer : stale) {
        korv::Logger::Current().LogError("Deleting offer " + offer->name() + " due to empty purchases list");
        offers.Remove(offer);
    }
    korv::Module<Offers>::Validate();
}

}  // namespace tamrows::modules
