/*
 * Scans a JSON text from left to right and notes the byte offset at which each value starts, keyed
 * by its JSON pointer. Of runs an Indexer from the document's root; Value stores the offset and
 * passes objects and arrays to Object and Array, which call Value again for what they hold. They
 * all advance one shared cursor, so each has to leave it just past what it read. Find then turns a
 * pointer into an offset, and LineColumn turns an offset into a printable position.
 */
#include "tools/configtool/detail/json_positions.h"

#include <boost/json.hpp>

namespace tamrows::tools::detail {
namespace {

// Walks a JSON text value by value, recording the offset of each under its pointer.
class Indexer {
public:
    Indexer(std::string_view text, std::unordered_map<std::string, std::size_t>& offsets,
            std::optional<JsonPositions::RepeatedKey>& repeated)
        : text_(text), offsets_(offsets), repeated_(repeated) {}

    // `place`: the value's place as the tool's messages write it ("roots[0].upgrade").
    void Value(const std::string& pointer, const std::string& place) {
        SkipSpace();
        if (at_ >= text_.size()) return;
        // emplace leaves an existing entry alone, so the pointer of a repeated key stays at the
        // first of its values.
        offsets_.emplace(pointer, at_);
        switch (text_[at_]) {
            case '{': Object(pointer, place); break;
            case '[': Array(pointer, place); break;
            case '"': (void)String(); break;
            default:
                while (at_ < text_.size() && std::string_view(",]} \t\r\n").find(text_[at_]) == std::string_view::npos) ++at_;
        }
    }

private:
    void Object(const std::string& pointer, const std::string& place) {
        ++at_;
        // Where each key of this object starts.
        std::unordered_map<std::string, std::size_t> keys;
        for (;;) {
            SkipSpace();
            if (at_ >= text_.size() || text_[at_] == '}') break;
            if (text_[at_] == ',') {
                ++at_;
                continue;
            }
            const std::size_t keyAt = at_;
            const std::string key = String();
            const auto [seen, added] = keys.emplace(key, keyAt);
            // The check comes before the value is walked, so a repeat here is recorded ahead of
            // any repeat nested inside that value.
            if (!added && !repeated_) repeated_ = JsonPositions::RepeatedKey{place, key, seen->second, keyAt};
            SkipSpace();
            if (at_ < text_.size() && text_[at_] == ':') ++at_;
            // The same value gets two paths, such as "/roots/0/itemId" and "roots[0].itemId". At
            // the document level the place is empty and the dot is left out.
            Value(pointer + "/" + JsonPositions::Token(key), place.empty() ? key : place + "." + key);
        }
        ++at_;
    }

    void Array(const std::string& pointer, const std::string& place) {
        ++at_;
        for (std::size_t index = 0;; ++index) {
            SkipSpace();
            if (at_ >= text_.size() || text_[at_] == ']') break;
            Value(pointer + "/" + std::to_string(index), place + "[" + std::to_string(index) + "]");
            SkipSpace();
            if (at_ < text_.size() && text_[at_] == ',') ++at_;
        }
        ++at_;
    }

    // The decoded text of the string token at the current offset; moves past it.
    std::string String() {
        const std::size_t start = at_++;
        while (at_ < text_.size() && text_[at_] != '"') at_ += text_[at_] == '\\' ? 2 : 1;
        ++at_;
        boost::json::error_code error;
        const boost::json::value decoded = boost::json::parse(text_.substr(start, std::min(at_, text_.size()) - start), error);
        return !error && decoded.is_string() ? std::string(decoded.as_string()) : std::string();
    }

    void SkipSpace() {
        while (at_ < text_.size() && std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos) ++at_;
    }

    std::string_view text_;
    std::unordered_map<std::string, std::size_t>& offsets_;
    std::optional<JsonPositions::RepeatedKey>& repeated_;
    std::size_t at_ = 0;
};

}  // namespace

JsonPositions JsonPositions::Of(std::string_view text) {
    JsonPositions positions;
    Indexer(text, positions.offsets_, positions.repeated_).Value("", "");
    return positions;
}

std::size_t JsonPositions::Find(const std::string& pointer) const {
    const auto it = offsets_.find(pointer);
    return it == offsets_.end() ? std::string::npos : it->second;
}

std::string JsonPositions::LineColumn(std::string_view text, std::size_t offset) {
    // An offset beyond the text, npos included, becomes the end of the text. An offset of 9 on a
    // second line that starts at 2 gives "2:8".
    offset = std::min(offset, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

std::string JsonPositions::Token(std::string_view key) {
    std::string token;
    for (const char c : key) {
        if (c == '~') token += "~0";
        else if (c == '/') token += "~1";
        else token += c;
    }
    return token;
}

}  // namespace tamrows::tools::detail
