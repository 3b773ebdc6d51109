#pragma once

#include <boost/describe/class.hpp>

#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/tooltips/entity_tooltip.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_mesh.h"

namespace tamrows::client {

class AdsChestEntityBehaviour;
class ChestEntityBehaviour;

// What a chest holds or costs, over the chest, with the chest highlighted as selected until it
// closes: the stack's icon (the gift icon for none) and amount, outlined in the enough or the
// not-enough colour, and the enough or the not-enough group. Its button opens the chest. Closes
// itself five seconds after opening. Main thread.
class ChestTooltip : public EntityTooltip<ChestEntityBehaviour> {
public:
    // Authored parts.
    engine::core::ObjectRef<engine::ui::SpriteImage> iconImage;
    engine::core::ObjectRef<LText> count;
    engine::core::ObjectRef<engine::ui::OutlineEffect> countOutline;
    engine::math::Color enoughColor{1, 1, 1, 1};
    engine::math::Color notEnoughColor{1, 0, 0, 1};
    engine::core::ObjectRef<engine::core::SceneObject> enoughGroup;
    engine::core::ObjectRef<engine::core::SceneObject> notEnoughGroup;
    // The chest shown, kept by SetData.
    engine::core::ObjectRef<ChestEntityBehaviour> chest;

    ChestTooltip() = default;
    ChestTooltip(const ChestTooltip& other);

    // Opens (or updates) the tooltip over the chest.
    static GUIPromise<ChestTooltip> Show(ChestEntityBehaviour& chest);
    // The chest's tooltip icon: groups, icon, amount and outline colour; highlights the chest.
    void SetData(ChestEntityBehaviour& owner) override;
    // The chest's CollectClick.
    void Click();
    korv::Task<void> OnOpen() override;
    // Clears the highlight, then closes.
    void Close() override;

    BOOST_DESCRIBE_CLASS(ChestTooltip, (), (iconImage, count, countOutline, enoughColor, notEnoughColor, enoughGroup, notEnoughGroup), (), ())
};

// What watching the ad of an ad chest gives: the placement's first weighted reward. Its button
// shows the ad. Closes itself five seconds after opening. Main thread.
class AdsChestTooltip : public EntityTooltip<AdsChestEntityBehaviour> {
public:
    engine::core::ObjectRef<ItemStackView> rewardView;
    engine::core::ObjectRef<AdsChestEntityBehaviour> chest;

    AdsChestTooltip() = default;
    AdsChestTooltip(const AdsChestTooltip& other) : EntityTooltip<AdsChestEntityBehaviour>(other), rewardView(other.rewardView) {}

    static GUIPromise<AdsChestTooltip> Show(AdsChestEntityBehaviour& chest);
    void SetData(AdsChestEntityBehaviour& owner) override;
    // The chest's CollectClick.
    void Click();
    korv::Task<void> OnOpen() override;
    void Close() override;

    BOOST_DESCRIBE_CLASS(AdsChestTooltip, (), (rewardView), (), ())
};

}  // namespace tamrows::client
