#pragma once

#include <memory>

#include "client/kernel/routine.h"

namespace tamrows::client {

// A handle that keeps at most one routine running: Start stops the routine it holds (when its host
// still exists) before starting the new one. Main thread only.
class RoutineWrap {
public:
    // A shared 5-second wait.
    static constexpr WaitSeconds WaitFor5s{5};

    // Stops the held routine, then starts routine on host and holds it.
    void Start(const std::shared_ptr<IRoutineHost>& host, std::shared_ptr<IRoutine> routine);
    // Start on the global object's routine host (Engine::GlobalRoutineHost), so the routine survives
    // scene changes; the scheduler's clear on re-initialisation stops it. Nothing without that host.
    void StartDetached(std::shared_ptr<IRoutine> routine);
    // Stops the held routine when its host still exists; the handle becomes empty.
    void Stop();

    std::weak_ptr<IRoutineHost> runner;
    RoutineHandle coroutine = 0;
};

}  // namespace tamrows::client
