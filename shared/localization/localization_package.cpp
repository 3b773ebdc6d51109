/*
 * Normalises the texts of a translation table in place, replacing two character sequences in every
 * language column of every entry.
 */
#include "shared/localization/localization_package.h"

#include <string_view>

namespace korv::localization {

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Resuming behind the inserted text keeps a replacement from being searched again.
        pos += to.size();
    }
}

}  // namespace

void LocalizationPackage::PostFix() {
    for (auto& entry : keys) {
        for (auto& value : entry.values) {
            ReplaceAll(value, "&nbsp;", "\u00A0");
            ReplaceAll(value, "...", "\u2026");
        }
    }
}

}  // namespace korv::localization
