#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shared/localization/lstring.h"

namespace korv::localization {
class Locale;
}

namespace tamrows {

// Hides offensive words in text other players typed (nicknames, invited friends' names) before it
// is shown. Matching ignores case and repeated letters, so stretching a word does not get it past;
// every character of a hit, repeats included, becomes "*". Words inside a harmless word of the
// locale's white list stay. The filter censors, it never rejects. Main thread only (it reuses one
// position buffer).
class ObsceneFilter {
public:
    // A player's text, filtered once when it was wrapped (a later locale change does not filter
    // it again).
    class LFilteredUserInput final : public korv::localization::LString {
    public:
        explicit LFilteredUserInput(std::optional<std::string> filtered) : filtered(std::move(filtered)) {}
        std::optional<std::string> Text() const override { return filtered; }
        const korv::localization::ILkey* keySource() const override { return nullptr; }
        bool empty() const override { return !filtered || filtered->empty(); }

        const std::optional<std::string> filtered;
    };

    // CensorString(s, current locale).
    static std::string CensorString(const std::string& s);
    // The text with every hit of the locale's hide list replaced by "*"; the text unchanged when
    // there is no locale or its hide list is empty.
    static std::string CensorString(const std::string& s, const korv::localization::Locale* locale);
    // A text for the text components: "-" for null or empty input, else the censored input.
    static std::shared_ptr<korv::localization::LString> ToFilteredUserInput(const std::optional<std::string>& unfilteredInput);
};

}  // namespace tamrows
