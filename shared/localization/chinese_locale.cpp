/*
 * Rejects text containing a listed word, using one lower-cased word list shared by the whole
 * process. CensorString builds the list on first use from its own censorWords and keeps it until
 * ResetCensorWords. One mutex guards the building, searching and clearing of the list.
 */
#include "shared/localization/chinese_locale.h"

#include <mutex>
#include <vector>

#include "shared/runtime/build_version.h"
#include "shared/localization/detail/text.h"

namespace korv::localization {

namespace {

struct CensorWordsSet {
    std::mutex mutex;
    std::optional<std::vector<std::string>> words;
};

CensorWordsSet& Censor() {
    // Allocated once and never deleted, so the set stays usable while other static objects are
    // being destroyed.
    static auto* set = new CensorWordsSet();
    return *set;
}

std::vector<std::string> SplitWords(const std::optional<std::string>& text) {
    std::vector<std::string> words;
    if (!text) {
        return words;
    }
    std::size_t start = 0;
    while (start <= text->size()) {
        std::size_t end = text->find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text->size();
        }
        // Skips empty lines, including the gap inside "\r\n". An empty word would be found in
        // every string and reject all input.
        if (end > start) {
            words.push_back(detail::ToLowerInvariant(std::string_view(*text).substr(start, end - start)));
        }
        start = end + 1;
    }
    return words;
}

}  // namespace

std::optional<std::string> ChineseLocale::CensorString(const std::string& s) const {
    if (!BuildVersion::Chinese) {
        return s;
    }
    auto& censor = Censor();
    std::lock_guard lock(censor.mutex);
    // Tests whether a list was built, not whether it has words: an absent censorWords stores an
    // empty list, and later changes to the field have no effect until a reset.
    if (!censor.words) {
        censor.words = SplitWords(censorWords);
    }
    const std::string lower = detail::ToLowerInvariant(s);
    for (const auto& word : *censor.words) {
        if (lower.find(word) != std::string::npos) {
            return std::nullopt;
        }
    }
    return s;
}

bool ChineseLocale::IsChineseString(const std::string& s) { return detail::ContainsCjkUnifiedIdeograph(s); }

void ChineseLocale::ResetCensorWords() {
    auto& censor = Censor();
    std::lock_guard lock(censor.mutex);
    censor.words.reset();
}

}  // namespace korv::localization
