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
    // The class's static "stop": the watchdog stops watching (started again by the next report
    // after Reset). Nothing when the watchdog never started or the class is missing.
    static void Stop();
    // Test operations over the class's statics "generateANROnMainThreadTEST" (blocks the main
    // thread until the watchdog fires), "restartApp" and "closeApp". Each starts the watchdog first
    // when it has not started, as any first use does.
    static void DebugGenerateAnr();
    static void DebugRestartAndroid();
    static void DebugKillProcessAndroid();
    // Forgets the watchdog, so the next report starts one again (tests). Main thread.
    static void Reset();
};

}  // namespace tamrows::client
