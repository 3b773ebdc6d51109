#pragma once

#include "client/gui/core/gui_context.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_task.h"
#include "shared/framework/core/task.h"

namespace tamrows::client::detail {

inline engine::loop::RoutineTask CompleteAfter(float seconds, korv::TaskCompletionSource<bool> done) {
    co_yield engine::loop::Seconds(seconds);
    done.SetResult(true);
}

// A task that completes `seconds` of engine time later, stepped as a routine of `host` (at once
// without a GUI context or for no time). Main thread.
inline korv::Task<bool> WaitEngineSeconds(engine::core::Component& host, float seconds) {
    korv::TaskCompletionSource<bool> done;
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr || seconds <= 0) {
        done.SetResult(true);
    } else {
        context->routines().Start(host, CompleteAfter(seconds, done));
    }
    return done.GetTask();
}

}  // namespace tamrows::client::detail
