#pragma once

#include <functional>
#include <vector>

namespace korv {

// The shared (re)initialisation event: dispatched after the configs are loaded (server) or after
// each (re)connection (client) to tell every registered party the shared logic is ready again.
// Start-up / main thread only.
class SharedInitialization {
public:
    using Callback = std::function<void()>;

    // Runs the callback on every dispatch; when a dispatch has already happened, also runs it now.
    static void OnEachInitialization(Callback callback);
    // Runs the callback now when a dispatch has already happened (keeping nothing), otherwise once
    // at the next dispatch.
    static void OnNextInitialization(Callback callback);
    // Counts the dispatch, marks the first one done, then runs every each-time callback and every
    // next-time callback (clearing those) in registration order, each through SafeInvoke.
    static void DispatchInitializationEvent();
    // Runs a callback; an error it raises is logged as an exception and swallowed.
    static void SafeInvoke(const Callback& callback);

    // Whether a dispatch has happened.
    static bool firstInitCompleted();
    // The number of dispatches so far.
    static int initId();
    static const std::vector<Callback>& EachInitializationCallbacks();
    static const std::vector<Callback>& NextInitializationCallbacks();
};

}  // namespace korv
