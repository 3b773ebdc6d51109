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
        entries_->push_back(entry);
        std::weak_ptr<List> weak = entries_;
        return Subscription([weak, entry] {
            entry->alive = false;
            if (auto list = weak.lock()) std::erase(*list, entry);
        });
    }

    // Calls every listener registered when the emission starts and still registered when its turn comes.
    void Emit(Args... args) const {
        const List snapshot = *entries_;
        for (const auto& entry : snapshot) {
            if (entry->alive) entry->listener(args...);
        }
    }

    // The number of registered listeners.
    std::size_t ListenerCount() const { return entries_->size(); }

private:
    struct Entry {
        std::function<void(Args...)> listener;
        bool alive;
    };
    using List = std::vector<std::shared_ptr<Entry>>;
    std::shared_ptr<List> entries_ = std::make_shared<List>();
};

}  // namespace engine::core
