#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/text/fonts.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_settings.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_graphic.h"

namespace engine::ui {

// A graphic that draws a text over its rect: `text` (UTF-8) in the font named `font` (found through
// text::Fonts; a name it lacks draws in text::Fonts::kFallback, with one warning per label and
// name), at `size` pixels, with `style`, `lineSpacing`, `alignment` in the rect, lines wrapped at
// the rect's width with `wrap`, and markup read with `richText`. The text's colour is the graphic's
// `color`. Setting any of them marks the mesh for rebuilding and the layout for the next layout
// phase. The mesh holds four vertices per code point of the text (see text::CharacterQuads), uv
// x carrying the glyph atlas page in its integer part; mesh hooks run after it. It gives the layout
// its preferred size and shows a text input's text. Main thread.
class TextLabel : public UiGraphic, public LayoutInput, public ShownText {
public:
    // Called after the label built its mesh, with its text, its layout and the mesh being filled.
    using MeshHook = std::function<void(const std::string& text, const text::TextLayout& layout, UiMeshBuilder& mesh)>;

    // The texture the labels draw with: an atlas page (see text::GlyphAtlas).
    static const render::Texture& AtlasTexture();

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    const std::string& font() const { return font_; }
    void SetFont(std::string name);
    text::FontStyle style() const { return style_; }
    void SetStyle(text::FontStyle style);
    float size() const { return size_; }
    void SetSize(float size);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    text::TextAlignment alignment() const { return alignment_; }
    void SetAlignment(text::TextAlignment alignment);
    bool wrap() const { return wrap_; }
    void SetWrap(bool on);

    // The font it draws with: the named one, or the fallback (announced once per name); null when
    // neither is there.
    std::shared_ptr<const text::Font> UsedFont();
    // The layout of the text at the rect's width, shaped again only when the text, a setting, the
    // colour, the font or the rect's width changed since the last call.
    const text::TextLayout& Layout();
    // How many times Layout shaped the text.
    std::uint64_t LayoutCount() const { return layouts_; }
    // Adds `hook` after those added before; it runs on every mesh build while the subscription
    // lives. A hook that throws is logged as a warning with the label's path, and the mesh stays as
    // far as it got (the hooks after it do not run for that build).
    [[nodiscard]] core::Subscription AddMeshHook(MeshHook hook) { return hooks_.Subscribe(std::move(hook)); }

    const render::Texture& DrawnTexture() const override;
    void BuildMesh(UiMeshBuilder& mesh) override;
    // Horizontal: the widest line unwrapped; vertical: the height of the lines at the rect's width.
    void CalculateInput(Axis axis) override;
    LayoutSizes Sizes(Axis axis) const override;
    void ShowText(const std::string& text) override { SetText(text); }

private:
    // The mesh and the layout are out of date.
    void Changed();
    // Sets `field` to `value`, and when that changed it, calls Changed.
    template <class T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        Changed();
    }

    std::string text_;
    bool richText_ = true;
    std::string font_{text::Fonts::kFallback};
    text::FontStyle style_ = text::FontStyle::Normal;
    float size_ = 14;
    float lineSpacing_ = 1;
    text::TextAlignment alignment_ = text::TextAlignment::UpperLeft;
    bool wrap_ = true;

    core::Signal<const std::string&, const text::TextLayout&, UiMeshBuilder&> hooks_;
    // What the cached layout was made from.
    std::string laidText_;
    text::TextSettings laidSettings_;
    float laidWidth_ = 0;
    bool laidOut_ = false;
    // A setting changed since the last Layout; the font registry's generation then.
    bool settingsChanged_ = true;
    std::uint64_t fontsGeneration_ = 0;
    text::TextLayout layout_;
    std::uint64_t layouts_ = 0;
    // The font name the fallback was last announced for.
    std::string warnedFont_;
    std::array<LayoutSizes, 2> sizes_{};
};

}  // namespace engine::ui
