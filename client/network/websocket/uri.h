#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/framework/versioning/version_errors.h"

namespace quarnel::zeph {

// An absolute ws, wss, http or https address split into the parts a connection needs.
struct Uri {
    std::string Scheme;  // lower case
    std::string Host;    // without brackets for IPv6 literals
    std::uint16_t Port = 0;  // the scheme's default when the address names none
    std::string Target;  // path and query, "/" at least

    // True for wss and https.
    bool IsSecure() const noexcept { return Scheme == "wss" || Scheme == "https"; }
    // The Host header value: the host, and ":port" when the port is not the scheme's default.
    std::string Authority() const;

    // Parses "scheme://host[:port][/path][?query]" (a fragment is dropped). Throws
    // korv::FormatException "Invalid URI: <address>" for other schemes, user information, an
    // empty host or a bad port.
    static Uri Parse(std::string_view address);
};

}  // namespace quarnel::zeph
