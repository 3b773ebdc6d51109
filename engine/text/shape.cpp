/*
 * Lays out a text: decodes it, strips and applies its markup, shapes it with HarfBuzz, breaks it
 * into lines and places glyphs and carets. Two index spaces run through the code: raw indices
 * count all code points, shown indices only those outside tags, and `source` leads from shown to
 * raw. ShapeRun appends glyphs with provisional positions and adds up an advance per shown
 * character; BreakLines works on those advances alone, and only then does Shape give each glyph
 * its final place. The buffers are per thread and refilled by each call.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/text/detail/font_face.h"
#include "engine/text/fonts.h"
#include "engine/text/markup.h"
#include "engine/text/text_layout.h"

namespace engine::text {
namespace {

constexpr float kMaxSize = 512;
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// Control characters, tab included, end a run and get no glyph and no advance. The line feed is
// one of them; it takes effect in BreakLines.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }
bool IsBreakingSpace(char32_t c) { return c == ' '; }
// Characters a line never breaks beside: no-break spaces, the word joiner, the zero-width no-break space.
bool JoinsNeighbours(char32_t c) { return c == 0xA0 || c == 0x2060 || c == 0x202F || c == 0xFEFF; }

// The per-thread buffers of Shape, kept between calls so a layout in the steady state allocates
// only its result.
struct Scratch {
    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<char32_t> raw;
    std::vector<MarkedCharacter> marks;
    // The text without its tags. `source`, `face` and `advance` run parallel to it.
    std::vector<char32_t> shown;
    std::vector<std::uint32_t> source;
    // Style bits of each shown character, 1 for bold and 2 for italic, as Faces::Of takes them.
    std::vector<std::uint8_t> face;
    std::vector<float> advance;
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { hb_buffer_destroy(buffer); }
};

Scratch& TheScratch() {
    thread_local Scratch scratch;
    return scratch;
}

float ClampedSize(float size) {
    // NaN, zero and negative sizes fail this test and become 1; 600 or infinity becomes 512.
    if (size > 0 && size <= kMaxSize) return size;
    const float clamped = size > kMaxSize ? kMaxSize : 1;
    core::Log::Warning("[Text] a size of " + std::to_string(size) + " px is out of range (above 0, at most 512); using " +
                       std::to_string(static_cast<int>(clamped)) + " px");
    return clamped;
}

// The faces of the four styles of one layout: which font, and what is drawn in its stead.
struct Faces {
    struct Face {
        std::uint16_t font = 0;
        bool emboldened = false;
        bool slanted = false;
        bool resolved = false;
    };
    std::array<Face, 4> faces;

    // The face of a style: bit 0 bold, bit 1 italic.
    const Face& Of(std::uint8_t style, TextLayout& layout) {
        Face& f = faces[style & 3];
        return f.resolved ? f : Resolve(f, style, layout);
    }

    // Needs the base font at layout.fonts[0]. Bold takes the family's bold font when Fonts has it
    // and otherwise marks the base as emboldened. For italic no font is looked up: the glyphs are
    // slanted unless the chosen font is italic already. The result is kept, so a layout resolves
    // each style once.
    [[gnu::noinline]] static const Face& Resolve(Face& f, std::uint8_t style, TextLayout& layout) {
        const bool bold = (style & 1) != 0, italic = (style & 2) != 0;
        f.resolved = true;
        const Font& base = *layout.fonts[0];
        const Font* used = &base;
        if (bold && !base.bold()) {
            std::shared_ptr<const Font> boldFont = base.boldFace().empty() ? nullptr : Fonts::Find(base.boldFace());
            if (boldFont) {
                // Bold and bold italic can lead to the same font, which is then listed once. When
                // it is not found, the index computed is the one push_back is about to fill.
                const auto it = std::find(layout.fonts.begin(), layout.fonts.end(), boldFont);
                f.font = static_cast<std::uint16_t>(it - layout.fonts.begin());
                if (it == layout.fonts.end()) layout.fonts.push_back(boldFont);
                used = boldFont.get();
            } else {
                f.emboldened = true;
            }
        }
        f.slanted = italic && !used->italic();
        return f;
    }
};

// Shapes the shown characters [start, start + length), all drawn in one font, emboldened or not;
// each glyph is slanted as its character's style asks.
void ShapeRun(Scratch& s, const detail::FontFace& face, int scale, Faces& faces, TextLayout& layout, std::size_t start,
              std::size_t length, float embolden) {
    // Ligatures are off: a joined f and i would be one glyph, its whole advance would go to the f,
    // and the caret of the i would have no place of its own.
    static const std::array<hb_feature_t, 2> kFeatures{{
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    }};
    hb_buffer_t* buffer = s.buffer;
    hb_buffer_clear_contents(buffer);
    // Handing over the whole text with a range lets HarfBuzz see the characters around the run,
    // and makes its cluster values shown indices.
    hb_buffer_add_codepoints(buffer, reinterpret_cast<const hb_codepoint_t*>(s.shown.data()),
                             static_cast<int>(s.shown.size()), static_cast<unsigned>(start), static_cast<int>(length));
    // Guessing fills in only what is unset, so the direction is set before it and stays left to
    // right.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
    hb_buffer_guess_segment_properties(buffer);
    // The HarfBuzz font is shared along with the face, so the face remembers the scale last set.
    // It is in 1/64 px: 16 px is 1024.
    if (face.hbScale != scale) {
        hb_font_set_scale(face.hbFont, scale, scale);
        face.hbScale = scale;
    }
    hb_shape(face.hbFont, buffer, kFeatures.data(), static_cast<unsigned>(kFeatures.size()));
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    const std::uint8_t runStyle = s.face[start];
    const Faces::Face first = faces.Of(runStyle, layout);
    for (unsigned g = 0; g < count; ++g) {
        const std::uint32_t shown = std::min<std::uint32_t>(infos[g].cluster, static_cast<std::uint32_t>(start + length - 1));
        const std::uint8_t face = s.face[shown];
        const Faces::Face& style = face == runStyle ? first : faces.Of(face, layout);
        float advance = static_cast<float>(positions[g].x_advance) / 64;
        // A zero advance stays zero, so a combining mark does not push the next letter away.
        if (style.emboldened && advance != 0) advance += embolden;
        // Until the lines place it, the glyph holds its offset as its position and the shown
        // character as its source.
        layout.glyphs.push_back({style.font, style.emboldened, style.slanted, infos[g].codepoint,
                                 {static_cast<float>(positions[g].x_offset) / 64, static_cast<float>(positions[g].y_offset) / 64},
                                 advance, {}, shown});
        // Summed, since one character may yield several glyphs; one that yields none keeps 0.
        s.advance[shown] += advance;
    }
}

// Breaks the shown text into lines: [start, end) pairs of shown indices.
void BreakLines(Scratch& s, bool wrap, float width) {
    s.lines.clear();
    const std::size_t n = s.shown.size();
    std::size_t start = 0;
    float x = 0;
    // The index just after the latest space of the current line, where the next line could start.
    std::size_t breakAt = kNone;
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = s.shown[i];
        if (c == '\n') {
            s.lines.emplace_back(start, i + 1);
            start = i + 1;
            x = 0;
            breakAt = kNone;
            continue;
        }
        const float a = s.advance[i];
        // Spaces never cause a break and may hang past the width. Characters without an advance do
        // not either, so a combining mark stays with its letter. `i > start` keeps at least one
        // character on a line however narrow the box, and the small tolerance absorbs rounding in
        // the summed advances.
        if (wrap && a > 0 && x + a > width + 0.001f && !IsBreakingSpace(c) && i > start) {
            if (breakAt != kNone && breakAt > start) {
                // With advances of 10 and a width of 50, "ab cde" overflows at the e: the line is
                // [0, 3), and x restarts at 20 for the c and d that move down.
                s.lines.emplace_back(start, breakAt);
                start = breakAt;
                x = 0;
                for (std::size_t k = start; k < i; ++k) x += s.advance[k];
            } else if (!JoinsNeighbours(c) && !JoinsNeighbours(s.shown[i - 1])) {
                // With no space to break at, the word is cut before this character. Beside a
                // joining character it is not cut, and the line runs past the width.
                s.lines.emplace_back(start, i);
                start = i;
                x = 0;
            }
            breakAt = kNone;
        }
        x += a;
        if (IsBreakingSpace(c)) breakAt = i + 1;
    }
    s.lines.emplace_back(start, n);
}

}  // namespace

TextLayout Shape(std::string_view text, const TextSettings& settings, float width) {
    Scratch& s = TheScratch();
    TextLayout layout;
    layout.size = ClampedSize(settings.size);
    // A spacing that is not finite counts as 1, a negative one as 0.
    const float lineSpacing = std::isfinite(settings.lineSpacing) ? std::max(settings.lineSpacing, 0.0f) : 1.0f;
    DecodeUtf8(text, s.raw);
    const std::size_t rawCount = s.raw.size();
    // One caret per raw code point, tags included; without a font they all stay at the origin.
    layout.carets.assign(rawCount, {});
    if (!settings.font) return layout;
    layout.fonts.push_back(settings.font);

    if (settings.richText) {
        Markup::Parse(s.raw, s.marks);
    } else {
        s.marks.assign(rawCount, MarkedCharacter{});
    }
    const bool baseBold = settings.style == FontStyle::Bold || settings.style == FontStyle::BoldItalic;
    const bool baseItalic = settings.style == FontStyle::Italic || settings.style == FontStyle::BoldItalic;
    Faces faces;
    s.shown.clear();
    s.source.clear();
    s.face.clear();
    for (std::size_t i = 0; i < rawCount; ++i) {
        const MarkedCharacter& m = s.marks[i];
        if (m.tag) continue;
        s.shown.push_back(s.raw[i]);
        s.source.push_back(static_cast<std::uint32_t>(i));
        s.face.push_back(static_cast<std::uint8_t>((baseBold || m.bold ? 1 : 0) + (baseItalic || m.italic ? 2 : 0)));
    }
    const std::size_t n = s.shown.size();
    s.advance.assign(n, 0);
    layout.glyphs.reserve(n);
    const int scale = static_cast<int>(std::lround(layout.size * 64));
    const float embolden = layout.size / 24;
    for (std::size_t i = 0; i < n;) {
        if (IsControl(s.shown[i])) {
            ++i;
            continue;
        }
        // A run keeps to one font drawn one way; slanting does not change the shaping.
        const Faces::Face style = faces.Of(s.face[i], layout);
        // The run also goes on across styles that differ only in slant; ShapeRun looks up the
        // slant per glyph.
        std::size_t end = i + 1;
        while (end < n && !IsControl(s.shown[end])) {
            if (s.face[end] != s.face[i]) {
                const Faces::Face& next = faces.Of(s.face[end], layout);
                if (next.font != style.font || next.emboldened != style.emboldened) break;
            }
            ++end;
        }
        ShapeRun(s, layout.fonts[style.font]->Face(), scale, faces, layout, i, end - i, embolden);
        i = end;
    }

    // A width that is infinite, NaN or not above zero means no box: nothing wraps, and lines align
    // within the widest paragraph.
    const bool finite = std::isfinite(width) && width > 0;
    BreakLines(s, settings.wrap && finite, width);
    // BreakLines adds a last line even when nothing is shown; dropping it gives such a text no
    // lines and no height.
    if (n == 0) s.lines.clear();

    // The widest paragraph, unwrapped, without its trailing spaces.
    float paragraph = 0, trailing = 0;
    // The extra step at `n` closes the last paragraph. "ab" and two spaces at 10 each make 40 less
    // 20 trailing, so 20.
    for (std::size_t i = 0; i <= n; ++i) {
        if (i == n || s.shown[i] == '\n') {
            layout.preferredWidth = std::max(layout.preferredWidth, paragraph - trailing);
            paragraph = trailing = 0;
            continue;
        }
        paragraph += s.advance[i];
        trailing = IsBreakingSpace(s.shown[i]) ? trailing + s.advance[i] : 0;
    }
    const float box = finite ? width : layout.preferredWidth;
    const Font& font = *settings.font;
    const float lineHeight = layout.size * font.lineHeight() * lineSpacing;
    const float ascent = layout.size * font.ascent() * lineSpacing;
    const float share = HorizontalShare(settings.alignment);
    const math::Color32 plain = math::Color32::From(settings.color);

    layout.lines.reserve(s.lines.size());
    std::size_t g = 0;
    float top = 0;
    for (std::size_t l = 0; l < s.lines.size(); ++l) {
        const auto [start, end] = s.lines[l];
        TextLine line;
        line.firstCharacter = l == 0 ? 0 : s.source[start];
        line.endCharacter = l + 1 < s.lines.size() ? s.source[s.lines[l + 1].first] : rawCount;
        line.top = top;
        line.height = lineHeight;
        line.baseline = top + ascent;
        std::size_t last = end;
        while (last > start && (IsBreakingSpace(s.shown[last - 1]) || s.shown[last - 1] == '\n')) --last;
        // Trailing spaces do not count towards the width, so they do not shift the alignment, but
        // they still get carets below.
        for (std::size_t k = start; k < last; ++k) line.width += s.advance[k];
        // A box of 100, a line of 60 and a share of 0.5 start the line at 20. A line wider than
        // its box gets a negative start for any share above 0.
        line.x = (box - line.width) * share;
        float pen = line.x;
        for (std::size_t k = start; k < end; ++k) {
            layout.carets[s.source[k]] = {pen, line.baseline};
            pen += s.advance[k];
        }
        line.firstGlyph = g;
        pen = line.x;
        // `g` carries on from the previous line. The test needs the shown index, which the body
        // then replaces with the raw one.
        for (; g < layout.glyphs.size() && layout.glyphs[g].source < end; ++g) {
            ShapedGlyph& glyph = layout.glyphs[g];
            glyph.source = s.source[glyph.source];
            const MarkedCharacter& m = s.marks[glyph.source];
            // A colour tag sets red, green and blue only; the alpha comes from the settings.
            glyph.color = m.colored ? math::Color32{m.color.r, m.color.g, m.color.b, plain.a} : plain;
            // HarfBuzz offsets point up while y grows downwards here, hence the subtraction.
            glyph.position = {pen + glyph.position.x, line.baseline - glyph.position.y};
            pen += glyph.advance;
        }
        line.glyphCount = g - line.firstGlyph;
        layout.lines.push_back(line);
        top += lineHeight;
    }
    layout.preferredHeight = top;

    // Tags (and text past the last line) sit where the next shown character starts.
    math::Vector2 next{};
    if (!layout.lines.empty()) {
        const TextLine& lastLine = layout.lines.back();
        next = {lastLine.x, lastLine.baseline};
        // Trailing spaces are included, so a tag at the very end sits after them.
        for (std::size_t k = s.lines.back().first; k < n; ++k) next.x += s.advance[k];
    }
    std::size_t shownIndex = n;
    // Runs backwards so that the next shown character's caret is known before the tags ahead of
    // it. When a bold a is followed by a plain b, the end tag between them takes the caret of the
    // b and the opening tag that of the a.
    for (std::size_t i = rawCount; i-- > 0;) {
        if (shownIndex > 0 && s.source[shownIndex - 1] == i) {
            --shownIndex;
            next = layout.carets[i];
        } else {
            layout.carets[i] = next;
        }
    }
    return layout;
}

}  // namespace engine::text
