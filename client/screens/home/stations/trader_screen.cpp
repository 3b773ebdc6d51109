/*
 * Shows the visiting trader's orders and a strip of progress positions, and sends the requests
 * that fill or cancel an order. Refresh reads the module and hands data down to the order cards
 * and the strip, while taps on a card go to its own Send or up to the screen's CancelOrder. Both
 * requests hold the screen lock only until the answer, then start the card's animation and
 * refresh. That order matters: a card in mid-swap stores new data but keeps its old look until
 * AnimationUpdate.
 */
#include "client/gui/core/show_part.h"
#include "client/screens/home/stations/trader_screen.h"

#include <algorithm>
#include <utility>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/text/localization_utils.h"
#include "client/kernel/source_tag.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/stations/detail/station_flow.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/widgets/tooltips/tool_tip_like.h"
#include "engine/loop/routine_runner.h"
#include "shared/configs/catalog/world/trader_data.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/home/trader.h"

namespace tamrows::client {

namespace {

using configs::ItemStack;

modules::Trader* TraderModule() { return stations_detail::ModuleOrNull<modules::Trader>(); }

korv::localization::LStringPtr RewardText() { return std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward); }

}  // namespace

// ---- TraderProgressView ----

void TraderProgressView::OnCreated() { click_.Listen(&Owner(), [this] { ShowRewardsTooltip(); }); }

// Picks the marks of one position. A completed or cancelled one shows no gift; an open one shows
// either the special gift alone or the regular mark, with the regular gift added when there are
// stacks.
void TraderProgressView::SetData(Data data) {
    ShowPart(completed, data.completed);
    ShowPart(cancelled, data.cancelled);
    const bool open = !data.completed && !data.cancelled;
    const configs::TraderData* trader = configs::TraderData::Instance();
    const std::shared_ptr<configs::ItemData> specialItem = trader != nullptr ? trader->specialRewardItem : nullptr;
    const bool special = open && data.rewards.has_value() && specialItem != nullptr &&
                         std::any_of(data.rewards->begin(), data.rewards->end(), [&](const ItemStack& stack) {
                             // The type is tested first, so the item id is compared for item
                             // stacks only and money never counts as the special item.
                             return stack.type == configs::StackType::Item && stack.ItemId() == specialItem->itemId;
                         });
    ShowPart(specialGift, special);
    ShowPart(regular, open && !special);
    ShowPart(regularGift, open && !special && data.rewards.has_value() && !data.rewards->empty());
    // Moved last because the marks above still read it. Completed and cancelled positions keep
    // their rewards too, so ShowMainRewardHint has to test the cancelled mark itself.
    rewards_ = std::move(data.rewards);
}

void TraderProgressView::ShowRewardsTooltip() {
    if (!rewards_.has_value() || rewards_->empty()) return;
    AwardToolTip::Show(*rewards_, RewardText(), Owner().Get<engine::ui::UiRect>(), TooltipPosition::Top);
}

// ---- TraderOrderView ----

void TraderOrderView::OnCreated() {
    sendClick_.Listen(sendButton.Get() != nullptr ? &sendButton->Owner() : nullptr, [this] { SendClick(); });
    deleteClick_.Listen(deleteButton.Get() != nullptr ? &deleteButton->Owner() : nullptr, [this] { DeleteClick(); });
}

// A card disabled in mid-swap may not see its switch point. With the flag left set it would go on
// ignoring taps and SetData would not draw.
void TraderOrderView::OnDisabled() { isAnimationPlaying_ = false; }

// Order and index are taken over at once, but a running swap delays the drawing. AnimationUpdate
// then draws whatever was stored last.
void TraderOrderView::SetData(std::shared_ptr<TraderOrder> value, int index) {
    order_ = std::move(value);
    index_ = index;
    if (!isAnimationPlaying_) RealRefresh();
}

void TraderOrderView::RealRefresh() {
    const bool has = order_ != nullptr;
    ShowPart(activeGroup, has);
    ShowPart(inactiveGroup, !has);
    // Without an order or its item the view keeps its former stack; a null order is hidden through
    // the active group instead.
    if (ItemStackView* view = itemView.Get(); view != nullptr && has && order_->item != nullptr) {
        view->SetData(ItemStack::Item(order_->item.get(), order_->count));
    }
}

void TraderOrderView::DoPlayAnimation() {
    SimpleAnimation* clip = animation.Get();
    if (clip == nullptr || clip->clip() == nullptr || !clip->ActiveAndEnabled()) {
        // Nothing to play: the card switches at once rather than wait for a switch point that
        // never comes.
        AnimationUpdate();
        return;
    }
    // Set before Play, so that a callback arriving during the call already finds it.
    isAnimationPlaying_ = true;
    const engine::core::ObjectRef<TraderOrderView> self(this);
    // The clip's event switches the card; its end does it too when the clip carries no event.
    clip->Play([self] {
        // The event and the end of the clip may both arrive. Whichever is first clears the flag,
        // and the end then does nothing. The reference covers a card destroyed while the clip
        // runs.
        if (TraderOrderView* view = self.Get(); view != nullptr && view->isAnimationPlaying_) view->AnimationUpdate();
    });
}

void TraderOrderView::AnimationUpdate() {
    isAnimationPlaying_ = false;
    RealRefresh();
}

void TraderOrderView::DeleteClick() {
    if (isAnimationPlaying_) return;
    if (TraderScreen* screen = owner()) screen->CancelOrder(index_);
}

void TraderOrderView::SendClick() {
    if (isAnimationPlaying_ || order_ == nullptr) return;
    RunLogged(Send());
}

// Checks the stock, sends the request, then plays the swap and shows the rewards. The card can
// vanish or get another order during any wait, so the code after a wait works on local copies or
// looks the card up again through self.
korv::Task<void> TraderOrderView::Send() {
    const engine::core::ObjectRef<TraderOrderView> self(this);
    // Static because its address is passed into an awaited call and must stay valid throughout.
    static const SourceTag source("TraderOrder", korv::ItemId::None, 0);
    const ItemStack stack = ItemStack::Item(order_->item.get(), order_->count);
    // Copied before the first wait together with the stack, since a refresh may give this card
    // another order meanwhile.
    const std::int32_t index = index_;
    const bool enough = co_await UserGlobal::EnsureEnough(stack, &source, true);
    if (!enough) co_return;
    // Looked up after the stock check because the trader may have left while that was waiting.
    modules::Trader* trader = TraderModule();
    if (trader == nullptr || !trader->hasActive()) co_return;
    auto request = std::make_shared<modules::Trader::CompleteOrder>();
    request->orderId = index;
    std::shared_ptr<Inventory::RewardsResponse> response;
    {
        // The scope ends before the animation and the reward screen, so the lock covers the
        // request alone. It is also released when a refusal leaves the coroutine by exception, in
        // which case nothing below runs.
        stations_detail::ScreenLockScope lock;
        response = co_await *request;
    }
    TraderOrderView* view = self.Get();
    if (view == nullptr) co_return;
    // Must come before the refresh: with the flag set, the new order is stored without being drawn
    // until the switch point.
    view->DoPlayAnimation();
    if (response != nullptr && !response->rewards.empty()) {
        co_await RewardScreen::Show(response->rewards, RewardText(), nullptr, RewardAnimation::Box).CloseTask();
    }
    // The card may have gone while the reward screen was open, so the earlier pointer is not
    // reused.
    view = self.Get();
    if (view == nullptr) co_return;
    if (TraderScreen* screen = view->owner()) screen->Refresh();
}

// ---- TraderScreen ----

korv::localization::StaticKeyClass TraderScreen::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "TraderScreen";
    type.fields = {korv::localization::StaticKeyField::Key("Title", Title)};
    return type;
}

GUIPromise<TraderScreen> TraderScreen::Show() { return ShowRaw<TraderScreen>(); }

void TraderScreen::OnCreated() {
    UIScreen<>::OnCreated();
    traderProgress.InitOnCreate();
    orders.InitOnCreate();
    cancelPanelResources.InitOnCreate();
    if (InlinePopup* panel = cancelPanel.Get()) panel->Owner().SetActive(false);
    confirmClick_.Listen(cancelConfirmButton.Get() != nullptr ? &cancelConfirmButton->Owner() : nullptr,
                         [this] { ConfirmCancelPanel(); });
    helpClick_.Listen(helpButton.Get() != nullptr ? &helpButton->Owner() : nullptr, [this] { HelpClick(); });
}

void TraderScreen::FirstRefresh() {
    UIScreen<>::FirstRefresh();
    // Started here and not in Refresh, which runs again after every answered order and would start
    // a new wait each time.
    GuiContext::Current().routines().Start(*this, RewardHint());
}

void TraderScreen::Refresh() {
    modules::Trader* trader = TraderModule();
    // Without an active trader there is nothing to draw. The timer text and the scheduled refresh
    // below both lead back here at departure, which is how the screen closes itself.
    if (trader == nullptr || !trader->hasActive()) {
        Close();
        return;
    }
    if (LText* label = timer.Get()) {
        const engine::core::ObjectRef<TraderScreen> self(this);
        label->SetText(LocalizationUtils::TimeLeftString(trader->departure, [self] {
            if (TraderScreen* screen = self.Get(); screen != nullptr && screen->visible()) screen->Refresh();
        }));
    }
    // A missing list counts as no orders. Null entries are passed on, because a card's index is
    // the order id it sends and dropping one would shift the cards behind it.
    stations_detail::ShowList(orders, trader->orders.value_or(std::vector<std::shared_ptr<TraderOrder>>()));
    RefreshProgress();
    UIScreen<>::Refresh();
    // The departure redraws (and so closes) the screen also when the layout has no timer text.
    refreshTimer().Schedule(trader->departure);
}

// Builds the strip from three sources: rewards by slot, filled orders from the front, cancelled
// ones from the back. With 10 positions, 3 filled and 2 cancelled, indexes 0 to 2 are completed, 9
// and 8 cancelled, and a reward on slot 10 lands at index 9.
void TraderScreen::RefreshProgress() {
    modules::Trader* trader = TraderModule();
    const configs::TraderData* data = configs::TraderData::Instance();
    if (trader == nullptr || data == nullptr) return;
    const std::int32_t n = std::max(0, data->totalOrderCount);
    if (static_cast<std::int32_t>(progressBuilder.size()) != n) progressBuilder.resize(static_cast<std::size_t>(n));
    // The buffer is kept between refreshes, so old marks and rewards have to be wiped first.
    for (TraderProgressView::Data& element : progressBuilder) element = TraderProgressView::Data();
    if (trader->rewards) {
        for (const std::shared_ptr<TraderReward>& reward : *trader->rewards) {
            // Slots count from 1. One outside 1 to n is ignored, since it would index past the
            // buffer.
            if (reward != nullptr && reward->slot >= 1 && reward->slot <= n) {
                progressBuilder[static_cast<std::size_t>(reward->slot - 1)].rewards = reward->rewards;
            }
        }
    }
    // Capped at n: 12 filled of 10 mark all ten positions and no more.
    for (std::int32_t i = 0; i < std::min(trader->filled, n); ++i) progressBuilder[static_cast<std::size_t>(i)].completed = true;
    for (std::int32_t i = 0; i < std::min(trader->cancelled, n); ++i) {
        progressBuilder[static_cast<std::size_t>(n - 1 - i)].cancelled = true;
    }
    stations_detail::ShowList(traderProgress, progressBuilder);
}

bool TraderScreen::MayShowRewardHint() const {
    const InlinePopup* panel = cancelPanel.Get();
    if (panel != nullptr && panel->Owner().ActiveInHierarchy()) return false;
    if (ToolTipLike::GetCurrent<GlobalToolTip>() != nullptr) return false;
    return !GuiServices::Current().tutorialRunning();
}

void TraderScreen::ShowMainRewardHint() {
    // Asked when the wait is over, not when it starts. If something is in the way then, the hint
    // is dropped and not tried again.
    if (!MayShowRewardHint()) return;
    const std::vector<TraderProgressView*> positions = traderProgress.Elements();
    // Searches from the end: with rewards on 3, 9 and 10 and one cancellation, 10 is passed over
    // and 9 is shown.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        TraderProgressView* position = *it;
        if (position == nullptr || stations_detail::IsShown(position->cancelled)) continue;
        if (!position->rewards().has_value() || position->rewards()->empty()) continue;
        position->ShowRewardsTooltip();
        return;
    }
}

engine::loop::RoutineTask TraderScreen::RewardHint() {
    co_yield engine::loop::Seconds(4);
    ShowMainRewardHint();
}

void TraderScreen::CancelOrder(std::int32_t orderId) {
    // Stored first, because CancelOrderConfirm takes the id from here, either right below or later
    // from the panel.
    orderToCancel = orderId;
    modules::Trader* trader = TraderModule();
    const configs::TraderData* data = configs::TraderData::Instance();
    // The slot that the next cancellation uses up: 10 in total with 1 cancelled gives 9, the same
    // position RefreshProgress would mark next. Without data it is 0, which lies below the first
    // slot.
    const std::int32_t position = data != nullptr && trader != nullptr ? data->totalOrderCount - trader->cancelled : 0;
    const TraderReward* atStake = nullptr;
    if (trader != nullptr && trader->rewards) {
        for (const std::shared_ptr<TraderReward>& reward : *trader->rewards) {
            if (reward != nullptr && reward->slot == position) {
                atStake = reward.get();
                break;
            }
        }
    }
    // Only a missing reward skips the question; a reward entry with no stacks still opens the
    // panel.
    if (atStake == nullptr) {
        CancelOrderConfirm();
        return;
    }
    if (InlinePopup* panel = cancelPanel.Get()) panel->Show();
    stations_detail::ShowList(cancelPanelResources, atStake->rewards);
}

void TraderScreen::ConfirmCancelPanel() {
    CancelOrderConfirm();
    if (InlinePopup* panel = cancelPanel.Get()) panel->Close();
}

void TraderScreen::CancelOrderConfirm() {
    // -1 means that no cancellation is waiting, so a confirmation without a chosen order sends
    // nothing.
    if (orderToCancel < 0) return;
    RunLogged(SendCancel(orderToCancel));
}

korv::Task<void> TraderScreen::SendCancel(std::int32_t orderId) {
    const engine::core::ObjectRef<TraderScreen> self(this);
    auto request = std::make_shared<modules::Trader::CancelOrder>();
    request->orderId = orderId;
    {
        stations_detail::ScreenLockScope lock;
        co_await *request;
    }
    TraderScreen* screen = self.Get();
    if (screen == nullptr) co_return;
    const std::vector<TraderOrderView*> cards = screen->orders.Elements();
    // The cards may have changed during the wait, so the id is checked against the present list
    // before it is used as an index.
    if (orderId >= 0 && orderId < static_cast<std::int32_t>(cards.size()) && cards[static_cast<std::size_t>(orderId)] != nullptr) {
        cards[static_cast<std::size_t>(orderId)]->DoPlayAnimation();
    }
    // Reached only after success. A refusal leaves at the await and keeps the id, so the same
    // order can be confirmed again.
    screen->orderToCancel = -1;
    screen->Refresh();
}

void TraderScreen::HelpClick() { help.Show(); }

// ---- Registration ----

void RegisterTraderScreenTypes(engine::content::ContentTypes& types) {
    types.Component<TraderScreen>("TraderScreen");
    types.Invokable<TraderScreen>("ConfirmCancelPanel", &TraderScreen::ConfirmCancelPanel);
    types.Invokable<TraderScreen>("HelpClick", &TraderScreen::HelpClick);
    types.Component<TraderProgressView>("TraderProgressView");
    types.Invokable<TraderProgressView>("ShowRewardsTooltip", &TraderProgressView::ShowRewardsTooltip);
    types.Component<TraderOrderView>("TraderOrderView");
    types.Invokable<TraderOrderView>("SendClick", &TraderOrderView::SendClick);
    types.Invokable<TraderOrderView>("DeleteClick", &TraderOrderView::DeleteClick);
    // Lets the clip's event reach the switch point by name; DoPlayAnimation calls the same method
    // when there is no clip or the clip ends without the event.
    types.Invokable<TraderOrderView>("AnimationUpdate", &TraderOrderView::AnimationUpdate);
}

void RegisterTraderScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<TraderScreen>("TraderScreen", "tamrows::client::TraderScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&TraderScreen::KeyClass));
}

}  // namespace tamrows::client
