#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "client/kernel/delegate.h"

namespace tamrows::client::detail {

// The scheduler's frame list: the calls in queue order, with the owners of the callables that
// need one kept beside them, so queuing and running a bound method moves two words. An emptied
// slot keeps its owner until the slot is dropped, so a callback may empty its own slot while it
// runs. Main thread only.
class FrameList {
public:
    using Call = Action::Call;

    FrameList() = default;
    FrameList(const FrameList&) = delete;
    FrameList& operator=(const FrameList&) = delete;

    // Appends the action; returns whether the list was empty before.
    bool push_back(const Action& action) {
        // A bound method (no owner) with room left is the common entry: one test for both, and
        // the rest out of line.
        const std::size_t count = count_;
        if (action.owner() || count == capacity_) [[unlikely]]
            return PushSlow(action);
        calls_[count] = action.call();
        count_ = count + 1;
        return count == 0;
    }
    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    // The call in a slot (an emptied slot gives the empty call).
    Call operator[](std::size_t index) const noexcept { return calls_[index]; }

    // The first slot at or after from holding the call; size() when none.
    std::size_t Find(const Call& call, std::size_t from) const {
        return static_cast<std::size_t>(std::find(calls_.get() + from, calls_.get() + count_, call) - calls_.get());
    }
    void Empty(std::size_t index) noexcept { calls_[index] = Call{}; }
    // Empties every slot whose call targets the object (also slots of a running step).
    void EmptyAllOf(const void* target) noexcept {
        for (Call* call = calls_.get(); call != calls_.get() + count_; ++call) {
            if (call->target == target) *call = Call{};
        }
    }

    // Drops the first count slots; the later ones move to the front.
    void DropFront(std::size_t count) {
        count_ = static_cast<std::size_t>(std::copy(calls_.get() + count, calls_.get() + count_, calls_.get()) - calls_.get());
        if (owners_.empty()) return;
        std::erase_if(owners_, [&](const auto& owner) { return owner.first < count; });
        for (auto& owner : owners_) owner.first -= count;
    }
    void clear() noexcept {
        count_ = 0;
        owners_.clear();
    }

private:
    // push_back of an action with an owner, or of one that needs more room: keeps the owner
    // beside its slot and doubles the room for calls (at least 16) as needed.
    [[gnu::noinline]] bool PushSlow(const Action& action) {
        const std::size_t count = count_;
        if (action.owner()) owners_.emplace_back(count, action.owner());
        if (count == capacity_) {
            const std::size_t room = std::max<std::size_t>(16, 2 * capacity_);
            auto grown = std::make_unique_for_overwrite<Call[]>(room);
            std::copy(calls_.get(), calls_.get() + count, grown.get());
            calls_ = std::move(grown);
            capacity_ = room;
        }
        calls_[count] = action.call();
        count_ = count + 1;
        return count == 0;
    }

    // The calls in [0, count_) of a plain array with room for capacity_, so queuing a call is one
    // test and two stores.
    std::unique_ptr<Call[]> calls_;
    std::size_t count_ = 0;
    std::size_t capacity_ = 0;
    // (slot, owner), in slot order.
    std::vector<std::pair<std::size_t, std::shared_ptr<void>>> owners_;
};

}  // namespace tamrows::client::detail
