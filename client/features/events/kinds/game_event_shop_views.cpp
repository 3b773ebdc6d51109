/*
 * Runs an event's two kinds of shop: one with a fixed item list, and one whose entries are drawn
 * again when a timestamp passes or for cash. In OnOpen a view takes the first matching shop
 * component of the event; Refresh then hands the current items to a list, whose rows fill
 * themselves in SetData and reach the shop through owner(). Buying runs as a coroutine that
 * secures the price, sends the request under a screen lock and then refreshes the view. Rows and
 * views may be gone after an await, so the coroutines keep an ObjectRef to themselves and resolve
 * it again. Without a shop set by OnOpen, Refresh does nothing.
 */
#include "client/features/events/kinds/game_event_shop_views.h"

#include <algorithm>
#include <utility>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/events/core/game_event_behaviour.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/ltime_left.h"
#include "client/kernel/connection.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/widgets/tooltips/item_stack_tooltip.h"
#include "client/widgets/one_purchase.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/localization/duration_format.h"
#include "shared/localization/lstring.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/events/game_events.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

// The stack still names something the player can be given: a stack of a config (an item, a drop
// table, a special reward, a package) whose config is gone is not.
bool RewardPresent(const configs::ItemStack& stack) {
    if (!stack.exists()) return false;
    switch (stack.type) {
        case configs::StackType::Item:
        case configs::StackType::ItemChance:
        case configs::StackType::DropTable:
        case configs::StackType::Special:
            return ItemStackExtensions::GetTargetGameItem(stack) != nullptr;
        // Other stack types name no config to look up, so existing is enough for them.
        default:
            return true;
    }
}

// The screen the widget sits on, as a screen, or null.
UIScreen<void>* ScreenOf(const CommonGameEventWidget& widget) {
    ICommonGameEventScreen* screen = widget.GetScreen();
    return screen != nullptr ? screen->screen() : nullptr;
}

}  // namespace

// ---- The fixed shop ----

void GameEventShopView::OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) {
    // Everything needed from the event is read before the base call below, which moves the pointer
    // away.
    const configs::GameEventData* data = gameEvent != nullptr ? gameEvent->data.get() : nullptr;
    const auto& shops = data != nullptr ? data->GetComponents<configs::GameEventShopSystem>()
                                        : std::vector<std::shared_ptr<configs::GameEventShopSystem>>{};
    // Only the first shop component is shown; with none, shop is null and the other methods treat
    // that as an empty shop.
    shop = shops.empty() ? nullptr : shops.front();
    CommonGameEventWidget::OnOpen(std::move(gameEvent), openPriority);
    // The priority is only ever raised, so a higher value set by the caller or the base class
    // survives.
    openPriority = std::max(openPriority, OpenPriority::Normal);
    // A view of another shop type stays at this priority even when the player could afford
    // something in it.
    if (shop == nullptr || shopType_ != ShopType::Default) return;
    for (const configs::GameEventShopSystem::ShopItem& item : shop->GetShopItems(static_cast<std::int32_t>(shopType_))) {
        // One item that is both buyable and affordable is enough. With a price amount of 50, a
        // player holding 60 lifts the priority to at least NewTask, while one holding 40 leaves it
        // as it was.
        if (shop->CanBuy(&item) && UserGlobal::InventoryCount(item.price, false) >= item.price.amount) {
            openPriority = std::max(openPriority, OpenPriority::NewTask);
            return;
        }
    }
}

// Sorts in one pass into two buckets and joins them, so config order is kept inside each. With A
// and C not buyable and B and D buyable, the result is B, D, A, C. Items without rewards, or whose
// first reward no longer resolves, are left out.
std::vector<configs::GameEventShopSystem::ShopItem> GameEventShopView::OrderedItems() const {
    std::vector<configs::GameEventShopSystem::ShopItem> buyable, rest;
    if (shop == nullptr) return buyable;
    for (const configs::GameEventShopSystem::ShopItem& item : shop->GetShopItems(static_cast<std::int32_t>(shopType_))) {
        if (item.rewards.empty() || !RewardPresent(item.rewards.front())) continue;
        (shop->CanBuy(&item) ? buyable : rest).push_back(item);
    }
    buyable.insert(buyable.end(), rest.begin(), rest.end());
    return buyable;
}

// Rebuilds the rows from scratch, so an item that has just become unbuyable moves behind the
// buyable ones. Each call also reports the store products on display as an impression, and sends
// nothing when there are none.
void GameEventShopView::Refresh() {
    if (shop == nullptr) return;
    const std::vector<configs::GameEventShopSystem::ShopItem> items = OrderedItems();
    shopItemList.SetData(items);
    std::vector<const IPurchaseData*> purchases;
    for (const configs::GameEventShopSystem::ShopItem& item : items) {
        if (item.purchase != nullptr) purchases.push_back(item.purchase.get());
    }
    if (!purchases.empty()) {
        // The lambda captures nothing and takes the request as a parameter: the closure dies at
        // the end of this statement, whereas parameters live in the coroutine frame until the
        // request has finished.
        RunLogged([](std::shared_ptr<modules::Offers::SendOfferClientAnalytics> request) -> korv::Task<void> {
            co_await *request;
        }(modules::Offers::SendOfferClientAnalytics::Impression(std::move(purchases))));
    }
}

// Gives the rows' scene objects in list order, without ownership.
std::vector<engine::core::SceneObject*> GameEventShopView::shopItems() const {
    std::vector<engine::core::SceneObject*> rows;
    for (GameEventShopElement* element : shopItemList.Elements()) {
        if (element != nullptr) rows.push_back(&element->Owner());
    }
    return rows;
}

// Also called for rows already in use, so each part is shown or hidden explicitly instead of
// relying on its earlier state.
void GameEventShopElement::SetData(configs::GameEventShopSystem::ShopItem item) {
    data = std::move(item);
    GameEventShopView* view = owner();
    const configs::GameEventShopSystem* shop = view != nullptr ? view->shop.get() : nullptr;
    // The row is drawn from the first reward alone: picture, name and repair hint all come from
    // it. An item without rewards falls back to the None stack.
    const configs::ItemStack first = data.rewards.empty() ? configs::ItemStack::None : data.rewards.front();
    if (ItemStackView* v = reward.Get()) v->SetData(first);
    if (ItemStackView* v = price.Get()) v->SetData(data.price);
    if (LText* label = itemName.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(first)));
    // A count below 1 means no limit is displayed. With a count of 5 and 2 already purchased, the
    // label reads 3 remaining.
    const bool limited = data.count >= 1;
    if (LText* label = availableText.Get(); label != nullptr && limited) {
        const std::int32_t left = data.count - (shop != nullptr ? shop->GetPurchasedCount(data) : 0);
        label->SetText(GlobalKeys::Remaining[korv::localization::LString::FromInt(left)]);
    }
    // Without a shop the row counts as not buyable, which dims it and disables the reward button.
    canBuy = shop != nullptr && shop->CanBuy(&data);
    const bool store = data.purchase != nullptr;
    // buyButton is for items paid from the inventory; store products go through purchaseButton.
    // The two conditions are complements, so exactly one of the two parts is shown.
    ShowPart(buyButton, canBuy && !store);
    ShowPart(purchaseButton, !(canBuy && !store));
    ShowPart(completeCheck, !canBuy);
    ShowPart(availableText, canBuy && limited);
    if (engine::ui::UiGroup* group = canvasGroup.Get()) group->alpha = canBuy ? 1.0f : NotBuyableAlpha;
    if (engine::ui::Button* button = rewardButton.Get()) button->interactable = canBuy;
    bool repairable = false;
    // The repair hint applies only when the first reward is a player decor that reports it can be
    // recharged.
    if (first.type == configs::StackType::Special) {
        if (const auto decor = std::dynamic_pointer_cast<configs::PlayerDecorData>(ItemStackExtensions::GetTargetGameItem(first))) {
            repairable = decor->CanRecharge(nullptr);
        }
    }
    ShowPart(canRepairText, repairable);
    ShowPart(tamrowBonusWidget, store);
    if (OfferDiscountView* badge = discountView.Get()) badge->SetDataComputed(configs::DiscountDisplayMode::Discount, data.discount);
    if (store) {
        if (PurchaseButtonPair* pair = purchaseButton.Get()) pair->SetProduct(data.purchase.get());
        if (TamrowerBonusWidget* bonus = tamrowBonusWidget.Get()) bonus->SetProduct(data.purchase.get());
    }
}

// The raw view pointer is used only before the first await. After that the row is reached through
// self, and the view is asked for again.
korv::Task<void> GameEventShopElement::OnPurchaseButtonClick() {
    const engine::core::ObjectRef<GameEventShopElement> self(this);
    GameEventShopView* view = owner();
    // A shared pointer of its own keeps the shop config alive across the awaits, even if the view
    // is opened for another event meanwhile.
    std::shared_ptr<configs::GameEventShopSystem> shop = view != nullptr ? view->shop : nullptr;
    if (shop == nullptr) co_return;
    // Copied because SetData may give this row another item while the coroutine is suspended; the
    // request must name the item that was clicked.
    const configs::GameEventShopSystem::ShopItem item = data;
    // A price that ends up not covered stops the purchase here, before any request is made.
    const bool covered = co_await UserGlobal::EnsureEnough(item.price, shop.get(), true);
    if (!covered) co_return;
    std::shared_ptr<Inventory::RewardsResponse> response;
    {
        // The inner block limits the lock to the request, so the screen is unlocked again before
        // the reward screen opens.
        const ScreenLockScope lock;
        auto request = std::make_shared<modules::GameEvents::Buy>();
        request->shop = shop;
        request->shopItem = item;
        response = co_await *request;
    }
    (void)RewardScreen::Show(response != nullptr ? response->rewards : std::vector<configs::ItemStack>(),
                             std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward), nullptr, RewardAnimation::Box);
    // The reward screen opens even if the row is gone; only the refresh needs it.
    if (GameEventShopElement* alive = self.Get()) {
        if (GameEventShopView* owning = alive->owner()) owning->Refresh();
    }
}

// Store purchases finish inside the button pair, not in OnPurchaseButtonClick, so this is their
// way to a redraw. It refreshes the whole screen, not just this view.
void GameEventShopElement::OnPurchased() {
    GameEventShopView* view = owner();
    if (UIScreen<void>* screen = view != nullptr ? ScreenOf(*view) : nullptr) screen->Refresh();
}

void GameEventShopElement::ShowTooltip() {
    if (data.rewards.empty()) return;
    const configs::ItemStack first = data.rewards.front();
    ItemStackView* view = reward.Get();
    engine::ui::UiRect* target = view != nullptr ? view->Owner().Get<engine::ui::UiRect>() : nullptr;
    // A drop table is shown as the list of what it can give, under the stack's name; other rewards
    // get the tooltip of a single stack. A table that does not resolve shows nothing.
    if (first.type == configs::StackType::DropTable) {
        const std::shared_ptr<configs::DropTable> table = first.dropTable();
        if (table == nullptr) return;
        AwardToolTip::Show(table->Drop(1), std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(first)), target,
                           TooltipPosition::Top);
        return;
    }
    ItemStackTooltip::Show(first, target, ItemStackSemantics::Award, nullptr, TooltipPosition::Top);
}

void GameEventShopElement::OnCreated() {
    buyClick_.Listen(buyButton, [this] { AwaitableExtensions::Eat(OnPurchaseButtonClick()); });
    if (engine::ui::Button* button = rewardButton.Get()) rewardClick_.Listen(&button->Owner(), [this] { ShowTooltip(); });
}

// Subscribes on every enabling, as OnDisabled drops the subscription; a disabled row therefore
// holds none.
void GameEventShopElement::OnEnabled() {
    if (PurchaseButtonPair* pair = purchaseButton.Get()) purchased_ = pair->purchased().Subscribe([this] { OnPurchased(); });
}

void GameEventShopElement::OnDisabled() { purchased_ = korv::Subscription(); }

// ---- The random shop ----

korv::localization::StaticKeyClass GameEventRandomShopView::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "GameEventRandomShopView";
    type.fields = {korv::localization::StaticKeyField::Key("ShopRefreshTimer", ShopRefreshTimer)};
    return type;
}

void GameEventRandomShopView::OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) {
    const configs::GameEventData* data = gameEvent != nullptr ? gameEvent->data.get() : nullptr;
    const auto& shops = data != nullptr ? data->GetComponents<configs::GameEventRandomShopSystem>()
                                        : std::vector<std::shared_ptr<configs::GameEventRandomShopSystem>>{};
    shop = shops.empty() ? nullptr : shops.front();
    // Read here for the time before the first Refresh; Refresh fetches it again each time.
    shopData = shop != nullptr ? shop->storage() : nullptr;
    CommonGameEventWidget::OnOpen(std::move(gameEvent), openPriority);
    openPriority = std::max(openPriority, OpenPriority::Normal);
}

void GameEventRandomShopView::Refresh() {
    // While a draw started by this view is running, the old entries stay as they are. RefreshShop
    // calls back here once the answer is in.
    if (shop == nullptr || refreshing_) return;
    // A draw of this shop waiting for its answer: the next refresh after it shows the new entries.
    std::shared_ptr<modules::GameEvents::RefreshRandomShop> waiting;
    const std::shared_ptr<Connection> connection = Connection::Instance();
    if (connection != nullptr && connection->HasInQueue(waiting) && waiting->shop == shop) return;
    shopData = shop->storage();
    if (shopData == nullptr) return;
    const korv::Timestamp refresh = shopData->refresh;
    // A timestamp in the past or exactly now starts a free draw. For a refresh due at 12:00, a
    // call at 11:59 sets the screen's timer for 12:00, and a call at 12:00 or later draws.
    if (refresh <= korv::Timestamp::Now()) {
        AwaitableExtensions::Eat(RefreshShop(0));
    } else if (UIScreen<void>* screen = ScreenOf(*this)) {
        screen->refreshTimer().Schedule(refresh);
    }
    // Reached in both cases, so the stored entries remain on display while a due draw is under
    // way.
    shopItems.SetData(shopData->entries);
    if (LText* label = updateTimer.Get()) {
        label->SetText(ShopRefreshTimer[std::make_shared<LTimeLeft>(refresh, std::function<void()>{}, &korv::localization::DurationFormat::Long())]);
    }
    if (CashButton* button = updateSpeedupButton.Get()) {
        const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
        button->SetCash(global != nullptr ? global->SpeedupCash(configs::SpeedupType::GameEvent, refresh) : 0);
    }
}

// Serves both the free draw, with cash 0, and the paid one. The flag is set before the request is
// created, so a second call during the wait ends at the check above it.
korv::Task<void> GameEventRandomShopView::RefreshShop(std::int32_t cash) {
    const engine::core::ObjectRef<GameEventRandomShopView> self(this);
    if (shop == nullptr || refreshing_) co_return;
    // The connection sees only the draws sent and unanswered: one still queued behind other
    // requests is this view's own flag (a second free draw was sent otherwise).
    refreshing_ = true;
    // Clears the flag on every way out, including an exception from the request; otherwise the
    // view would never refresh or draw again. It goes through an ObjectRef because the view may be
    // destroyed first.
    struct Done {
        engine::core::ObjectRef<GameEventRandomShopView> view;
        ~Done() {
            if (GameEventRandomShopView* alive = view.Get()) alive->refreshing_ = false;
        }
    } done{self};
    {
        const ScreenLockScope lock;
        auto request = std::make_shared<modules::GameEvents::RefreshRandomShop>();
        request->shop = shop;
        request->cash = cash;
        co_await *request;
    }
    if (GameEventRandomShopView* alive = self.Get()) {
        // Cleared by hand because done is destroyed only when the coroutine ends, and Refresh
        // returns at once while the flag is set.
        alive->refreshing_ = false;
        alive->Refresh();
    }
}

// The price is read back from the button, where the last Refresh put it, so the player is charged
// the amount on display.
void GameEventRandomShopView::SpeedupShopClick() {
    const CashButton* button = updateSpeedupButton.Get();
    AwaitableExtensions::Eat(RefreshShop(button != nullptr ? button->cash() : 0));
}

void GameEventRandomShopView::OnCreated() {
    shopItems.InitOnCreate();
    if (CashButton* button = updateSpeedupButton.Get()) speedupClick_.Listen(&button->Owner(), [this] { SpeedupShopClick(); });
}

void GameEventRandomShopElement::SetData(configs::GameEventRandomShopStorage::Entry stored, int index) {
    GameEventRandomShopView* view = owner();
    const configs::GameEventRandomShopSystem* shop = view != nullptr ? view->shop.get() : nullptr;
    // Empty pools are ruled out before the clamp, whose upper bound would otherwise be -1, below
    // its lower one. The same holds for the entries check further down.
    if (shop == nullptr || shop->pools.empty()) return;
    poolIndex = index;
    const configs::GameEventRandomShopPool& pool = shop->pools[static_cast<std::size_t>(std::clamp<int>(index, 0, static_cast<int>(shop->pools.size()) - 1))];
    if (pool.entries.empty()) return;
    // Clamping keeps a stored index valid if the config's list has become shorter: with 4 entries,
    // 7 becomes 3 and -1 becomes 0. The pointer refers into the shop config, so it is valid only
    // as long as that config lives.
    entry = &pool.entries[static_cast<std::size_t>(std::clamp<int>(stored.rewardIndex, 0, static_cast<int>(pool.entries.size()) - 1))];
    if (rewards.GetBlueprint() != nullptr) rewards.SetData(entry->rewards);
    if (ItemStackView* v = cost.Get()) v->SetData(entry->cost);
    // Remaining purchases decide between button and sold mark: 1 or more shows the button, 0 or
    // less the mark.
    ShowPart(purchaseButton, stored.remaining > 0);
    ShowPart(purchased, stored.remaining <= 0);
}

korv::Task<void> GameEventRandomShopElement::PurchaseClick() {
    const engine::core::ObjectRef<GameEventRandomShopElement> self(this);
    GameEventRandomShopView* view = owner();
    std::shared_ptr<configs::GameEventRandomShopSystem> shop = view != nullptr ? view->shop : nullptr;
    if (shop == nullptr || entry == nullptr) co_return;
    // Taken before the first await, since the row may be gone or bound to another pool when the
    // request is built.
    const std::int32_t pool = poolIndex;
    const bool covered = co_await UserGlobal::EnsureEnough(entry->cost, static_cast<const configs::GameItemComponent*>(shop.get()), true);
    if (!covered) co_return;
    std::shared_ptr<Inventory::RewardsResponse> response;
    {
        const ScreenLockScope lock;
        auto request = std::make_shared<modules::GameEvents::BuyRandomShop>();
        request->shop = shop;
        request->element = pool;
        response = co_await *request;
    }
    GameEventRandomShopElement* alive = self.Get();
    // The rewards drop from the row's own scene object, so without the row there is nowhere to
    // show them and the coroutine ends.
    if (alive == nullptr) co_return;
    if (response != nullptr) RewardIcons::SpawnRewards(*response, alive->Owner(), RewardSpawnAnimation::Drop);
    if (GameEventRandomShopView* owning = alive->owner()) owning->Refresh();
}

void GameEventRandomShopElement::OnCreated() {
    // The rewards list is optional in the layout: without a blueprint it is neither initialised
    // here nor filled in SetData, and the two checks must stay in step.
    if (rewards.GetBlueprint() != nullptr) rewards.InitOnCreate();
    purchaseClick_.Listen(purchaseButton, [this] { AwaitableExtensions::Eat(PurchaseClick()); });
}

// ---- Registration ----

void RegisterGameEventShopViewTypes(engine::content::ContentTypes& types) {
    types.Component<GameEventShopView>("GameEventShopView");
    types.Component<GameEventShopElement>("GameEventShopElement");
    types.Component<GameEventRandomShopView>("GameEventRandomShopView");
    types.Component<GameEventRandomShopElement>("GameEventRandomShopElement");
}

// Only the random shop view appears here, because it is the one class of the four with a static
// text key of its own, described by KeyClass.
void RegisterGameEventShopViewReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<GameEventRandomShopView>("GameEventRandomShopView", "tamrows::client::GameEventRandomShopView")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&GameEventRandomShopView::KeyClass));
}

}  // namespace tamrows::client
