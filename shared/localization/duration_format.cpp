/*
 * Renders durations in seconds as text, either as up to two units or as minutes and seconds. The
 * factories return shared formats that are built on first use. GetNextChange must follow the same
 * unit thresholds as ToString, or a countdown would refresh at the wrong moment.
 */
#include "shared/localization/duration_format.h"

#include <cstdlib>

#include "shared/localization/duration_formatter.h"

namespace korv::localization {

namespace {

std::string Unit(const Lkey<int>& key, int count) { return key.GetLocalizedString(count, TextSelectionStyle::None()); }

std::string TwoDigits(int value) {
    // The sign is set aside while padding, so -5 gives "-05".
    std::string digits = std::to_string(std::abs(value));
    if (digits.size() < 2) {
        digits.insert(0, "0");
    }
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

const DurationFormat& DurationFormat::Long() {
    static const StandardDurationFormat format(DurationFormatter::Long(), false);
    return format;
}

const DurationFormat& DurationFormat::LongWithoutZeros() {
    static const StandardDurationFormat format(DurationFormatter::Long(), true);
    return format;
}

const DurationFormat& DurationFormat::Short() {
    static const StandardDurationFormat format(DurationFormatter::Short(), false);
    return format;
}

const DurationFormat& DurationFormat::ShortWithoutZeros() {
    static const StandardDurationFormat format(DurationFormatter::Short(), true);
    return format;
}

const DurationFormat& DurationFormat::MmSs() {
    static const DurationFormatMmSs format;
    return format;
}

std::string StandardDurationFormat::ToString(Duration duration, const LString* zero) const {
    const int s = duration.value;
    if (s <= 0) {
        if (zero != nullptr) {
            // A zero string without a text falls through to the count of 0 seconds.
            if (auto text = zero->Text()) {
                return *text;
            }
        }
        return Unit(parts.seconds, 0);
    }
    const auto pair = [this](const Lkey<int>& large, int largeCount, const Lkey<int>& small, int smallCount) {
        if (smallCount >= 1 || !removeZeros) {
            return Unit(large, largeCount) + " " + Unit(small, smallCount);
        }
        return Unit(large, largeCount);
    };
    // What is left below the second unit is dropped: 90061 gives 1 day and 1 hour, since 90061 %
    // 86400 is 3661, and the last 61 seconds do not show.
    if (s >= 86400) {
        return pair(parts.days, s / 86400, parts.hours, s % 86400 / 3600);
    }
    if (s >= 3600) {
        return pair(parts.hours, s / 3600, parts.minutes, s % 3600 / 60);
    }
    if (s >= 60) {
        return pair(parts.minutes, s / 60, parts.seconds, s % 60);
    }
    return Unit(parts.seconds, s);
}

int StandardDurationFormat::GetNextChange(Duration duration) const {
    const int s = duration.value;
    if (s < 1) {
        return -1;
    }
    if (s >= 86400) {
        // Hours are the smallest unit shown here, so the text holds until the rest of the current
        // hour has passed, plus one second.
        return s % 3600 + 1;
    }
    if (s < 3600) {
        return 1;
    }
    // For 7384 (2 h 3 min 4 s) the result is 5: at 7380 the text still says 3 minutes, at 7379 it
    // says 2.
    return s % 60 + 1;
}

std::string DurationFormatMmSs::ToString(Duration duration, const LString* /*zero*/) const {
    return TwoDigits(duration.value / 60) + ":" + TwoDigits(duration.value % 60);
}

int DurationFormatMmSs::GetNextChange(Duration duration) const { return duration.value < 1 ? -1 : 1; }

}  // namespace korv::localization
