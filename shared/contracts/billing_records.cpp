/*
 * Computes the hash code and the text of a MarketingInfo by feeding its five fields, in
 * declaration order, to the shared record builders.
 */
#include "shared/contracts/billing_records.h"

#include "shared/contracts/detail/record_text.h"

namespace quarnel::billing {

std::size_t MarketingInfo::GetHashCode() const {
    // Hash only fields that equality compares, or equal records could get different hashes.
    return detail::RecordHash("MarketingInfo")
        .Add(AppsflyerId)
        .Add(Ip)
        .Add(GdprApplies)
        .Add(AdUserDataEnabled)
        .Add(AdPersonalizationEnabled)
        .Done();
}

std::string MarketingInfo::ToString() const {
    return detail::RecordText("MarketingInfo")
        .Field("AppsflyerId", AppsflyerId)
        .Field("Ip", Ip)
        .Field("GdprApplies", GdprApplies)
        .Field("AdUserDataEnabled", AdUserDataEnabled)
        .Field("AdPersonalizationEnabled", AdPersonalizationEnabled)
        .Done();
}

}  // namespace quarnel::billing
