#pragma once

#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/sprite_field.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"

namespace tamrows::client {

// An award icon: shows `unlockedSprite` over the icon once unlocked, and opens the award tooltip
// of its awards (with the award icon) above itself on a click. Main thread.
class AwardItemView : public engine::core::Component, public engine::ui::PointerClickReceiver {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    // Authored as the sprite asset's reference, or set by the screen that dresses the view.
    SpriteField unlockedSprite;
    std::vector<configs::ItemStack> awards;

    // Keeps `value`; unlocked sets the icon's override sprite to `unlockedSprite`, else clears it.
    void SetData(std::vector<configs::ItemStack> value, bool unlocked);
    void OnPointerClick(engine::ui::PointerData& data) override;
};
BOOST_DESCRIBE_STRUCT(AwardItemView, (), (icon, unlockedSprite))

}  // namespace tamrows::client
