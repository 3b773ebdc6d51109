/*
 * Takes over the message and rejects a null one.
 */
#include "shared/framework/core/shared_logic_result.h"

#include "shared/framework/core/system_errors.h"

namespace korv {

SharedLogicResult::SharedLogicResult(std::shared_ptr<SharedMessage> message, bool forceUpdate)
    : ForceUpdate(forceUpdate), message_(std::move(message)) {
    // The parameter is already null after the move.
    if (!message_) {
        throw ArgumentNullException("message");
    }
}

}  // namespace korv
