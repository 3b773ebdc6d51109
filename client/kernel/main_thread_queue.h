#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "client/kernel/engine_seams.h"

namespace tamrows::client {

// A main-thread dispatch context of the kernel's own: Post appends under a lock from any thread;
// the host calls Drain once per frame on the main thread, which runs everything posted before it
// began, in post order, each under its own guard. Work posted while draining waits for the next
// Drain, so a post is never lost and never run twice.
class MainThreadQueue final : public IMainThreadContext {
public:
    // The queue that serves when the host installs no context of its own.
    static std::shared_ptr<MainThreadQueue> Shared();

    // Any thread. An empty function is ignored.
    void Post(std::function<void()> work) override;
    // Main thread. Runs the posted work; an exception is logged ("[MainThreadQueue] ") and the
    // rest still runs. Returns how many entries ran.
    std::size_t Drain();
    // Entries waiting (any thread; a snapshot).
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace tamrows::client
