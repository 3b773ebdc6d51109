#pragma once

#include <functional>
#include <utility>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscription.h"
#include "engine/ui/controls.h"

namespace tamrows::client {

// The click listener a screen, tooltip or cell adds to one of its buttons (the engine's Button
// takes its listeners from code), removed with it. A copy of the holder (a list's clone of its
// prototype) starts without one: the clone listens to its own button when it is created. Main
// thread.
class ButtonClickListener {
public:
    ButtonClickListener() = default;
    ButtonClickListener(const ButtonClickListener&) {}
    ButtonClickListener& operator=(const ButtonClickListener&) { return *this; }

    // Runs `action` at each click of the Button on `object`; nothing without an object or a
    // button. Replaces an earlier listener.
    void Listen(engine::core::SceneObject* object, std::function<void()> action) {
        click_.Reset();
        if (object == nullptr) return;
        if (engine::ui::Button* button = object->Get<engine::ui::Button>()) click_ = button->onClick.AddListener(std::move(action));
    }
    void Listen(const engine::core::ObjectRef<engine::core::SceneObject>& object, std::function<void()> action) {
        Listen(object.Get(), std::move(action));
    }

private:
    engine::core::Subscription click_;
};

}  // namespace tamrows::client
