/*
 * Converts between cutscene routines and kernel routines in both directions. A kernel routine
 * going out is wrapped, and the same wrapper coming back is opened again; other cutscene routines
 * get a stepper that converts each routine they yield in turn.
 */
#include "client/characters/cutscenes/cutscene_routine.h"

#include <utility>

#include "client/kernel/disposable.h"

namespace tamrows::client {

namespace {

// A cutscene routine stepped by a kernel runner.
class CutsceneRoutineStepper final : public IRoutine, public IDisposable {
public:
    explicit CutsceneRoutineStepper(configs::CutsceneRoutinePtr routine) : routine_(std::move(routine)) {}
    ~CutsceneRoutineStepper() override = default;

    bool MoveNext() override {
        current_ = RoutineYield{};
        if (!routine_ || disposed_) return false;
        if (!routine_->MoveNext()) return false;
        // A null yield leaves current_ at its default, so the step carries no nested routine.
        if (std::shared_ptr<IRoutine> nested = ToKernelRoutine(routine_->Current())) current_ = std::move(nested);
        return true;
    }
    RoutineYield Current() const override { return current_; }
    void Dispose() override {
        if (disposed_) return;
        // Set before the inner Dispose, so a call that comes back here returns at once.
        disposed_ = true;
        current_ = RoutineYield{};
        if (routine_) routine_->Dispose();
    }

private:
    configs::CutsceneRoutinePtr routine_;
    RoutineYield current_;
    bool disposed_ = false;
};

}  // namespace

void KernelCutsceneRoutine::Dispose() {
    if (auto* disposable = dynamic_cast<IDisposable*>(routine_.get())) disposable->Dispose();
}

configs::CutsceneRoutinePtr ToCutsceneRoutine(std::shared_ptr<IRoutine> routine) {
    if (!routine) return nullptr;
    return std::make_shared<KernelCutsceneRoutine>(std::move(routine));
}

configs::CutsceneRoutinePtr ToCutsceneRoutine(RoutineCoroutine&& coroutine) {
    return ToCutsceneRoutine(RoutineCoroutine::Share(std::move(coroutine)));
}

std::shared_ptr<IRoutine> ToKernelRoutine(configs::CutsceneRoutinePtr routine) {
    if (!routine) return nullptr;
    // Stepping the wrapper would lose the kernel routine's waits, because its Current answers
    // null.
    if (auto* kernel = dynamic_cast<KernelCutsceneRoutine*>(routine.get())) return kernel->routine();
    return std::make_shared<CutsceneRoutineStepper>(std::move(routine));
}

}  // namespace tamrows::client
