#pragma once

#include <cstdint>

#include "client/gui/core/gui_context.h"
#include "engine/core/object_ref.h"

namespace tamrows::client::detail {

// A static reference to an object of the installed GUI context: it reads as none once another
// context was installed (a new host's table), so it never resolves through a table that is gone.
template <class T>
class ContextRef {
public:
    T* Get() const { return generation_ == GuiContext::generation() ? ref_.Get() : nullptr; }
    void Set(T* entry) {
        ref_ = entry;
        generation_ = GuiContext::generation();
    }

private:
    engine::core::ObjectRef<T> ref_;
    std::uint64_t generation_ = 0;
};

}  // namespace tamrows::client::detail
