/*
 * Sends one profile flag as a request and turns a thrown refusal into false, so callers can branch
 * on a bool instead of catching.
 */
#include "client/sdk/plugins/wrappers/profile_flag_request.h"

#include <exception>
#include <memory>

#include "shared/framework/core/logger.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

korv::Task<bool> SendSignInProfileFlag(ProfileFlag flag, bool value) {
    auto request = std::make_shared<ProfileExtra::SetFlagRequest>();
    request->flag = flag;
    request->value = value;
    try {
        // The answer's content is not used; getting past this line without an exception counts as
        // success.
        co_await korv::RequestClientExtensions::GetAwaiter(*request);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
        co_return false;
    }
    co_return true;
}

}  // namespace tamrows::client
