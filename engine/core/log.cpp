#include "engine/core/log.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace engine::core {
namespace {

struct Entry {
    Log::Listener listener;
    // Guards alive and calls; a removal waits until the calls on other threads have returned.
    std::mutex mutex;
    std::condition_variable idle;
    bool alive = true;
    int calls = 0;
};

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;
    std::atomic<std::uint64_t> failures{0};
};

// Never destroyed, so threads that log during static destruction still find it.
LogState& State() {
    static auto* state = new LogState();
    return *state;
}

// The calls of each listener running on this thread, so a listener may remove itself.
thread_local std::vector<const Entry*> tCalling;

int OwnCalls(const Entry& entry) { return static_cast<int>(std::count(tCalling.begin(), tCalling.end(), &entry)); }

void CallListener(Entry& entry, LogType type, const std::string& text, const std::string& stack) {
    {
        std::lock_guard lock(entry.mutex);
        if (!entry.alive) return;
        ++entry.calls;
    }
    tCalling.push_back(&entry);
    try {
        entry.listener(type, text, stack);
    } catch (...) {
        State().failures.fetch_add(1);
    }
    tCalling.pop_back();
    std::lock_guard lock(entry.mutex);
    if (--entry.calls == 0) entry.idle.notify_all();
}

}  // namespace

Subscription Log::Listen(Listener listener) {
    auto entry = std::make_shared<Entry>();
    entry->listener = std::move(listener);
    {
        std::lock_guard lock(State().mutex);
        State().entries.push_back(entry);
    }
    return Subscription([entry] {
        {
            std::lock_guard lock(State().mutex);
            std::erase(State().entries, entry);
        }
        // Once this returns the listener runs nowhere, so its owner may go away.
        std::unique_lock lock(entry->mutex);
        entry->alive = false;
        const int own = OwnCalls(*entry);
        entry->idle.wait(lock, [&] { return entry->calls == own; });
    });
}

void Log::Write(LogType type, std::string_view text, std::string_view stack) {
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
        std::lock_guard lock(State().mutex);
        snapshot = State().entries;
    }
    const std::string textCopy(text);
    const std::string stackCopy(stack);
    for (const auto& entry : snapshot) CallListener(*entry, type, textCopy, stackCopy);
}

std::uint64_t Log::ListenerFailures() { return State().failures.load(); }

}  // namespace engine::core
