#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <utility>

// Values that follow one asynchronous flow (the current request scope, and with it the current
// profile's request), whichever thread the flow resumes on.
namespace korv {

// An immutable set of flow-local slots. Copying it is one reference-count increment; setting a
// slot makes a new set, so flows that captured the old one keep seeing their own values.
class FlowContext {
public:
    static constexpr std::size_t kSlotCount = 8;

    // The context installed on the calling thread: the one of the flow running there right now.
    // Outside any task it is the thread's own context.
    static FlowContext& Current() noexcept;

    // The value in a slot, or null.
    const std::shared_ptr<void>& Get(std::size_t slot) const noexcept;
    // Replaces a slot's value in this context only.
    void Set(std::size_t slot, std::shared_ptr<void> value);

private:
    using Slots = std::array<std::shared_ptr<void>, kSlotCount>;
    std::shared_ptr<const Slots> slots_;
};

// Allocates a slot number for a FlowLocal; at most FlowContext::kSlotCount in a process. Throws
// std::logic_error when the slots are used up.
std::size_t AllocateFlowSlot();

// One typed value carried by the current flow, like an async-local variable: a value set in a flow
// is seen by that flow after every await and by every task started from it afterwards, and not
// by other flows. Keep FlowLocal objects as function-local statics.
template <class T>
class FlowLocal {
public:
    FlowLocal() : slot_(AllocateFlowSlot()) {}

    // The current flow's value, or null.
    std::shared_ptr<T> Get() const noexcept {
        return std::static_pointer_cast<T>(FlowContext::Current().Get(slot_));
    }
    // Sets the current flow's value (null clears it).
    void Set(std::shared_ptr<T> value) const { FlowContext::Current().Set(slot_, std::move(value)); }

private:
    std::size_t slot_;
};

}  // namespace korv
