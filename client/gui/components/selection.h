#pragma once

#include <type_traits>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

// A member of a selection group: its own selected flag, read and written by the group. Main thread.
class ISelectable {
public:
    virtual ~ISelectable() = default;
    virtual bool selected() const = 0;
    virtual void SetSelected(bool value) = 0;
};

// A group with one selected member of type T (null: none). A component that implements it is
// found by its members among their parents. Main thread.
template <class T>
class ISelectionGroup {
public:
    virtual ~ISelectionGroup() = default;
    virtual T* selected() const = 0;
    virtual void SetSelected(T* member) = 0;
};

// The group that moves the flag: it keeps only its current member, the flags live in the members.
// A member that is a component is held by reference, so a destroyed one reads as none.
template <class T>
class SimpleSelectionGroup final : public ISelectionGroup<T> {
    static_assert(std::is_base_of_v<ISelectable, T>, "a selection group's members are selectable");

public:
    T* selected() const override {
        if constexpr (std::is_base_of_v<engine::core::Component, T>) {
            return _selected.Get();
        } else {
            return _selected;
        }
    }
    // A different member: the old one's flag is cleared, the new one stored and its flag set.
    // The same member again: its flag is set only when it was cleared meanwhile.
    void SetSelected(T* member) override {
        T* old = selected();
        if (old == member) {
            if (member != nullptr && !member->selected()) member->SetSelected(true);
            return;
        }
        if (old != nullptr) old->SetSelected(false);
        _selected = member;
        if (member != nullptr) member->SetSelected(true);
    }

private:
    std::conditional_t<std::is_base_of_v<engine::core::Component, T>, engine::core::ObjectRef<T>, T*> _selected{};
};

struct SelectionGroupExtensions {
    // Makes `element` the selected member of the nearest ISelectionGroup<T> among its object's
    // parents (its own object first, inactive ones too); nothing without such a group.
    template <class T>
    static void SetSelected(T& element) {
        static_assert(std::is_base_of_v<engine::core::Component, T>, "only a component has parents");
        for (engine::core::SceneObject* at = &element.Owner(); at != nullptr; at = at->Parent()) {
            if (auto* group = at->template Get<ISelectionGroup<T>>()) {
                group->SetSelected(&element);
                return;
            }
        }
    }
};

}  // namespace tamrows::client
