/*
 * Raises the shared-logic exceptions for broken config rules; the config pointers and ids passed
 * in are not used, so a message must itself name what failed.
 */
#include "shared/configs/catalog/exception_extensions.h"

#include "shared/framework/core/shared_logic_exception.h"

namespace tamrows::configs {

void ExceptionExtensions::Fail(const GameItem*, const std::string& message) { throw korv::AssertionException(message); }

void ExceptionExtensions::Fail(const GameItemComponent*, const std::string& message) {
    throw korv::AssertionException(message);
}

void ExceptionExtensions::ThrowIfNotReady(korv::Timestamp ts, korv::ItemId, korv::FileId) {
    if (!ts.Passed()) throw korv::NotReadyException(ts);
}

}  // namespace tamrows::configs
