#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/localization/detail/field_getters.h"
#include "shared/localization/locale.h"
#include "shared/localization/template_value.h"
#include "shared/localization/text_selection_style.h"

namespace korv::localization {

// Parameterized text templates. Only "[", "#" and "*" are special:
// - "[name]" shows the argument value `name`; "[name|alt0|alt1|...]" shows the alternative
//   chosen by the plural form of an integer value (the first one for other values), where "#"
//   inside an alternative is the bracket's value; a "[" without "]" shows the rest as text;
// - "#" at the top level shows the whole argument;
// - "*text*" highlights (selection markup), "**text**" highlights alternatively.
// Every value is wrapped in the style's selection markup.
template <class... T>
class LParamStringBuilder;

// The non-generic part: the parser, the renderer and the shared text buffer.
template <>
class LParamStringBuilder<> {
public:
    // Reads a shown value out of an argument (pointed to, of the builder's argument type).
    using LocalizationFieldGetter = std::function<TemplateValue(const void* argument)>;
    // Makes the getter for an argument name (at parse time).
    using GetterFactory = std::function<LocalizationFieldGetter(std::string_view name)>;

    enum MarkupFlags { None = 0, Selected = 1, AltSelected = 2 };

    struct PieceArr;
    // One parsed construct: the literal text before it, a markup tag, the value to show and the
    // alternatives to choose from.
    struct Piece {
        std::string literal;
        MarkupTag markupTag = MarkupTag::None;
        LocalizationFieldGetter arg;
        std::vector<PieceArr> subpieces;
    };
    // One parsed alternative.
    struct PieceArr {
        std::vector<Piece> items;
    };

    static constexpr char TemplateSeparator = '|';
    static constexpr std::string_view ImportantCharsWithMarkup = "[#*";

    // The pieces of one template or alternative; `scope` is what "#" stands for (empty at the top
    // level, where "#" is `whole`). Names are resolved through `factory` once, here.
    static std::vector<Piece> FindPieces(std::string_view text, const LocalizationFieldGetter& scope,
                                         const GetterFactory& factory, const LocalizationFieldGetter& whole);
    // Appends the rendering of `pieces` for the argument `obj` with the style.
    static void BuildPieces(std::string& builder, const std::vector<Piece>& pieces, const void* obj,
                            const TextSelectionStyle& selection);
    // BuildPieces into the shared text buffer (taken by atomic exchange; a rendering that finds it
    // taken uses its own), returning the text.
    static std::string Render(const std::vector<Piece>& pieces, const void* obj, const TextSelectionStyle& selection);

    // Parses and renders a template without caching anything.
    template <class T>
    static std::string Build(std::string_view text, const T& data, const TextSelectionStyle& selectionStyle);
};

// The parsed template of one key for the argument type T, stamped with the locale version it was
// parsed under. Parsing and rendering may run on several threads; the parsed pieces are swapped
// under a lock and rendered outside it.
template <class T>
class LParamStringBuilder<T> {
public:
    using LocalizationFieldGetter = LParamStringBuilder<>::LocalizationFieldGetter;
    using Pieces = std::vector<LParamStringBuilder<>::Piece>;

    // The getter for an argument name, by the argument type's kind (see field_getters.h).
    static LocalizationFieldGetter FieldGetter(std::string_view name) { return detail::MakeFieldGetter<T>(name); }

    // True when never parsed, parsed from no template, or parsed under another locale version.
    bool TemplateOutOfDate() const {
        std::lock_guard lock(mutex_);
        return !pieces_ || lastLangVersion_ != Locale::langVersion();
    }
    // Parses `text` (none gives no pieces) and stamps the current locale version.
    void ParseTemplate(const std::optional<std::string>& text) {
        std::shared_ptr<const Pieces> parsed;
        if (text) {
            parsed = std::make_shared<const Pieces>(LParamStringBuilder<>::FindPieces(
                *text, {}, [](std::string_view name) { return FieldGetter(name); }, detail::WholeGetter<T>()));
        }
        std::lock_guard lock(mutex_);
        lastLangVersion_ = Locale::langVersion();
        pieces_ = std::move(parsed);
    }
    // Forgets the parsed template (the next rendering parses again).
    void Reset() {
        std::lock_guard lock(mutex_);
        lastLangVersion_ = Locale::langVersion();
        pieces_.reset();
    }
    // The rendered text; without pieces, the argument's own text form.
    std::string Build(const T& data, const TextSelectionStyle& selectionStyle) const {
        std::shared_ptr<const Pieces> pieces;
        {
            std::lock_guard lock(mutex_);
            pieces = pieces_;
        }
        if (!pieces) {
            return TemplateValueText(ToTemplateValue(data));
        }
        return LParamStringBuilder<>::Render(*pieces, &data, selectionStyle);
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const Pieces> pieces_;
    std::int32_t lastLangVersion_ = 0;
};

template <class T>
std::string LParamStringBuilder<>::Build(std::string_view text, const T& data, const TextSelectionStyle& selectionStyle) {
    LParamStringBuilder<T> builder;
    builder.ParseTemplate(std::string(text));
    return builder.Build(data, selectionStyle);
}

}  // namespace korv::localization
