/*
 * Shows the order board: a row of order cards, the progress towards the next special order, and
 * the details of the chosen card. Refresh rebinds the cards first, then the progress, then the
 * details, since the details read the order from the selected card. Changes in the board module
 * trigger that refresh, so the collect, delete and speed-up coroutines send a request and leave
 * the redraw to it. A card's place in the list doubles as the slot id in those requests. The
 * coroutines hold a reference to the screen and look it up again after waiting, because it may be
 * gone by then.
 */
#include "client/gui/core/show_part.h"
#include "client/screens/home/stations/orderboard_screen.h"

#include <span>
#include <utility>

#include "client/gui/core/core_utils.h"
#include "client/gui/text/localization_utils.h"
#include "client/kernel/source_tag.h"
#include "client/kernel/user_global.h"
#include "client/presentation/audio_utils.h"
#include "client/presentation/reward_icons.h"
#include "client/screens/home/stations/detail/station_flow.h"
#include "client/widgets/one_purchase.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/orderboard.h"

namespace tamrows::client {

namespace {


modules::Orderboard* Board() { return stations_detail::ModuleOrNull<modules::Orderboard>(); }

// Copies the slot pointers in slot order, so an index in the result is a slot id. The orders
// themselves are shared, and a kept list holds them alive after the board has replaced them. Empty
// without a board.
std::vector<std::shared_ptr<Order>> CurrentOrders() {
    modules::Orderboard* board = Board();
    if (board == nullptr) return {};
    const auto slots = board->Slots();
    return {slots.begin(), slots.end()};
}

bool AdReady() { return WorldObjectServices::Current().rewardedAvailable(); }

// The enum value is used directly as an index, so the sprite and colour lists set in the layout
// must follow the order of OrderType.
std::int32_t TypeIndex(const Order& order) { return static_cast<std::int32_t>(order.type()); }

template <class T>
T Clamped(const std::vector<T>& list, std::int32_t index) {
    return CoreUtils::GetClamped(std::span<const T>(list), index);
}

// Completed orders towards the next special order.
std::int32_t FilledSlots() {
    const std::shared_ptr<configs::OrderboardData> data = configs::OrderboardData::Instance();
    modules::Orderboard* board = Board();
    if (data == nullptr || board == nullptr) return 0;
    // The board counts down, the screen counts up: with 5 orders per special and 2 left, 3 slots
    // are filled.
    return data->ordersForSpecial - board->specialLeft;
}

}  // namespace

// ---- OrderProgressItemView ----

void OrderProgressItemView::SetSprite(const engine::render::Sprite* sprite) {
    if (engine::ui::SpriteImage* target = image.Get()) {
        target->sprite = sprite;
        target->MarkMeshDirty();
    }
}

void OrderProgressItemView::PlayChekIn() { (void)animations.Play(); }

// ---- OrderView ----

const engine::math::Quaternion OrderView::Rotated = engine::math::Quaternion::FromEuler(0, 0, -3);

OrderboardScreen* OrderView::owner() {
    // The parent search runs only while nothing is cached, or after the cached screen is gone. The
    // result is null for a card that is not under an order board screen, so callers check it.
    if (OrderboardScreen* cached = owner_.Get()) return cached;
    owner_ = FindInParents<OrderboardScreen>(true);
    return owner_.Get();
}

void OrderView::OnCreated() { rewards.InitOnCreate(); }

void OrderView::SetData(std::shared_ptr<Order> value) {
    // The first binding records the rotation given by the layout, and later ones put it back, so a
    // tilt left by an animation does not carry over to the next order.
    if (!rotation_.has_value()) {
        rotation_ = Owner().localRotation;
    } else {
        Owner().localRotation = *rotation_;
    }
    if (engine::ui::UiGroup* group = canvasGroup.Get()) group->alpha = 1;
    order = std::move(value);
    // An empty slot keeps its earlier look; the screen skips cards without an order when it
    // searches or animates them.
    if (order == nullptr) return;
    const configs::OrderType type = order->type();
    // An ads order is shown only while a rewarded video can be played; the other types are always
    // shown.
    Owner().SetActive(type != configs::OrderType::Ads || AdReady());
    const bool ready = order->cooldown.Passed();
    if (engine::core::SceneObject* list = rewards.container()) list->SetActive(ready);
    ShowPart(wait, !ready);
    ShowPart(questMarker, ready && type == configs::OrderType::Quest);
    ShowPart(adsMarker, ready && type == configs::OrderType::Ads);
    ShowPart(completable, ready && UserGlobal::Enough(&order->required));
    if (engine::ui::SpriteImage* background = backgroundImage.Get()) {
        // During the cooldown the first background is used whatever the type, so the card does not
        // tell which kind of order is coming.
        background->sprite = Clamped(orderTypeBg, ready ? TypeIndex(*order) : 0).get();
        background->MarkMeshDirty();
    }
    if (!ready) {
        // Asks the screen to refresh when the cooldown ends, since no module change need happen at
        // that moment. The rewards are not filled until then.
        if (OrderboardScreen* screen = owner()) screen->refreshTimer().Schedule(order->cooldown);
        return;
    }
    stations_detail::ShowList(rewards, order->GetClientAwards());
    const engine::math::Color tint = Clamped(textColor, TypeIndex(*order));
    // Runs after ShowList, because the views to tint are the ones that call has just filled.
    for (ItemStackView* view : rewards.Elements()) {
        if (LText* label = view != nullptr ? view->count.Get() : nullptr) {
            label->color = tint;
            label->MarkMeshDirty();
        }
    }
}

// The visibility of the selection object is the only record of the state; a card whose layout has
// no such object never counts as selected.
bool OrderView::selected() const { return stations_detail::IsShown(selection); }

void OrderView::SetSelected(bool value) {
    ShowPart(selection, value);
    if (engine::ui::SpriteImage* background = backgroundImage.Get()) {
        // Tilts the background's object and not the card itself, whose own rotation is kept by
        // `rotation_` and moved by the animations. Deselecting sets it to no rotation at all.
        background->Owner().localRotation = value ? Rotated : engine::math::Quaternion::Identity();
    }
}

void OrderView::PlayNewOrderAnimation() {
    // Both clips are stopped and the rotation restored first, so a clip cut off halfway neither
    // plays on beside the new one nor leaves its tilt as the starting pose.
    newOrderRegularAnim.Stop();
    newOrderSpecialAnim.Stop();
    if (rotation_.has_value()) Owner().localRotation = *rotation_;
    const bool special = order != nullptr && order->type() == configs::OrderType::Special;
    (void)(special ? newOrderSpecialAnim : newOrderRegularAnim).Play();
}

void OrderView::ResetNewOrderAnimation() {
    newOrderRegularAnim.StopAndReset();
    newOrderSpecialAnim.StopAndReset();
}

void OrderView::OnPointerClick(engine::ui::PointerData& data) {
    if (data.button != engine::ui::PointerButton::Left) return;
    // The screen does the selecting, so that the previously chosen card is released; a card
    // outside a screen only plays its sound.
    if (OrderboardScreen* screen = owner()) screen->SelectOrder(this);
    if (selectAudio.IsSet()) AudioUtils::PlayUi(selectAudio);
}

// ---- OrderboardScreen ----

GUIPromise<OrderboardScreen> OrderboardScreen::Show() { return ShowRaw<OrderboardScreen>(); }

void OrderboardScreen::OnCreated() {
    RefreshOnChange<modules::Expedition>();
    // The module's own changes redraw too: the answer of a collect, delete or speed-up changes
    // the board, and the screen must show the new order (and its animation) without waiting for
    // a card-change clip to ask.
    RefreshOnChange<modules::Orderboard>();
    UIScreen<>::OnCreated();
    orders.InitOnCreate();
    activeRewards.InitOnCreate();
    activeCost.InitOnCreate();
    adsRewards.InitOnCreate();
    // The listener captures the bare screen pointer, which is why OnDestroying has to drop the
    // subscription.
    if (RewardVideoButton* button = adsButton.Get()) {
        adsRewarded_ = button->onRewarded.Subscribe([this](bool isOk) { OnAdsRewarded(isOk); }, "OrderboardScreen.OnAdsRewarded");
    }
    // These buttons are optional in the layout. The check avoids reaching through an unset
    // reference, and the listener is given null instead.
    collectClick_.Listen(collectButton.Get() != nullptr ? &collectButton->Owner() : nullptr, [this] { ConfirmCurrentClick(); });
    deleteClick_.Listen(deleteButton.Get() != nullptr ? &deleteButton->Owner() : nullptr, [this] { CancelCurrentClick(); });
    speedupClick_.Listen(speedupCashButton.Get() != nullptr ? &speedupCashButton->Owner() : nullptr,
                         [this] { SpeedupOrderClick(); });
}

void OrderboardScreen::OnDestroying() {
    adsRewarded_.Reset();
    // Clears every listener of the button, not just the one added by this screen.
    if (RewardVideoButton* button = adsButton.Get()) button->onRewarded.Clear();
    UIScreen<>::OnDestroying();
}

std::shared_ptr<Order> OrderboardScreen::selectedOrder() const {
    // Goes by the selected card and not by `selectedOrderId`, which is only brought up to date by
    // RefreshDetail and OnAdsRewarded.
    OrderView* card = selectedOrderCard.selected();
    return card != nullptr ? card->order : nullptr;
}

void OrderboardScreen::SelectOrder(OrderView* card) {
    selectedOrderCard.SetSelected(card);
    (void)changeCardAnim.Play();
    ChangeCardInformation();
}

void OrderboardScreen::FirstRefresh() {
    // Both baselines are taken before the base class does its first refresh, so orders and
    // progress that were there already are not animated as new when the screen opens.
    progressIndex = FilledSlots();
    lastOrders = CurrentOrders();
    UIScreen<>::FirstRefresh();
}

void OrderboardScreen::Refresh() {
    UIScreen<>::Refresh();
    // The cards must be rebound before RefreshDetail, which would otherwise describe the order the
    // selected card held before the change.
    RefreshCards();
    RefreshProgress();
    RefreshDetail();
}

void OrderboardScreen::RefreshCards() {
    const std::vector<std::shared_ptr<Order>> current = CurrentOrders();
    stations_detail::ShowList(orders, current);
    for (OrderView* card : orders.Elements()) {
        if (card == nullptr || card->order == nullptr) continue;
        bool known = false;
        for (const std::shared_ptr<Order>& last : lastOrders) {
            // Orders are compared by what they require, not by pointer or slot, so an order that
            // moved or was loaded again still counts as known. So does a new one that asks for the
            // same as any earlier order.
            if (last != nullptr && card->order->RequirementsEquals(*last)) {
                known = true;
                break;
            }
        }
        if (known) continue;
        card->PlayNewOrderAnimation();
        // The whole present list becomes the baseline and the loop ends, so at most one card is
        // animated per refresh. If slots 1 and 3 both change at once, only slot 1 plays.
        lastOrders = current;
        break;
    }
    const std::shared_ptr<configs::OrderboardData> data = configs::OrderboardData::Instance();
    ShowPart(specialProgressGroup, data != nullptr && data->specialOrderRequirememt().met());
}

void OrderboardScreen::RefreshProgress() {
    const std::int32_t filled = FilledSlots();
    for (std::size_t i = 0; i < progress.size(); ++i) {
        if (OrderProgressItemView* slot = progress[i].Get()) {
            slot->SetSprite((static_cast<std::int32_t>(i) < filled ? progressComplete : progressNotComplete).get());
        }
    }
    // Compares for a difference and not for growth, because the count falls back after a special
    // order: going from 4 to 0 plays nothing and keeps 4, and the next order gives 1, which
    // differs and plays. The range check also protects the index below.
    if (filled == progressIndex || filled < 1 || filled > static_cast<std::int32_t>(progress.size())) return;
    // The newest filled slot is one below the count: with 3 filled, slots 0 to 2 are complete and
    // slot 2 plays. The index is stored only when that slot exists.
    if (OrderProgressItemView* slot = progress[static_cast<std::size_t>(filled - 1)].Get()) {
        slot->PlayChekIn();
        progressIndex = filled;
    }
}

// Returns the place of the first card that is an ads order, or with false the first that is not,
// and -1 when there is none. Cards without an order are passed over, but still count in the place
// returned.
std::int32_t OrderboardScreen::FirstCard(bool ads) const {
    const std::vector<OrderView*> cards = orders.Elements();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i] == nullptr || cards[i]->order == nullptr) continue;
        if ((cards[i]->order->type() == configs::OrderType::Ads) == ads) return static_cast<std::int32_t>(i);
    }
    return -1;
}

void OrderboardScreen::RefreshDetail() {
    // Starts from a known state, so each branch below only has to switch what differs from it.
    ShowPart(cardStateCooldown, false);
    ShowPart(adsCard, false);
    ShowPart(cardBackground, true);
    if (const std::shared_ptr<Order> chosen = selectedOrder();
        chosen != nullptr && chosen->type() == configs::OrderType::Ads && !AdReady()) {
        // The chosen ads order has just lost its video and its card is hidden, so the selection
        // moves to the first other order, or to none.
        const std::int32_t other = FirstCard(false);
        selectedOrderCard.SetSelected(other >= 0 ? orders.Elements()[static_cast<std::size_t>(other)] : nullptr);
        (void)changeCardAnim.Play();
    }
    // Read again, because the step above may have changed the selection.
    OrderView* card = selectedOrderCard.selected();
    const std::shared_ptr<Order> order = card != nullptr ? card->order : nullptr;
    if (order == nullptr) {
        ShowPart(cardBackgroundHeader, false);
        ShowPart(content, false);
        if (engine::ui::SpriteImage* background = cardBackground.Get()) {
            background->sprite = Clamped(cardBackgroundSprites, 0).get();
            background->MarkMeshDirty();
        }
        ShowPart(selectOrderMessage, true);
        // With -1, Collect and PlayNewOrderAnim stop early instead of using the slot of an earlier
        // choice.
        selectedOrderId = -1;
        return;
    }
    ShowPart(content, true);
    ShowPart(cardBackgroundHeader, true);
    ShowPart(selectOrderMessage, false);
    // This index is what the collect, delete and speed-up requests send as the slot id, so the
    // list must keep the board's slot order.
    selectedOrderId = orders.IndexOf(card);
    const configs::OrderType type = order->type();
    const auto paintByType = [&] {
        if (engine::ui::SpriteImage* background = cardBackground.Get()) {
            background->sprite = Clamped(cardBackgroundSprites, TypeIndex(*order)).get();
            background->MarkMeshDirty();
        }
        if (engine::ui::SpriteImage* header = cardBackgroundHeader.Get()) {
            header->color = Clamped(cardBackgroundHeaderColors, TypeIndex(*order));
            header->MarkMeshDirty();
        }
    };
    if (order->cooldown.Passed()) {
        if (type == configs::OrderType::Ads) {
            ShowPart(adsCard, true);
            ShowPart(cardStateActive, false);
            // An ads order has no cost list and is collected through the video button, so it uses
            // its own card and returns before the ordinary layout is set.
            stations_detail::ShowList(adsRewards, order->award);
            if (RewardVideoButton* button = adsButton.Get()) {
                // A generator of another type, or none, gives the button a null placement.
                const auto* generator = dynamic_cast<const configs::AdsOrderGenerator*>(order->generator.get());
                button->SetData(generator != nullptr ? generator->adsPlacement : nullptr);
            }
            return;
        }
        ShowPart(deleteButton, order->CanCancel());
        ShowPart(cardStateActive, true);
        stations_detail::ShowList(activeRewards, order->GetClientAwards());
        stations_detail::ShowList(activeCost, order->required);
        paintByType();
        ShowPart(cardBackgroundQuestIcon, type == configs::OrderType::Quest);
        return;
    }
    ShowPart(cardBackground, false);
    ShowPart(cardStateCooldown, true);
    korv::Timestamp nextChange;
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    // The price falls due to change while the cooldown runs, and `nextChange` receives the time of
    // the next change, for which a refresh is scheduled. The price is kept in `speedupCash`, so
    // Speedup sends the same amount the button shows.
    speedupCash = global != nullptr ? global->SpeedupCash(configs::SpeedupType::OrderboardCooldown, order->cooldown, nextChange) : 0;
    refreshTimer().Schedule(nextChange);
    if (LText* label = speedupTimeLeft.Get()) label->SetText(LocalizationUtils::TimeLeftString(order->cooldown));
    if (CashButton* button = speedupCashButton.Get()) button->SetCash(speedupCash);
    paintByType();
    ShowPart(cardBackgroundQuestIcon, false);
}

void OrderboardScreen::PlayNewOrderAnim() {
    const std::vector<OrderView*> cards = orders.Elements();
    // The id may be -1 or come from before the list was last rebuilt, so it is checked against the
    // present cards.
    if (selectedOrderId >= 0 && selectedOrderId < static_cast<std::int32_t>(cards.size()) && cards[selectedOrderId] != nullptr) {
        cards[static_cast<std::size_t>(selectedOrderId)]->PlayNewOrderAnimation();
    }
}

void OrderboardScreen::ConfirmCurrentClick() {
    if (selectedOrder() == nullptr) return;
    RunLogged(Collect(selectedOrderId));
}

korv::Task<void> OrderboardScreen::Collect(std::int32_t id) {
    const std::shared_ptr<Order> tapped = selectedOrder();
    if (tapped == nullptr || id < 0) co_return;
    const engine::core::ObjectRef<OrderboardScreen> self(this);
    static const SourceTag source("orderboard", korv::ItemId::None, 0);
    // The copy lives in the coroutine, so the pointer passed on stays valid during the wait and
    // the list does not follow later changes to the order.
    const std::vector<configs::ItemStack> required = tapped->required;
    const bool enough = co_await UserGlobal::EnsureEnough(&required, &source, true);
    if (!enough) co_return;
    OrderboardScreen* screen = self.Get();
    if (screen == nullptr) co_return;
    // The board may have changed while the player covered a shortage: collect only the order that
    // was tapped, never whatever stands in its slot now.
    const std::vector<std::shared_ptr<Order>> now = CurrentOrders();
    // The slot must still exist, be filled and ask for the same things. If slot 2 was replaced
    // during the wait, nothing is sent and nothing is spent on the new order.
    if (id >= static_cast<std::int32_t>(now.size()) || now[static_cast<std::size_t>(id)] == nullptr ||
        !now[static_cast<std::size_t>(id)]->RequirementsEquals(*tapped)) {
        co_return;
    }
    if (screen->sendAudio.IsSet()) AudioUtils::PlayUi(screen->sendAudio);
    auto request = std::make_shared<modules::Orderboard::CollectOrder>();
    request->id = id;
    std::shared_ptr<Inventory::RewardsResponse> response;
    {
        // The lock covers only the request and is released at the end of this block, before the
        // rewards and animations are started.
        stations_detail::ScreenLockScope lock;
        response = co_await *request;
    }
    // Needs no screen, so the rewards still appear when the player has left in the meantime.
    // Without a response this is skipped, but the card animations below still play.
    if (response != nullptr) RewardIcons::SpawnRewards(response->rewards, nullptr, RewardSpawnAnimation::Appear);
    screen = self.Get();
    if (screen == nullptr) co_return;
    screen->PlayNewOrderAnim();
    (void)screen->changeCardAfterSendAnim.Play();
}

void OrderboardScreen::CancelCurrentClick() {
    const std::shared_ptr<Order> order = selectedOrder();
    // Checked again here because the button's visibility dates from the last refresh, and this
    // method can also be called by its registered name.
    if (order == nullptr || !order->CanCancel()) return;
    RunLogged(Delete());
}

korv::Task<void> OrderboardScreen::Delete() {
    const engine::core::ObjectRef<OrderboardScreen> self(this);
    auto request = std::make_shared<modules::Orderboard::ResetOrder>();
    // Read before the wait, so a change of selection while the request runs does not alter which
    // slot is reset.
    request->id = selectedOrderId;
    {
        stations_detail::ScreenLockScope lock;
        co_await *request;
    }
    if (OrderboardScreen* screen = self.Get()) (void)screen->changeCardAnim.Play();
}

void OrderboardScreen::SpeedupOrderClick() {
    if (speedingUp_ || selectedOrder() == nullptr) return;
    RunLogged(Speedup());
}

korv::Task<void> OrderboardScreen::Speedup() {
    if (speedingUp_) co_return;
    // Set before the first wait, so a second tap during the request is turned away and only one
    // payment is sent.
    speedingUp_ = true;
    const engine::core::ObjectRef<OrderboardScreen> self(this);
    auto request = std::make_shared<modules::Orderboard::SpeedupCooldown>();
    request->id = selectedOrderId;
    request->cash = speedupCash;
    std::exception_ptr failure;
    {
        stations_detail::ScreenLockScope lock;
        try {
            co_await *request;
        } catch (...) {
            // The error is only stored here, so that the lock is released and the flag cleared on
            // failure too; otherwise the button would stay dead after one failed request.
            failure = std::current_exception();
        }
    }
    OrderboardScreen* screen = self.Get();
    if (screen != nullptr) screen->speedingUp_ = false;
    // Comes before the check for a missing screen, so a failure is passed on to the caller even if
    // the screen has closed.
    if (failure) std::rethrow_exception(failure);
    if (screen == nullptr) co_return;
    screen->PlayNewOrderAnim();
    (void)screen->changeCardAfterSendAnim.Play();
}

void OrderboardScreen::OnAdsRewarded(bool isOk) {
    if (!isOk) return;
    const std::int32_t ads = FirstCard(true);
    if (ads < 0) return;
    // Collect takes its order from the selection, and the player may have picked another card
    // while the video ran, so the ads card is selected first. The id is set by hand because no
    // refresh runs in between.
    selectedOrderCard.SetSelected(orders.Elements()[static_cast<std::size_t>(ads)]);
    selectedOrderId = ads;
    RunLogged(Collect(ads));
}

void OrderboardScreen::Close() {
    UIScreen<>::Close();
    // Clears the choice and the animations after the base class has closed, so the next opening
    // does not start with an old card selected or halfway through a clip.
    selectedOrderCard.SetSelected(nullptr);
    for (OrderView* card : orders.Elements()) {
        if (card != nullptr) card->ResetNewOrderAnimation();
    }
}

// ---- Registration ----

void RegisterOrderboardScreenTypes(engine::content::ContentTypes& types) {
    types.Component<OrderboardScreen>("OrderboardScreen");
    types.Invokable<OrderboardScreen>("ConfirmCurrentClick", &OrderboardScreen::ConfirmCurrentClick);
    types.Invokable<OrderboardScreen>("CancelCurrentClick", &OrderboardScreen::CancelCurrentClick);
    types.Invokable<OrderboardScreen>("SpeedupOrderClick", &OrderboardScreen::SpeedupOrderClick);
    // Registered so that a clip can call it by name during the card change; the name must stay in
    // step with that clip.
    types.Invokable<OrderboardScreen>("ChangeCardInformation", &OrderboardScreen::ChangeCardInformation);
    types.Component<OrderView>("OrderView");
    types.Component<OrderProgressItemView>("OrderProgressItemView");
    types.Component<RewardVideoButton>("RewardVideoButton");
}

}  // namespace tamrows::client
