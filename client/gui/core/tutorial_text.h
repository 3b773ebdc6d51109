#pragma once

#include <boost/describe.hpp>

#include <string>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/game_item.h"

namespace tamrows::client {

// The speech box tutorials show: a character's head, a text, and a placement of `movingTarget` at
// one of nine anchor points. Main thread.
class TutorialText : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::ui::TextureImage> head;
    engine::core::ObjectRef<engine::ui::TextLabel> text;
    engine::core::ObjectRef<engine::ui::UiRect> movingTarget;

    // `position` 0..8 counts the anchor points row by row from the upper left (0 upper left, 4
    // the middle, 8 lower right; outside that range it is clamped). The head shows the
    // character's icon unless `justText` (a null character shows an empty head).
    void SetData(const configs::GameItem* character, const std::string& message, int position, bool justText);
    // The pivot (and anchors) of a position.
    static engine::math::Vector2 PivotOf(int position);
};
BOOST_DESCRIBE_STRUCT(TutorialText, (), (head, text, movingTarget))

}  // namespace tamrows::client
