#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/custom_layouts.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "client/presentation/audio_clip.h"
#include "client/presentation/simple_animation.h"
#include "engine/core/object_ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/icon.h"
#include "shared/runtime/request_base.h"
#include "client/world/world_fields.h"
#include "client/gui/components/sprite_field.h"
#include "client/world/scenery/scene_preset_fields.h"

namespace tamrows::client {

class ResourceFake;

// How the reward screen appears.
enum class RewardAnimation : std::int32_t { Box = 0, Simple = 1 };
// The side panel of a reward screen, an index into its panel objects.
enum class RewardWidget : std::int32_t {
    None = 0,
    Popularity = 1,
    BattlePass = 2,
    LeaderBoard = 3,
    Avatar = 4,
    MainReward = 5,
    Decor = 6,
};

// The shared popup presenting what the player has just received: a list of stacks under a
// header, a chest picture or a side panel, an appear animation and a jingle; closing it flies the
// rewards to the HUD. Given the request that opens a chest, it sends it and lists what came back.
// Main thread.
class RewardScreen : public UIScreen<> {
public:
    using RewardsRequest = korv::RequestBase<Inventory::RewardsResponse>;

    // What one reward screen shows; as an automatic popup it has the user-action priority.
    class RewardScreenData final : public IShowLaterScreen, public std::enable_shared_from_this<RewardScreenData> {
    public:
        // Empty data (no rewards, no request).
        RewardScreenData() = default;
        // The rewards over the given reservation, or a new reservation of them.
        explicit RewardScreenData(std::vector<configs::ItemStack> rewards, std::shared_ptr<ResourceFake> fake = nullptr);
        // The rewards the request's response will bring.
        explicit RewardScreenData(std::shared_ptr<RewardsRequest> request);

        std::optional<std::vector<configs::ItemStack>> rewards;
        korv::localization::LStringPtr header, description, widgetText;
        std::shared_ptr<Icon> icon;
        std::shared_ptr<RewardsRequest> request;
        AssetReference<AudioClip> sound;
        RewardAnimation animation = RewardAnimation::Box;
        RewardWidget widget = RewardWidget::None;
        std::shared_ptr<ResourceFake> fake;
        std::int32_t placements = 0;
        std::shared_ptr<const configs::AvatarBody> avatar;
        configs::ItemStack mainReward;
        bool showAdsBonus = false;

        // Shows the reward screen with this record; its close task.
        korv::Task<void> ShowScreen() override;
        std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::UserAction); }
    };

    static inline korv::localization::Lkey<> FestOver = "Фестиваль завершен";
    static inline korv::localization::Lkey<std::int32_t> RatingPlace = "Поздравляем вы зянали [placement] место!";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    // Slots of later subsystems, empty until installed: the avatar panel's picture, and the shop's
    // marks of newly rewarded items.
    static inline std::function<void(engine::core::SceneObject& avatarImage, const configs::AvatarBody& avatar)> showAvatar;
    static inline std::function<void(const std::vector<configs::ItemStack>& rewards)> markAsNewShopItems;

    std::shared_ptr<RewardsRequest> request;
    std::optional<std::vector<configs::ItemStack>> rewards;
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> widgets;
    ItemStackList awardList;
    engine::core::ObjectRef<engine::ui::SpriteImage> chestIcon;
    engine::core::ObjectRef<LText> header, description;
    engine::core::ObjectRef<SimpleAnimation> showAnimation;
    SimpleAnimation::ClipPtr fullAnimationClip, simpleAnimationClip;
    std::shared_ptr<ResourceFake> fake;
    bool animationCompleted = false;
    const engine::render::Sprite* defaultChestIcon = nullptr;
    float widgetRewardOffset = 0;
    engine::core::ObjectRef<engine::core::SceneObject> avatarImage;
    engine::core::ObjectRef<ItemStackView> mainReward;
    bool hasWidget = false;
    engine::core::ObjectRef<CustomGridLayout> rewardsGrid;
    engine::core::ObjectRef<engine::core::SceneObject> rewardsGridScale;
    engine::core::ObjectRef<engine::ui::SpriteImage> decorIcon;
    engine::core::ObjectRef<LText> decorName;
    engine::core::ObjectRef<engine::ui::SpriteImage> ratingIcon;
    std::vector<SpriteField> ratingSprites;
    AssetReference<AudioClip> showAudio;
    engine::core::ObjectRef<engine::core::SceneObject> adsBonusButton, hoorayButton, tapToContinueButton;

    // Shows the screen with the data; the screen's promise.
    static GUIPromise<RewardScreen> Show(std::shared_ptr<RewardScreenData> data);
    // Shows the rewards under the text and description with the animation, over the reservation
    // (a new one when none), with the ads bonus button when asked.
    static GUIPromise<RewardScreen> Show(std::vector<configs::ItemStack> rewards, korv::localization::LStringPtr text,
                                         korv::localization::LStringPtr description = nullptr,
                                         RewardAnimation animation = RewardAnimation::Box,
                                         std::shared_ptr<ResourceFake> fake = nullptr, bool showAdsBonus = false);

    // Binds the record: panels, texts, the chest picture, the list (or the chest opening), the
    // jingle and the show animation.
    void SetData(const std::shared_ptr<RewardScreenData>& data);
    // Lists the rewards in a grid sized by their number and whether a panel shows.
    void SetAwards(std::vector<configs::ItemStack> value);
    // Sends the record's request under a screen lock and lists what it brings; a failure is
    // logged and leaves the list empty.
    korv::Task<void> OpenChest();
    // Closes only once the show animation has completed.
    void OutsideClick() override;
    // Closes; listed rewards fly to the HUD from their views, released from the reservation.
    void Close() override;
    // The end of the show animation (also the template's animation event).
    void AnimationComplete() { animationCompleted = true; }
    // Closes when the rewarded ad was watched to the end.
    void OnAdsBonusCallback(bool isRewarded);
    // Under a locked screen controller logs the error and closes.
    void DoLockedScreenChecks();
    bool fadeTopScreen() const override { return true; }
    // Remembers the chest picture's sprite as the default one.
    void OnCreated() override;

    // Registers the permanent check that opens the inventory's pending chests one per popup. A
    // chest whose opening failed is skipped until the next re-initialisation, so a failing
    // request does not reopen an empty screen at every check. Start-up (once per queue reset).
    static void RegisterPendingChestCheck();
    // The check itself: the close task of the screen opening the first pending chest not skipped,
    // or none.
    static korv::Task<void> CheckPendingChests(Inventory& inventory);
    // Forgets the chests whose opening failed (the static-state reset runs it).
    static void ForgetFailedChests() { failedChests_.clear(); }

    RewardScreen() = default;
    RewardScreen(const RewardScreen& other);

private:
    // Chests whose opening failed since the last re-initialisation.
    static inline std::vector<korv::ItemId> failedChests_;

public:
    BOOST_DESCRIBE_CLASS(RewardScreen, (),
                         (widgets, awardList, chestIcon, header, description, showAnimation, widgetRewardOffset, avatarImage,
                          mainReward, rewardsGrid, rewardsGridScale, decorIcon, decorName, ratingIcon, ratingSprites, showAudio, fullAnimationClip,
                          simpleAnimationClip,
                          adsBonusButton, hoorayButton, tapToContinueButton),
                         (), ())
};

}  // namespace tamrows::client
