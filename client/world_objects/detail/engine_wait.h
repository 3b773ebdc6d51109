#pragma once

#include "client/gui/core/gui_context.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_task.h"
#include "shared/framework/core/task.h"

namespace tamrows::client::detail {

// Completes the source when the routine ends, also when it is stopped before its time (its host
// went away): a flow waiting on it always resumes.
struct CompleteOnExit {
    korv::TaskCompletionSource<bool> done;
    bool result = false;
    ~CompleteOnExit() { done.SetResult(result); }
};

inline engine::loop::RoutineTask CompleteAfter(float seconds, korv::TaskCompletionSource<bool> done) {
    CompleteOnExit exit{done};
    co_yield engine::loop::Seconds(seconds);
    exit.result = true;
}

// A task that completes `seconds` of engine time later on the host's routines: true when the time
// passed, false when the host's routines stopped first; at once (true) for no time or without a GUI
// context. Main thread.
inline korv::Task<bool> WaitEngineSeconds(engine::core::Component& host, float seconds) {
    korv::TaskCompletionSource<bool> done;
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr || seconds <= 0) {
        done.SetResult(true);
    } else {
        // A refused start (an inactive host) never ran the routine's body.
        if (!context->routines().Start(host, CompleteAfter(seconds, done))) done.SetResult(false);
    }
    return done.GetTask();
}

}  // namespace tamrows::client::detail
