#include "shared/profile/obscene_filter.h"

#include <vector>

#include "shared/localization/locale.h"

namespace tamrows {

namespace {

using korv::localization::Locale;

// Position k: index in the input text (in characters) of the k-th cleaned character; one more
// entry holds the input's length.
std::vector<std::size_t> positions;

// The characters of a UTF-8 text; a byte that starts no valid sequence stands for itself.
std::u32string Decode(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        bool valid = length != 0 && i + length <= text.size();
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(b);
            ++i;
            continue;
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

std::string Encode(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Lower case for the Latin, Latin-1 and Cyrillic letters the word lists are written in.
char32_t Lower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x410 && c <= 0x42F)) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

// The text lower-cased with runs of one repeated character folded into one.
std::u32string Clean(const std::u32string& text) {
    positions.clear();
    std::u32string cleaned;
    char32_t last = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = Lower(text[i]);
        if (c != last) {
            cleaned.push_back(c);
            positions.push_back(i);
            last = c;
        }
    }
    positions.push_back(text.size());
    return cleaned;
}

// The next hit of `word` in `cleaned` at or after `from` that lies inside no first occurrence of a
// harmless word; npos when none.
std::size_t FindHit(const std::u32string& cleaned, const std::u32string& word, std::size_t from,
                    const std::vector<std::u32string>& harmless) {
    while (true) {
        const std::size_t p = cleaned.find(word, from);
        if (p == std::u32string::npos || harmless.empty()) return p;
        bool excused = false;
        for (const std::u32string& h : harmless) {
            const std::size_t b = cleaned.find(h);
            if (b != std::u32string::npos && p >= b && p + word.size() <= b + h.size()) {
                excused = true;
                break;
            }
        }
        if (!excused) return p;
        from = p + 1;
    }
}

}  // namespace

std::string ObsceneFilter::CensorString(const std::string& s) { return CensorString(s, Locale::current().get()); }

std::string ObsceneFilter::CensorString(const std::string& s, const Locale* locale) {
    if (locale == nullptr || locale->blacklist.empty()) return s;
    std::vector<std::u32string> harmless;
    for (const std::string& h : locale->whitelist) harmless.push_back(Decode(h));
    std::u32string result = Decode(s);
    std::u32string cleaned = Clean(result);
    bool changed = false;
    for (const std::string& listed : locale->blacklist) {
        const std::u32string word = Decode(listed);
        // An empty word would match everywhere without ever consuming text.
        if (word.empty()) continue;
        std::size_t p = 0;
        while ((p = FindHit(cleaned, word, p, harmless)) != std::u32string::npos) {
            for (std::size_t i = positions[p]; i < positions[p + word.size()]; ++i) result[i] = U'*';
            // Starred in the cleaned text too, so later words and searches do not meet it again.
            for (std::size_t i = p; i < p + word.size(); ++i) cleaned[i] = U'*';
            changed = true;
        }
    }
    return changed ? Encode(result) : s;
}

std::shared_ptr<korv::localization::LString> ObsceneFilter::ToFilteredUserInput(
    const std::optional<std::string>& unfilteredInput) {
    if (!unfilteredInput || unfilteredInput->empty()) return std::make_shared<LFilteredUserInput>("-");
    return std::make_shared<LFilteredUserInput>(CensorString(*unfilteredInput));
}

}  // namespace tamrows
