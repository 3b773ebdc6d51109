/*
 * Pairs a weak reference to the host with the handle that host returned, and replaces or clears
 * both together.
 */
#include "client/kernel/routine_wrap.h"

#include <utility>

#include "client/kernel/engine_seams.h"

namespace tamrows::client {

void RoutineWrap::Start(const std::shared_ptr<IRoutineHost>& host, std::shared_ptr<IRoutine> routine) {
    Stop();
    runner = host;
    if (host) coroutine = host->StartRoutine(std::move(routine));
}

void RoutineWrap::StartDetached(std::shared_ptr<IRoutine> routine) { Start(Engine::GlobalRoutineHost(), std::move(routine)); }

void RoutineWrap::Stop() {
    if (coroutine != 0) {
        // The weak reference doesn't keep the host alive; if it is gone, only the two fields are
        // cleared.
        if (auto host = runner.lock()) host->StopRoutine(coroutine);
    }
    runner.reset();
    coroutine = 0;
}

}  // namespace tamrows::client
