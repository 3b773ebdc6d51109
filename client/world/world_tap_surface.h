#pragma once

#include <boost/describe.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_graphic.h"

namespace tamrows::client {

// A graphic that is hit over its whole rect and draws nothing.
class HitSurfaceGraphic : public engine::ui::UiGraphic {
public:
    void BuildMesh(engine::ui::UiMeshBuilder&) override {}
};

// Presses reach the world controller only as UI hits on its object or below it. This component
// gives that object a child "Tap surface" with an undrawn graphic over the whole screen on a canvas
// of the screens' UI camera, below every screen's canvas, so a press where no screen or world UI
// graphic lies lands on the world. (A camera canvas places its own object in front of its camera,
// so the canvas sits on a child of its own, not on the controller's object.)
class WorldTapSurface : public engine::core::Component {
public:
    // The surface canvas's place among the canvases of the UI camera.
    int sortingOrder = -1000;

    void OnCreated() override;
    // Takes the screens' first UI camera once the screen controller has one, then switches
    // itself off; until then the surface has no graphic and takes no press.
    void OnFrame() override;

private:
    engine::core::ObjectRef<engine::core::SceneObject> surface_;
};

BOOST_DESCRIBE_STRUCT(WorldTapSurface, (), (sortingOrder))

}  // namespace tamrows::client
