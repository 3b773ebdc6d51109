/*
 * Rebuilds a BSON login body element by element into a new document, with marker text in place of
 * selected values. RedactLoginBody walks the top level and passes an embedded "deviceInfo" to
 * CopyDeviceInfo, which walks that one level down. Elements are appended as they are read, so
 * their order is kept.
 */
#include "client/kernel/detail/login_redaction.h"

#include <array>
#include <cstring>

#include <bson/bson.h>

namespace tamrows::client::detail {
namespace {

constexpr std::array<std::string_view, 6> kDeviceIdentifiers{"advertisingId", "idfa",       "idfv",
                                                              "androidId",     "appsflyerId", "firebaseId"};

// Compares the whole key, case included: "idfa" matches, "IDFA" does not.
bool IsDeviceIdentifier(std::string_view key) {
    for (const auto identifier : kDeviceIdentifiers) {
        if (identifier == key) return true;
    }
    return false;
}

void AppendMarker(bson_t* target, const char* key, std::string_view marker) {
    // The -1 lets the library measure the zero-terminated key; a string_view promises no
    // terminator, so the marker's length is passed.
    bson_append_utf8(target, key, -1, marker.data(), static_cast<int>(marker.size()));
}

// Copies the document at the iterator into target under key, replacing the identifiers.
bool CopyDeviceInfo(bson_iter_t& iterator, bson_t* target, const char* key, std::string_view marker) {
    bson_iter_t child;
    if (!bson_iter_recurse(&iterator, &child)) return false;
    bson_t nested;
    // nested writes into target's own buffer, so nothing else may be appended to target until
    // bson_append_document_end closes it.
    if (!bson_append_document_begin(target, key, -1, &nested)) return false;
    while (bson_iter_next(&child)) {
        const char* childKey = bson_iter_key(&child);
        // A null identifier is copied as null; one of any other type, even a number, becomes a
        // string.
        if (IsDeviceIdentifier(childKey) && !BSON_ITER_HOLDS_NULL(&child)) {
            AppendMarker(&nested, childKey, marker);
        } else {
            bson_append_value(&nested, childKey, -1, bson_iter_value(&child));
        }
    }
    return bson_append_document_end(target, &nested);
}

}  // namespace

std::vector<std::uint8_t> RedactLoginBody(const std::vector<std::uint8_t>& body, std::string_view marker) {
    bson_t source;
    // source only borrows body's bytes, so it needs no bson_destroy.
    if (body.empty() || !bson_init_static(&source, body.data(), body.size()) ||
        !bson_validate(&source, BSON_VALIDATE_NONE, nullptr)) {
        return body;
    }
    bson_iter_t iterator;
    if (!bson_iter_init(&iterator, &source)) return body;
    bson_t* target = bson_new();
    bool ok = true;
    while (ok && bson_iter_next(&iterator)) {
        const char* key = bson_iter_key(&iterator);
        // Unlike the identifiers, "auth" is replaced even when it is null.
        if (std::strcmp(key, "auth") == 0) {
            AppendMarker(target, key, marker);
        } else if (std::strcmp(key, "deviceInfo") == 0 && BSON_ITER_HOLDS_DOCUMENT(&iterator)) {
            ok = CopyDeviceInfo(iterator, target, key, marker);
        } else {
            ok = bson_append_value(target, key, -1, bson_iter_value(&iterator));
        }
    }
    std::vector<std::uint8_t> result = body;
    if (ok) {
        // data points into target's buffer, so the bytes are copied out before bson_destroy frees
        // it.
        const std::uint8_t* data = bson_get_data(target);
        result.assign(data, data + target->len);
    }
    bson_destroy(target);
    return result;
}

}  // namespace tamrows::client::detail
