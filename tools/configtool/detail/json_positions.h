#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tamrows::tools::detail {

// Where each value of a JSON text starts, by its JSON pointer ("" the document, "/roots/0/itemId"),
// so errors found in the parsed document can name a line and a column of the text.
class JsonPositions {
public:
    // Indexes a text that is well-formed JSON (parse it first; a malformed text gives a partial index).
    static JsonPositions Of(std::string_view text);

    // The byte offset of the value at pointer; npos when the text holds no such value.
    std::size_t Find(const std::string& pointer) const;

    // A key given twice in one object: the object's place ("roots[0].upgrade", "" for the
    // document), the key, and the byte offsets of both keys.
    struct RepeatedKey {
        std::string object;
        std::string key;
        std::size_t first = 0;
        std::size_t second = 0;
    };
    // The first key of the text (in text order) that repeats a key of its own object; none when
    // every object's keys are distinct.
    const std::optional<RepeatedKey>& FirstRepeatedKey() const { return repeated_; }

    // "line:column" (both counted from 1, the column in bytes) of a byte offset of text.
    static std::string LineColumn(std::string_view text, std::size_t offset);

    // The JSON pointer token of an object key ('~' written "~0" and '/' written "~1").
    static std::string Token(std::string_view key);

private:
    std::unordered_map<std::string, std::size_t> offsets_;
    std::optional<RepeatedKey> repeated_;
};

}  // namespace tamrows::tools::detail
