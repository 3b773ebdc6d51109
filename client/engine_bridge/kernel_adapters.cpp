/*
 * Puts the kernel's clock, frame step, main-thread queue, resources and routines onto the engine's
 * loop and platform parts. Kernel routines are wrapped in KernelRoutine, which the engine's runner
 * steps and whose yields are translated one at a time. Calls otherwise pass almost straight
 * through, with absent hosts, archives and schedulers handled here.
 */
#include "client/engine_bridge/kernel_adapters.h"

#include <variant>

#include "client/kernel/frame_schedule.h"
#include "engine/assets/bundle_error.h"
#include "engine/platform/memory.h"

namespace tamrows::client {

namespace {

// A kernel routine as the engine's runner steps it.
class KernelRoutine final : public engine::loop::Routine {
public:
    explicit KernelRoutine(std::shared_ptr<IRoutine> routine) : routine_(std::move(routine)) {}

    bool Step() override {
        if (!routine_->MoveNext()) return false;
        // Read after MoveNext, which produces the value, and copied so that the pointer from
        // get_if stays valid. A wait of 2.5 seconds becomes Seconds(2.5); anything other than a
        // timed or end-of-frame wait resumes next frame.
        const RoutineYield yielded = routine_->Current();
        if (const auto* wait = std::get_if<WaitSeconds>(&yielded)) {
            current_ = engine::loop::Seconds(wait->seconds);
        } else if (std::holds_alternative<WaitEndOfFrame>(yielded)) {
            current_ = engine::loop::EndOfFrame{};
        } else {
            current_ = engine::loop::NextFrame{};
        }
        return true;
    }
    engine::loop::Yield Current() const override { return current_; }

private:
    std::shared_ptr<IRoutine> routine_;
    engine::loop::Yield current_ = engine::loop::NextFrame{};
};

}  // namespace

std::int64_t EngineClock::allocatedMemory() const {
    if (!measureMemory_) return 0;
    return static_cast<std::int64_t>(engine::platform::Memory::AllocatedBytes());
}

// The attached callback captures this object, so it is tied to the gate held as a member.
EngineFrameStep::EngineFrameStep(engine::loop::FrameLoop& loop)
    : gate_(loop.AttachAsleep(engine::loop::Phase::Kernel, [this] { Step(); })) {
    gate_.Wake();
}

void EngineFrameStep::Step() {
    if (FrameSchedule* schedule = FrameSchedule::Existing()) {
        schedule->Update();
    } else {
        // With no scheduler to put the step to sleep, it does so itself rather than run idly every
        // frame.
        gate_.Sleep();
    }
}

void EngineMainThreadContext::Post(std::function<void()> work) {
    // An empty function is dropped here, since calling it later from the queue would throw.
    if (work) queue_.Post(std::move(work));
}

std::optional<std::vector<std::uint8_t>> EngineDataFolders::LoadResource(std::string_view name) const {
    try {
        const auto archive = builtIn_.Archive();
        if (!archive) return std::nullopt;
        const std::optional<std::string> bytes = archive->ReadAsset(name);
        if (!bytes) return std::nullopt;
        return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
    } catch (const engine::assets::BundleError&) {
        return std::nullopt;
    }
}

EngineRoutineHost::EngineRoutineHost(engine::loop::RoutineRunner& runner, RoutineHostComponent& host)
    : runner_(runner), host_(&host) {}

RoutineHandle EngineRoutineHost::StartRoutine(std::shared_ptr<IRoutine> routine) {
    // Once the component has been destroyed, nothing is started and the handle is 0.
    if (!host_) return 0;
    return runner_.Start(*host_, std::make_shared<KernelRoutine>(std::move(routine))).id;
}

void EngineRoutineHost::StopRoutine(RoutineHandle handle) { runner_.Stop(engine::loop::RoutineHandle{handle}); }

void EngineRoutineHost::StopAllRoutines() {
    if (host_) runner_.StopAll(*host_);
}

bool EngineRoutineHost::isActiveAndEnabled() const { return host_ && host_->ActiveAndEnabled(); }

}  // namespace tamrows::client
