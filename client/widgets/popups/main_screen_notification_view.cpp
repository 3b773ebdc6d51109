/*
 * Builds the content of main-screen banners, runs their display and keeps a HUD resource counter
 * current. MainScreenNotificationGenericProgress carries the content and a selector that finds the
 * HUD element to point at. Its Show queues it, and the view's DisplaySequence fills the widgets
 * and then steps DefaultAnimation through opening, waiting and Close. The static current refers to
 * a banner from the end of its opening until it is disabled or another one takes over.
 * ResourceCount is independent of the banners and follows the inventory through its ProfileWidget
 * base.
 */
#include "client/widgets/popups/main_screen_notification_view.h"

#include <utility>

#include "client/gui/core/gui_services.h"
#include "client/presentation/audio_utils.h"
#include "client/kernel/user_global.h"
#include "client/visuals/content/global_content_extensions.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

using korv::localization::LString;
using korv::localization::LStringPtr;

void MainScreenNotificationView::Setup(engine::core::SceneObject& element, TooltipPosition where) {
    SetTarget(element.Get<engine::ui::UiRect>());
    position = where;
    Owner().SetActive(true);
    Select();
}

engine::loop::RoutineTask MainScreenNotificationView::DefaultAnimation() {
    UpdateTooltipPosition();
    if (openSound.IsSet()) AudioUtils::PlayUi(openSound);
    if (openAnimation.IsValid()) {
        openAnimation.Reset();
        AnimationPlayback playback = openAnimation.Play();
        while (!playback.IsCompleted()) co_yield engine::loop::NextFrame{};
    }
    OnAfterOpen();
    const float d = GetDuration();
    // Claimed only after the open animation, so during the opening current does not yet refer to
    // this banner.
    current = this;
    Select();
    if (d >= 0) co_yield engine::loop::Seconds(d);
    const GuiServices& services = GuiServices::Current();
    // The arrow's target is asked for again each frame, so the banner closes once the tutorial
    // ends or the arrow points elsewhere.
    while (services.tutorialRunning() && IsSelfOrBelow(services.tutorialArrowTarget(), Owner())) {
        co_yield engine::loop::NextFrame{};
    }
    Close();
}

korv::Task<void> MainScreenNotificationView::OnClose() {
    if (closeSound.IsSet()) AudioUtils::PlayUi(closeSound);
    if (!closeAnimation.IsValid()) co_return;
    closeAnimation.Reset();
    co_await closeAnimation.Play();
}

void MainScreenNotificationView::OnDisabled() {
    ToolTipLike::OnDisabled();
    // Only this view's own claim is cleared; a later banner may already have replaced it.
    if (current.Get() == this) current = nullptr;
    if (dying_) return;
    // Set first because Die returns at once on a view that is not closing.
    closing = true;
    Die();
}

void MainScreenNotificationView::Die() {
    if (dying_ || !closing) return;
    // Set before the base call, so that if the base disables the view, OnDisabled sees the flag
    // and does not start a second Die.
    dying_ = true;
    ToolTipLike::Die();
}

MainScreenNotificationGenericProgress::MainScreenNotificationGenericProgress(
    std::shared_ptr<const configs::GameItem> timedEvent, LStringPtr text, std::shared_ptr<Icon> icon)
    : text(std::move(text)), icon(std::move(icon)) {
    // The selector shares ownership of the event and reads getEventIcon when it is called, so the
    // slot may be filled after the banner is built. A null event or an empty slot yields no
    // target.
    selector = [timedEvent = std::move(timedEvent)](UIScreen<>& mainScreen) -> engine::core::SceneObject* {
        if (timedEvent == nullptr || !getEventIcon) return nullptr;
        return getEventIcon(mainScreen, *timedEvent);
    };
}

MainScreenNotificationGenericProgress::MainScreenNotificationGenericProgress(engine::core::SceneObject* target,
                                                                             LStringPtr text, std::shared_ptr<Icon> icon)
    : text(std::move(text)), icon(std::move(icon)) {
    // Kept as an ObjectRef and resolved at each call of the selector, so no raw pointer is held
    // while the banner waits.
    const engine::core::ObjectRef<engine::core::SceneObject> fixed(target);
    selector = [fixed](UIScreen<>&) { return fixed.Get(); };
}

MainScreenNotificationGenericProgress::MainScreenNotificationGenericProgress(Selector selector, LStringPtr text,
                                                                             std::shared_ptr<Icon> icon)
    : selector(std::move(selector)), text(std::move(text)), icon(std::move(icon)) {}

void MainScreenNotificationGenericProgress::SetResource(const configs::ItemStack& stack) {
    resourceIcon = ItemStackExtensions::GetIcon(stack);
    resourceAmount = LString::FromInt(stack.amount);
}

// A single stack of 5 shows its own icon and the text 5; two stacks show the gift icon, and so
// does an empty list. Without global configs the icon is null, which makes the view hide the whole
// resource group.
void MainScreenNotificationGenericProgress::SetResourceOrGiftbox(const std::vector<configs::ItemStack>& stacks) {
    if (stacks.size() == 1) {
        SetResource(stacks.front());
        return;
    }
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    resourceIcon = global != nullptr ? global->icons.giftIcon : nullptr;
}

void MainScreenNotificationGenericProgress::SetResource(std::shared_ptr<Icon> value, LStringPtr amount) {
    resourceIcon = std::move(value);
    resourceAmount = std::move(amount);
}

// The position is left as the caller passed it; only the target is chosen here.
engine::core::SceneObject* MainScreenNotificationGenericProgress::GetTargetingElementAndPosition(UIScreen<>& mainScreen,
                                                                                                TooltipPosition&) {
    return selector ? selector(mainScreen) : nullptr;
}

// The banner must already be owned by a shared_ptr, otherwise shared_from_this throws.
void MainScreenNotificationGenericProgress::Show() {
    MainScreenNotification::ShowRaw<MainScreenNotificationViewGenericProgress, MainScreenNotificationGenericProgress>(
        shared_from_this());
}

engine::loop::RoutineTask MainScreenNotificationViewGenericProgress::DisplaySequence(
    std::shared_ptr<MainScreenNotificationGenericProgress> data) {
    // The flags are written when false as well as when true, so the result does not depend on how
    // the template was left.
    if (engine::core::SceneObject* mark = checkmarkView.Get()) mark->SetActive(data->hasCheckmark);
    if (engine::core::SceneObject* badge = newView.Get()) badge->SetActive(data->isNew);
    if (engine::ui::SpriteImage* image = iconView.Get()) GlobalContentExtensions::SetIcon(*image, data->icon);
    if (LText* label = text.Get()) {
        label->Owner().SetActive(data->text != nullptr);
        if (data->text != nullptr) label->SetText(data->text);
    }
    if (engine::core::SceneObject* group = resourceGroup.Get()) {
        // The icon alone decides whether the group shows; an amount set without an icon is not
        // displayed.
        group->SetActive(data->resourceIcon != nullptr);
        if (data->resourceIcon != nullptr) {
            if (engine::ui::SpriteImage* image = resourceIcon.Get()) GlobalContentExtensions::SetIcon(*image, data->resourceIcon);
            if (LText* label = resourceAmount.Get()) label->SetText(data->resourceAmount);
        }
    }
    if (onTooltipSound.IsSet()) AudioUtils::PlayUi(onTooltipSound);
    // The nested routine is stepped by hand and each of its waits is passed on, so the frame and
    // second delays still reach whoever runs this one.
    engine::loop::RoutineTask display = DefaultAnimation();
    while (display.Step()) co_yield display.Current();
}

void ResourceCount::SetData(const configs::ItemStack& stack) {
    _resource = stack;
    Init();
    UpdateData();
}

void ResourceCount::Init() {
    if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(_resource));
}

void ResourceCount::UpdateData() {
    // The subscription's first call at enabling is skipped: the count changes with the inventory.
    if (subscribing_) return;
    const Inventory* inventory = module();
    LText* label = count.Get();
    if (inventory == nullptr || label == nullptr) return;
    label->SetText(LString::FromInt(inventory->Count(_resource)));
}

void ResourceCount::OnEnabled() {
    Init();
    // The flag covers only the base call, during which the subscription makes its first call to
    // UpdateData. Calls from SetData fall outside it and write the count at once.
    subscribing_ = true;
    ProfileWidget<Inventory>::OnEnabled();
    subscribing_ = false;
}

}  // namespace tamrows::client
