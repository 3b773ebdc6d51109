/*
 * Turns a label's text and settings into textured quads by way of a cached text layout. Changed
 * marks the mesh and the rect for rebuilding, and Layout then shapes the text again only if its
 * inputs really differ. BuildMesh and CalculateInput both read that layout, so measuring and
 * drawing agree. Sizes only returns what CalculateInput last stored for the axis.
 */
#include "engine/ui/text_label.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/text/character_quads.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

const render::Texture& TextLabel::AtlasTexture() {
    // Made on the first call and then shared, so each label without a mainTexture refers to the
    // same object.
    static const render::Texture atlas{"GlyphAtlas", text::GlyphAtlas::kPageSize, text::GlyphAtlas::kPageSize};
    return atlas;
}

void TextLabel::Changed() {
    // Only turns off the quick check in Layout; the full comparison there can still keep the old
    // layout.
    settingsChanged_ = true;
    MarkMeshDirty();
    // New text can change the preferred size, so the surrounding layout has to run again too.
    if (const UiRect* rect = Rect()) ui::Layout::MarkForRebuild(*rect);
}

void TextLabel::SetText(std::string text) { Set(text_, std::move(text)); }
void TextLabel::SetRichText(bool on) { Set(richText_, on); }
void TextLabel::SetFont(std::string name) { Set(font_, std::move(name)); }
void TextLabel::SetStyle(text::FontStyle style) { Set(style_, style); }
void TextLabel::SetSize(float size) { Set(size_, size); }
void TextLabel::SetLineSpacing(float spacing) { Set(lineSpacing_, spacing); }
void TextLabel::SetAlignment(text::TextAlignment alignment) { Set(alignment_, alignment); }
void TextLabel::SetWrap(bool on) { Set(wrap_, on); }

std::shared_ptr<const text::Font> TextLabel::UsedFont() {
    if (auto named = text::Fonts::Find(font_)) return named;
    // The fallback is named only when there is one to draw with: a missing fallback (or a label
    // that names the fallback itself, which is then missing too) draws nothing.
    std::shared_ptr<const text::Font> fallback =
        font_ == text::Fonts::kFallback ? nullptr : text::Fonts::Find(text::Fonts::kFallback);
    // Remembers the name last warned about, so repeated layouts with the same missing font log
    // once, while another missing name logs again.
    if (warnedFont_ != font_) {
        warnedFont_ = font_;
        core::Log::Warning("[TextLabel] " + Owner().Path() + ": no font \"" + font_ + "\"; " +
                           (fallback                         ? "drawing with " + fallback->name()
                            : font_ == text::Fonts::kFallback ? std::string("it is the fallback font, so there is none; drawing nothing")
                                                              : "no fallback font \"" + std::string(text::Fonts::kFallback) +
                                                                    "\" either; drawing nothing"));
    }
    return fallback;
}

const text::TextLayout& TextLabel::Layout() {
    const float width = PixelAdjustedRect().width;
    // The frame-by-frame case: nothing changed, checked without building the settings.
    if (laidOut_ && !settingsChanged_ && width == laidWidth_ && color == laidSettings_.color &&
        fontsGeneration_ == text::Fonts::Generation()) {
        return layout_;
    }
    // The flag and the generation are stored before the full comparison, so even when that keeps
    // the old layout, the next call takes the quick way out.
    settingsChanged_ = false;
    fontsGeneration_ = text::Fonts::Generation();
    text::TextSettings settings;
    settings.font = UsedFont();
    settings.style = style_;
    settings.size = size_;
    settings.lineSpacing = lineSpacing_;
    settings.alignment = alignment_;
    settings.wrap = wrap_;
    settings.richText = richText_;
    settings.color = color;
    if (laidOut_ && width == laidWidth_ && settings == laidSettings_ && text_ == laidText_) return layout_;
    layout_ = text::Shape(text_, settings, width);
    ++layouts_;
    laidOut_ = true;
    laidText_ = text_;
    laidSettings_ = std::move(settings);
    laidWidth_ = width;
    return layout_;
}

const render::Texture& TextLabel::DrawnTexture() const {
    return mainTexture != nullptr ? *mainTexture : AtlasTexture();
}

void TextLabel::BuildMesh(UiMeshBuilder& mesh) {
    const text::TextLayout& layout = Layout();
    const math::Rect r = PixelAdjustedRect();
    // VerticalShare is the part of the spare height left above the text. For a rect from -50 to
    // 50, a preferred height of 40 and a share of 0.5, top is 50 - 60 × 0.5 = 20. Text taller than
    // the rect makes the spare height negative and sticks out.
    const float top = r.y + r.height - (r.height - layout.preferredHeight) * text::VerticalShare(alignment_);
    const std::vector<text::CharacterQuad> quads = text::CharacterQuads(layout);
    mesh.vertices.reserve(mesh.vertices.size() + quads.size() * 4);
    mesh.triangles.reserve(mesh.triangles.size() + quads.size() * 6);
    for (const text::CharacterQuad& q : quads) {
        const float x0 = r.x + q.min.x, x1 = r.x + q.max.x;
        // Quads count y downwards from the top of the text and the mesh counts it upwards, so
        // max.y gives the lower edge: with top 20, a quad from 0 to 10 spans 10 to 20.
        const float y0 = top - q.max.y, y1 = top - q.min.y;
        const auto page = static_cast<float>(q.page);
        // The atlas page travels in the whole part of u: page 2 at 0.25 becomes 2.25.
        const float u0 = page + q.uvMin.x, u1 = page + q.uvMax.x;
        mesh.AddQuad({{x0, y0, 0}, q.color, {u0, q.uvMin.y}}, {{x0, y1, 0}, q.color, {u0, q.uvMax.y}},
                     {{x1, y1, 0}, q.color, {u1, q.uvMax.y}}, {{x1, y0, 0}, q.color, {u1, q.uvMin.y}});
    }
    // A hook that throws costs a warning and the quads added so far stay; let through, the
    // exception would count as a failed BuildMesh and leave the label empty.
    try {
        hooks_.Emit(text_, layout, mesh);
    } catch (const std::exception& e) {
        core::Log::Warning("[TextLabel] " + Owner().Path() + ": mesh hook: " + e.what());
    }
}

void TextLabel::CalculateInput(Axis axis) {
    // Shaped at the rect's current width, so with wrapping on, the preferred height holds only for
    // that width and must be asked for after the width is settled.
    const text::TextLayout& layout = Layout();
    const float preferred = axis == Axis::Horizontal ? layout.preferredWidth : layout.preferredHeight;
    sizes_[static_cast<int>(axis)] = {0, preferred, -1};
}

LayoutSizes TextLabel::Sizes(Axis axis) const { return sizes_[static_cast<int>(axis)]; }

}  // namespace engine::ui
