/*
 * Shows the energy-marathon banner in one of two modes chosen by the task's showReward flag.
 * DisplaySequence fills the view and steps one inner routine to its end: the inherited animation
 * for a reward, CustomSequence for an explanation. A reward also gets a reservation in
 * rewardsFake, which OnAfterOpen hands to the flying icon and which closing or destroying the view
 * releases if it is still held. Taps, the hint and the help button go through CloseWithAnim, which
 * stops the view's routines before closing.
 */
#include "client/widgets/popups/energy_marathon_notification.h"

#include <utility>
#include <vector>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/message_box_popup.h"
#include "client/widgets/one_purchase.h"
#include "client/presentation/reward_icons.h"
#include "client/kernel/resource_fake_system.h"
#include "shared/configs/catalog/drop_table.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

// The task must already be owned by a shared_ptr, here and in ShowNow, or shared_from_this throws.
void EnergyMarathonNotificationTask::Show() {
    MainScreenNotification::ShowRaw<EnergyMarathonNotificationView, EnergyMarathonNotificationTask>(shared_from_this());
}

korv::Task<EnergyMarathonNotificationView*> EnergyMarathonNotificationTask::ShowNow() {
    return MainScreenNotification::ShowNow<EnergyMarathonNotificationView, EnergyMarathonNotificationTask>(
        shared_from_this());
}

engine::core::SceneObject* EnergyMarathonNotificationTask::GetTargetingElementAndPosition(UIScreen<>&, TooltipPosition&) {
    return energyHudIcon ? energyHudIcon() : nullptr;
}

korv::localization::StaticKeyClass EnergyMarathonNotificationView::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "EnergyMarathonNotificationView";
    type.fields = {StaticKeyField::Key("HelpHeader", HelpHeader), StaticKeyField::Key("HelpText", HelpText),
                   StaticKeyField::Key("InfoText", InfoText)};
    return type;
}

void EnergyMarathonNotificationView::SetCatchingTaps(bool value) {
    if (NonDrawingRaycastTarget* target = raycastTarget.Get()) target->hitTarget = value;
}

engine::loop::RoutineTask EnergyMarathonNotificationView::DisplaySequence(std::shared_ptr<EnergyMarathonNotificationTask> task) {
    if (LText* label = infoText.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(InfoText));
    SetCatchingTaps(true);
    if (engine::core::SceneObject* group = completeGroup.Get()) group->SetActive(task->showReward());
    if (engine::core::SceneObject* group = taskGroup.Get()) group->SetActive(!task->showReward());
    // This lambda only picks a routine and returns it. It has no co_yield of its own, so it runs
    // at once and its captured references are not used after the call.
    engine::loop::RoutineTask display = [&]() -> engine::loop::RoutineTask {
        if (task->showReward()) {
            reward = task->reward();
            // Reserved before the animation starts, so the HUD does not count the reward until an
            // icon lands or the banner closes.
            rewardsFake = std::make_shared<ResourceFake>(reward);
            if (ItemStackView* view = rewardsView.Get()) view->SetData(reward);
            return DefaultAnimation();
        }
        const configs::ItemStack& next = task->reward();
        const auto table = next.type == configs::StackType::DropTable
                               ? std::dynamic_pointer_cast<configs::DropTableSimple>(next.dropTable())
                               : nullptr;
        // Both lists are checked because front() and back() on an empty vector are undefined.
        // Without a usable table the amount label is left as it is.
        if (table != nullptr && !table->blocks.empty() && !table->blocks.front().items.empty()) {
            const auto& items = table->blocks.front().items;
            if (LText* label = amount.Get()) {
                // The first and last items are taken as the ends without sorting: amounts 5, 10
                // and 20 give Dash(5, 20), and a single item gives the same number twice. The
                // order in the table therefore decides the range shown.
                label->SetText(GlobalKeys::Dash(static_cast<float>(items.front().item.amount),
                                                static_cast<float>(items.back().item.amount)));
            }
        }
        return CustomSequence(kTaskSeconds);
    }();
    while (display.Step()) co_yield display.Current();
}

engine::loop::RoutineTask EnergyMarathonNotificationView::CustomSequence(float seconds) {
    UpdateTooltipPosition();
    current = this;
    // The wait below counts from the end of this animation, or starts at once when there is no
    // valid one.
    if (openAnimation.IsValid()) {
        openAnimation.Reset();
        AnimationPlayback playback = openAnimation.Play();
        while (!playback.IsCompleted()) co_yield engine::loop::NextFrame{};
    }
    co_yield engine::loop::Seconds(seconds);
    Close();
}

void EnergyMarathonNotificationView::OnAfterOpen() {
    // The task is not at hand here, so the stack itself tells whether there is a reward to send;
    // only the reward branch of DisplaySequence writes it.
    if (reward.type != configs::StackType::Nothing) {
        // If the reward view is gone, the reservation stays in rewardsFake for Close or
        // OnDestroying to release.
        if (ItemStackView* view = rewardsView.Get()) {
            // The icon holds the reservation from here on and releases it when it lands.
            RewardIcons::SpawnRewards(std::vector<configs::ItemStack>{reward}, view->Owner(),
                                      std::exchange(rewardsFake, nullptr), RewardSpawnAnimation::Drop);
        }
    }
    MainScreenNotificationView::OnAfterOpen();
}

void EnergyMarathonNotificationView::Close() {
    SetCatchingTaps(false);
    ReleaseReservation();
    MainScreenNotificationView::Close();
}

void EnergyMarathonNotificationView::OnDestroying() {
    ReleaseReservation();
    MainScreenNotificationView::OnDestroying();
}

// Empties the field before disposing, so a second call, such as OnDestroying after Close, finds
// null and does nothing. The same holds once an icon has taken the reservation.
void EnergyMarathonNotificationView::ReleaseReservation() {
    // Closed (or destroyed) before its open animation ended: no icon took the reservation, so the
    // reward counts on the HUD at once.
    if (const std::shared_ptr<ResourceFake> held = std::exchange(rewardsFake, nullptr)) held->Dispose();
}

void EnergyMarathonNotificationView::CloseWithAnim() {
    GuiContext::Current().routines().StopAll(*this);
    SetCatchingTaps(false);
    Close();
}

void EnergyMarathonNotificationView::ShowHint() {
    if (showNearestObstacle) showNearestObstacle();
    CloseWithAnim();
}

// The bare eight-character prefix is refused, because at least one character must follow it. The
// comparison is case-sensitive.
bool EnergyMarathonNotificationView::IsOpenableLink(const std::string& link) {
    return link.size() > 8 && link.compare(0, 8, "https://") == 0;
}

korv::Task<void> EnergyMarathonNotificationView::ShowHelpScreen() {
    // Copied before closing because the view may be destroyed while the coroutine waits. From the
    // close on, only locals and static members are used.
    const std::string link = HelpLink;
    CloseWithAnim();
    auto p = std::make_shared<MessageBoxPopupParams>(std::make_shared<korv::localization::Lkey<>>(HelpText),
                                                     std::make_shared<korv::localization::Lkey<>>(HelpHeader));
    p->ok = std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Details);
    p->showCloseButton = true;
    const GUIPromise<MessageBoxPopup> promise = MessageBoxPopup::Show(p);
    MessageBoxPopup* box = co_await promise.ShowTask();
    if (box == nullptr) co_return;
    // The first await gave the opened box; this one, on its UIScreen<bool> base, gives the
    // player's answer.
    const bool details = co_await static_cast<UIScreen<bool>&>(*box);
    if (!details) co_return;
    // The address comes from content: only a secure web address goes to the platform.
    if (!IsOpenableLink(link)) {
        korv::Logger::Current().LogError("[EnergyMarathonNotificationView] Help link is not an https address: " + link);
        co_return;
    }
    if (openUrl) openUrl(link);
}

void EnergyMarathonNotificationView::ShowHelpScreenClick() { RunLogged(ShowHelpScreen()); }

void EnergyMarathonNotificationView::OnPointerClick(engine::ui::PointerData&) { CloseWithAnim(); }

}  // namespace tamrows::client
