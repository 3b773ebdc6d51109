#pragma once

#include <functional>

#include "client/features/tutorials/tests/support/tutorial_world.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {

// A screen of type T on a new object `name`, pushed on the tutorial world's screen controller and
// opened (five frames run).
template <class T>
T& PushScreen(TutorialWorld& t, const char* name) {
    engine::core::SceneObject& object = t.w.table().Create(name);
    object.Add<engine::ui::UiRect>();
    T& screen = object.Add<T>();
    t.controller->Push(screen, std::function<void(T&)>());
    t.Frames(5);
    return screen;
}

}  // namespace tamrows::client::testing
