/*
 * Keeps listeners by weak reference, in the order they were added, so the list does not keep one
 * alive by itself. Dead entries stay, and count in the size, until a removal drops them.
 */
#include "shared/localization/detail/listener_list.h"

#include <algorithm>

namespace korv::localization::detail {

namespace {

// Compares owners rather than pointers, so an entry still matches after its object is gone.
bool SameOwner(const std::weak_ptr<ILStringListener>& a, const std::weak_ptr<ILStringListener>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

void ListenerList::Add(const std::shared_ptr<ILStringListener>& listener, bool unique) {
    if (!listener) {
        return;
    }
    // A dead entry locks to null, which cannot equal the non-null listener, so it does not block
    // an add.
    if (unique && std::any_of(entries_.begin(), entries_.end(),
                              [&](const auto& entry) { return entry.lock() == listener; })) {
        return;
    }
    entries_.emplace_back(listener);
}

bool ListenerList::RemoveFirst(const ILStringListener* listener) {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const auto& entry) { return entry.lock().get() == listener; });
    if (found == entries_.end()) {
        return false;
    }
    entries_.erase(found);
    return true;
}

bool ListenerList::RemoveFirstOwned(const std::weak_ptr<ILStringListener>& listener) {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const auto& entry) { return SameOwner(entry, listener); });
    if (found == entries_.end()) {
        return false;
    }
    entries_.erase(found);
    return true;
}

std::size_t ListenerList::RemoveExpired() {
    return std::erase_if(entries_, [](const auto& entry) { return entry.expired(); });
}

void ListenerList::Notify() const {
    // A listener removed during the loop is still called this round if alive; one added waits for
    // the next.
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) {
        if (auto listener = entry.lock()) {
            listener->LstringChange();
        }
    }
}

}  // namespace korv::localization::detail
