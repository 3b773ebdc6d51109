/*
 * Turns each kind mismatch ReadJson meets into one FormatException; it never returns, so callers
 * need no else branch.
 */
#include "client/network/transport/announce_json.h"

namespace quarnel::zeph::announce::detail {

void ThrowUnexpected(const char* key, const char* expected) {
    throw korv::FormatException(std::string("Unexpected JSON value for '") + key + "': " + expected + " expected.");
}

}  // namespace quarnel::zeph::announce::detail
