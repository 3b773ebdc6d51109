/*
 * Shows two retention rewards and collects them through requests to the comeback module. Both
 * screens read the module in Refresh and send their request as part of closing, so the collect
 * buttons mainly lead to a close. Awarded stacks from either request pass through one helper that
 * flies them to the HUD. Waiting for a request can outlast a screen's opening, so the
 * come-back-tomorrow screen remembers its showId and checks it before a delayed callback or
 * continuation touches the screen.
 */
#include "client/features/retention/bonuses/comeback_bonus_screens.h"

#include <exception>
#include <memory>
#include <vector>

#include "client/gui/core/auto_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/text/ltime_left.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/presentation/reward_icons.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/progression/return_bonuses.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// Null while no profile is loaded; the module instance is asked for only after that check, so
// callers test the pointer before use.
const modules::ComebackBonus* ComebackScreensModule() {
    return korv::Profile::current() != nullptr ? &modules::ComebackBonus::InstanceReadonly() : nullptr;
}

// Flies an answer's stacks from the screen centre to the HUD over a fresh reservation.
void FlyComebackRewards(const std::shared_ptr<Inventory::RewardsResponse>& response) {
    // A request that awards nothing ends here, which lets callers pass on an answer without
    // checking it.
    if (!response || response->rewards.empty()) return;
    RewardSpawnPlan plan;
    RewardSpawner::SpawnRewards(*response, plan);
    RewardIcons::Show(plan);
}

void SetComebackObjectActive(const engine::core::ObjectRef<engine::core::SceneObject>& object, bool active) {
    if (engine::core::SceneObject* found = object.Get()) found->SetActive(active);
}

// Does nothing when the object is missing or carries no Button component.
void SetComebackButtonInteractable(const engine::core::ObjectRef<engine::core::SceneObject>& object, bool interactable) {
    engine::core::SceneObject* found = object.Get();
    if (engine::ui::Button* button = found != nullptr ? found->Get<engine::ui::Button>() : nullptr) button->interactable = interactable;
}

// The screen still shows the opening `opening` (not closing, not closed, not opened again).
bool TomorrowStillShowing(const ComeBackTomorrowScreen* screen, std::int32_t opening) {
    return screen != nullptr && screen->visible() && !screen->shouldClose && screen->showId == opening;
}

}  // namespace

// Comeback ----------------------------------------------------------------------------------------

GUIPromise<ComebackBonusScreen> ComebackBonusScreen::Show() { return ShowRaw<ComebackBonusScreen>(); }

void ComebackBonusScreen::OnCreated() {
    UIScreen<>::OnCreated();
    bonusList.InitOnCreate();
    // The button only closes. The request belongs to OnClose, so leaving by another route collects
    // in the same way.
    collect_.Listen(collectButton, [this] { Close(); });
}

void ComebackBonusScreen::Refresh() {
    UIScreen<>::Refresh();
    const modules::ComebackBonus* module = ComebackScreensModule();
    if (module == nullptr) return;
    const auto reward = module->CurrentReward();
    bonusList.SetData(std::vector<configs::ItemStack>(reward.begin(), reward.end()));
}

korv::Task<void> ComebackBonusScreen::OnClose() {
    if (ComebackScreensModule() != nullptr) {
        // The base close is awaited after the try block, not inside it, so a request that throws a
        // standard exception is logged and the screen still goes on to close. A co_await is not
        // allowed inside a catch handler either.
        try {
            auto request = std::make_shared<modules::ComebackBonus::CollectComebackBonus>();
            FlyComebackRewards(co_await *request);
        } catch (const std::exception& error) {
            // A refused collection flies nothing; the screen still closes.
            korv::Logger::Current().LogException(error);
        }
    }
    co_await UIScreen<>::OnClose();
}

// Come back tomorrow ------------------------------------------------------------------------------

GUIPromise<ComeBackTomorrowScreen> ComeBackTomorrowScreen::Show() { return ShowRaw<ComeBackTomorrowScreen>(); }

korv::Task<void> ComeBackTomorrowScreen::ShowWhenFree() {
    (void)co_await AutoScreens::WaitFree();
    co_await Show().CloseTask();
}

bool ComeBackTomorrowScreen::OnTop() { return ScreenController::Current<ComeBackTomorrowScreen>() != nullptr; }

// Static and free of screen state, so a claim started by a closing screen can finish after that
// screen is gone.
korv::Task<void> ComeBackTomorrowScreen::Claim() {
    if (ComebackScreensModule() == nullptr) co_return;
    auto request = std::make_shared<modules::ComebackBonus::ClaimComeBackTomorrow>();
    FlyComebackRewards(co_await *request);
}

void ComeBackTomorrowScreen::OnCreated() {
    UIScreen<>::OnCreated();
    collect_.Listen(collectButton, [this] { AwaitableExtensions::Eat(OnCollectClicked()); });
    hint_.Listen(hintButton, [this] { OnHintClicked(); });
}

void ComeBackTomorrowScreen::Refresh() {
    UIScreen<>::Refresh();
    const modules::ComebackBonus* module = ComebackScreensModule();
    if (module == nullptr) return;
    const bool canClaim = module->CanClaimComeBackTomorrow();
    const korv::Timestamp claimAt = module->ComeBackTomorrowCanBeClaimedAt();
    SetComebackObjectActive(timerParent, !canClaim);
    // The countdown is set only for a time still ahead; a null or past claim time leaves the
    // label's text as it was.
    if (!claimAt.IsNull() && claimAt > korv::Timestamp::Now()) {
        const engine::core::ObjectRef<ComeBackTomorrowScreen> self(this);
        if (LText* label = timerText.Get()) {
            // The callback may fire after the screen has closed or been shown again, so it holds
            // an object reference and the showId of this opening instead of a bare pointer. Set
            // during opening 3, it does nothing once showId is 4.
            label->SetText(std::make_shared<LTimeLeft>(claimAt, [self, opening = showId] {
                if (ComeBackTomorrowScreen* screen = self.Get(); TomorrowStillShowing(screen, opening)) screen->Refresh();
            }));
        }
    }
    // The rule lets the gift be claimed only once its time lies strictly behind: one more refresh a
    // second after it, for a countdown that ended exactly on it.
    if (!canClaim && !claimAt.IsNull()) refreshTimer().Schedule(claimAt + korv::Duration(1));
    // Both pictures get the same icon, whichever state is showing; without the config they keep
    // what they have.
    if (const configs::ComeBackTomorrowData* data = configs::ComeBackTomorrowData::Instance()) {
        for (const auto* part : {&readyPicture, &waitingPicture}) {
            if (engine::ui::SpriteImage* picture = part->Get()) GlobalContentExtensions::SetIcon(*picture, data->icon);
        }
    }
    SetComebackButtonInteractable(collectButton, canClaim);
    SetComebackObjectActive(canClaimImage, canClaim);
    SetComebackObjectActive(cantClaimImage, !canClaim);
}

void ComeBackTomorrowScreen::Close() {
    // Close is not a coroutine, so the claim is started and left to run while the base close
    // proceeds without waiting for its answer.
    AwaitableExtensions::Eat(Claim());
    UIScreen<>::Close();
}

void ComeBackTomorrowScreen::OnHintClicked() {
    const configs::ComeBackTomorrowData* data = configs::ComeBackTomorrowData::Instance();
    engine::core::SceneObject* button = hintButton.Get();
    if (data == nullptr || button == nullptr) return;
    (void)TextTooltip::Show(std::make_shared<korv::localization::Lkey<>>(data->hintText), button->Get<engine::ui::UiRect>(), nullptr,
                            nullptr, TooltipPosition::Top);
}

korv::Task<void> ComeBackTomorrowScreen::OnCollectClicked() {
    // The screen may be destroyed during the await, so the reference and the opening number are
    // taken beforehand and no member is touched through this afterwards.
    const engine::core::ObjectRef<ComeBackTomorrowScreen> self(this);
    const std::int32_t opening = showId;
    // Disabled before the first suspension, so a second tap cannot start another claim through
    // this button while it stays disabled.
    SetComebackButtonInteractable(collectButton, false);
    co_await Claim();
    ComeBackTomorrowScreen* screen = self.Get();
    // If the screen was closed or reopened meanwhile, closing it now would hit the wrong opening.
    if (!TomorrowStillShowing(screen, opening)) co_return;
    screen->Close();
}

}  // namespace tamrows::client
