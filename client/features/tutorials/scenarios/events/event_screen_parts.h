#pragma once

#include "client/gui/core/ui_screen.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::event_screens {

// An event screen found by its contract, held across a tutorial's waits: the screen's object may
// go while the tutorial waits, after which the screen reads as none. Main thread.
template <class T>
class LiveScreen {
public:
    explicit LiveScreen(T* screen) : screen_(dynamic_cast<UIScreen<>*>(screen)) {}
    // The screen while its object lives, else none.
    T* Get() const { return dynamic_cast<T*>(screen_.Get()); }

private:
    engine::core::ObjectRef<UIScreen<>> screen_;
};

// The part `part` of the screen, or none without the screen.
template <class T, class P>
P* Part(const T* screen, P* (T::*part)() const) {
    return screen != nullptr ? (screen->*part)() : nullptr;
}

// The rect of the object, or none.
inline engine::ui::UiRect* RectOf(engine::core::SceneObject* object) {
    return object != nullptr ? object->Get<engine::ui::UiRect>() : nullptr;
}

}  // namespace tamrows::client::event_screens
