#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "client/kernel/delegate.h"
#include "client/kernel/frame_schedule.h"

namespace tamrows::client {

// An event whose handlers run from the last added to the first, each under its own guard, so one
// handler's failure is logged and the others still run. A handler may remove itself or others
// while the event runs. Main thread only.
template <class T>
class SafeEvent {
public:
    // Appends the handler (duplicates allowed).
    void Add(Delegate<T> handler) {
        if (!list) list.emplace();
        list->push_back(std::move(handler));
    }
    // Removes the first handler equal to the given one; nothing without a list.
    void Remove(const Delegate<T>& handler) {
        if (!list) return;
        const auto found = std::find(list->begin(), list->end(), handler);
        if (found != list->end()) list->erase(found);
    }
    // Calls the handlers, last added first; an index no longer below the count is skipped.
    void Invoke(const T& value) const {
        if (!list) return;
        for (std::size_t i = list->size(); i-- > 0;) {
            if (i >= list->size()) continue;
            const Delegate<T> handler = (*list)[i];  // a copy: the handler may remove itself
            try {
                handler(value);
            } catch (...) {
                FrameSchedule::LogCurrentException();
            }
        }
    }

    // The handlers, created on the first Add.
    std::optional<std::vector<Delegate<T>>> list;
};

}  // namespace tamrows::client
