#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shared/framework/core/message_route.h"
#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/shared_error.h"

namespace korv {

// One command or one answer between client and server.
struct SharedMessage {
    static constexpr std::string_view ERROR_MESSAGE_ROUTE_MISSED = "The message route is missed.";
    static constexpr std::string_view ERROR_MESSAGE_DATA_MISSED = "The game specific message data is missed.";

    // The client's request id, repeated by the answer; -1 for a server-made message.
    std::int32_t Id = 0;
    std::shared_ptr<MessageRoute> Route;
    // BSON body: the request's fields in a command, the serialized response in an answer.
    std::optional<Bytes> Data;
    // Command: the client's game time at sending, also the request's random seed. Answer: the
    // server's real time.
    std::int32_t GameSessionTime = 0;
    // The profile hash before the request; absent skips the check.
    std::optional<std::string> PreHash;
    std::optional<std::string> PostHash;
    // Answer: the patch of the modules the request changed.
    std::shared_ptr<::korv::ProfileData> ProfileData;
    std::shared_ptr<SharedError> Error;

    bool IsOk() const noexcept { return Error == nullptr; }
};

}  // namespace korv
