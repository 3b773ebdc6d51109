#pragma once

#include <cstdint>
#include <functional>

#include <boost/describe/class.hpp>

#include "client/widgets/tooltips/tooltip_base.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client {

class EntityController;

// An icon over a map entity: a world tooltip that fades in, stays five seconds and closes (or
// closes earlier on the next world interaction). An entity shows one floating icon or text at a
// time: a spawn replaces the content of its world UI. Main thread.
class FloatingIcon : public TooltipBase {
public:
    // How long the icon stays once faded in.
    static constexpr float kShowSeconds = 5;
    // Plays an animation type on the entity's character, when it has one; the characters fill it.
    // Empty: no animation.
    static inline std::function<void(EntityController& controller, std::int32_t animation)> playCharacterAnimation;

    engine::core::ObjectRef<engine::ui::SpriteImage> icon;

    FloatingIcon() = default;
    // The authored parts; the copy runs no routine.
    FloatingIcon(const FloatingIcon& other) : TooltipBase(other), icon(other.icon) {}

    // Plays `animation` on the controller's character, makes the global content's floating-icon
    // template the content of its world UI (replacing any other, not brought to front) and shows
    // `sprite` there. Null without that template or a world UI container.
    static FloatingIcon* SpawnFloatingIcon(EntityController& controller, const engine::render::Sprite* sprite,
                                           std::int32_t animation);
    // Sets the icon and starts the show routine (replacing a running one).
    void SetData(const engine::render::Sprite* sprite);

private:
    engine::loop::RoutineTask ShowRoutine();

    engine::loop::RoutineHandle routine_;

public:
    BOOST_DESCRIBE_CLASS(FloatingIcon, (), (icon), (), ())
};

}  // namespace tamrows::client
