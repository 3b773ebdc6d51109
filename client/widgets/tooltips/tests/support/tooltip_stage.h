#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/world/tests/support/world.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {

// A world (testing::World: the world controller, a recording request sender) with a screen
// controller, an event system run by the tutorial-aware input module and an overlay canvas
// "Canvas" over the 1920 × 1080 screen (origin at its centre), for tooltips opened and tapped by
// scripted input. Main thread.
class TooltipStage {
public:
    TooltipStage();
    ~TooltipStage();

    // A child of `parent` (the canvas by default) with a rect of `size` at `at` (anchors and pivot
    // at the centre) and, when `hit`, a graphic that takes taps.
    engine::core::SceneObject& Rect(std::string name, engine::math::Vector2 at, engine::math::Vector2 size,
                                    engine::core::SceneObject* parent = nullptr, bool hit = true);
    // A rect that stretches over its parent's.
    engine::core::SceneObject& Stretched(std::string name, engine::core::SceneObject* parent);
    // Adds T as a scene file adds it, so a copy's references into the copied tree point at the copy.
    template <class T>
    T& AddRead(engine::core::SceneObject& object) {
        return testing::AddRead<T>(object);
    }
    // Keeps `templ` inactive as the loaded template of T.
    template <class T>
    void UseTemplate(T& templ) {
        templ.Owner().SetActive(false);
        GUIProvider::LoadedUIElements()[typeid(T)] = &templ;
    }

    // A press on the object at `path` ("Canvas/..."), the release on the next frame, then a frame.
    void Tap(std::string_view path);
    engine::core::SceneObject* Selected() const { return events->Selected(); }
    void Frames(int frames = 1) { world.Frames(frames); }

    World world;
    ScreenController* controller = nullptr;
    engine::ui::PointerEvents* events = nullptr;
    engine::core::SceneObject* canvas = nullptr;
};

}  // namespace tamrows::client::testing
