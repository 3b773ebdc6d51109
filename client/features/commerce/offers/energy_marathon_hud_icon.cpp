/*
 * Shows the progress of an energy marathon step on the main screen and claims the step when it is
 * full. Amounts arrive from SetData, from collected tokens and from changes of the offers module,
 * and all pass through Refresh(amount). It updates the label and starts StepSequence unless one is
 * already running. The sequence draws the step, and once the record has reached the step's tokens
 * it claims the reward, shows it and moves on to the next step or removes the icon. The refreshing
 * flag and a reference to the icon itself guard the waits in between.
 */
#include "client/features/commerce/offers/energy_marathon_hud_icon.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "client/features/commerce/offers/offer_kinds.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/gui/text/localization_utils.h"
#include "client/kernel/user_global.h"
#include "client/widgets/popups/energy_marathon_notification.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "engine/ui/ui_rect.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/offers.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

// The offer's record is past Active (Ended or Completed).
bool MarathonOver(const configs::OfferInfo& record) { return record.state > configs::OfferState::Active; }

}  // namespace

void EnergyMarathonHudIcon::SetData(std::shared_ptr<EnergyMarathonActiveOffer> value) {
    data = std::move(value);
    // Once a sequence has finished, new data is only stored; the display then changes with the
    // next refresh.
    if (innited || data == nullptr || data->info == nullptr) return;
    (void)Refresh(static_cast<std::int32_t>(data->info->f));
    ShowTaskNotif(false);
}

void EnergyMarathonHudIcon::Refresh() {
    // A module change redraws the icon only when the record's f is 0; other amounts reach the
    // display through TokenCollected.
    if (data == nullptr || data->info == nullptr || data->info->f != 0) return;
    (void)Refresh(0);
}

korv::Task<void> EnergyMarathonHudIcon::Refresh(std::int32_t amount) {
    const configs::EnergyMarathonOffer::EnergyMarathonStepData* step = data != nullptr ? data->GetCurrentStep() : nullptr;
    if (step == nullptr) co_return;
    // Caps the display at the step's goal: 130 tokens for a step of 100 are shown as 100 of 100.
    amount = std::min(amount, step->tokens);
    if (LText* label = count.Get()) label->SetText(GlobalKeys::Relative(static_cast<float>(amount), static_cast<float>(step->tokens)));
    // A call during a running sequence only updates the label. Starting a second sequence could
    // claim the same step twice.
    if (refreshing) co_return;
    refreshing = true;
    co_await StepSequence(amount);
}

korv::Task<void> EnergyMarathonHudIcon::StepSequence(std::int32_t amount) {
    // The icon can be destroyed during any wait below, so this reference is tested before members
    // are used again. The offer and its record are held by local copies, which also keeps the
    // sequence on the same offer if SetData swaps data meanwhile.
    const engine::core::ObjectRef<EnergyMarathonHudIcon> self(this);
    const std::shared_ptr<EnergyMarathonActiveOffer> offer = data;
    const std::shared_ptr<configs::OfferInfo> record = offer->info;
    UpdateData(amount);
    const configs::EnergyMarathonOffer::EnergyMarathonStepData* step = offer->GetCurrentStep();
    // The record decides whether the step is full; amount only feeds the display. With a goal of
    // 50, a record at 30 ends the sequence here, and one at 50 goes on to the claim.
    if (record->f < static_cast<float>(step->tokens)) {
        if (MarathonOver(*record)) Owner().Table().Destroy(&Owner());
        refreshing = false;
        innited = true;
        co_return;
    }
    std::exception_ptr failure;
    {
        // Held through the end animation, the claim, the banner and the start animation, and
        // released early once the next step is drawn.
        ScreenLockScope lock;
        std::shared_ptr<Inventory::RewardsResponse> response;
        try {
            (void)co_await taskEnd.Play();
            auto request = std::make_shared<modules::Offers::InteractWithOffer>();
            // Uses the local offer, since the icon may have gone during the animation.
            request->offer = offer->offer;
            response = co_await *request;
        } catch (const std::exception& error) {
            korv::Logger::Current().LogError(std::string("[EnergyMarathonHudIcon] The step's claim failed: ") + error.what());
            // Kept instead of thrown at once, so that the flags are reset before the error leaves
            // the sequence.
            failure = std::current_exception();
        }
        // The step is paid: a banner that cannot show is logged and the sequence goes on.
        if (failure == nullptr && response != nullptr && !response->rewards.empty()) {
            try {
                auto banner = std::make_shared<EnergyMarathonNotificationTask>(true);
                banner->SetReward(response->rewards.front());
                (void)co_await banner->ShowNow();
            } catch (const std::exception& error) {
                korv::Logger::Current().LogError(std::string("[EnergyMarathonHudIcon] The reward banner failed: ") + error.what());
            }
        }
        if (failure == nullptr && self.Get() != nullptr) {
            // Read after the claim: a record that is no longer Active has no next step to show, so
            // the icon is removed.
            if (record->state != configs::OfferState::Active) {
                Owner().Table().Destroy(&Owner());
            } else {
                (void)co_await taskStart.Play();
                if (self.Get() != nullptr) {
                    // UpdateData asks for the current step again, so the label and the bar now
                    // show the step that follows the claim.
                    UpdateData(static_cast<std::int32_t>(record->f));
                    ShowTaskNotif(false);
                    lock.Release();
                    if (MarathonOver(*record)) Owner().Table().Destroy(&Owner());
                }
            }
        }
    }
    // Cleared on a failed claim too: a set flag would make the icon ignore every later refresh.
    if (self.Get() != nullptr) {
        refreshing = false;
        innited = true;
    }
    if (failure != nullptr) std::rethrow_exception(failure);
}

void EnergyMarathonHudIcon::UpdateData(std::int32_t amount) {
    if (data == nullptr || data->info == nullptr) return;
    const configs::EnergyMarathonOffer::EnergyMarathonStepData* step = data->GetCurrentStep();
    // Without a current step the goal is 0, and the check below then leaves the bar at its lowest
    // fill instead of dividing by zero.
    const std::int32_t tokens = step != nullptr ? step->tokens : 0;
    if (LText* label = timer.Get()) label->SetText(LocalizationUtils::TimeLeftString(data->info->ends));
    if (LText* label = count.Get()) label->SetText(GlobalKeys::Relative(static_cast<float>(amount), static_cast<float>(tokens)));
    if (engine::ui::SpriteImage* fill = progress.Get()) {
        const float part = tokens > 0 ? static_cast<float>(amount) / static_cast<float>(tokens) : 0.0f;
        // Leaves a margin of trashHold at both ends of the bar. With a margin of 0.1, an empty
        // step fills 0.1, a half-full one 0.1 + 0.5 * 0.8 = 0.5, and a full one 0.9.
        fill->fillAmount = trashHold + part * (1 - 2 * trashHold);
    }
}

void EnergyMarathonHudIcon::ShowTaskNotif(bool force) {
    if (MainScreenNotificationView* shown = MainScreenNotificationView::current.Get()) {
        // Works as a toggle: if the banner on screen already points at this icon, the call closes
        // it and opens nothing. The null test keeps a banner without a target from matching an
        // icon that has no UiRect.
        if (shown->target() != nullptr && shown->target() == Owner().Get<engine::ui::UiRect>()) {
            shown->Close();
            return;
        }
    }
    auto banner = std::make_shared<EnergyMarathonNotificationTask>(false);
    if (data != nullptr && data->info != nullptr) {
        const configs::EnergyMarathonOffer::EnergyMarathonStepData* step = data->GetCurrentStep();
        if (step != nullptr && !step->rewards.empty()) banner->SetReward(step->rewards.front());
    }
    if (force) {
        (void)banner->ShowNow();
    } else {
        banner->Show();
    }
}

void EnergyMarathonHudIcon::OnPointerClick(engine::ui::PointerData&) { ShowTaskNotif(false); }

// Passes the inventory's count of the item, not the size of the collected stack, so repeated calls
// do not add up.
void EnergyMarathonHudIcon::TokenCollected(const configs::ItemStack& stack) { (void)Refresh(UserGlobal::InventoryCount(stack, true)); }

bool EnergyMarathonHudIcon::IsFlyTargetFor(const configs::ItemStack& stack) const {
    return data != nullptr && data->offer != nullptr && stack.ItemId() == data->offer->itemId;
}

void EnergyMarathonHudIcon::OnEnabled() {
    CustomizableMainScreenIcon::OnEnabled();
    offersChanged_ = modules::Offers::Changed([this] { Refresh(); });
}

void EnergyMarathonHudIcon::OnDisabled() {
    // The callback captures this, so the subscription is dropped on disabling and taken anew in
    // OnEnabled.
    offersChanged_ = korv::Subscription();
    CustomizableMainScreenIcon::OnDisabled();
}

}  // namespace tamrows::client
