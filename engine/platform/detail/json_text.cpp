/*
 * Reads and writes a flat JSON object whose keys and values are all strings, and works out how
 * many bytes an entry takes when written. Reading runs one cursor forward over the text, and each
 * step either consumes what it expects or stops the parse with a message and byte position.
 * Writing puts out no whitespace and escapes only what JSON requires, so its output can be read
 * back when the strings are valid UTF-8. The size functions repeat the writer's escaping rules
 * without building text, so a change to either side must be made in both.
 */
#include "engine/platform/detail/json_text.h"

#include <cstdint>

#include "engine/core/utf8.h"

namespace engine::platform::detail {
namespace {

// The two-character escape of a control character that has one; the written file is then never
// longer than the file it was read from.
const char* ShortEscape(char c) {
    switch (c) {
        case '\b': return "\\b";
        case '\f': return "\\f";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: return nullptr;
    }
}

void AppendQuoted(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : s) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could compare below 0x20
        // and be escaped as control characters.
        const auto u = static_cast<std::uint8_t>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (const char* brief = ShortEscape(c)) {
            out += brief;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

std::size_t QuotedSize(std::string_view s) {
    // Starts at 2 for the surrounding quotes.
    std::size_t n = 2;
    for (char c : s) {
        const auto u = static_cast<std::uint8_t>(c);
        n += (c == '"' || c == '\\' || ShortEscape(c) != nullptr) ? 2 : (u < 0x20 ? 6 : 1);
    }
    return n;
}

// Good for one Parse, since the cursor and error text are not reset. It holds only a view, so the
// text must outlive it.
class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}

    std::string Parse(StringMap& out) {
        SkipSpace();
        if (!Eat('{')) return Fail("not a JSON object");
        SkipSpace();
        if (!Eat('}')) {
            for (;;) {
                std::string key;
                std::string value;
                SkipSpace();
                // An empty error_ means there was no opening quote; otherwise String has recorded
                // what went wrong inside. A trailing comma also ends here, because a key must
                // follow.
                if (!String(key)) return Fail(error_.empty() ? "expected a key" : error_);
                SkipSpace();
                if (!Eat(':')) return Fail("expected ':'");
                SkipSpace();
                if (!String(value)) return Fail(error_.empty() ? "a value is not a string" : error_);
                // A repeated key keeps its last value.
                out[std::move(key)] = std::move(value);
                SkipSpace();
                if (Eat(',')) continue;
                if (Eat('}')) break;
                return Fail("expected ',' or '}'");
            }
        }
        SkipSpace();
        if (i_ != s_.size()) return Fail("text after the object");
        return {};
    }

private:
    std::string Fail(const std::string& what) {
        return what + " at byte " + std::to_string(i_);
    }
    bool Eat(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    void SkipSpace() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    bool Hex4(std::uint32_t& v) {
        // Checking all four digits up front keeps the loop from reading past the end.
        if (i_ + 4 > s_.size()) return false;
        v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = s_[i_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else return false;
        }
        return true;
    }
    bool Escape(std::string& out) {
        if (i_ >= s_.size()) return false;
        const char c = s_[i_++];
        switch (c) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default: return false;
        }
        std::uint32_t cp = 0;
        if (!Hex4(cp)) return false;
        // A low surrogate is accepted only as the second half of a pair.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low = 0;
            if (!Eat('\\') || !Eat('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        core::AppendUtf8(out, cp);
        return true;
    }
    // Appends the decoded string to `out`, which may hold a partial result on failure.
    bool String(std::string& out) {
        if (!Eat('"')) return false;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c == '\\') {
                ++i_;
                if (!Escape(out)) {
                    error_ = "bad escape";
                    return false;
                }
                continue;
            }
            if (static_cast<std::uint8_t>(c) < 0x20) {
                error_ = "control character in a string";
                return false;
            }
            // Copies a whole UTF-8 sequence at a time; a length of 0 marks a malformed one and
            // would otherwise leave the cursor stuck.
            const std::size_t n = core::Utf8SequenceLength(s_, i_);
            if (n == 0) {
                error_ = "invalid UTF-8";
                return false;
            }
            out.append(s_.substr(i_, n));
            i_ += n;
        }
        error_ = "unterminated string";
        return false;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::string error_;
};

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = core::Utf8SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Returns an empty string on success. `out` is emptied first and again on failure, so no partial
// map is seen; `text` must not view strings held in `out`.
std::string ParseStringObject(std::string_view text, StringMap& out) {
    out.clear();
    std::string error = Reader(text).Parse(out);
    if (!error.empty()) out.clear();
    return error;
}

std::string WriteStringObject(const StringMap& values) {
    std::string out = "{";
    for (const auto& [key, value] : values) {
        // Anything beyond the opening brace means an entry precedes this one.
        if (out.size() > 1) out += ',';
        AppendQuoted(out, key);
        out += ':';
        AppendQuoted(out, value);
    }
    out += '}';
    return out;
}

// Counts a colon and a comma. The last entry has no comma, so a non-empty object takes the sum
// plus 1: {"a":"b"} is 8 + 1 = 9 bytes.
std::size_t EntrySize(std::string_view key, std::string_view value) {
    return QuotedSize(key) + 1 + QuotedSize(value) + 1;
}

}  // namespace engine::platform::detail
