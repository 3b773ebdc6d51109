#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quarnel::detail {

// The answer envelope that the billing service and the earlier account-id mapping generations share:
// the payload, a status code, the service's time stamp and version, and an error code and text
// when the call failed.
template <class TData>
struct ServiceEnvelope {
    TData Data{};
    std::int32_t Status = 0;
    std::int64_t Timestamp = 0;
    std::optional<std::string> Version;
    std::optional<std::string> Code;
    std::optional<std::string> Error;
};

}  // namespace quarnel::detail
