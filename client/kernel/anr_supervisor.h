#pragma once

namespace tamrows::client {

// Drives the platform's native ANR watchdog (class "ANRSupervisor"): on first use it calls the
// class's static "create" with a callback object and true, then "start". The watchdog calls the
// callback's "onAnrDetected(gmsBlocked, stacktrace)" on its own thread while the main thread is
// blocked; that goes to AppExitInfoProvider::OnAnrDetected (a failure there is logged). Without the
// class nothing happens; a native call that throws is logged once and counts as no class.
class ANRSupervisor {
public:
    // The ads controller reports an ad starting or finishing; the first report starts the watchdog.
    // Main thread.
    static void OnAdStarted();
    static void OnAdFinished();
    // Forgets the watchdog, so the next report starts one again (tests). Main thread.
    static void Reset();
};

}  // namespace tamrows::client
