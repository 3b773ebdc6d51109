#include <algorithm>
#include <vector>

#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/abtests/detail/ab_test_rule_sources.h"
#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/framework/configloader/config_errors.h"
#include "shared/profile/economy/popup_noise.h"

namespace tamrows::configs {

korv::Duration ABTestActionReplaceScreenShowCd::GetCorrectedScreenShowCd(const OfferBase& forOffer) {
    const ABTestActionReplaceScreenShowCd* action = nullptr;
    if (ABTestsData::GetAbTestByType(action, nullptr)) {
        for (const Replacement& replacement : action->replacements) {
            if (GameItem::Equals(replacement.offer.get(), &forOffer)) return replacement.newScreenShowCooldown;
        }
    }
    return forOffer.screenShowCooldown;
}

void ABTestActionCalendarOffer::UpdateCalendar(OfferStartupSet& startups) const {
    if (!removeOffers.empty()) {
        std::vector<const IOfferStartup*> removed;
        for (const IOfferStartup* startup : startups) {
            const auto offer = startup->GetOffer();
            const bool listed = std::any_of(removeOffers.begin(), removeOffers.end(), [&](const auto& listedOffer) {
                return listedOffer && GameItem::Equals(listedOffer.get(), offer.get());
            });
            const korv::Timestamp end = startup->GetEndTime();
            if (listed && (removeOffersDateRangeStart.IsNull() || end >= removeOffersDateRangeStart) &&
                (removeOffersDateRangeEnd.IsNull() || end <= removeOffersDateRangeEnd)) {
                removed.push_back(startup);
            }
        }
        for (const IOfferStartup* startup : removed) startups.erase(startup);
    }
    for (const OfferCalendar::Startup& startup : addOffers) startups.insert(&startup);
}

bool ABTestActionOverridePayGroup::IsOverrideNeeded(std::int32_t& toGroup) const {
    toGroup = setGroupTo;
    const auto& history = IPaymentFacts::Current().PaymentHistory();
    return history.empty() || (korv::Timestamp::Now() - history.back().time).value > afterNoPaymentsFor.value;
}

namespace detail {

void InstallAbTestRuleSources() {
    PopupNoise::SetScreenCooldownSource([](const GameItem& offer) {
        const auto* typed = dynamic_cast<const OfferBase*>(&offer);
        if (typed == nullptr) throw korv::InvalidCastException("'" + offer.name() + "' is not an offer and has no screen cooldown");
        return ABTestActionReplaceScreenShowCd::GetCorrectedScreenShowCd(*typed);
    });
}

}  // namespace detail

}  // namespace tamrows::configs
