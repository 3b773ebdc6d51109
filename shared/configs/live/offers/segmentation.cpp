/*
 * Decides whether the current player belongs to an audience and, if not, what would let them in. A
 * condition keeps its bounds as text that is parsed again on each check. CheckBase compares that
 * text with a fact from the payments, inventory, status, expedition or A/B test side, Check
 * applies the inversion, and ToRequirement turns some failed checks into something to reach or
 * wait for. The list functions at the end fold single conditions together. Unreadable text counts
 * as a failed test, while an unknown type throws, so ReportUnknownTypes can look for such types
 * beforehand.
 */
#include "shared/configs/live/offers/segmentation.h"

#include <fmt/format.h>

#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/core/enum_utils.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/game_time.h"
#include "shared/framework/versioning/number_text.h"
#include "shared/framework/versioning/version_errors.h"
#include "shared/profile/ab_tests.h"
#include "shared/economy/inventory.h"
#include "shared/profile/status.h"

namespace tamrows::configs {

// The two singletons have no data members, so one instance serves all callers, and the references
// below are only second names for them.
const SegmentationRangeInt SegmentationRangeInt::Instance;
const SegmentationRangeDuration SegmentationRangeDuration::Instance;
const SegmentationRangeInt& Segmentation::IntRange = SegmentationRangeInt::Instance;
const SegmentationRangeDuration& Segmentation::DurationRange = SegmentationRangeDuration::Instance;

// Turns the parser's format exception into false, so a malformed bound becomes a failed condition.
// The value is left untouched then, because the assignment is never reached.
bool SegmentationRangeInt::TryParse(std::string_view text, std::int32_t& value) const {
    try {
        value = korv::ParseInt32(text);
        return true;
    } catch (const korv::FormatException&) {
        return false;
    }
}

namespace {

// One argument of a comma-separated text: without a comma the whole rest (untrimmed) and nothing
// remains; with one the text before it without trailing blanks, the rest after it without leading
// blanks.
std::string_view NextArgument(std::string_view& rest) {
    // A fixed ASCII set, so the result does not depend on the C locale as std::isspace would.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) {
        const std::string_view argument = rest;
        // Emptying the rest makes a further call return empty text instead of the same argument
        // again.
        rest = {};
        return argument;
    }
    // For "30d , 100+" this yields "30d" and leaves "100+"; the next call finds no comma and
    // returns "100+" whole.
    std::string_view argument = rest.substr(0, comma);
    while (!argument.empty() && isBlank(argument.back())) argument.remove_suffix(1);
    rest.remove_prefix(comma + 1);
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    return argument;
}

// Folds only A to Z; other bytes must match exactly. Comparing the sizes first keeps b[i] within
// range.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Whether one element of the comma-separated list equals `name` whole, ignoring case.
bool ListHolds(std::string_view list, std::string_view name) {
    while (true) {
        const std::size_t comma = list.find(',');
        // Without a comma substr takes the whole remainder, so the last element is tested here too
        // before the loop ends. Blanks are part of an element: "AB, CD" holds " CD", not "CD".
        if (SameIgnoringCase(list.substr(0, comma), name)) return true;
        if (comma == std::string_view::npos) return false;
        list.remove_prefix(comma + 1);
    }
}

std::int32_t PaymentGroup(bool& sleeping) { return PaymentsData::GetPaymentsGroup(sleeping); }

korv::Duration SinceInstall() { return korv::GameTime::time() - Status::InstanceReadonly().created; }

// For a player without payments this counts from the account's creation and so equals
// SinceInstall.
korv::Duration SinceLastPayment() { return korv::GameTime::time() - IPaymentFacts::Current().lastOrInstall(); }

}  // namespace

// Relies on the enumerators running without gaps from None to PlayerCreatedAfter. A value added
// after the last one must become the upper bound here and needs its own case in CheckBase.
bool Segmentation::IsKnownType(SegmentationType type) noexcept {
    return static_cast<std::int32_t>(type) >= static_cast<std::int32_t>(SegmentationType::None) &&
           static_cast<std::int32_t>(type) <= static_cast<std::int32_t>(SegmentationType::PlayerCreatedAfter);
}

// With invert set, any false from CheckBase becomes a pass, including one caused by unreadable
// text or an absent config object.
bool Segmentation::Check() const { return CheckBase() != invert; }

bool Segmentation::CheckBase() const {
    switch (type) {
        case SegmentationType::None:
            return true;
        case SegmentationType::PaymentGroupRange: {
            bool sleeping = false;
            return IntRange.Contains(text(), PaymentGroup(sleeping));
        }
        case SegmentationType::SleepingOnly: {
            bool sleeping = false;
            // Called only for its out parameter; the returned group is not needed.
            PaymentGroup(sleeping);
            return sleeping;
        }
        case SegmentationType::LevelRange:
            return IntRange.Contains(text(), Inventory::InstanceReadonly().level);
        case SegmentationType::TimeAfterInstallRange:
            return DurationRange.Contains(text(), SinceInstall());
        case SegmentationType::TimeAfterLastPaymentRange:
            return DurationRange.Contains(text(), SinceLastPayment());
        case SegmentationType::AbTest: {
            // The cast gives null both for an absent object and for one of another kind, so the
            // two end alike in a failed test. The segmentation and node cases below rely on the
            // same behaviour.
            const auto* test = dynamic_cast<const ABTest*>(obj.get());
            if (!test) return false;
            const std::int32_t group = ABTests::InstanceReadonly().GetTestGroup(*test);
            // A negative group is treated as group 0, so "0-1" accepts it. Range texts could not
            // name a negative group anyway.
            return IntRange.Contains(text(), group < 0 ? 0 : group);
        }
        // The text has two arguments, a period and a range: "30d,100-500" passes when the prices
        // paid in the last 30 days add up to between 100 and 500.
        case SegmentationType::SumOfRecentPaymentsRange: {
            std::string_view rest = text();
            const std::string_view period = NextArgument(rest);
            korv::Duration duration;
            if (!DurationRange.TryParse(period, duration)) return false;
            // Summed unsigned because overflow then wraps, whereas signed overflow would be
            // undefined behaviour.
            std::uint32_t sum = 0;
            for (const PaymentHistoryEntry& payment : IPaymentFacts::Current().GetPurchasesSince(korv::GameTime::time() - duration)) {
                sum += static_cast<std::uint32_t>(payment.price);
            }
            return IntRange.Contains(NextArgument(rest), static_cast<std::int32_t>(sum));
        }
        case SegmentationType::Country:
            return ListHolds(text(), korv::EnumUtils<Country>::ToString(Status::InstanceReadonly().geoCountry));
        case SegmentationType::OfferSegmentation: {
            const auto* segmentation = dynamic_cast<const configs::OfferSegmentation*>(obj.get());
            return segmentation && IntRange.Contains(text(), segmentation->GetSegment());
        }
        case SegmentationType::NodeCompleted: {
            const auto* node = dynamic_cast<const ExpeditionNode*>(obj.get());
            return node && node->completed();
        }
        case SegmentationType::PlayerCreatedAfter: {
            korv::Timestamp after;
            // The parse must come first, since the comparison reads the timestamp it fills. An
            // account created exactly at that moment passes.
            return korv::Timestamp::TryParse(text(), after) && Status::InstanceReadonly().created >= after;
        }
    }
    // Each case above returns, so only a number without an enumerator gets here.
    throw korv::ArgumentOutOfRangeException(
        "type", fmt::format("Specified argument was out of the range of valid values. Actual value was {}.",
                            static_cast<std::int32_t>(type)));
}

Requirement Segmentation::ToRequirement() const {
    if (Check()) return Requirement::None();
    // A failed inverted condition means the player is inside the excluded group, so reaching the
    // range's lower bound would not help.
    if (!invert) {
        switch (type) {
            case SegmentationType::LevelRange: {
                std::int32_t next = 0;
                // For "10-20", level 7 gives a requirement of level 10. Level 25 is already past
                // the lower bound, so there is no next value and the result is Closed.
                if (IntRange.TryGetNextInRange(text(), Inventory::InstanceReadonly().level, next)) return Requirement::Level(next);
                break;
            }
            case SegmentationType::TimeAfterInstallRange: {
                korv::Duration next;
                if (DurationRange.TryGetNextInRange(text(), SinceInstall(), next)) {
                    // The bound is an age, so it is added to the creation time to get a moment:
                    // "7d+" on a two-day-old account gives a time five days from now.
                    return Requirement::Time(Status::InstanceReadonly().created + next);
                }
                break;
            }
            case SegmentationType::TimeAfterLastPaymentRange: {
                korv::Duration next;
                if (DurationRange.TryGetNextInRange(text(), SinceLastPayment(), next)) {
                    // Counted from the same starting point as SinceLastPayment, so the time given
                    // is when that duration reaches the lower bound.
                    return Requirement::Time(IPaymentFacts::Current().lastOrInstall() + next);
                }
                break;
            }
            case SegmentationType::NodeCompleted:
                if (const auto* node = dynamic_cast<const ExpeditionNode*>(obj.get())) {
                    return Requirement::ExpeditionNode(node, false);
                }
                break;
            default:
                break;
        }
    }
    return Requirement::Closed();
}

bool SegmentationExtensions::Check(std::span<const Segmentation> conditions) {
    for (const Segmentation& condition : conditions) {
        if (!condition.Check()) return false;
    }
    return true;
}

Requirement SegmentationExtensions::ToRequirement(std::span<const Segmentation> conditions) {
    Requirement combined = Requirement::None();
    for (const Segmentation& condition : conditions) {
        combined = combined & condition.ToRequirement();
        // A requirement that is merely unmet does not stop the loop, because a later forever one
        // still takes precedence. Once a forever one is found, the remaining conditions cannot
        // change the result.
        if (!combined.met() && combined.IsForever()) break;
    }
    return combined;
}

bool SegmentationExtensions::ReportUnknownTypes(std::span<const Segmentation> conditions, std::string_view owner) {
    bool known = true;
    for (const Segmentation& condition : conditions) {
        if (Segmentation::IsKnownType(condition.type)) continue;
        // The loop carries on after a bad entry, so one call logs all of them.
        known = false;
        korv::Logger::Current().LogError(fmt::format("[Segmentation] {}: unknown segmentation type {}", owner,
                                                     static_cast<std::int32_t>(condition.type)));
    }
    return known;
}

}  // namespace tamrows::configs
