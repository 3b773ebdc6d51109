#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/components/sprite_field.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/presentation/audio_clip.h"
#include "client/screens/home/production/entity_screen.h"
#include "client/screens/home/stations/reward_video_button.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/world_objects/home/cat_bed_entity_behaviour.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/core/subscription.h"
#include "engine/math/color.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/asset_reference.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/localization/static_localization.h"
#include "shared/runtime/reflected_type.h"

namespace tamrows::configs {
class AdvertisementData;
}
namespace tamrows::modules {
class AdvertisementProgress;
}

namespace tamrows::client {

class MeatballScreen;

// One reward of the cat bed's day row: the stack's icon, and one of three looks by its position
// against the views taken today (completed before, active at, locked after). Pressing a locked
// reward explains that the earlier one comes first. Main thread.
class MeatballPlacementReward : public BoundView<MeatballScreen>, public IDataView<std::pair<configs::ItemStack, std::int32_t>> {
public:
    static inline korv::localization::Lkey<> CollectPreviousFirst = "Сначала забери предыдущую награду";

    engine::core::ObjectRef<engine::core::SceneObject> active, locked, completed;
    // Tinted per look; it shows the row position's sprite of the screen's `steps`.
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::math::Color activeColor{1, 1, 1, 1};
    engine::math::Color lockedColor{1, 1, 1, 1};
    engine::math::Color completedColor{1, 1, 1, 1};
    // Every image shows the stack's icon.
    std::vector<engine::core::ObjectRef<engine::ui::SpriteImage>> rewardIcons;

    MeatballPlacementReward() = default;
    MeatballPlacementReward(const MeatballPlacementReward& other)
        : BoundView<MeatballScreen>(other),
          active(other.active),
          locked(other.locked),
          completed(other.completed),
          icon(other.icon),
          activeColor(other.activeColor),
          lockedColor(other.lockedColor),
          completedColor(other.completedColor),
          rewardIcons(other.rewardIcons) {}

    // (stack, position in the row), read against the owner screen's views taken today.
    void SetData(std::pair<configs::ItemStack, std::int32_t> data) override;
    // While locked: the tooltip CollectPreviousFirst over the locked look.
    void OnPress();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(MeatballPlacementReward, (), (active, locked, completed, icon, activeColor, lockedColor, completedColor,
                                                       rewardIcons),
                         (), ())

private:
    ButtonClickListener press_;
};

// An entry point of the cat-bed screen's layout for its animations' events: plays a clip as a UI
// sound. Main thread.
class MeatballView : public BoundView<MeatballScreen> {
public:
    MeatballView() = default;
    MeatballView(const MeatballView& other) : BoundView<MeatballScreen>(other) {}
    void PlayAudio(const AssetReference<AudioClip>& clip);
    BOOST_DESCRIBE_CLASS(MeatballView, (), (), (), ())
};

// The cat bed's screen: the day's row of rewards by view count (taken, next, still locked), the
// video button for the next one, and the cat happy while the next view cools down, sad when one
// may be watched. It redraws on placement updates, at the next show time and the day's end, and
// after each watched video, and mutes the bed's cat while open. Main thread.
class MeatballScreen : public EntityScreen<CatBedEntityBehaviour> {
public:
    static korv::localization::StaticKeyClass KeyClass();

    SimpleList<MeatballPlacementReward> rewards;
    engine::core::ObjectRef<RewardVideoButton> button;
    // Where the no-ads tooltip points.
    engine::core::ObjectRef<engine::ui::UiRect> noAdsButton;
    engine::core::ObjectRef<engine::core::SceneObject> noAdsClick, helpButton;
    // One sprite per row position; later positions reuse the last.
    std::vector<SpriteField> steps;
    FullScreenHelpPage help;
    UIAnimationReference happyAnimation, sadAnimation;
    AssetReference<AudioClip> openAudio;

    MeatballScreen() = default;
    MeatballScreen(const MeatballScreen& other)
        : EntityScreen<CatBedEntityBehaviour>(other),
          rewards(other.rewards),
          button(other.button),
          noAdsButton(other.noAdsButton),
          noAdsClick(other.noAdsClick),
          helpButton(other.helpButton),
          steps(other.steps),
          help(other.help),
          happyAnimation(other.happyAnimation),
          sadAnimation(other.sadAnimation),
          openAudio(other.openAudio) {}

    // The bed's placement and its progress record (or none).
    std::shared_ptr<configs::AdvertisementData> Placement() const;
    std::shared_ptr<modules::AdvertisementProgress> Progress() const;

    static GUIPromise<MeatballScreen> Show(CatBedEntityBehaviour& target);
    void SetData(CatBedEntityBehaviour& target) override;
    void Refresh() override;
    // The button's end of a view: after a watched one the screen redraws, the bed is told and the
    // cat is happy.
    void OnVideoResult(bool isWatched);
    // Once the next show time has passed: the no-ad notice as a tooltip over the no-ads button.
    void NoAdsMessage();
    void OnHelpClick();

    korv::Task<void> OnOpen() override;
    korv::Task<void> OnClose() override;
    void OnCreated() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(MeatballScreen, (EntityScreen<CatBedEntityBehaviour>),
                         (rewards, button, noAdsButton, noAdsClick, helpButton, steps, help, happyAnimation, sadAnimation,
                          openAudio),
                         (), ())

private:
    void MuteCat(bool muted);

    korv::Subscription rewarded_;
    std::shared_ptr<void> placementsListener_;
    ButtonClickListener noAdsClick_, helpClick_;
};

void RegisterMeatballScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
