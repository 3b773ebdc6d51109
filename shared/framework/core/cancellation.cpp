/*
 * Checks a token before CanceledTask builds its task; kept out of the template so cancellation.h
 * does not need system_errors.h.
 */
#include "shared/framework/core/cancellation.h"

#include "shared/framework/core/system_errors.h"

namespace korv::detail {

void RequireCanceled(const CancellationToken& token) {
    if (!token.IsCancellationRequested()) {
        throw ArgumentOutOfRangeException("cancellationToken",
                                          "The cancellation token must be cancelled to create a cancelled task.");
    }
}

}  // namespace korv::detail
