/*
 * Decodes UTF-8 into code points and works out which of them are tags and how the rest is styled.
 * Parse makes three passes: it collects everything spelled like a tag, pairs end tags with open
 * ones, then walks the text and applies the paired tags, leaving the others as text. Its working
 * vectors are per thread and keep their room between calls.
 */
#include "engine/text/markup.h"

#include <array>
#include <optional>

#include "engine/core/utf8.h"

namespace engine::text {
namespace {

enum class TagKind : std::uint8_t { Bold, Italic, Color };

// `start` and `length` count code points. `matched` is set by the pairing pass, and the last pass
// ignores a tag without it.
struct Tag {
    std::size_t start = 0;
    std::size_t length = 0;
    TagKind kind = TagKind::Bold;
    bool close = false;
    math::Color32 color{};
    bool matched = false;
};

// `at` must not lie past the end of `text`, or the unsigned subtraction would wrap.
bool Matches(std::span<const char32_t> text, std::size_t at, std::string_view literal) {
    if (text.size() - at < literal.size()) return false;
    for (std::size_t k = 0; k < literal.size(); ++k) {
        if (text[at + k] != static_cast<char32_t>(literal[k])) return false;
    }
    return true;
}

int HexDigit(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// The tag starting at `at` (a '<'), or none.
std::optional<Tag> TagAt(std::span<const char32_t> text, std::size_t at) {
    static constexpr std::array<std::pair<std::string_view, std::pair<TagKind, bool>>, 5> kFixed{{
        {"<b>", {TagKind::Bold, false}},
        {"</b>", {TagKind::Bold, true}},
        {"<i>", {TagKind::Italic, false}},
        {"</i>", {TagKind::Italic, true}},
        {"</color>", {TagKind::Color, true}},
    }};
    for (const auto& [literal, kind] : kFixed) {
        if (Matches(text, at, literal)) return Tag{at, literal.size(), kind.first, kind.second};
    }
    constexpr std::string_view kColor = "<color='#";
    // 9 code points of prefix, 6 digits, then the quote and the bracket: 17. Testing for all of
    // them first keeps the digit reads below inside the text.
    constexpr std::size_t kLength = kColor.size() + 6 + 2;
    if (!Matches(text, at, kColor) || text.size() - at < kLength) return std::nullopt;
    std::array<int, 6> digits{};
    for (std::size_t k = 0; k < 6; ++k) {
        digits[k] = HexDigit(text[at + kColor.size() + k]);
        if (digits[k] < 0) return std::nullopt;
    }
    if (!Matches(text, at + kColor.size() + 6, "'>")) return std::nullopt;
    // The digits FF8000 give 15 * 16 + 15 = 255, 8 * 16 + 0 = 128 and 0.
    const auto channel = [&](int k) { return static_cast<std::uint8_t>(digits[k] * 16 + digits[k + 1]); };
    return Tag{at, kLength, TagKind::Color, false, {channel(0), channel(2), channel(4), 255}};
}

}  // namespace

std::vector<MarkedCharacter> Markup::Parse(std::span<const char32_t> text) {
    std::vector<MarkedCharacter> marked;
    Parse(text, marked);
    return marked;
}

void Markup::Parse(std::span<const char32_t> text, std::vector<MarkedCharacter>& marked) {
    marked.assign(text.size(), MarkedCharacter{});
    thread_local std::vector<Tag> tags;
    tags.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        if (auto tag = TagAt(text, i)) {
            tags.push_back(*tag);
            // The loop's own increment makes up the last step, so scanning resumes right after the
            // tag and tags never overlap.
            i += tag->length - 1;
        }
    }
    if (tags.empty()) return;
    // Pair each end tag with the innermost open tag of its kind.
    thread_local std::vector<std::size_t> open, partner, colors;
    open.clear();
    colors.clear();
    partner.assign(tags.size(), tags.size());
    for (std::size_t t = 0; t < tags.size(); ++t) {
        if (!tags[t].close) {
            open.push_back(t);
            continue;
        }
        // Searches from the newest open tag down and passes over other kinds, which is what lets
        // tags cross: with bold opened, then italic, a bold end tag skips the italic one, which
        // stays open for its own end tag.
        for (std::size_t k = open.size(); k-- > 0;) {
            if (tags[open[k]].kind != tags[t].kind) continue;
            partner[t] = open[k];
            partner[open[k]] = t;
            tags[t].matched = tags[open[k]].matched = true;
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    }
    // Counts, not flags: after two bold openings, one end tag still leaves the text bold.
    int bold = 0, italic = 0;
    // `colors`: the open colour tags in opening order; the last one colours.
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size();) {
        while (next < tags.size() && !tags[next].matched) ++next;
        // Tags are held in text order, so a single index meets each one at its start.
        if (next < tags.size() && tags[next].start == i) {
            const Tag& tag = tags[next];
            const int step = tag.close ? -1 : 1;
            if (tag.kind == TagKind::Bold) bold += step;
            if (tag.kind == TagKind::Italic) italic += step;
            if (tag.kind == TagKind::Color) {
                if (tag.close) {
                    // `colors` holds indices into `tags`, and `partner` gives the end tag the
                    // index of its opener.
                    std::erase(colors, partner[next]);
                } else {
                    colors.push_back(next);
                }
            }
            for (std::size_t k = 0; k < tag.length; ++k) marked[i + k].tag = true;
            i += tag.length;
            ++next;
            continue;
        }
        MarkedCharacter& c = marked[i];
        c.bold = bold > 0;
        c.italic = italic > 0;
        if (!colors.empty()) {
            c.colored = true;
            c.color = tags[colors.back()].color;
        }
        ++i;
    }
}

std::string Markup::Strip(std::string_view text) {
    // Marks are per code point, so the text is decoded and encoded again; an invalid byte
    // therefore comes out as U+FFFD.
    const std::vector<char32_t> points = DecodeUtf8(text);
    const std::vector<MarkedCharacter> marked = Parse(points);
    std::string out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!marked[i].tag) core::AppendUtf8(out, points[i]);
    }
    return out;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    DecodeUtf8(text, out);
    return out;
}

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    // Each code point uses up at least one byte, so the byte count is always room enough.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        const std::size_t n = core::Utf8SequenceLength(text, i);
        if (n == 0) {
            out.push_back(0xFFFD);
            // Steps over one byte only, so a valid sequence right after a bad byte is still read.
            ++i;
            continue;
        }
        out.push_back(core::Utf8CodePoint(text, i, n));
        i += n;
    }
}

}  // namespace engine::text
