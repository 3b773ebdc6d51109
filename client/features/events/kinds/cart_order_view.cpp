/*
 * Draws the cart's cargo slots and runs the tooltip that loads one of them. A tap on a slot still
 * to load passes its stack, its rewards and the cart's data to the one tooltip the screen owns, so
 * Show must come before Load. Load checks for a shortage, sends the order, lets the rewards fly
 * and refreshes the screen, which redraws the slots. The amount tells the two slot states apart:
 * below 1 means loaded.
 */
#include "client/features/events/kinds/cart_order_view.h"

#include <utility>

#include "client/features/events/kinds/cart_game_event_screen.h"
#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/screens/home/stations/plane_screen.h"
#include "client/widgets/one_purchase.h"
#include "shared/modules/events/game_events.h"

namespace tamrows::client {

namespace {

void CartPlayClick() { GuiServices::Current().playUiSound(UiSound::ButtonClick); }

// Walks from the object itself up through its parents and returns the nearest cart screen, or null
// when there is none above.
CartGameEventScreen* CartScreenAbove(engine::core::SceneObject& object) {
    for (engine::core::SceneObject* node = &object; node != nullptr; node = node->Parent()) {
        if (auto* screen = node->Get<CartGameEventScreen>()) return screen;
    }
    return nullptr;
}

}  // namespace

// ---- CartOrderView ----

void CartOrderView::OnCreated() {
    ItemStackViewWithTooltip::OnCreated();
    screen = CartScreenAbove(Owner());
}

CartGameEventScreen* CartOrderView::owner() {
    if (screen.Get() == nullptr) screen = CartScreenAbove(Owner());
    return screen.Get();
}

void CartOrderView::SetData(configs::ItemStack stack) {
    // Read before the stack is moved into the base call; amount 3 shows `empty` and hides `full`,
    // amount 0 does the reverse.
    const bool toLoad = stack.amount > 0;
    ItemStackViewWithTooltip::SetData(std::move(stack));
    if (engine::core::SceneObject* look = empty.Get()) look->SetActive(toLoad);
    if (engine::core::SceneObject* look = full.Get()) look->SetActive(!toLoad);
}

void CartOrderView::OnPointerClick(engine::ui::PointerData& data) {
    if (data.button != engine::ui::PointerButton::Left) return;
    CartPlayClick();
    if (stack().amount < 1) {
        ItemStackViewWithTooltip::OnPointerClick(data);
        return;
    }
    CartGameEventScreen* cartScreen = owner();
    CartLoadTooltip* tooltip = cartScreen != nullptr ? cartScreen->loadTooltip.Get() : nullptr;
    const std::shared_ptr<CartGameEventBehaviour>& cartEvent = cartScreen != nullptr ? cartScreen->current : nullptr;
    // Without a screen, a tooltip or a running cart's data there is nothing to load, so the tap
    // ends after its click sound.
    if (tooltip == nullptr || cartEvent == nullptr || cartEvent->cartData == nullptr) return;
    tooltip->Show(stack(), cartEvent->cartData->GetReward(stack()), cartEvent->cartData, Owner().Get<engine::ui::UiRect>());
}

// ---- CartLoadTooltip ----

void CartLoadTooltip::OnCreated() {
    InlineTooltip::OnCreated();
    rewardsList.InitOnCreate();
    loadClick_.Listen(loadButton.Get() != nullptr ? &loadButton->Owner() : nullptr, [this] { OnLoadButtonClick(); });
    showClick_.Listen(showButton.Get() != nullptr ? &showButton->Owner() : nullptr, [this] { OnShowButtonClick(); });
}

void CartLoadTooltip::Show(configs::ItemStack slot, std::vector<configs::ItemStack> rewards, std::shared_ptr<configs::CartGameEventData> config,
                           engine::ui::UiRect* at) {
    data = std::move(config);
    target = at;
    // The slot is stored first because the item view, the hint and a later Load all read this
    // member.
    stack = std::move(slot);
    if (LText* label = loadText.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(PlaneItemTooltip::LoadText));
    if (ItemStackViewWithTooltip* view = item.Get()) view->SetData(stack);
    rewardsList.SetData(rewards);
    if (at != nullptr) {
        ShowAt(*at);
    } else {
        InlineTooltip::Show();
    }
    screen = CartScreenAbove(Owner());
    tutorial = QuestTutorials::GetTutorial(stack);
}

void CartLoadTooltip::OnLoadButtonClick() { RunLogged(Load()); }

korv::Task<void> CartLoadTooltip::Load() {
    CartPlayClick();
    if (stack.amount < 1 || data == nullptr) co_return;
    const engine::core::ObjectRef<CartLoadTooltip> self(this);
    // Copies for the awaits below: the tooltip is shared by the slots, so another Show could
    // replace `stack` and `data` while this load is waiting. The check and the request must speak
    // of the same slot.
    const configs::ItemStack slot = stack;
    const std::shared_ptr<configs::CartGameEventData> config = data;
    const bool enough = co_await UserGlobal::EnsureEnough(slot, static_cast<const configs::ISpeedupable*>(config.get()), true);
    if (!enough || self.Get() == nullptr) co_return;
    auto request = std::make_shared<modules::GameEvents::Interact>();
    request->gameEvent = config;
    request->action = std::string(configs::CartGameEventData::CompleteOrder);
    request->x = korv::AnyObjectWrapper(slot);
    std::shared_ptr<Inventory::RewardsResponse> response;
    {
        // The lock covers the request alone. It starts after the shortage check and ends before
        // the rewards fly.
        const ScreenLockScope lock;
        response = co_await *request;
    }
    // The tooltip may be gone after the wait, so it is fetched again through the reference and
    // `this` is not used from here on.
    CartLoadTooltip* tooltip = self.Get();
    if (tooltip == nullptr) co_return;
    if (response != nullptr) {
        engine::ui::UiRect* from = tooltip->target.Get();
        // Rewards start at the tapped slot, or at the tooltip when the slot's rect is gone.
        RewardIcons::SpawnRewards(*response, from != nullptr ? from->Owner() : tooltip->Owner(), RewardSpawnAnimation::Drop);
    }
    if (CartGameEventScreen* cartScreen = tooltip->screen.Get()) cartScreen->Refresh();
    tooltip->Close();
}

void CartLoadTooltip::OnShowButtonClick() {
    if (tutorial != nullptr) tutorial->Run(false);
    Close();
}

}  // namespace tamrows::client
