#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/core/subscription.h"
#include "engine/loop/routine.h"
#include "engine/loop/routine_task.h"

namespace engine::loop {

class FrameLoop;

// Names one started routine; empty when the start was refused or the routine has ended.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Steps routines on host components: the first step inside Start, later ones in the routine phase
// (next frame, Seconds waits) or the end-of-frame phase, as each step yielded. Deactivating or
// destroying a host's object stops and disposes its routines; disabling the host does not. A step
// that throws is logged with the host's path and ends that routine. Main thread.
class RoutineRunner {
public:
    // A runner for `loop`'s table and clocks.
    explicit RoutineRunner(FrameLoop& loop);
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    // Starts `routine` on `host` and takes its first step at once. Refused (logged, empty handle)
    // when the host is destroyed or being destroyed, or its object is not active in the hierarchy.
    RoutineHandle Start(core::Component& host, std::shared_ptr<Routine> routine);
    RoutineHandle Start(core::Component& host, RoutineTask task) {
        return Start(host, std::make_shared<RoutineTask>(std::move(task)));
    }
    // Stops the routine and disposes it; one stopped during its own step is disposed when the
    // step returns. Nothing for an empty or ended handle.
    void Stop(RoutineHandle handle);
    // Stops every run of `routine` on `host`.
    void Stop(const core::Component& host, const Routine& routine);
    // Stops every routine on `host`.
    void StopAll(const core::Component& host);
    // The number of routines running.
    std::size_t Count() const { return entries_.size(); }

    // Steps the routines due in the routine phase (the loop calls it).
    void RunDue();
    // Steps the routines waiting for the end of the frame (the loop calls it).
    void RunEndOfFrame();

private:
    struct Entry {
        core::ObjectRef<core::Component> host;
        std::uint64_t hostKey;
        std::shared_ptr<Routine> routine;
        std::uint64_t serial = 0;  // raised at each new wait, so stale queue items are skipped
        std::uint64_t dueFrame = 0;
        bool stepping = false;
        bool stopped = false;
    };
    struct Waiting {
        std::uint64_t id;
        std::uint64_t serial;
    };
    struct Timed {
        double due;
        Waiting waiting;
        friend bool operator>(const Timed& a, const Timed& b) {
            return a.due != b.due ? a.due > b.due : a.waiting.id > b.waiting.id;
        }
    };

    void Advance(std::uint64_t id);
    void Schedule(std::uint64_t id, Entry& entry);
    void Finish(std::uint64_t id);
    bool Valid(Waiting w) const;

    FrameLoop& loop_;
    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, std::unique_ptr<Entry>> entries_;
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> byHost_;
    std::vector<Waiting> nextFrame_;
    std::vector<Waiting> endOfFrame_;
    std::priority_queue<Timed, std::vector<Timed>, std::greater<>> timed_;
    core::Subscription hostsLeaving_;
};

}  // namespace engine::loop
