#pragma once

#include <boost/describe.hpp>

#include <optional>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/ui/ui_graphic.h"

namespace tamrows::client {

// The tutorial spotlight: one quad over the whole layer textured with the global content's hole
// texture, whose lit middle lies over the target's screen rectangle (the texture's unit square
// covers the focus rectangle grown by 40 % of its size on every side). It follows its target every
// frame on a routine of its own object. A spotlight used for the first time fades in over a tenth
// of a second. Main thread.
class TutorialHighlight final : public engine::ui::UiGraphic {
public:
    // Editor-set offset (pixels) and size factor of the focus rectangle.
    engine::math::Vector2 debugRectOffset{};
    engine::math::Vector2 debugSizeMultiplier{1, 1};
    // The focus rectangle in screen pixels (lower-left corner, size).
    engine::math::Rect focusPosition{};
    float alpha = 0;
    std::optional<engine::math::Vector2> offset;
    std::optional<engine::math::Vector2> sizeMultiplier;

    // Stores the offset and size factor and follows `target` (once it is active).
    void SetTarget(engine::core::SceneObject* target, std::optional<engine::math::Vector2> offset = {},
                   std::optional<engine::math::Vector2> sizeMultiplier = {});
    // Places the focus for a target rectangle (screen pixels) this frame; `frameTime` fades it in.
    void Focus(const engine::math::Rect& target, float frameTime);

    // The global content's hole texture (the white texture without one).
    const engine::render::Texture& DrawnTexture() const override;
    void BuildMesh(engine::ui::UiMeshBuilder& mesh) override;

    TutorialHighlight() = default;
    // A copy follows nothing and runs no routine of the original.
    TutorialHighlight(const TutorialHighlight& other)
        : UiGraphic(other), debugRectOffset(other.debugRectOffset), debugSizeMultiplier(other.debugSizeMultiplier),
          focusPosition(other.focusPosition), alpha(other.alpha) {}

private:
    engine::loop::RoutineTask UpdateRoutine(engine::core::ObjectRef<engine::core::SceneObject> target);
    engine::loop::RoutineHandle routine_;
};
BOOST_DESCRIBE_STRUCT(TutorialHighlight, (engine::ui::UiGraphic), (debugRectOffset, debugSizeMultiplier))

}  // namespace tamrows::client
