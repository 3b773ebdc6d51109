#pragma once

#include <string>
#include <vector>

namespace korv::localization {

// The translation table the authoring tools turn into locale assets; the game never loads one.
struct LocalizationPackage {
    // One key with one text per language column.
    struct Entry {
        std::string key;
        std::vector<std::string> values;
    };

    std::string pagePrefix;
    std::vector<std::string> languages;
    std::vector<Entry> keys;

    // Rewrites every value: "&nbsp;" becomes U+00A0, then "..." becomes U+2026 (so four dots
    // become the ellipsis followed by one dot).
    void PostFix();
};

}  // namespace korv::localization
