#pragma once

#include <boost/describe/class.hpp>

#include "client/gui/components/custom_layouts.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/tooltips/entity_tooltip.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client {

class ObstacleBehaviour;

// The energy an obstacle's next clear step costs, over the obstacle, with the obstacle highlighted
// as selected until it closes; the full price struck beside a discount, the bonus-drop mark, and
// several tooltips over overlapping obstacles where only the top one is at full size. Closes
// itself five seconds after opening unless a tutorial runs. Main thread.
class ObstacleTooltip : public EntityTooltip<ObstacleBehaviour> {
public:
    // Authored parts.
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> text;
    engine::core::ObjectRef<AnimatedLayoutElement> anim;
    engine::core::ObjectRef<engine::core::SceneObject> discountBlock;
    engine::core::ObjectRef<engine::core::SceneObject> dropBonus;
    engine::core::ObjectRef<LText> discountPrevText;
    // The obstacle shown, kept by SetData.
    engine::core::ObjectRef<ObstacleBehaviour> target;

    ObstacleTooltip() = default;
    ObstacleTooltip(const ObstacleTooltip& other);

    // Opens (or updates) the tooltip over the obstacle; a scene with another energy type than
    // Normal uses the global content's alternative-energy skin.
    static GUIPromise<ObstacleTooltip> Show(ObstacleBehaviour& obstacle, ShowTooltipMode mode);
    // The scene's energy icon, the discounted energy of the next step, the discount block with the
    // full energy when they differ, the bonus-drop mark; becomes the obstacle's active tooltip and
    // highlights it.
    void SetData(ObstacleBehaviour& obstacle) override;
    // The top tooltip at scale 1; the others at 0.8 with the layout element faded to 0.7.
    void SetTop(bool isTop);
    // Starts the self-close unless a tutorial runs.
    korv::Task<void> OnOpen() override;
    // Forgets the obstacle's active tooltip and the highlight, then closes.
    void Close() override;

    BOOST_DESCRIBE_CLASS(ObstacleTooltip, (), (icon, text, anim, discountBlock, dropBonus, discountPrevText), (), ())
};

}  // namespace tamrows::client
