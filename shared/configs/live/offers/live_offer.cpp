/*
 * Ties variants and start-ups to the live offer that owns them: gift events are passed on to it,
 * and a start-up uses it to decide whether it may start now. The owner pointers are set by the
 * offer's initialisation and are tested for null before use.
 */
#include "shared/configs/live/offers/live_offer.h"

#include "shared/configs/live/events/detail/first_blocking.h"

namespace tamrows::configs {

void LiveOfferVariant::SendOfferGiftReceivedEvent(const std::string& category, std::int32_t ordinal) const {
    if (owner) owner->SendOfferGiftReceivedEvent(category, ordinal);
}

std::shared_ptr<OfferBase> LiveOfferStartup::GetOffer() const {
    if (!offer) return nullptr;
    // Shares the existing ownership, so the offer must already be held by a shared_ptr.
    return std::static_pointer_cast<OfferBase>(std::const_pointer_cast<korv::GameItemBase>(offer->shared_from_this()));
}

korv::Duration LiveOfferStartup::GetDuration() const {
    return clampDurationByEndTime ? duration.ClampFromNow(endTime) : duration;
}

Requirement LiveOfferStartup::requirement() const {
    if (!offer) return Requirement::Closed();
    const LiveOffer<>& owner = *offer;
    return detail::FirstBlocking(
        [&] {
            const IOfferFacts* facts = IOfferFacts::Current();
            const korv::Timestamp lastCompletion = facts ? facts->GetLastCompletion(owner) : korv::Timestamp::Null;
            // A completion at 11:00 uses up a start-up of 10:00, while one at 9:00 belongs to an
            // earlier run and does not block.
            return lastCompletion > startTime ? Requirement::Limit() : Requirement::None();
        },
        [&] { return Requirement::Time(startTime); },
        [&] { return endTime.IsNull() ? Requirement::None() : Requirement::TimeBefore(endTime); },
        [&] { return Requirement::Level(owner.minLevel); },
        [&] { return SegmentationExtensions::ToRequirement(conditions); },
        [&] { return owner.GetSegmentationRequirement(version); });
}

}  // namespace tamrows::configs
