#pragma once

#include <string>

#include "shared/framework/core/duration.h"
#include "shared/localization/lkey.h"

namespace korv::localization {

// Turns a duration into a localized text and tells when that text next changes, so a countdown
// refreshes exactly when its shown text changes. Renders on any thread.
class DurationFormat {
public:
    virtual ~DurationFormat() = default;

    // The text of `duration`; `zero`, when given and it has a text, is shown for durations that are
    // not positive.
    virtual std::string ToString(Duration duration, const LString* zero = nullptr) const = 0;
    // The seconds until the text changes while counting down; below 1 means never.
    virtual int GetNextChange(Duration duration) const = 0;

    // Two units with plural-correct words ("1 минута 0 секунд"), and without a zero second unit.
    static const DurationFormat& Long();
    static const DurationFormat& LongWithoutZeros();
    // Two units with one-letter words ("2м 5с"), and without a zero second unit.
    static const DurationFormat& Short();
    static const DurationFormat& ShortWithoutZeros();
    // Minutes and seconds, at least two digits each ("01:05", "100:00").
    static const DurationFormat& MmSs();
};

// The two largest units of a duration, each cut down to whole units and rendered with its key.
class StandardDurationFormat final : public DurationFormat {
public:
    // The unit keys: each renders its count with the plural-correct word.
    struct TimePartsLocale {
        Lkey<int> days;
        Lkey<int> hours;
        Lkey<int> minutes;
        Lkey<int> seconds;
    };

    StandardDurationFormat(TimePartsLocale parts, bool removeZeros) : parts(std::move(parts)), removeZeros(removeZeros) {}

    std::string ToString(Duration duration, const LString* zero = nullptr) const override;
    int GetNextChange(Duration duration) const override;

    TimePartsLocale parts;
    // Leaves out a smaller unit of 0 ("1 день" in place of "1 день 0 часов").
    bool removeZeros;
};

// "mm:ss" with minutes not limited to 59.
class DurationFormatMmSs final : public DurationFormat {
public:
    std::string ToString(Duration duration, const LString* zero = nullptr) const override;
    int GetNextChange(Duration duration) const override;
};

}  // namespace korv::localization
