/*
 * Parses template text into a tree of pieces and renders that tree against an argument object.
 * FindPieces resolves bracketed names to getters through the supplied factory and calls itself for
 * the alternatives inside a bracket. Render takes the shared buffer and hands it to BuildPieces,
 * which writes literals, markup and argument values and lets the current locale choose among
 * alternatives. The functions in `detail` format floats, parse tuple indices and log missing
 * members.
 */
#include "shared/localization/param_string_builder.h"

#include <algorithm>
#include <atomic>
#include <charconv>

#include <fmt/format.h>

#include "shared/framework/core/logger.h"

namespace korv::localization {

namespace {

using Builder = LParamStringBuilder<>;

// The one shared rendering buffer; null while a rendering holds it.
std::atomic<std::string*> cachedBuilder{nullptr};

// Returns at least one part, even for empty text, so callers may use front() unchecked. The parts
// are views into `text` and must not outlive it.
std::vector<std::string_view> SplitAlternatives(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto separator = text.find(Builder::TemplateSeparator, start);
        if (separator == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, separator - start));
        start = separator + 1;
    }
}

}  // namespace

// Integers are written without digit grouping, so 1234 gives "1234" where a Lint gives "1 234". An
// unset value or a null string gives empty text.
std::string TemplateValueText(const TemplateValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(std::int32_t number) const { return std::to_string(number); }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(const LStringPtr& string) const { return string ? string->ToString() : std::string(); }
    };
    return std::visit(Visitor{}, value);
}

namespace detail {

namespace {

// Rewrites fmt's shortest form with the runtime's spelling of exponents and special values.
std::string FixFloatText(std::string text) {
    if (const auto e = text.find('e'); e != std::string::npos) {
        // Skips the 'e' and its sign. A one-digit exponent is padded to two, so "1e-5" becomes
        // "1E-05", while "1e+20" becomes "1E+20".
        const std::string_view exponent = std::string_view(text).substr(e + 2);
        std::string fixed = text.substr(0, e);
        fixed.append(1, 'E').append(1, text[e + 1]);
        if (exponent.size() < 2) {
            fixed.append(1, '0');
        }
        fixed.append(exponent);
        return fixed;
    }
    if (text == "inf") return "∞";
    if (text == "-inf") return "-∞";
    if (text == "nan" || text == "-nan") return "NaN";
    return text;
}

}  // namespace

std::string FormatFloat(double value) { return FixFloatText(fmt::format("{}", value)); }
// A separate overload, because widening to double first would make the shortest form of 0.1f come
// out as 0.10000000149011612.
std::string FormatFloat(float value) { return FixFloatText(fmt::format("{}", value)); }

FieldGetterFunction ConstantGetter(std::string text) {
    return [text = std::move(text)](const void*) { return TemplateValue(text); };
}

std::optional<int> ParseTupleIndex(std::string_view name) {
    std::string_view digits = name;
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!digits.empty() && isSpace(digits.front())) digits.remove_prefix(1);
    while (!digits.empty() && isSpace(digits.back())) digits.remove_suffix(1);
    // std::from_chars accepts a leading minus but no plus, so the plus is removed by hand. Without
    // the check that follows, "+-3" would pass as -3.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') digits = {};
    }
    int index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Requires the whole text to be consumed, so "3x" is rejected, as is a number too large for
    // int. A plain "-3" is returned as -3; the range is not checked here.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        Logger::Current().LogWarning(fmt::format("Cannot parse arg template {} as int for tuple", name));
        return std::nullopt;
    }
    return index;
}

void LogMissingMember(const std::string& typeName, std::string_view name) {
    Logger::Current().LogError(fmt::format("Object of type {} does not have gettable member named {}", typeName, name));
}

}  // namespace detail

// Each piece holds the literal before a special character plus what that character adds: "Hi
// [name] there" gives "Hi " with the getter for `name`, then " there". `scope` is the argument of
// the enclosing bracket and `whole` the fallback for '#' outside one.
std::vector<Builder::Piece> Builder::FindPieces(std::string_view text, const LocalizationFieldGetter& scope,
                                                const GetterFactory& factory, const LocalizationFieldGetter& whole) {
    std::vector<Piece> pieces;
    // Local to each call, so markup opened inside an alternative is also closed inside it.
    int flags = None;
    std::size_t position = 0;
    while (position < text.size()) {
        const auto special = text.find_first_of(ImportantCharsWithMarkup, position);
        if (special == std::string_view::npos) {
            pieces.push_back(Piece{std::string(text.substr(position)), MarkupTag::None, {}, {}});
            break;
        }
        std::string literal(text.substr(position, special - position));
        const char c = text[special];
        if (c == '#') {
            pieces.push_back(Piece{std::move(literal), MarkupTag::None, scope ? scope : whole, {}});
            position = special + 1;
        } else if (c == '*') {
            // Closing a selection is tested before looking for "**". In "*a**b*" the second star
            // therefore ends the first selection and the third starts another.
            if (flags & Selected) {
                flags &= ~Selected;
                pieces.push_back(Piece{std::move(literal), MarkupTag::SelectionEnd, {}, {}});
                position = special + 1;
            } else if (special + 1 < text.size() && text[special + 1] == '*') {
                const bool wasSet = flags & AltSelected;
                flags ^= AltSelected;
                pieces.push_back(Piece{std::move(literal), wasSet ? MarkupTag::AltSelectionEnd : MarkupTag::AltSelectionStart, {}, {}});
                position = special + 2;
            } else {
                flags |= Selected;
                pieces.push_back(Piece{std::move(literal), MarkupTag::SelectionStart, {}, {}});
                position = special + 1;
            }
        } else {
            const auto close = text.find(']', special + 1);
            // Without a closing bracket the rest, including the literal before the bracket, stays
            // plain text.
            if (close == std::string_view::npos) {
                pieces.push_back(Piece{std::string(text.substr(position)), MarkupTag::None, {}, {}});
                break;
            }
            const auto parts = SplitAlternatives(text.substr(special + 1, close - special - 1));
            Piece piece{std::move(literal), MarkupTag::None, factory(parts.front()), {}};
            for (std::size_t i = 1; i < parts.size(); ++i) {
                // The bracket's own getter becomes the scope, so '#' inside an alternative writes
                // the value that selected it.
                piece.subpieces.push_back(PieceArr{FindPieces(parts[i], piece.arg, factory, whole)});
            }
            pieces.push_back(std::move(piece));
            position = close + 1;
        }
    }
    if (flags & Selected) {
        pieces.push_back(Piece{{}, MarkupTag::SelectionEnd, {}, {}});
    }
    if (flags & AltSelected) {
        pieces.push_back(Piece{{}, MarkupTag::AltSelectionEnd, {}, {}});
    }
    return pieces;
}

void Builder::BuildPieces(std::string& builder, const std::vector<Piece>& pieces, const void* obj,
                          const TextSelectionStyle& selection) {
    for (const auto& piece : pieces) {
        builder += piece.literal;
        if (piece.markupTag != MarkupTag::None) {
            builder += selection.GetMarkup(piece.markupTag);
        }
        // A piece without a getter writes no value, and its alternatives are skipped too.
        if (!piece.arg) {
            continue;
        }
        builder += selection.selectionStart;
        const TemplateValue value = piece.arg(obj);
        if (piece.subpieces.empty()) {
            builder += TemplateValueText(value);
        } else {
            const int count = static_cast<int>(piece.subpieces.size());
            // Form 0 is used for a single alternative and for values that are not integers. With
            // two alternatives and the base plural rule, 1 picks the first and 5 the second.
            int form = 0;
            if (count >= 2) {
                if (const auto* number = std::get_if<std::int32_t>(&value)) {
                    // A plural rule of a locale that breaks its contract must not index past the end.
                    form = std::clamp(Locale::GetCountableForm(*number, count), 0, count - 1);
                }
            }
            BuildPieces(builder, piece.subpieces[form].items, obj, selection);
        }
        builder += selection.selectionEnd;
    }
}

std::string Builder::Render(const std::vector<Piece>& pieces, const void* obj, const TextSelectionStyle& selection) {
    // Taking the buffer leaves null behind, so a rendering on another thread, or one started by an
    // argument of this one, allocates its own.
    std::unique_ptr<std::string> buffer(cachedBuilder.exchange(nullptr, std::memory_order_acq_rel));
    if (!buffer) {
        buffer = std::make_unique<std::string>();
    }
    BuildPieces(*buffer, pieces, obj, selection);
    // Copied rather than moved, so the buffer goes back with its capacity for reuse.
    std::string text = *buffer;
    buffer->clear();
    // The last rendering to finish leaves its buffer for the next one.
    delete cachedBuilder.exchange(buffer.release(), std::memory_order_acq_rel);
    return text;
}

}  // namespace korv::localization
