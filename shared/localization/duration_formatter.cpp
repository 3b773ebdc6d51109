/*
 * Holds one shared set of unit keys for duration texts and groups them into a long and a
 * one-letter set. The accessors all go through Keys(), so rendering and the static key pass work
 * on the same key objects.
 */
#include "shared/localization/duration_formatter.h"

namespace korv::localization {

namespace {

// Created together on first use.
struct UnitKeys {
    // Three Russian plural forms, as in 1 день, 2 дня, 5 дней.
    Lkey<int> days = "[value|# день|# дня|# дней]";
    Lkey<int> hours = "[value|# час|# часа|# часов]";
    Lkey<int> minutes = "[value|# минута|# минуты|# минут]";
    Lkey<int> seconds = "[value|# секунда|# секунды|# секунд]";
    Lkey<int> d = "[value]д";
    Lkey<int> h = "[value]ч";
    Lkey<int> m = "[value]м";
    Lkey<int> s = "[value]с";
};

UnitKeys& Keys() {
    // A function-local static, so the keys are ready even when another static's initializer asks
    // first.
    static UnitKeys keys;
    return keys;
}

}  // namespace

Lkey<int>& DurationFormatter::Days() { return Keys().days; }
Lkey<int>& DurationFormatter::Hours() { return Keys().hours; }
Lkey<int>& DurationFormatter::Minutes() { return Keys().minutes; }
Lkey<int>& DurationFormatter::Seconds() { return Keys().seconds; }
Lkey<int>& DurationFormatter::D() { return Keys().d; }
Lkey<int>& DurationFormatter::H() { return Keys().h; }
Lkey<int>& DurationFormatter::M() { return Keys().m; }
Lkey<int>& DurationFormatter::S() { return Keys().s; }

const StandardDurationFormat::TimePartsLocale& DurationFormatter::Long() {
    // Copied handles share the key objects, so a key text set later also reaches this set. The
    // order must match TimePartsLocale: all four have one type, and a swap would still compile.
    static const StandardDurationFormat::TimePartsLocale parts{Days(), Hours(), Minutes(), Seconds()};
    return parts;
}

const StandardDurationFormat::TimePartsLocale& DurationFormatter::Short() {
    static const StandardDurationFormat::TimePartsLocale parts{D(), H(), M(), S()};
    return parts;
}

StaticKeyClass DurationFormatter::KeyClass() {
    StaticKeyClass type;
    type.name = "DurationFormatter";
    type.nameSpace = "Localization";
    // The names become part of the key texts, so renaming one changes which translation is looked
    // up.
    type.fields = {StaticKeyField::Key("Days", Days()),       StaticKeyField::Key("Hours", Hours()),
                   StaticKeyField::Key("Minutes", Minutes()), StaticKeyField::Key("Seconds", Seconds()),
                   StaticKeyField::Key("D", D()),             StaticKeyField::Key("H", H()),
                   StaticKeyField::Key("M", M()),             StaticKeyField::Key("S", S())};
    return type;
}

}  // namespace korv::localization
