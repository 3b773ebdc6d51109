#pragma once

#include <string>

namespace korv::localization {

// The tags a template puts around highlighted parts of its text.
enum class MarkupTag { None = 0, SelectionStart = 1, SelectionEnd = 2, AltSelectionStart = 3, AltSelectionEnd = 4 };

// The markup written around highlighted argument values and marked parts of a template: four
// texts, empty ones writing nothing.
struct TextSelectionStyle {
    std::string selectionStart;
    std::string selectionEnd;
    std::string altSelectionStart;
    std::string altSelectionEnd;

    TextSelectionStyle() = default;
    TextSelectionStyle(std::string selectionStart, std::string selectionEnd, std::string altSelectionStart,
                       std::string altSelectionEnd);

    // The text of a tag; the empty text for MarkupTag::None and unknown tags.
    const std::string& GetMarkup(MarkupTag tag) const;

    // A colour highlight: "<color='#RRGGBB'>" ... "</color>", inside "<b>" ... "</b>" when `bold`;
    // the alternative highlight is italic. Channels are 0..1 and rounded to 0..255 (alpha unused).
    static TextSelectionStyle Color(float red, float green, float blue, bool bold);

    // "<b>", "</b>", "<i>", "</i>".
    static const TextSelectionStyle& Bold();
    // No markup at all.
    static const TextSelectionStyle& None();
};

}  // namespace korv::localization
