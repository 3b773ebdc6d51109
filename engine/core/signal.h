#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/subscription.h"

namespace engine::core {

// A list of listeners called in subscription order by Emit, on the emitting thread (one thread).
// A listener removed during an emission is not called again, even in that emission; one added
// during an emission runs from the next emission on.
template <class... Args>
class Signal {
public:
    // Adds `listener`; it stays registered while the returned subscription lives.
    [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> listener) {
        auto entry = std::make_shared<Entry>(Entry{std::move(listener), true});
        list_->entries.push_back(entry);
        std::weak_ptr<List> weak = list_;
        return Subscription([weak, entry] {
            entry->alive = false;
            const auto list = weak.lock();
            if (!list) return;
            // An emission walks the list by position, so removal waits until the last one ends.
            if (list->emitting > 0) {
                list->dirty = true;
            } else {
                std::erase(list->entries, entry);
            }
        });
    }

    // Calls every listener registered when the emission starts and still registered when its turn
    // comes. Copies nothing: listeners added meanwhile sit past the count taken at the start.
    void Emit(Args... args) const {
        const std::size_t count = list_->entries.size();
        if (count == 0) return;
        const std::shared_ptr<List> list = list_;  // a listener may destroy the signal
        const Emitting guard(*list);
        for (std::size_t i = 0; i < count; ++i) {
            // Entries stay in the list until the emission ends, so the pointer stays valid.
            Entry* entry = list->entries[i].get();
            if (entry->alive) entry->listener(args...);
        }
    }

    // The number of registered listeners.
    std::size_t ListenerCount() const {
        return static_cast<std::size_t>(std::count_if(list_->entries.begin(), list_->entries.end(),
                                                      [](const auto& entry) { return entry->alive; }));
    }

private:
    struct Entry {
        std::function<void(Args...)> listener;
        bool alive;
    };
    struct List {
        std::vector<std::shared_ptr<Entry>> entries;
        int emitting = 0;
        bool dirty = false;
    };
    // Counts an emission under way; the last one to end drops the entries removed meanwhile.
    class Emitting {
    public:
        explicit Emitting(List& list) : list_(list) { ++list_.emitting; }
        ~Emitting() {
            if (--list_.emitting > 0 || !list_.dirty) return;
            list_.dirty = false;
            std::erase_if(list_.entries, [](const auto& entry) { return !entry->alive; });
        }
        Emitting(const Emitting&) = delete;
        Emitting& operator=(const Emitting&) = delete;

    private:
        List& list_;
    };
    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace engine::core
