/*
 * Walks a BSON document with libbson iterators and appends its JSON text to one string passed down
 * by reference. AppendContainer writes the brackets, keys and separators and hands each element to
 * AppendValue, which writes common types directly and recurses into AppendContainer for documents
 * and arrays. Types without a case of their own go through libbson's own JSON writer.
 */
#include "shared/profile/detail/statistics_json.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include <boost/json/serialize.hpp>

#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows::detail {
namespace {

// JSON escaping of quotes, backslashes and control characters; other characters as they stand.
void AppendQuoted(std::string& out, std::string_view text) { out += boost::json::serialize(boost::json::string_view(text)); }

// Special values leave first, because to_chars would write them as bare words that are not valid
// JSON numbers.
void AppendDouble(std::string& out, double value) {
    if (std::isnan(value) || std::isinf(value)) {
        out += "{ \"$numberDouble\" : \"";
        out += std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
        out += "\" }";
        return;
    }
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // the buffer suffices.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += text;
    // The suffix keeps a whole double distinct from an integer: "3" becomes "3.0", while "1e+20"
    // already shows its type.
    if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

// Any other value: libbson's relaxed form of a one-element document, value part only.
void AppendOther(std::string& out, const bson_iter_t& iter) {
    bson_t single = BSON_INITIALIZER;
    bson_append_value(&single, "", 0, bson_iter_value(const_cast<bson_iter_t*>(&iter)));
    char* text = bson_as_relaxed_extended_json(&single, nullptr);
    // The text is a separate allocation, so the temporary document can go before the null check
    // and does not leak when that throws.
    bson_destroy(&single);
    if (!text) throw korv::SerializationException("Cannot write a statistics value as JSON");
    std::string_view whole(text);
    // The first separator is the one after the key, so separators inside a nested value stay in
    // the output. For a value 7 the text has 10 characters and start is 4, leaving one character
    // from position 7.
    const std::size_t start = whole.find(" : ");
    // "{ "" : value }": the value sits between the separator and the closing " }".
    if (start != std::string_view::npos && whole.size() >= start + 5) {
        out += whole.substr(start + 3, whole.size() - start - 5);
    }
    bson_free(text);
}

// Declared ahead because the two functions call each other.
void AppendContainer(std::string& out, bson_iter_t& iter, bool isArray);

void AppendValue(std::string& out, bson_iter_t& iter) {
    switch (bson_iter_type(&iter)) {
        case BSON_TYPE_UTF8: {
            std::uint32_t length = 0;
            // The explicit length keeps text with embedded zero characters whole.
            const char* text = bson_iter_utf8(&iter, &length);
            AppendQuoted(out, std::string_view(text, length));
            break;
        }
        case BSON_TYPE_INT32: out += std::to_string(bson_iter_int32(&iter)); break;
        case BSON_TYPE_INT64: out += std::to_string(bson_iter_int64(&iter)); break;
        case BSON_TYPE_DOUBLE: AppendDouble(out, bson_iter_double(&iter)); break;
        case BSON_TYPE_BOOL: out += bson_iter_bool(&iter) ? "true" : "false"; break;
        case BSON_TYPE_NULL: out += "null"; break;
        case BSON_TYPE_DOCUMENT:
        case BSON_TYPE_ARRAY: {
            bson_iter_t child;
            // The child starts before its first element, as the loop in AppendContainer expects,
            // and the parent iterator stays on this element, so its type can still be read below.
            if (!bson_iter_recurse(&iter, &child)) throw korv::SerializationException("Invalid statistics document");
            AppendContainer(out, child, bson_iter_type(&iter) == BSON_TYPE_ARRAY);
            break;
        }
        default: AppendOther(out, iter);
    }
}

void AppendContainer(std::string& out, bson_iter_t& iter, bool isArray) {
    out += isArray ? "[" : "{";
    bool first = true;
    while (bson_iter_next(&iter)) {
        out += first ? " " : ", ";
        first = false;
        // BSON stores array items under index keys; these are dropped, so an array of 1 and 2
        // gives "[ 1, 2 ]".
        if (!isArray) {
            AppendQuoted(out, bson_iter_key(&iter));
            out += " : ";
        }
        AppendValue(out, iter);
    }
    out += isArray ? " ]" : " }";
}

}  // namespace

std::string StatisticsJson(const bson_t& document) {
    bson_iter_t iter;
    if (!bson_iter_init(&iter, &document)) throw korv::SerializationException("Invalid statistics document");
    std::string out;
    AppendContainer(out, iter, false);
    return out;
}

}  // namespace tamrows::detail
