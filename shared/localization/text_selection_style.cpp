/*
 * Holds the opening and closing tags put around highlighted text and hands them out one at a time
 * through GetMarkup. The tags are finished strings, so a colour is turned into hex once, when
 * Color builds the style. Bold and None return shared constant objects, while Color returns a new
 * one.
 */
#include "shared/localization/text_selection_style.h"

#include <algorithm>

#include <fmt/format.h>

#include "shared/framework/core/arithmetic.h"

namespace korv::localization {

namespace {

int ColorByte(float channel) {
    // Rounding comes before clamping: 1.2 gives 306, cut to 255. Without the clamp 306 would print
    // as three hex digits, because the format sets only a minimum width.
    return std::clamp(RoundToInt32(static_cast<double>(channel) * 255.0), 0, 255);
}

}  // namespace

TextSelectionStyle::TextSelectionStyle(std::string selectionStart, std::string selectionEnd,
                                       std::string altSelectionStart, std::string altSelectionEnd)
    : selectionStart(std::move(selectionStart)),
      selectionEnd(std::move(selectionEnd)),
      altSelectionStart(std::move(altSelectionStart)),
      altSelectionEnd(std::move(altSelectionEnd)) {}

const std::string& TextSelectionStyle::GetMarkup(MarkupTag tag) const {
    // The result is a reference, so the empty text has to outlive the call.
    static const std::string empty;
    switch (tag) {
        case MarkupTag::SelectionStart: return selectionStart;
        case MarkupTag::SelectionEnd: return selectionEnd;
        case MarkupTag::AltSelectionStart: return altSelectionStart;
        case MarkupTag::AltSelectionEnd: return altSelectionEnd;
        default: return empty;
    }
}

TextSelectionStyle TextSelectionStyle::Color(float red, float green, float blue, bool bold) {
    const std::string open = fmt::format("<color='#{:02X}{:02X}{:02X}'>", ColorByte(red), ColorByte(green), ColorByte(blue));
    if (bold) {
        return TextSelectionStyle("<b>" + open, "</color></b>", "<i>", "</i>");
    }
    return TextSelectionStyle(open, "</color>", "<i>", "</i>");
}

const TextSelectionStyle& TextSelectionStyle::Bold() {
    static const TextSelectionStyle style("<b>", "</b>", "<i>", "</i>");
    return style;
}

const TextSelectionStyle& TextSelectionStyle::None() {
    static const TextSelectionStyle style;
    return style;
}

}  // namespace korv::localization
