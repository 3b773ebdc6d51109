#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/customizable_main_screen_icon.h"
#include "engine/ui/sprite_image.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/event.h"
#include "shared/profile/system.h"

namespace tamrows::client {

// The HUD icon of the running rating: the time left, the player's last known place (a badge
// while the player has a group but no place yet); score rewards fly to it and a tap opens the
// rating screen. The live events' ratings system spawns it and tells it new places. Main thread.
class RatingHudIcon : public CustomizableMainScreenIcon, public IDataView<ISystem*> {
public:
    engine::core::ObjectRef<LText> timer;
    engine::core::ObjectRef<LText> rating;
    engine::core::ObjectRef<engine::core::SceneObject> notification;
    // The icon's picture: the rating score's icon, set while enabled (a scene names no sprite).
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;

    // The ratings system that feeds the icon; refreshes.
    void SetData(ISystem* ratingsSystem) override;
    // Time left, badge and place from the Ratings module.
    void Refresh() override;
    // A new place learnt by the ratings system.
    void UpdatePlace(std::int32_t place);
    // Stacks of the rating score item.
    bool IsFlyTargetFor(const configs::ItemStack& stack) const override;
    // Opens the rating screen.
    void OnPointerClick(engine::ui::PointerData& data) override;

    void OnEnabled() override;
    void OnDisabled() override;

    ISystem* ratingsSystem = nullptr;

    BOOST_DESCRIBE_CLASS(RatingHudIcon, (CustomizableMainScreenIcon), (timer, rating, notification, icon), (), ())

private:
    korv::Subscription changed_;
};

}  // namespace tamrows::client
