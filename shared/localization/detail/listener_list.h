#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "shared/localization/lstring_listener.h"

namespace korv::localization::detail {

// An ordered list of weakly held listeners. A listener that was destroyed without unsubscribing
// is skipped when notified and dropped by RemoveExpired. Main thread only.
class ListenerList {
public:
    // Appends the listener; with `unique`, a listener already present is not added again.
    void Add(const std::shared_ptr<ILStringListener>& listener, bool unique);
    // Removes the first entry that refers to `listener`; true when one was removed.
    bool RemoveFirst(const ILStringListener* listener);
    // Removes the first entry owned like `listener` (works after the listener has died too).
    bool RemoveFirstOwned(const std::weak_ptr<ILStringListener>& listener);
    // Drops entries whose listener has died; returns how many were dropped.
    std::size_t RemoveExpired();
    // Calls LstringChange on every live listener of a snapshot taken first, so listeners may
    // subscribe or unsubscribe during the calls. A listener that dies before its turn is skipped.
    // A failing listener stops the loop; the failure reaches the caller.
    void Notify() const;
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<std::weak_ptr<ILStringListener>> entries_;
};

}  // namespace korv::localization::detail
