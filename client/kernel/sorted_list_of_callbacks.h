#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "client/kernel/delegate.h"

namespace tamrows::client {

// Callbacks keyed by a time (engine seconds or a game-time Timestamp), equal keys allowed. Held in
// descending key order, so the due end is the tail: among equal keys the one scheduled last sits
// nearest the tail and is taken first. Main thread only.
template <class T>
class SortedListOfCallbacks {
public:
    // Adds the pair after every entry whose key is greater than or equal to key.
    void Schedule(Action action, T key) {
        const auto at = std::partition_point(entries_.begin(), entries_.end(),
                                             [&](const Entry& entry) { return !(entry.key < key); });
        entries_.insert(at, Entry{key, std::move(action)});
    }
    // Removes the first entry, in index order (the latest key first), whose action equals action;
    // nothing when absent.
    void Unschedule(const Action& action) {
        const auto found = std::find_if(entries_.begin(), entries_.end(),
                                        [&](const Entry& entry) { return entry.action == action; });
        if (found != entries_.end()) entries_.erase(found);
    }
    // Removes every entry whose action calls a method of the object.
    void UnscheduleAllOf(const void* target) {
        std::erase_if(entries_, [&](const Entry& entry) { return entry.action.call().target == target; });
    }
    // Moves every entry whose key is not later than now to the end of list (anything with
    // push_back(Action)), earliest key first.
    template <class List>
    void FillCurrentActions(List& list, T now) {
        while (!entries_.empty() && !(now < entries_.back().key)) {
            list.push_back(std::move(entries_.back().action));
            entries_.pop_back();
        }
    }
    void Clear() noexcept { entries_.clear(); }
    // Whether FillCurrentActions(list, now) would take an entry: only the earliest key is read.
    bool AnyDue(T now) const noexcept { return !entries_.empty() && !(now < entries_.back().key); }

    std::size_t size() const noexcept { return entries_.size(); }
    // The keys, in list order (latest first).
    std::vector<T> times() const {
        std::vector<T> keys;
        keys.reserve(entries_.size());
        for (const auto& entry : entries_) keys.push_back(entry.key);
        return keys;
    }

private:
    struct Entry {
        T key;
        Action action;
    };
    std::vector<Entry> entries_;
};

}  // namespace tamrows::client
