#include "shared/framework/core/flow_context.h"

#include <atomic>
#include <stdexcept>

namespace korv {

FlowContext& FlowContext::Current() noexcept {
    thread_local FlowContext current;
    return current;
}

const std::shared_ptr<void>& FlowContext::Get(std::size_t slot) const noexcept {
    static const std::shared_ptr<void> none;
    if (!slots_ || slot >= kSlotCount) {
        return none;
    }
    return (*slots_)[slot];
}

void FlowContext::Set(std::size_t slot, std::shared_ptr<void> value) {
    if (slot >= kSlotCount) {
        throw std::logic_error("Flow slot out of range: allocate slots with AllocateFlowSlot");
    }
    auto copy = slots_ ? std::make_shared<Slots>(*slots_) : std::make_shared<Slots>();
    (*copy)[slot] = std::move(value);
    slots_ = std::move(copy);
}

std::size_t AllocateFlowSlot() {
    static std::atomic<std::size_t> next{0};
    const std::size_t slot = next.fetch_add(1);
    if (slot >= FlowContext::kSlotCount) {
        throw std::logic_error("Too many FlowLocal slots: raise FlowContext::kSlotCount");
    }
    return slot;
}

}  // namespace korv
