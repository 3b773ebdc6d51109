#pragma once

#include <exception>
#include <vector>

#include "client/startup/initialization.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"

namespace tamrows::client::detail {

// The start-up driver's state that no other part reads.
struct StartupStatics {
    // Completed with true when the first sequence ends without error; never otherwise.
    korv::TaskCompletionSource<bool> firstInitializationTcs;
    // The first sequence's completion, then each re-initialisation's sequence.
    korv::Task<void> completeTask;
    Initialization::TransportFactory transportFactory;
    // The engine's log and low-memory callbacks, attached by the first sequence.
    korv::Subscription logSubscription;
    korv::Subscription lowMemorySubscription;
    // The flows the driver starts that nobody awaits (the first sequence, re-initialisations,
    // prompts and final dialogs) while they have not ended: a reset destroys those still waiting,
    // for a dialog that is never answered, say.
    std::vector<korv::Task<void>> detached;
};

StartupStatics& Statics();
// Keeps a flow nobody awaits among the detached ones (see StartupStatics), dropping those that
// have ended; returns it.
const korv::Task<void>& KeepDetached(korv::Task<void> task);
// Logs the error line, then the failure the way the engine logs exceptions.
void LogFailure(const char* what, const std::exception_ptr& error);

}  // namespace tamrows::client::detail
