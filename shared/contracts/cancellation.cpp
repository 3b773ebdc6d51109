/*
 * Lets a token through only if its cancellation has been requested, and otherwise throws
 * ArgumentOutOfRangeException naming the cancellationToken argument.
 */
#include "shared/contracts/cancellation.h"

#include "shared/contracts/errors.h"

namespace quarnel::detail {

void RequireCanceled(const CancellationToken& token) {
    if (!token.IsCancellationRequested()) {
        throw ArgumentOutOfRangeException("cancellationToken",
                                          "The cancellation token must be cancelled to create a cancelled task.");
    }
}

}  // namespace quarnel::detail
