/*
 * Supplies the default behaviour of an offer and the state change that its purchase, time-out and
 * cancel operations share. An activation hands its packages to Activate, which applies A/B
 * replacements, stores them in the record and calls SetState; the closing operations call SetState
 * directly. SetState compares the old state with the new one to decide which statistics event and
 * completion event to send, so writing the state field elsewhere bypasses both. The segmentation
 * code at the end is independent of this and maps a login country to a number.
 */
#include "shared/configs/live/offers/offer_base.h"

#include <algorithm>
#include <utility>

#include <boost/json/array.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/runtime/profile.h"
#include "shared/profile/source_tag.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"

namespace tamrows::configs {

namespace {

// The JSON text of the array of the purchases' ids, the payment package of offer statistics.
std::string PurchaseIdsJson(const std::vector<const IPurchaseData*>& purchases) {
    boost::json::array ids;
    for (const IPurchaseData* purchase : purchases) {
        // A missing package or one without an id becomes a JSON null rather than being skipped, so
        // each id keeps its position in the list: the second of two packages stays second even
        // when the first has none.
        const std::optional<std::string> id = purchase ? purchase->purchaseId() : std::nullopt;
        if (id) {
            ids.emplace_back(boost::json::string(*id));
        } else {
            ids.emplace_back(nullptr);
        }
    }
    return boost::json::serialize(ids);
}

// The statistics source of the config that started an offer: its source tag, or none.
void SetStarterSource(StatEvent& event, const korv::GameItemOrComponent* starter) {
    // A dynamic_cast of a null pointer is null, so a record without a starter and a starter
    // without a source tag both take the branch that reports no source.
    const auto* tag = dynamic_cast<const ISourceTag*>(starter);
    if (tag == nullptr) {
        event.SetSource(std::nullopt, korv::ItemId::None, 0, std::nullopt);
        return;
    }
    event.SetSource(tag->sourceType(), static_cast<korv::ItemId>(tag->sourceId()), tag->sourceExtra(), std::nullopt);
}

}  // namespace

CalendarOfferStyle OfferBase::GetStyleFromInfo(const OfferInfo*) const {
    CalendarOfferStyle style;
    style.skin = GetDefaultScreenSkin();
    style.icon = icon;
    return style;
}

bool OfferBase::CalculatePreProcessInfo(OfferInfo&, const IPurchaseData&, PaymentPreProcessInfo&) const { return true; }

void OfferBase::OnPurchase(OfferInfo& state, const IPurchaseData&) const {
    SetState(state, OfferState::Completed, korv::Timestamp::Now());
}

void OfferBase::OnTimeout(OfferInfo& state) const { SetState(state, OfferState::Ended, state.ends); }

void OfferBase::OnCancel(OfferInfo& state) const {
    SetState(state, OfferState::Ended, std::min(korv::Timestamp::Now(), state.ends));
}

void OfferBase::OnInteract(OfferInfo&, const InteractWithOffer&) const {}

void OfferBase::OnActivate(OfferInfo&) const {}

void OfferBase::OnStart(OfferInfo& state) const {
    OnActivate(state);
    // Counted after OnActivate, so an activation that throws does not raise the count.
    ++state.startCount;
}

bool OfferBase::HasLastChance(const OfferInfo&) const { return true; }

DiscountDisplayMode OfferBase::GetDiscountDisplayMode(const OfferInfo&) const { return DiscountDisplayMode::Discount; }

std::int32_t OfferBase::GetAutoShowValue(const OfferInfo&) const { return 0; }

bool OfferBase::NeedShowExcMark(const OfferInfo&) const { return false; }

bool OfferBase::ValidateExistence(const OfferInfo&) const { return true; }

void OfferBase::SetState(OfferInfo& state, OfferState newState, korv::Timestamp ends) const {
    // Read before the record is overwritten, because both the choice of statistics event and the
    // completion event below depend on the previous state. Active to Active counts as neither a
    // start nor an end, so it only updates ends.
    const bool wasActive = state.state == OfferState::Active;
    const bool start = newState == OfferState::Active && !wasActive;
    const char* action = start ? "OfferStart"
                         : !wasActive ? nullptr
                         : newState == OfferState::Ended ? "OfferEnd"
                         : newState == OfferState::Completed ? "OfferComplete"
                                                             : nullptr;
    // Sent before ends is replaced, so a closing event can still report the planned end. For a
    // sale due to end at 12:00 and bought at 10:00, "OfferComplete" carries 12:00, and the record
    // then stores 10:00.
    if (action != nullptr && state.purchases) {
        StatEvent event(action);
        event.PaymentPackageRaw(PurchaseIdsJson(*state.purchases), std::nullopt).SetItem(itemId);
        SetStarterSource(event, state.starter.get());
        event.Field("timestamp_offer_end", start ? ends : state.ends).Send();
    }
    state.ends = ends;
    state.state = newState;
    // Raised after the record is updated, so a handler that looks at it finds the new state and
    // ends. Unlike the statistics, this does not depend on purchases being set; it needs only a
    // current profile.
    if (wasActive && (newState == OfferState::Ended || newState == OfferState::Completed)) {
        if (korv::Profile* profile = korv::Profile::current()) {
            // The event takes shared ownership of the offer with const removed. If no shared_ptr
            // owns this object, lock() gives null and the event carries a null offer.
            auto self = std::static_pointer_cast<OfferBase>(
                std::const_pointer_cast<korv::GameItemBase>(weak_from_this().lock()));
            profile->DispatchServerEvent(OfferCompletionEvent{newState, std::move(self)});
        }
    }
}

void OfferBase::Activate(OfferInfo& state, std::vector<const IPurchaseData*> purchases) const {
    const ABTestOfferPurchaseReplacement* replacement = nullptr;
    if (ABTestsData::GetAbTestByType(replacement, nullptr)) {
        // The loop variable is a reference to the pointer, so a replacement changes the entry in
        // the list itself and not a copy.
        for (const IPurchaseData*& purchase : purchases) replacement->GetReplacement(purchase);
    }
    // Stored before SetState, which reads the record's purchases for "OfferStart"; in the other
    // order the event would list the previous sale's packages or not be sent at all.
    state.purchases = std::move(purchases);
    SetState(state, OfferState::Active, state.ends);
}

void OfferBase::SendOfferGiftReceivedEvent(const std::string& category, std::int32_t ordinal) const {
    StatEvent("OfferGiftReceived").SetItem(itemId).Field("category", category).Field("ordinal", ordinal).Send();
}

OfferInfo* OfferBase::TryGetActiveOfferState() const {
    IOfferFacts* facts = IOfferFacts::Current(true);
    OfferInfo* record = facts ? facts->GetRecord(*this) : nullptr;
    return record != nullptr && record->state == OfferState::Active ? record : nullptr;
}

std::int32_t OfferSegmentation::GetSegment() const {
    const Country country = Status::InstanceReadonly().loginCountry;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& countries = segments[i].countries;
        // The first match wins and positions count from 1, leaving 0 free to mean no match: a
        // country listed in both segments[0] and segments[2] gives 1.
        if (std::find(countries.begin(), countries.end(), country) != countries.end()) return static_cast<std::int32_t>(i + 1);
    }
    return 0;
}

std::int32_t OfferSegmentation::GetSegment(const OfferSegmentation* segmentation, std::int32_t def) {
    return segmentation ? segmentation->GetSegment() : def;
}

}  // namespace tamrows::configs
