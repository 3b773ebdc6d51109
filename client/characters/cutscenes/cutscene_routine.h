#pragma once

#include <memory>

#include "client/kernel/frame_schedule.h"
#include "client/kernel/routine.h"
#include "client/kernel/routine_coroutine.h"
#include "shared/configs/catalog/progression/cutscene.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// A kernel routine handed to a cutscene as one of the player's operations: the cutscene player's
// runner takes the kernel routine out again and runs it with its waits. Stepped directly (by code
// that does not know kernel routines) it only advances, a wait counting as one step. Main thread.
class KernelCutsceneRoutine final : public configs::CutsceneRoutine {
public:
    explicit KernelCutsceneRoutine(std::shared_ptr<IRoutine> routine) : routine_(std::move(routine)) {}

    bool MoveNext() override { return routine_ != nullptr && routine_->MoveNext(); }
    configs::CutsceneRoutinePtr Current() const override { return nullptr; }
    // Disposes the kernel routine when it is disposable.
    void Dispose() override;
    const std::shared_ptr<IRoutine>& routine() const noexcept { return routine_; }

private:
    std::shared_ptr<IRoutine> routine_;
};

// The kernel routine as an operation's answer; none for none.
configs::CutsceneRoutinePtr ToCutsceneRoutine(std::shared_ptr<IRoutine> routine);
configs::CutsceneRoutinePtr ToCutsceneRoutine(RoutineCoroutine&& coroutine);

// The result of a finished load; none, the failure logged, when it failed.
template <class T>
std::shared_ptr<T> LoadedOrNone(const korv::Task<std::shared_ptr<T>>& load) {
    try {
        return load.GetResult();
    } catch (...) {
        FrameSchedule::LogCurrentException();
        return nullptr;
    }
}

// What a kernel runner (AdvancedRoutineRunner) runs for a cutscene routine: the kernel routine of
// an operation's answer itself, otherwise a routine that steps the cutscene routine and hands on
// each routine it yields the same way; disposing it disposes the cutscene routine. None for none.
std::shared_ptr<IRoutine> ToKernelRoutine(configs::CutsceneRoutinePtr routine);

}  // namespace tamrows::client
