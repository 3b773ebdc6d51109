#pragma once

#include "client/gui/components/pointer_components.h"
#include "engine/core/object_ref.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_data.h"

namespace tamrows::client {

namespace detail {
// The owner rule of the owner-finding bases: the cached owner while it lives; else, from an
// active and enabled component, the nearest T among its object and the active parents; from
// any other, the first T among them all, inactive ones included. The result is cached.
template <class T>
T* FindOwner(const engine::core::Component& self, engine::core::ObjectRef<T>& cache) {
    if (T* cached = cache.Get()) return cached;
    T* found = self.FindInParents<T>(!self.ActiveAndEnabled());
    cache = found;
    return found;
}
}  // namespace detail

// A selectable control that works for the component T it sits in (found among its parents);
// deriving controls handle the click. Main thread.
template <class T>
class Selectable : public engine::ui::SelectableControl, public engine::ui::PointerClickReceiver {
public:
    T* owner() { return detail::FindOwner(*this, _owner); }
    void OnPointerClick(engine::ui::PointerData& data) override = 0;

private:
    engine::core::ObjectRef<T> _owner;
};

// A touch-reaction button that works for the component T it sits in (found among its parents,
// by the same rule as Selectable<T>). Main thread.
template <class T>
class OwnerTouchReactionButton : public TouchReactionButton {
public:
    T* owner() { return detail::FindOwner(*this, _owner); }

private:
    engine::core::ObjectRef<T> _owner;
};

}  // namespace tamrows::client
