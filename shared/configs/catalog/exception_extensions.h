#pragma once

#include <string>

#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {

class GameItem;
class GameItemComponent;

// The throwing helpers of config rules.
class ExceptionExtensions {
public:
    // Raise the shared-logic assertion error (AssertionException, error type 2002) with the
    // message; the request fails and its changes are discarded. The target only names the config
    // the rule belongs to.
    [[noreturn]] static void Fail(const GameItem* target, const std::string& message);
    [[noreturn]] static void Fail(const GameItemComponent* target, const std::string& message);
    // NotReadyException with ts as the ready time unless ts has passed (a null time has).
    static void ThrowIfNotReady(korv::Timestamp ts, korv::ItemId itemId, korv::FileId fileId);
};

}  // namespace tamrows::configs
