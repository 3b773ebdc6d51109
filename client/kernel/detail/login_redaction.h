#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tamrows::client::detail {

// A copy of a login request body in which "auth" and the device and advertising identifiers of
// "deviceInfo" (when present and not null) are replaced by the marker text; every other element is
// copied as it stands, so the log line keeps its shape. Bytes that are not a readable document
// come back unchanged (the debug text then reports them as such).
std::vector<std::uint8_t> RedactLoginBody(const std::vector<std::uint8_t>& body, std::string_view marker);

}  // namespace tamrows::client::detail
