#pragma once

#include <cstdint>

#include "engine/core/scene_object.h"

namespace tamrows::client {

// The kinds of UI input a filter is asked about; a bit set (All: every kind).
enum class InputEvent : std::int32_t { None = 0, Down = 1, Click = 2, DownAndClick = 3, Drag = 4, Drop = 8, All = -1 };

// What screen locks and tutorials install to restrict UI input: Filter answers whether the event
// may reach `target`; AnyTap is told of every tap. Main thread.
class IEventSystemFilter {
public:
    virtual ~IEventSystemFilter() = default;
    virtual bool Filter(engine::core::SceneObject* target, InputEvent inputEvent) = 0;
    virtual void AnyTap() = 0;
};

// The holder of the one installed filter: the UI input module. Main thread.
class IEventSystemFilterHolder {
public:
    virtual ~IEventSystemFilterHolder() = default;
    // The installed filter, or null.
    virtual IEventSystemFilter* filter() const = 0;
    virtual void SetFilter(IEventSystemFilter* filter) = 0;
    // Cancels any drag of the active pointer that started inside `object`'s tree.
    virtual void CancelAllDrags(engine::core::SceneObject& object) = 0;
};

// The plain holder until the input module stands in: it keeps the filter and has no drags.
class EventSystemFilterSlot final : public IEventSystemFilterHolder {
public:
    IEventSystemFilter* filter() const override { return filter_; }
    void SetFilter(IEventSystemFilter* filter) override { filter_ = filter; }
    void CancelAllDrags(engine::core::SceneObject&) override {}

private:
    IEventSystemFilter* filter_ = nullptr;
};

}  // namespace tamrows::client
