#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "shared/framework/core/error_type.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/shared_message.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/host_contract.h"
#include "shared/framework/serialization/serialization.h"

namespace korv {

// Helpers of the shared logic over the host contract.
struct Extensions {
    // Runs one request through a player context (the host's in-process request handler) and
    // answers its typed response. The command carries the request's BSON body, the route of
    // `versionId` (the server's package version text when none is given) with the request's service,
    // module and method, and the current game time as its game-session time. An answer that carries
    // an error other than NoError fails the task with a SharedLogicException made from that error
    // and the answer's id; otherwise the answer's data is read as a TResponse (a new one when the
    // answer has no data). The caller keeps `context` alive until the task completes.
    template <class TResponse, class TRequest>
    static Task<TResponse> Request(IPlayerReadonlyContext& context, const TRequest& request,
                                   std::optional<std::string> versionId) {
        auto command = std::make_shared<SharedMessage>();
        command->Data = Serialization::Serialize(request);
        if (!versionId && BuildVersion::stringVersion) versionId = BuildVersion::stringVersion->ToString();
        command->Route = std::make_shared<MessageRoute>(request.Route(std::move(versionId)));
        command->GameSessionTime = Timestamp::Now().value;
        SharedLogicResult result = co_await context.Handle(command, 0);
        const std::shared_ptr<SharedMessage>& answer = result.Message();
        if (answer->Error && answer->Error->Type != ErrorType::NoError) {
            throw SharedLogicException(*answer->Error, answer->Id);
        }
        TResponse response{};
        if (answer->Data && !answer->Data->empty()) {
            Serialization::Deserialize(std::span<const std::uint8_t>(*answer->Data), response);
        }
        co_return response;
    }
};

}  // namespace korv
