/*
 * Turns BSON into text in two ways: a renderer that walks the document with libbson iterators, and
 * libbson's own extended JSON writer. BsonToJson picks the renderer for the shell mode and libbson
 * for the other modes, while BsonToDebugText validates raw bytes and then always uses the
 * renderer. Inside the renderer, Document and Array hand each element to Value, which calls back
 * into them for nested values, and all of them append to one shared string. Data that libbson
 * cannot walk ends in a SerializationException, so no partial text reaches the caller.
 * Base64Encode stands apart and also supplies the text of binary values.
 */
#include "shared/framework/serialization/bson_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "shared/framework/serialization/bson_reader.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace korv {

namespace {

// Debug writes bare names and mostly plain values; the two Shell styles quote names and wrap
// values in constructors such as NumberLong(...). ShellIndented differs from Shell only in the
// line breaks, indentation and closing braces of documents.
enum class TextStyle { Debug, Shell, ShellIndented };

// Writes two lowercase digits per byte, high half first, so 0x0f gives "0f" and a 12-byte object
// id gives 24 digits.
void AppendHex(std::string& out, const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < count; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0x0f];
    }
}

// Appends the text as a quoted JSON string. It works byte by byte, which leaves UTF-8 intact
// because every byte of a multi-byte character is 0x80 or above and so matches none of the
// escapes.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Shortest round-trip text of a double; the shell style marks whole numbers with ".0".
void AppendDouble(std::string& out, double value, bool shell) {
    // NaN and the infinities are handled first so that their spelling is fixed here and the ".0"
    // rule below never sees them.
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += text;
    // A whole number such as 5 comes out of to_chars as "5", which in the shell style would look
    // like an Int32, so it becomes "5.0". Text that already has a point or an exponent, such as
    // "1e+30", is left alone.
    if (shell && text.find_first_of(".eE") == std::string_view::npos) {
        out += ".0";
    }
}

// Writes milliseconds since the Unix epoch as a UTC ISODate, or as new Date(...) with the raw
// number when the year does not fit four digits.
void AppendIsoDate(std::string& out, std::int64_t milliseconds) {
    std::int64_t seconds = milliseconds / 1000;
    std::int64_t millis = milliseconds % 1000;
    // Division truncates toward zero, so times before 1970 leave a negative remainder that must be
    // borrowed from the seconds. For -1, seconds 0 and millis -1 become -1 and 999, which prints
    // as 1969-12-31T23:59:59.999Z.
    if (millis < 0) {
        millis += 1000;
        seconds -= 1;
    }
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // tm_year counts from 1900. Years outside 0 to 9999, and times gmtime_r cannot convert, take
    // the numeric form, which keeps the exact value.
    if (gmtime_r(&time, &parts) == nullptr || parts.tm_year + 1900 < 0 || parts.tm_year + 1900 > 9999) {
        out += "new Date(" + std::to_string(milliseconds) + ")";
        return;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "ISODate(\"%04d-%02d-%02dT%02d:%02d:%02d.%03dZ\")", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  static_cast<int>(millis));
    out += buffer;
}

class TextRenderer {
public:
    explicit TextRenderer(TextStyle style) : style_(style) {}

    // Renders the top-level document from `root` when isRoot is set, and otherwise the document
    // `parent` stands on; the other argument is then not read. `indent` is the column of the line
    // that holds the opening brace: elements go two columns further in, and the closing brace
    // returns to it.
    void Document(const bson_iter_t& parent, bool isRoot, const bson_t* root, int indent) {
        bson_iter_t iter;
        if (isRoot ? !bson_iter_init(&iter, root) : !bson_iter_recurse(&parent, &iter)) {
            throw SerializationException("Invalid BSON document");
        }
        const bool indented = style_ == TextStyle::ShellIndented;
        out_ += style_ == TextStyle::Shell ? "{ " : "{";
        bool first = true;
        while (bson_iter_next(&iter)) {
            if (indented) {
                out_ += first ? "\n" : ",\n";
                out_.append(static_cast<std::size_t>(indent + 2), ' ');
            } else if (!first) {
                out_ += ", ";
            }
            first = false;
            const std::string_view name(bson_iter_key(&iter), bson_iter_key_len(&iter));
            if (style_ == TextStyle::Debug) {
                out_ += name;
                out_ += ": ";
            } else {
                AppendJsonString(out_, name);
                out_ += " : ";
            }
            // The element's own column becomes the base for a nested document. With indent 0, a
            // member sits at column 2, the members of a document inside it at column 4, and that
            // inner document closes at column 2.
            Value(iter, indent + 2);
        }
        // bson_iter_next answers false both at the end and on corrupt data; only err_off tells
        // them apart. Without this check a damaged document would render as a shorter one that
        // looks complete.
        if (iter.err_off != 0) {
            throw SerializationException("Invalid BSON document");
        }
        if (style_ == TextStyle::Debug) {
            out_ += "}";
        } else if (indented) {
            if (!first) {
                out_ += "\n";
                out_.append(static_cast<std::size_t>(indent), ' ');
            }
            // An empty document has had no line break or inner space after its brace, so the space
            // is added here; both shell styles then print "{ }".
            out_ += first ? " }" : "}";
        } else {
            out_ += first ? "}" : " }";
        }
    }

    // Renders the items in stored order on one line in every style and ignores their element
    // names. The indent is passed on unchanged, so a document inside an array lines up with the
    // line the array began on.
    void Array(const bson_iter_t& parent, int indent) {
        bson_iter_t iter;
        if (!bson_iter_recurse(&parent, &iter)) {
            throw SerializationException("Invalid BSON array");
        }
        out_ += "[";
        bool first = true;
        while (bson_iter_next(&iter)) {
            if (!first) {
                out_ += ", ";
            }
            first = false;
            Value(iter, indent);
        }
        if (iter.err_off != 0) {
            throw SerializationException("Invalid BSON array");
        }
        out_ += "]";
    }

    // Appends one value without its name. Strings, code and binary data are copied by the length
    // libbson reports, so zero bytes inside them do not cut the text short.
    void Value(const bson_iter_t& iter, int indent) {
        const bool debug = style_ == TextStyle::Debug;
        std::uint32_t length = 0;
        switch (bson_iter_type(&iter)) {
            case BSON_TYPE_DOCUMENT: Document(iter, false, nullptr, indent); break;
            case BSON_TYPE_ARRAY: Array(iter, indent); break;
            case BSON_TYPE_BOOL: out_ += bson_iter_bool(&iter) ? "true" : "false"; break;
            case BSON_TYPE_INT32: out_ += std::to_string(bson_iter_int32(&iter)); break;
            case BSON_TYPE_INT64:
                if (debug) {
                    out_ += std::to_string(bson_iter_int64(&iter));
                } else {
                    // The wrapper keeps an Int64 distinguishable from an Int32, which prints as a
                    // bare number.
                    out_ += "NumberLong(" + std::to_string(bson_iter_int64(&iter)) + ")";
                }
                break;
            case BSON_TYPE_DOUBLE: AppendDouble(out_, bson_iter_double(&iter), !debug); break;
            case BSON_TYPE_DATE_TIME:
                if (debug) {
                    out_ += std::to_string(bson_iter_date_time(&iter));
                } else {
                    AppendIsoDate(out_, bson_iter_date_time(&iter));
                }
                break;
            case BSON_TYPE_TIMESTAMP: {
                std::uint32_t timestamp = 0;
                std::uint32_t increment = 0;
                bson_iter_timestamp(&iter, &timestamp, &increment);
                if (debug) {
                    // Packs both halves into one 64-bit number with the seconds on top: timestamp
                    // 1 and increment 2 give 4294967298. The widening cast must come before the
                    // shift, since shifting a 32-bit value by 32 is undefined.
                    out_ += std::to_string(static_cast<std::uint64_t>(timestamp) << 32 | increment);
                } else {
                    out_ += "Timestamp(" + std::to_string(timestamp) + ", " + std::to_string(increment) + ")";
                }
                break;
            }
            case BSON_TYPE_DECIMAL128: {
                bson_decimal128_t value;
                bson_iter_decimal128(&iter, &value);
                char text[BSON_DECIMAL128_STRING];
                bson_decimal128_to_string(&value, text);
                out_ += debug ? std::string(text) : "NumberDecimal(\"" + std::string(text) + "\")";
                break;
            }
            case BSON_TYPE_UTF8: {
                const char* text = bson_iter_utf8(&iter, &length);
                if (debug) {
                    out_ += '"';
                    out_.append(text, length);
                    out_ += '"';
                } else {
                    AppendJsonString(out_, std::string_view(text, length));
                }
                break;
            }
            case BSON_TYPE_SYMBOL: {
                const char* text = bson_iter_symbol(&iter, &length);
                if (debug) {
                    out_ += "<" + std::string(text, length) + ">";
                } else {
                    out_ += "{ \"$symbol\" : ";
                    AppendJsonString(out_, std::string_view(text, length));
                    out_ += " }";
                }
                break;
            }
            case BSON_TYPE_OID:
                if (!debug) {
                    out_ += "ObjectId(\"";
                }
                AppendHex(out_, bson_iter_oid(&iter)->bytes, 12);
                if (!debug) {
                    out_ += "\")";
                }
                break;
            case BSON_TYPE_BINARY: {
                bson_subtype_t subtype = BSON_SUBTYPE_BINARY;
                const std::uint8_t* data = nullptr;
                bson_iter_binary(&iter, &subtype, &length, &data);
                const std::string base64 = Base64Encode({data, length});
                if (debug) {
                    out_ += "[" + base64 + "]";
                } else {
                    out_ += "new BinData(" + std::to_string(static_cast<int>(subtype)) + ", \"" + base64 + "\")";
                }
                break;
            }
            // Both code types produce the same text; the scope of a code-with-scope value is
            // fetched because the libbson call returns it, but it is not printed.
            case BSON_TYPE_CODE:
            case BSON_TYPE_CODEWSCOPE: {
                std::uint32_t scopeLength = 0;
                const std::uint8_t* scope = nullptr;
                const char* code = bson_iter_type(&iter) == BSON_TYPE_CODE
                                       ? bson_iter_code(&iter, &length)
                                       : bson_iter_codewscope(&iter, &length, &scopeLength, &scope);
                if (debug) {
                    out_ += "[[" + std::string(code, length) + "]]";
                } else {
                    out_ += "{ \"$code\" : ";
                    AppendJsonString(out_, std::string_view(code, length));
                    out_ += " }";
                }
                break;
            }
            case BSON_TYPE_REGEX: {
                const char* options = nullptr;
                const char* pattern = bson_iter_regex(&iter, &options);
                // Pattern and options are zero-terminated strings in BSON, so no lengths are
                // needed. The debug style leaves the options out.
                out_ += "/" + std::string(pattern) + "/" + (debug ? std::string() : std::string(options));
                break;
            }
            case BSON_TYPE_DBPOINTER: {
                const char* collection = nullptr;
                const bson_oid_t* oid = nullptr;
                bson_iter_dbpointer(&iter, &length, &collection, &oid);
                if (!debug) {
                    out_ += "DBPointer(";
                    AppendJsonString(out_, std::string_view(collection, length));
                    out_ += ", ObjectId(\"";
                }
                // The debug style prints just the id's digits and drops the collection name.
                AppendHex(out_, oid->bytes, 12);
                if (!debug) {
                    out_ += "\"))";
                }
                break;
            }
            case BSON_TYPE_NULL: out_ += "null"; break;
            case BSON_TYPE_UNDEFINED: out_ += "undefined"; break;
            case BSON_TYPE_MINKEY: out_ += debug ? "min" : "MinKey"; break;
            case BSON_TYPE_MAXKEY: out_ += debug ? "max" : "MaxKey"; break;
            // Marks the end of a document rather than a value, so it adds no text.
            case BSON_TYPE_EOD: break;
        }
    }

    // Moves the finished text out, so call it once, after rendering is done.
    std::string Take() { return std::move(out_); }

private:
    TextStyle style_;
    // Every nested call appends here, so pieces must be written in exactly the order they are to
    // be read.
    std::string out_;
};

// With plainValue, the document is only a wrapper: its first element's value is rendered without
// name or braces, and an empty document throws because there is no value to show.
std::string RenderRoot(const bson_t& document, TextStyle style, bool plainValue) {
    TextRenderer renderer(style);
    if (plainValue) {
        bson_iter_t iter;
        if (!bson_iter_init(&iter, &document) || !bson_iter_next(&iter)) {
            throw SerializationException("Invalid BSON document");
        }
        renderer.Value(iter, 0);
    } else {
        // Needed only to satisfy the signature; with isRoot true, Document starts from the bson_t
        // and never reads this iterator.
        bson_iter_t unused{};
        renderer.Document(unused, true, &document, 0);
    }
    return renderer.Take();
}

std::string LibbsonJson(const bson_t& document, JsonOutputMode mode, bool plainValue) {
    std::size_t length = 0;
    char* text = mode == JsonOutputMode::Canonical ? bson_as_canonical_extended_json(&document, &length)
                                                   : bson_as_relaxed_extended_json(&document, &length);
    if (text == nullptr) {
        throw SerializationException("Invalid BSON document");
    }
    // libbson allocated the text, so it is copied into a string and then released with bson_free,
    // not with free or delete.
    std::string json(text, length);
    bson_free(text);
    if (plainValue) {
        constexpr std::string_view kPrefix = "{ \"\" : ";
        constexpr std::string_view kSuffix = " }";
        // The size check comes first because prefix and suffix could otherwise match while sharing
        // one space, and the length computed below would wrap around. Text that does not have this
        // exact shape is returned whole.
        if (json.size() >= kPrefix.size() + kSuffix.size() && json.starts_with(kPrefix) && json.ends_with(kSuffix)) {
            json = json.substr(kPrefix.size(), json.size() - kPrefix.size() - kSuffix.size());
        }
    }
    return json;
}

}  // namespace

// `indented` affects the shell mode alone; the canonical and relaxed forms come out as libbson
// lays them out.
std::string BsonToJson(const bson_t& document, JsonOutputMode mode, bool indented, bool plainValue) {
    if (mode == JsonOutputMode::Shell) {
        return RenderRoot(document, indented ? TextStyle::ShellIndented : TextStyle::Shell, plainValue);
    }
    return LibbsonJson(document, mode, plainValue);
}

std::string BsonToDebugText(std::span<const std::uint8_t> bytes) {
    // Must run before rendering: it limits nesting to BsonLimits::MaxDepth, and so bounds the
    // recursion of Document, Array and Value, which keep no depth count themselves.
    ValidateBsonDocument(bytes);
    bson_t document;
    // The bson_t borrows the bytes without copying, so they must stay alive until RenderRoot
    // returns its own string.
    bson_init_static(&document, bytes.data(), bytes.size());
    return RenderRoot(document, TextStyle::Debug, false);
}

// Encodes with the standard alphabet and "=" padding, without line breaks. Empty input gives an
// empty string.
std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Every started group of three bytes yields four characters, so the count is rounded up: 4
    // bytes reserve (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size rather than i < size - 2, because the unsigned subtraction would
    // wrap for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes form one 24-bit number that is read back as four 6-bit indexes, highest
        // first: 4D 61 6E gives "TWFu".
        const std::uint32_t chunk = static_cast<std::uint32_t>(bytes[i]) << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        text += kAlphabet[chunk >> 18 & 63];
        text += kAlphabet[chunk >> 12 & 63];
        text += kAlphabet[chunk >> 6 & 63];
        text += kAlphabet[chunk & 63];
    }
    // One or two bytes remain. The missing ones count as zero bits and their characters become
    // "=": 4D 61 gives "TWE=", and 4D alone gives "TQ==".
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const std::uint32_t chunk = static_cast<std::uint32_t>(bytes[i]) << 16 | (two ? bytes[i + 1] << 8 : 0);
        text += kAlphabet[chunk >> 18 & 63];
        text += kAlphabet[chunk >> 12 & 63];
        text += two ? kAlphabet[chunk >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

}  // namespace korv
