/*
 * Shows charges, rewards, a countdown and a recharge price, and turns the player's choice into a
 * bool result. Show hands a copy of the data to SetData, which fills the widgets and starts
 * UpdateTimer as a routine. A recharge click runs OnRechargeButtonClick through RunToolFlow, and a
 * successful payment closes the screen with true, the value ShowAndWait passes on. SetData,
 * UpdateTimer and Close share timer_, so code that starts or ends the routine must keep that
 * handle current.
 */
#include "client/screens/home/tools/energy_fox_screen.h"

#include <string>

#include "client/kernel/source_tag.h"
#include "client/kernel/user_global.h"
#include "client/gui/core/gui_context.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/tools/tool_screen.h"
#include "shared/configs/catalog/progression/invitations.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

GUIPromise<EnergyFoxScreen> EnergyFoxScreen::Show(const Data& data) {
    // The callback captures its own copy, so it does not depend on the caller's reference still
    // being valid when it runs.
    const Data shown = data;
    return UIScreen<>::ShowRaw<EnergyFoxScreen>([shown](EnergyFoxScreen& screen) { screen.SetData(shown); });
}

korv::Task<bool> EnergyFoxScreen::ShowAndWait(const Data& data) {
    // Two waits: the first gives the opened screen, the second the result it closes with. A null
    // screen counts as not paid.
    EnergyFoxScreen* screen = co_await Show(data).ShowTask();
    if (screen == nullptr) co_return false;
    co_return co_await *screen;
}

void EnergyFoxScreen::OnCreated() {
    UIScreen<bool>::OnCreated();
    rechargeCost.InitOnCreate();
    if (engine::ui::Button* button = rechargeButton.Get()) rechargeClick_.Listen(&button->Owner(), [this] { RechargeClick(); });
    if (engine::ui::Button* button = invitationButton.Get()) invitationClick_.Listen(&button->Owner(), [this] { OnClickInvitationButton(); });
}

void EnergyFoxScreen::SetData(const Data& value) {
    // Stored before the routine starts, because UpdateTimer reads nextTimer and duration from this
    // member.
    data = value;
    const configs::InvitationData* invitations = configs::InvitationData::Instance();
    if (engine::ui::Button* button = invitationButton.Get()) button->Owner().SetActive(invitations != nullptr && invitations->IsEnabledAndAvailable());
    if (LText* counter = counterText.Get()) counter->SetText(ChargesCounterKey[data.chargesCount]);
    if (ItemStackView* view = boostedRewardView.Get()) view->SetData(data.chargedRewards);
    if (ItemStackView* view = rewardItemView.Get()) view->SetData(data.nearestRewards);
    if (rechargeCost.GetBlueprint() != nullptr) rechargeCost.SetData(std::vector<configs::ItemStack>{data.chargedCost});
    // The old routine is stopped first; otherwise a second SetData would leave two routines
    // writing to the same bar.
    GuiContext::Current().routines().Stop(timer_);
    timer_ = GuiContext::Current().routines().Start(*this, UpdateTimer());
}

engine::loop::RoutineTask EnergyFoxScreen::UpdateTimer() {
    // With an end 90 seconds ahead the bar is updated about 90 times, once a second. With an end
    // already passed the loop body never runs and the bar is left as it was.
    const korv::Timestamp end = data.nextTimer;
    while (!end.Passed()) {
        nextRewardTimer.SetProgress(end - korv::Timestamp::Now(), data.duration);
        co_yield engine::loop::Seconds(1);
    }
    // The routine clears its own handle at its end, so timerRunning() turns false without a call
    // to Close.
    timer_ = {};
}

void EnergyFoxScreen::RechargeClick() { RunToolFlow(OnRechargeButtonClick(), "[EnergyFoxScreen] recharge failed: "); }

korv::Task<void> EnergyFoxScreen::OnRechargeButtonClick() {
    // The payment check can outlast the screen, so after the await members are reached only
    // through this reference.
    const engine::core::ObjectRef<EnergyFoxScreen> self(this);
    engine::ui::Button* button = rechargeButton.Get();
    // A button that is off means a check is already running or recharging is not possible now;
    // returning here keeps a second click from starting another payment.
    if (button != nullptr && !button->interactable) co_return;
    if (button != nullptr) button->interactable = false;
    static const SourceTag source("FoxStatue", korv::ItemId::None, 0);
    bool paid = false;
    try {
        paid = co_await UserGlobal::EnsureEnough(data.chargedCost, &source, true);
    } catch (...) {
        // On failure the button is turned on again so the player can retry, then the exception
        // goes on to RunToolFlow.
        if (EnergyFoxScreen* alive = self.Get(); alive != nullptr && alive->rechargeButton.Get() != nullptr) {
            alive->rechargeButton->interactable = true;
        }
        throw;
    }
    EnergyFoxScreen* alive = self.Get();
    if (alive == nullptr) co_return;
    if (paid) alive->CloseWithResult(true);
    if (engine::ui::Button* again = alive->rechargeButton.Get()) again->interactable = true;
}

void EnergyFoxScreen::OnClickInvitationButton() {
    CloseWithResult(false);
    HomeServices::Current().openInvites();
}

void EnergyFoxScreen::Close() {
    GuiContext::Current().routines().Stop(timer_);
    timer_ = {};
    UIScreen<bool>::Close();
}

void RegisterEnergyFoxScreenTypes(engine::content::ContentTypes& types) {
    types.Component<EnergyFoxScreen>("EnergyFoxScreen");
    types.Invokable<EnergyFoxScreen>("OnClickInvitationButton", &EnergyFoxScreen::OnClickInvitationButton);
}

}  // namespace tamrows::client
