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

    void push_back(const Action& action) {
        // A bound method (no owner) is the common entry: its path is laid out straight, and the
        // growth of the calls is out of line.
        if (action.owner()) [[unlikely]]
            owners_.emplace_back(size(), action.owner());
        if (end_ == capacityEnd_) [[unlikely]]
            Grow();
        *end_++ = action.call();
    }
    std::size_t size() const noexcept { return static_cast<std::size_t>(end_ - calls_.get()); }
    bool empty() const noexcept { return end_ == calls_.get(); }
    // The call in a slot (an emptied slot gives the empty call).
    Call operator[](std::size_t index) const noexcept { return calls_[index]; }

    // The first slot at or after from holding the call; size() when none.
    std::size_t Find(const Call& call, std::size_t from) const {
        return static_cast<std::size_t>(std::find(calls_.get() + from, end_, call) - calls_.get());
    }
    void Empty(std::size_t index) noexcept { calls_[index] = Call{}; }
    // Empties every slot whose call targets the object (also slots of a running step).
    void EmptyAllOf(const void* target) noexcept {
        for (Call* call = calls_.get(); call != end_; ++call) {
            if (call->target == target) *call = Call{};
        }
    }

    // Drops the first count slots; the later ones move to the front.
    void DropFront(std::size_t count) {
        end_ = std::copy(calls_.get() + count, end_, calls_.get());
        if (owners_.empty()) return;
        std::erase_if(owners_, [&](const auto& owner) { return owner.first < count; });
        for (auto& owner : owners_) owner.first -= count;
    }
    void clear() noexcept {
        end_ = calls_.get();
        owners_.clear();
    }

private:
    // Doubles the room for calls (at least 16), keeping those queued.
    [[gnu::noinline]] void Grow() {
        const std::size_t count = size();
        const std::size_t room = std::max<std::size_t>(16, 2 * static_cast<std::size_t>(capacityEnd_ - calls_.get()));
        auto grown = std::make_unique_for_overwrite<Call[]>(room);
        std::copy(calls_.get(), end_, grown.get());
        calls_ = std::move(grown);
        end_ = calls_.get() + count;
        capacityEnd_ = calls_.get() + room;
    }

    // The calls in [calls_, end_), room up to capacityEnd_: a plain array, so queuing a call is
    // one compare and two stores.
    std::unique_ptr<Call[]> calls_;
    Call* end_ = nullptr;
    Call* capacityEnd_ = nullptr;
    // (slot, owner), in slot order.
    std::vector<std::pair<std::size_t, std::shared_ptr<void>>> owners_;
};

}  // namespace tamrows::client::detail
