#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/shared_error.h"
#include "shared/framework/core/shared_message.h"

namespace korv {

// What the server profile returns to the host for one handled message.
class SharedLogicResult {
public:
    // Throws ArgumentNullException for "message" when the message is null.
    explicit SharedLogicResult(std::shared_ptr<SharedMessage> message, bool forceUpdate = false);

    const std::shared_ptr<SharedMessage>& Message() const noexcept { return message_; }
    // Empty unless the host sets it.
    std::optional<std::string> ProfileInfo;
    // Set when an operation run after the save asked for an immediate save.
    bool ForceUpdate = false;

private:
    std::shared_ptr<SharedMessage> message_;
};

// The result of an administrative change: the patch, or the error.
struct PlayerAdminUpdateResult {
    std::shared_ptr<::korv::ProfileData> ProfileData;
    std::shared_ptr<SharedError> Error;
    bool IsOk() const noexcept { return Error == nullptr; }
};

}  // namespace korv
