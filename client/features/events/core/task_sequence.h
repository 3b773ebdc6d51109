#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "client/kernel/delayed_task.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The queue of one event screen's UI flows (reward animations, tutorials, fly-outs): the tasks run
// one after another in the order they were queued; the task at the head of `queue` is the one
// running, so a task queued meanwhile waits for it. A task that fails is logged and dequeued, and
// the next one runs. Main thread.
class TaskSequence {
public:
    TaskSequence();
    // Drops what is still queued (the running task finishes; nothing queued before runs).
    ~TaskSequence();
    TaskSequence(const TaskSequence&) = delete;
    TaskSequence& operator=(const TaskSequence&) = delete;

    // Queues the task; starts the runner when none runs (fire and forget, its failure logged).
    void RunTask(DelayedTask task);
    // Empties the queue: a task already running finishes, and nothing queued before runs after it.
    void Clear();

    // The tasks waiting, the running one first.
    std::size_t size() const;
    // Whether a task runs.
    bool running() const;

private:
    struct State {
        std::deque<DelayedTask> queue;
        // Counts the clears, so a runner whose head was cleared away leaves the new queue alone.
        std::uint64_t generation = 0;
        bool running = false;
    };
    static korv::Task<void> Runner(std::shared_ptr<State> state);

    // Shared with the runner, which may outlive the sequence while its last task finishes.
    std::shared_ptr<State> state_;
};

}  // namespace tamrows::client
