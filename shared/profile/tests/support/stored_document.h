#pragma once

// Reads stored module documents element by element with libbson, independently of the serializer,
// so a test checks the stored names and BSON types themselves rather than a round trip.

#include <bson/bson.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tamrows::testing {

// One element of a document: its name and BSON type.
struct StoredElement {
    std::string name;
    bson_type_t type;
    friend bool operator==(const StoredElement&, const StoredElement&) = default;
};

// A stored document; `path` names nested documents or arrays to descend into, from the top (an
// array's items are named "0", "1", ...).
class StoredDocument {
public:
    explicit StoredDocument(std::span<const std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}

    // The elements of the (nested) document at `path`, in stored order. Throws when a step of the
    // path is missing or is neither a document nor an array.
    std::vector<StoredElement> Elements(std::initializer_list<const char*> path = {}) const {
        std::vector<StoredElement> result;
        Visit(path, [&](const bson_iter_t& iter) {
            result.push_back({bson_iter_key(&iter), bson_iter_type(&iter)});
        });
        return result;
    }

    // The 32-bit integer element `name` of the document at `path`; nothing when absent or not one.
    std::optional<std::int32_t> Int32(std::initializer_list<const char*> path, const std::string& name) const {
        std::optional<std::int32_t> value;
        Visit(path, [&](const bson_iter_t& iter) {
            if (name == bson_iter_key(&iter) && BSON_ITER_HOLDS_INT32(&iter)) value = bson_iter_int32(&iter);
        });
        return value;
    }

    // The UTF-8 string element `name` of the document at `path`; nothing when absent or not one.
    std::optional<std::string> String(std::initializer_list<const char*> path, const std::string& name) const {
        std::optional<std::string> value;
        Visit(path, [&](const bson_iter_t& iter) {
            if (name == bson_iter_key(&iter) && BSON_ITER_HOLDS_UTF8(&iter)) value = bson_iter_utf8(&iter, nullptr);
        });
        return value;
    }

private:
    template <class F>
    void Visit(std::initializer_list<const char*> path, F&& visit) const {
        bson_t document;
        if (!bson_init_static(&document, bytes_.data(), bytes_.size())) throw std::runtime_error("not a document");
        bson_iter_t iter;
        if (!bson_iter_init(&iter, &document)) throw std::runtime_error("not a document");
        for (const char* step : path) {
            bson_iter_t child;
            if (!bson_iter_find(&iter, step) || !(BSON_ITER_HOLDS_DOCUMENT(&iter) || BSON_ITER_HOLDS_ARRAY(&iter)) ||
                !bson_iter_recurse(&iter, &child)) {
                throw std::runtime_error(std::string("no document ") + step);
            }
            iter = child;
        }
        while (bson_iter_next(&iter)) visit(iter);
    }

    std::vector<std::uint8_t> bytes_;
};

}  // namespace tamrows::testing
