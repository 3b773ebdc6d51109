#pragma once

#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/progress_bar.h"
#include "client/world_objects/home/home_object_services.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/controls.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"

namespace tamrows::client {

// The dialog of the rechargeable reward objects (the fox statue, boosted decorations): the stored
// charges, the charged and the next reward with the time until it, and the recharge price. It
// closes with true once the player paid for a recharge (the object then sends its request), with
// false otherwise, also when the player follows the invitation button. Main thread.
class EnergyFoxScreen : public UIScreen<bool> {
public:
    using Data = EnergyFoxScreenData;

    static inline korv::localization::Lkey<int> ChargesCounterKey{std::optional<std::string>("UI.EnergyFoxScreen.BonusLimitText"), "[0]"};

    engine::core::ObjectRef<LText> counterText;
    engine::core::ObjectRef<ItemStackView> boostedRewardView;
    ItemStackList rechargeCost;
    engine::core::ObjectRef<engine::ui::Button> rechargeButton, invitationButton;
    engine::core::ObjectRef<ItemStackView> rewardItemView;
    ProgressBar nextRewardTimer;
    engine::core::ObjectRef<engine::core::SceneObject> bonusContainer;
    Data data;

    EnergyFoxScreen() = default;
    EnergyFoxScreen(const EnergyFoxScreen& other)
        : UIScreen<bool>(other), counterText(other.counterText), boostedRewardView(other.boostedRewardView),
          rechargeCost(other.rechargeCost), rechargeButton(other.rechargeButton), invitationButton(other.invitationButton),
          rewardItemView(other.rewardItemView), nextRewardTimer(other.nextRewardTimer), bonusContainer(other.bonusContainer) {}

    static GUIPromise<EnergyFoxScreen> Show(const Data& data);
    // Show, then whether the player paid for a recharge once the screen has closed.
    static korv::Task<bool> ShowAndWait(const Data& data);

    void SetData(const Data& value);
    // The price check; true closes the screen with true. The button is off while it runs.
    korv::Task<void> OnRechargeButtonClick();
    // Closes with false, then opens the friend invitations.
    void OnClickInvitationButton();
    // Stops the timer routine, then closes.
    void Close() override;
    void OnCreated() override;
    // Whether the timer routine is running.
    bool timerRunning() const { return static_cast<bool>(timer_); }

    BOOST_DESCRIBE_CLASS(EnergyFoxScreen, (),
                         (counterText, boostedRewardView, rechargeCost, rechargeButton, invitationButton, rewardItemView,
                          nextRewardTimer, bonusContainer),
                         (), ())

private:
    engine::loop::RoutineTask UpdateTimer();
    void RechargeClick();
    ButtonClickListener rechargeClick_, invitationClick_;
    engine::loop::RoutineHandle timer_;
};

void RegisterEnergyFoxScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
