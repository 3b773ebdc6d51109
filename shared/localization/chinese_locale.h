#pragma once

#include <optional>
#include <string>

#include "shared/localization/locale.h"

namespace korv::localization {

// The partner edition's locale: player input containing a word of the censor list is rejected.
// Outside the partner edition (BuildVersion::Chinese false) nothing is rejected and the list is
// never read.
class ChineseLocale final : public Locale {
public:
    using Locale::Locale;

    // The censor word list's text: one word per line.
    std::optional<std::string> censorWords;

    // None when `s` contains a listed word (letter case ignored), else `s` unchanged. The word
    // list is built once, from the first locale that censors, and shared by all instances.
    std::optional<std::string> CensorString(const std::string& s) const override;

    // Whether `s` holds a character of the CJK Unified Ideographs block.
    static bool IsChineseString(const std::string& s);

    // Forgets the built word list (tests).
    static void ResetCensorWords();
};

}  // namespace korv::localization
