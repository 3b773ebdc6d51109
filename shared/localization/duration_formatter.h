#pragma once

#include "shared/localization/duration_format.h"
#include "shared/localization/static_localization.h"

namespace korv::localization {

// The unit keys of the duration texts ("Misc.DurationFormatter." + field name after the static key
// pass), created on first use.
struct DurationFormatter {
    static Lkey<int>& Days();     // "[value|# день|# дня|# дней]"
    static Lkey<int>& Hours();    // "[value|# час|# часа|# часов]"
    static Lkey<int>& Minutes();  // "[value|# минута|# минуты|# минут]"
    static Lkey<int>& Seconds();  // "[value|# секунда|# секунды|# секунд]"
    static Lkey<int>& D();        // "[value]д"
    static Lkey<int>& H();        // "[value]ч"
    static Lkey<int>& M();        // "[value]м"
    static Lkey<int>& S();        // "[value]с"
    // The long and the one-letter unit sets.
    static const StandardDurationFormat::TimePartsLocale& Long();
    static const StandardDurationFormat::TimePartsLocale& Short();

    // The class as the static key pass sees it (namespace "Localization").
    static StaticKeyClass KeyClass();
};

}  // namespace korv::localization
