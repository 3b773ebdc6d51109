#pragma once

#include <functional>
#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "client/gui/components/pointer_components.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_view.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/pointer_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

class ResourceFake;
class EnergyMarathonNotificationView;

// The data of one energy-marathon banner: the task explanation with its possible reward, or a
// reward just earned. It points at the HUD icon of the first active energy-marathon offer.
class EnergyMarathonNotificationTask : public MainScreenNotification,
                                       public std::enable_shared_from_this<EnergyMarathonNotificationTask> {
public:
    // The HUD icon of the first active energy-marathon offer; a slot of the offers' HUD (none
    // until commerce fills it, and then the banner is not shown).
    static inline std::function<engine::core::SceneObject*()> energyHudIcon;

    explicit EnergyMarathonNotificationTask(bool showReward) : showReward_(showReward) {}

    const configs::ItemStack& reward() const { return reward_; }
    bool showReward() const { return showReward_; }
    void SetReward(const configs::ItemStack& stack) { reward_ = stack; }

    // Queues the banner; ShowNow shows it at once (its view, or null when not shown).
    void Show();
    korv::Task<EnergyMarathonNotificationView*> ShowNow();

    engine::core::SceneObject* GetTargetingElementAndPosition(UIScreen<>& mainScreen, TooltipPosition& position) override;
    void DisposeWithoutShowing() override {}

private:
    configs::ItemStack reward_;
    bool showReward_ = false;
};

// The energy-marathon banner: explains the task for four seconds, or shows a reward just earned
// and sends its icon to the HUD; a tap closes it at once. Main thread.
class EnergyMarathonNotificationView : public MainScreenNotificationView,
                                       public INotificationView<EnergyMarathonNotificationTask>,
                                       public engine::ui::PointerClickReceiver {
public:
    static inline korv::localization::Lkey<> HelpHeader = "О шансах получения предмета";
    static inline korv::localization::Lkey<> HelpText = "Больше информации можешь получить нажать на кнопку подробнее";
    static inline korv::localization::Lkey<> InfoText = "Трать энергию на что угодно, получай токены и награды за них.";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();
    // The time a task banner stays after its open animation.
    static constexpr float kTaskSeconds = 4;

    // Slots of later layers, empty (nothing happens) until filled: the hint pointing at the
    // nearest obstacle, and the platform's address opener.
    static inline std::function<void()> showNearestObstacle;
    static inline std::function<void(const std::string& url)> openUrl;

    engine::core::ObjectRef<LText> infoText;
    engine::core::ObjectRef<engine::core::SceneObject> taskGroup, completeGroup;
    engine::core::ObjectRef<ItemStackView> rewardsView;
    engine::core::ObjectRef<LText> amount;
    engine::core::ObjectRef<NonDrawingRaycastTarget> raycastTarget;
    // The address the help popup opens; opened only when it is an https address.
    std::string HelpLink;
    configs::ItemStack reward;
    std::shared_ptr<ResourceFake> rewardsFake;

    engine::loop::RoutineTask DisplaySequence(std::shared_ptr<EnergyMarathonNotificationTask> task) override;
    // With a reward shown, its icon flies from the reward view over the reservation.
    void OnAfterOpen() override;
    // Stops catching taps, ends a reservation no icon took (the banner closed before its open
    // animation ended), then closes.
    void Close() override;
    // A banner destroyed with a reservation no icon took ends it.
    void OnDestroying() override;
    // Stops the display routine (so its timed close never runs), then Close.
    void CloseWithAnim();
    // Runs the nearest-obstacle hint, then CloseWithAnim.
    void ShowHint();
    // CloseWithAnim, then the help box; its "Details" opens HelpLink.
    korv::Task<void> ShowHelpScreen();
    // The help button's action (a failure is logged).
    void ShowHelpScreenClick();
    // A tap on the banner closes it.
    void OnPointerClick(engine::ui::PointerData& data) override;
    // Whether an address may be opened from the help box: an https address.
    static bool IsOpenableLink(const std::string& link);

    BOOST_DESCRIBE_CLASS(EnergyMarathonNotificationView, (MainScreenNotificationView),
                         (infoText, taskGroup, completeGroup, rewardsView, amount, raycastTarget, HelpLink), (), ())

private:
    // Place, become current, play the open animation to its end, wait, close.
    engine::loop::RoutineTask CustomSequence(float seconds);
    void SetCatchingTaps(bool value);
    void ReleaseReservation();
};

}  // namespace tamrows::client
