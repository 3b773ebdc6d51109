#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/profile_widget.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/main_screen_notification.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/tooltips/tool_tip_like.h"
#include "client/presentation/audio_clip.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/economy/inventory.h"
#include "shared/localization/lstring.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/icon.h"
#include "client/world/scenery/scene_preset_fields.h"

namespace tamrows::client {

// A banner view that shows data of type T: its display routine, stepped once per frame on the view.
template <class T>
class INotificationView {
public:
    virtual ~INotificationView() = default;
    virtual engine::loop::RoutineTask DisplaySequence(std::shared_ptr<T> data) = 0;
};

// The shown side of a main-screen banner: a tooltip-like template copied into the main screen's
// banner container, pointing at its HUD element; it plays its open animation, stays for its
// duration (longer while the tutorial arrow points into it) and closes with its close animation.
// Disabled while showing (the main screen covered), it dies at once. Main thread.
class MainScreenNotificationView : public ToolTipLike {
public:
    // The banner whose content is displayed; HUD icons read it (a tap on the icon it points at
    // closes it instead of acting).
    static inline engine::core::ObjectRef<MainScreenNotificationView> current;

    UIAnimationReference openAnimation, closeAnimation;
    AssetReference<AudioClip> openSound, closeSound;
    float duration = 1;

    virtual float GetDuration() { return duration; }
    virtual void OnAfterOpen() {}
    // Stores the target and position, activates the view and selects it.
    void Setup(engine::core::SceneObject& target, TooltipPosition where);
    // The standard display: place, open sound and animation, OnAfterOpen, the duration (none when
    // negative), the wait while the tutorial arrow points into the view, then Close.
    engine::loop::RoutineTask DefaultAnimation();
    // The close sound and the close animation; completes when it has played.
    korv::Task<void> OnClose() override;
    // Marks the view closing and lets it die at once (unless it is dying already).
    void OnDisabled() override;
    void Die() override;

protected:
    MainScreenNotificationView() = default;
    MainScreenNotificationView(const MainScreenNotificationView& other) = default;

private:
    bool dying_ = false;

public:
    BOOST_DESCRIBE_CLASS(MainScreenNotificationView, (ToolTipLike), (openAnimation, closeAnimation, duration, openSound, closeSound), (), ())
};

// The ready-made progress banner that offers, daily quests and events use: a text, an icon, an
// optional resource with an amount, a check mark and a "new" badge. Main thread.
class MainScreenNotificationGenericProgress : public MainScreenNotification,
                                              public std::enable_shared_from_this<MainScreenNotificationGenericProgress> {
public:
    using Selector = std::function<engine::core::SceneObject*(UIScreen<>& mainScreen)>;

    // The main screen's side icon of a timed event; a slot of the events' HUD (none until filled).
    static inline std::function<engine::core::SceneObject*(UIScreen<>& mainScreen, const configs::GameItem& timedEvent)>
        getEventIcon;

    // Points at the main screen's icon of the timed event.
    MainScreenNotificationGenericProgress(std::shared_ptr<const configs::GameItem> timedEvent,
                                          korv::localization::LStringPtr text, std::shared_ptr<Icon> icon);
    // Points at a fixed object.
    MainScreenNotificationGenericProgress(engine::core::SceneObject* target, korv::localization::LStringPtr text,
                                          std::shared_ptr<Icon> icon);
    MainScreenNotificationGenericProgress(Selector selector, korv::localization::LStringPtr text, std::shared_ptr<Icon> icon);

    Selector selector;
    korv::localization::LStringPtr text;
    std::shared_ptr<Icon> icon;
    std::shared_ptr<Icon> resourceIcon;
    korv::localization::LStringPtr resourceAmount;
    bool hasCheckmark = false;
    bool isNew = false;
    std::shared_ptr<const AssetReference<>> skin;

    // The stack's icon and its amount as a plain number.
    void SetResource(const configs::ItemStack& stack);
    // One stack: SetResource; otherwise the global gift icon (the amount unchanged).
    void SetResourceOrGiftbox(const std::vector<configs::ItemStack>& stacks);
    void SetResource(std::shared_ptr<Icon> value, korv::localization::LStringPtr amount);

    engine::core::SceneObject* GetTargetingElementAndPosition(UIScreen<>& mainScreen, TooltipPosition& position) override;
    std::shared_ptr<const AssetReference<>> GetSkin() override { return skin; }
    void DisposeWithoutShowing() override {}
    // Queues the banner with the generic progress view.
    void Show();
};

// The view of the generic progress banner.
class MainScreenNotificationViewGenericProgress : public MainScreenNotificationView,
                                                  public INotificationView<MainScreenNotificationGenericProgress> {
public:
    engine::core::ObjectRef<engine::core::SceneObject> checkmarkView, newView;
    engine::core::ObjectRef<LText> text;
    engine::core::ObjectRef<engine::ui::SpriteImage> iconView;
    engine::core::ObjectRef<engine::core::SceneObject> resourceGroup;
    engine::core::ObjectRef<engine::ui::SpriteImage> resourceIcon;
    engine::core::ObjectRef<LText> resourceAmount;
    AssetReference<AudioClip> onTooltipSound;

    // Fills the banner from the data, then the default display.
    engine::loop::RoutineTask DisplaySequence(std::shared_ptr<MainScreenNotificationGenericProgress> data) override;

    BOOST_DESCRIBE_CLASS(MainScreenNotificationViewGenericProgress, (MainScreenNotificationView),
                         (checkmarkView, newView, text, iconView, resourceGroup, resourceIcon, resourceAmount, onTooltipSound), (), ())
};

// A HUD widget showing one resource's icon and the player's count of it.
class ResourceCount : public ProfileWidget<Inventory> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> count;

    const configs::ItemStack& resource() const { return _resource; }
    void setResource(const configs::ItemStack& stack) { SetData(stack); }
    // Stores the stack, shows its icon and its count.
    void SetData(const configs::ItemStack& stack);
    // Shows the stack's icon.
    void Init();
    // The player's count of the stack, as a plain number (with an inventory).
    void UpdateData() override;
    // Shows the icon and subscribes; the count is written by the next inventory change (or data).
    void OnEnabled() override;

private:
    configs::ItemStack _resource;
    bool subscribing_ = false;

public:
    BOOST_DESCRIBE_CLASS(ResourceCount, (), (icon, count), (), ())
};

}  // namespace tamrows::client
