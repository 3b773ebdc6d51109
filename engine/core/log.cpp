#include "engine/core/log.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace engine::core {
namespace {

struct Entry {
    Log::Listener listener;
    std::atomic<bool> alive{true};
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

}  // namespace

Subscription Log::Listen(Listener listener) {
    auto entry = std::make_shared<Entry>();
    entry->listener = std::move(listener);
    {
        std::lock_guard lock(State().mutex);
        State().entries.push_back(entry);
    }
    return Subscription([entry] {
        entry->alive = false;
        std::lock_guard lock(State().mutex);
        std::erase(State().entries, entry);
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
    for (const auto& entry : snapshot) {
        if (!entry->alive) continue;
        try {
            entry->listener(type, textCopy, stackCopy);
        } catch (...) {
            State().failures.fetch_add(1);
        }
    }
}

std::uint64_t Log::ListenerFailures() { return State().failures.load(); }

}  // namespace engine::core
