/*
 * Decides whether the current player meets a test's entry condition, using the profile's status,
 * level and payments plus the device model passed in. Check is a chain of early exits: every
 * filter that is set must pass, and one left unset takes no part. Its time filters go through two
 * range helpers that include the lower bound, exclude the upper one and treat an unset bound as
 * open.
 */
#include <algorithm>
#include <cstdint>

#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/runtime/profile.h"
#include "shared/profile/inventory_facts.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"

namespace tamrows::configs {
namespace {

template <class T>
bool Lists(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// True when the two values share at least one bit.
bool HasFlag(ABTestConditionFlags flags, ABTestConditionFlags flag) {
    return (static_cast<std::int32_t>(flags) & static_cast<std::int32_t>(flag)) != 0;
}

}  // namespace

bool ABTestCondition::Check(const std::optional<std::string>& deviceModel) const {
    // Fails with NullReferenceException without a current profile.
    const Status& status = Status::InstanceReadonly();
    korv::Profile& profile = *korv::Profile::current();
    const korv::Timestamp now = korv::Timestamp::Now();

    // A max below 1 switches off the whole level filter, its min included.
    if (levelRange.max >= 1 && !levelRange.Contains(IInventoryFacts::Of(profile).Level())) return false;
    if (!CheckTimestampRange(now, startGroupingTime, endGroupingTime)) return false;
    if (!CheckTimestampRange(status.created, installTimeAfter, installTimeBefore)) return false;
    if (!CheckDurationRange(now - status.created, lifetimeMin, lifetimeMax)) return false;
    // A creation time earlier than lastAuth means the player has logged in again since.
    if (firstLoginOnly && status.created < status.lastAuth) return false;
    if (noPurchasesFor.value > 0 &&
        !IPaymentFacts::Of(profile).GetPurchasesSince(now - noPurchasesFor).empty())
        return false;
    if (paymentsSumOver.value > 0) {
        const korv::Timestamp since = now - paymentsSumOver;
        // Summed in 64 bits: a long history cannot wrap into a small or negative sum.
        std::int64_t sum = 0;
        for (const PaymentHistoryEntry& entry : IPaymentFacts::Of(profile).PaymentHistory()) {
            // A payment made exactly at the window's start still counts.
            if (entry.time >= since) sum += entry.price;
        }
        // Both limits are inclusive here, unlike the time ranges: with min 100 and max 500, sums
        // of 100 and 500 pass and 501 fails. A max of 0 or less sets no upper limit.
        if (sum < paymentsSumRequirementCents.min) return false;
        if (paymentsSumRequirementCents.max > 0 && sum > paymentsSumRequirementCents.max) return false;
    }
    // Once a list is set, a player whose language is unknown fails; the device filter below treats
    // a missing model likewise.
    if (!languages.empty() && !(status.useLanguage && Lists(languages, *status.useLanguage))) return false;
    if (!devices.empty() && !(deviceModel && Lists(devices, *deviceModel))) return false;
    // Rejects when membership equals the invert flag: without inversion the country must be
    // listed, with it the country must be absent.
    if (!countries.empty() && Lists(countries, status.geoCountry) == invertCountries) return false;
    if (flags != ABTestConditionFlags::ALL) {
        const bool nonOrganic = profile.GetModule<ProfileExtra>(true).HasFlag(ProfileFlag::IsNonOrganicUser);
        if (!HasFlag(flags, nonOrganic ? ABTestConditionFlags::NonOrganic : ABTestConditionFlags::Organic))
            return false;
    }
    // The store is a bit mask, where -1 accepts any store and other values must share a bit with
    // the player's store.
    if (static_cast<std::int32_t>(store) != -1 &&
        (static_cast<std::int32_t>(store) & static_cast<std::int32_t>(status.pstore)) == 0) {
        return false;
    }
    return true;
}

bool ABTestCondition::CheckTimestampRange(korv::Timestamp value, korv::Timestamp min,
                                          korv::Timestamp max) noexcept {
    // With min 10 and max 20, the value 10 passes and 20 fails.
    if (!min.IsNull() && min.value > value.value) return false;
    if (!max.IsNull() && max.value <= value.value) return false;
    return true;
}

bool ABTestCondition::CheckDurationRange(korv::Duration value, korv::Duration min,
                                         korv::Duration max) noexcept {
    // Zero means no bound, so a zero limit cannot be expressed.
    if (min.value != 0 && min.value > value.value) return false;
    if (max.value != 0 && max.value <= value.value) return false;
    return true;
}

}  // namespace tamrows::configs
