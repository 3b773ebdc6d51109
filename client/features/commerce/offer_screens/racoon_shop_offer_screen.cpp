/*
 * Runs a shop whose slots are paid for with the points collected in the offer's record. The
 * screen's Refresh reads the record and hands the shop entries to the list, and each slot draws
 * its entry against the screen's balance. A tap goes from the slot to the screen's Purchase, which
 * sends the request, starts the slot's animation and only then refreshes. While that animation
 * plays, the slot stores new entries without drawing them, and the swap at its end shows the
 * latest one.
 */
#include "client/features/commerce/offer_screens/racoon_shop_offer_screen.h"

#include <utility>
#include <vector>

#include "client/features/commerce/offer_screens/offer_interaction.h"
#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/offers/offer_kinds.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/kernel/kernel_stores.h"
#include "client/presentation/reward_icons.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/content/content_types.h"
#include "engine/ui/ui_rect.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

// ---- The shop slot ----

RacoonShopOfferItemView::RacoonShopOfferItemView(const RacoonShopOfferItemView& other)
    : BoundView<RacoonShopOfferScreen>(other), IDataView<ShopEntry>(other), view(other.view), price(other.price), index(other.index),
      button(other.button), refreshAnimation(other.refreshAnimation) {}

void RacoonShopOfferItemView::OnCreated() {
    BoundView<RacoonShopOfferScreen>::OnCreated();
    BindBuy();
}

// Called from OnCreated and again from SetData, so a button that was not there the first time is
// still hooked; the stored subscription prevents a second listener.
void RacoonShopOfferItemView::BindBuy() {
    if (engine::ui::Button* buy = button.Get(); buy != nullptr && !buyClick_.has_value()) {
        buyClick_ = buy->onClick.AddListener([this] { Purchase(); });
    }
}

void RacoonShopOfferItemView::SetData(ShopEntry entry, int slot) {
    BindBuy();
    index = slot;
    entry_ = std::move(entry);
    // The bought slot keeps its old look until the animation swaps the content.
    if (refreshPlayback_.has_value()) return;
    Draw();
}

// A balance of 120 enables a price of 120, and 119 does not. Without an owner screen the button is
// disabled and the price is left as it was, but the reward is still drawn.
void RacoonShopOfferItemView::Draw() {
    RacoonShopOfferScreen* screen = owner();
    const configs::RacoonShopOffer* config = screen != nullptr ? screen->racoonOffer() : nullptr;
    if (engine::ui::Button* buy = button.Get()) buy->interactable = screen != nullptr && screen->amount() >= entry_.price;
    if (ItemStackView* reward = view.Get()) reward->SetData(entry_.reward);
    if (ItemStackView* cost = price.Get(); cost != nullptr && config != nullptr) cost->SetData(config->PointsStack(entry_.price));
}

void RacoonShopOfferItemView::Purchase() {
    if (RacoonShopOfferScreen* screen = owner()) AwaitableExtensions::Eat(screen->Purchase(*this, index));
}

void RacoonShopOfferItemView::NotEnoughClick() {
    engine::ui::Button* buy = button.Get();
    // During the refresh animation the button is disabled for a reason other than a lack of
    // points, so the tooltip is held back then too.
    if (buy == nullptr || buy->interactable || refreshPlayback_.has_value()) return;
    (void)TextTooltip::Show(std::make_shared<korv::localization::Lkey<>>(GlobalKeys::NotEnoughItems),
                            buy->Owner().Get<engine::ui::UiRect>(), nullptr, nullptr, TooltipPosition::Top);
}

void RacoonShopOfferItemView::PlayRefreshAnimation() {
    // Blocks a second purchase of this slot while it still shows the old entry; Draw sets the
    // button again from the balance.
    if (engine::ui::Button* buy = button.Get()) buy->interactable = false;
    AnimationPlayback playback = refreshAnimation.Play();
    if (playback.IsCompleted()) {
        // No clip to play (or the component is off): the swap happens at once.
        refreshPlayback_.reset();
        Draw();
        return;
    }
    refreshPlayback_ = playback;
    // Backs up the clip's own event: if the event does not call RefreshAnimation, the end of the
    // playback does.
    AwaitableExtensions::Eat(SwapAtEnd(playback));
}

korv::Task<void> RacoonShopOfferItemView::SwapAtEnd(AnimationPlayback playback) {
    // The slot may be destroyed while the clip plays, so it is looked up again after the wait. The
    // request time then tells this play from a later one, whose swap must not be made early.
    const engine::core::ObjectRef<RacoonShopOfferItemView> self(this);
    (void)co_await playback;
    RacoonShopOfferItemView* slot = self.Get();
    // The clip's event swapped already, or a later play owns the slot now.
    if (slot == nullptr || !slot->refreshPlayback_.has_value() || slot->refreshPlayback_->requestTime != playback.requestTime) co_return;
    slot->RefreshAnimation();
}

void RacoonShopOfferItemView::RefreshAnimation() {
    // Clearing the playback comes with the draw because SetData draws nothing for as long as one
    // is stored.
    refreshPlayback_.reset();
    Draw();
}

// ---- The screen ----

RacoonShopOfferScreen::RacoonShopOfferScreen(const RacoonShopOfferScreen& other)
    : OfferScreen(other), IDataView<std::shared_ptr<configs::RacoonShopOffer>>(other), currencyAmount(other.currencyAmount),
      list(other.list), help(other.help) {}

GUIPromise<RacoonShopOfferScreen> RacoonShopOfferScreen::Show(std::shared_ptr<configs::RacoonShopOffer> offer) {
    return ShowOfferScreen<RacoonShopOfferScreen, configs::RacoonShopOffer>(std::move(offer));
}

void RacoonShopOfferScreen::SetData(std::shared_ptr<configs::RacoonShopOffer> data) { OfferScreen::SetData(std::move(data)); }

// Fractions are dropped, so 42.9 collected points show and spend as 42.
std::int32_t RacoonShopOfferScreen::amount() const { return info != nullptr ? korv::TruncToInt32(info->f) : 0; }

void RacoonShopOfferScreen::Refresh() {
    // If no record is found, the last known one stays in use, so the balance and the slots remain
    // drawable.
    if (std::shared_ptr<configs::OfferInfo> record = RecordOf(offer().get())) info = record;
    const configs::RacoonShopOffer* config = racoonOffer();
    if (ItemStackView* balance = currencyAmount.Get(); balance != nullptr && config != nullptr) {
        balance->SetData(config->PointsStack(amount()));
    }
    // Read without creating: the record changes only inside requests.
    const auto* shop = info != nullptr ? configs::OfferBase::TryGetOfferState<configs::RacoonShopOffer::ShopState>(info.get()) : nullptr;
    // A record without shop state gives the list null instead of leaving the previous slots in
    // place.
    if (shop != nullptr) {
        list.SetData(shop->shop);
    } else {
        list.SetData(nullptr);
    }
    OfferScreen::Refresh();
}

// Both the screen and the slot may go away during the request, so each is held by a reference and
// checked afterwards; view itself is not used after the wait. The lock lives as long as the
// coroutine and is released on each way out, including a failed request, which changes nothing on
// the screen.
korv::Task<void> RacoonShopOfferScreen::Purchase(RacoonShopOfferItemView& view, int slot) {
    const engine::core::ObjectRef<RacoonShopOfferScreen> self(this);
    const engine::core::ObjectRef<RacoonShopOfferItemView> bought(&view);
    ScreenLockScope lock;
    const OfferInteraction purchase = co_await InteractWithOfferLogged(offer(), slot);
    if (!purchase.ok) co_return;
    if (RacoonShopOfferItemView* from = bought.Get()) {
        // Must come before Refresh: the stored playback is what makes the slot keep its old look
        // when Refresh delivers the new entry. If there is no clip to play, the slot redraws the
        // old entry here and Refresh then replaces it.
        from->PlayRefreshAnimation();
        if (purchase.response != nullptr) (void)RewardIcons::SpawnRewards(*purchase.response, from->Owner(), RewardSpawnAnimation::Drop);
    }
    if (RacoonShopOfferScreen* screen = self.Get()) screen->Refresh();
}

void RacoonShopOfferScreen::Help() { help.Show(); }

void RacoonShopOfferScreen::Close() {
    if (const std::shared_ptr<configs::OfferBase>& shown = offer()) {
        // The record is fetched again first because amount reads from info, and the balance saved
        // as the last progress should be the one after the latest purchase. The client offer is
        // updated next, before the base closes the screen.
        if (std::shared_ptr<configs::OfferInfo> record = RecordOf(shown.get())) info = record;
        LastProgress::Set(shown->itemId, amount());
        std::shared_ptr<RacoonShopActiveOffer> client;
        if (OfferSystem* system = OfferSystem::Instance(); system != nullptr && system->TryGetOffer(*shown, client) && client != nullptr) {
            client->UpdateNextAwardItemCount();
        }
    }
    OfferScreen::Close();
}

// Reports no purchases whatever the record holds, as the slots are paid for with points.
OfferScreen::Purchases RacoonShopOfferScreen::GetCurrentImpressions(const configs::OfferInfo&) { return {}; }

void RegisterRacoonShopOfferScreenTypes(engine::content::ContentTypes& types) {
    types.Component<RacoonShopOfferScreen>("RacoonShopOfferScreen");
    types.Component<RacoonShopOfferItemView>("RacoonShopOfferItemView");
    types.Invokable<RacoonShopOfferScreen>("Help", &RacoonShopOfferScreen::Help);
    types.Invokable<RacoonShopOfferItemView>("NotEnoughClick", &RacoonShopOfferItemView::NotEnoughClick);
    // Registered by name so that the animation clip's event can make the swap at its own moment.
    types.Invokable<RacoonShopOfferItemView>("RefreshAnimation", &RacoonShopOfferItemView::RefreshAnimation);
    OfferScreenFactory::Register(OfferScreenFactory::Row::RacoonShop,
                                 OfferScreenFactory::Generic<RacoonShopOfferScreen, configs::RacoonShopOffer>());
}

}  // namespace tamrows::client
