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

    void push_back(const Action& action) {
        if (action.owner()) owners_.emplace_back(calls_.size(), action.owner());
        calls_.push_back(action.call());
    }
    std::size_t size() const noexcept { return calls_.size(); }
    bool empty() const noexcept { return calls_.empty(); }
    // The call in a slot (an emptied slot gives the empty call).
    Call operator[](std::size_t index) const noexcept { return calls_[index]; }

    // The first slot at or after from holding the call; size() when none.
    std::size_t Find(const Call& call, std::size_t from) const {
        return static_cast<std::size_t>(std::find(calls_.begin() + static_cast<std::ptrdiff_t>(from), calls_.end(), call) -
                                        calls_.begin());
    }
    void Empty(std::size_t index) noexcept { calls_[index] = Call{}; }
    // Empties every slot whose call targets the object (also slots of a running step).
    void EmptyAllOf(const void* target) noexcept {
        for (Call& call : calls_) {
            if (call.target == target) call = Call{};
        }
    }

    // Drops the first count slots; the later ones move to the front.
    void DropFront(std::size_t count) {
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(count));
        if (owners_.empty()) return;
        std::erase_if(owners_, [&](const auto& owner) { return owner.first < count; });
        for (auto& owner : owners_) owner.first -= count;
    }
    void clear() noexcept {
        calls_.clear();
        owners_.clear();
    }

private:
    std::vector<Call> calls_;
    // (slot, owner), in slot order.
    std::vector<std::pair<std::size_t, std::shared_ptr<void>>> owners_;
};

}  // namespace tamrows::client::detail
