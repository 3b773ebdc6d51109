#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe.hpp>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/commerce/offer_screens/offer_screen_styles.h"
#include "client/features/events/core/common_game_event_widget.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/ui/ui_group.h"
#include "shared/configs/live/events/event_shops.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

class GameEventShopView;
class GameEventRandomShopView;

// One row of an event's fixed shop: the first reward with its name, the price, what is left of a
// limited item, and either the event-currency buy button or the store purchase pair (with the
// bonus points it earns) and the item's discount badge; a row that cannot be bought now shows the check and fades. Main thread.
class GameEventShopElement : public BoundView<GameEventShopView>, public IDataView<configs::GameEventShopSystem::ShopItem> {
public:
    // The faded look of a row that cannot be bought now.
    static constexpr float NotBuyableAlpha = 0.75f;

    engine::core::ObjectRef<ItemStackView> reward;
    engine::core::ObjectRef<ItemStackView> price;
    engine::core::ObjectRef<LText> availableText;
    engine::core::ObjectRef<LText> itemName;
    engine::core::ObjectRef<engine::ui::UiGroup> canvasGroup;
    engine::core::ObjectRef<engine::core::SceneObject> buyButton;
    engine::core::ObjectRef<engine::core::SceneObject> canRepairText;
    engine::core::ObjectRef<PurchaseButtonPair> purchaseButton;
    engine::core::ObjectRef<engine::core::SceneObject> completeCheck;
    engine::core::ObjectRef<TamrowerBonusWidget> tamrowBonusWidget;
    // The item's discount badge (optional).
    engine::core::ObjectRef<OfferDiscountView> discountView;
    // The tap target of the reward (enabled only while the row can be bought).
    engine::core::ObjectRef<engine::ui::Button> rewardButton;
    configs::GameEventShopSystem::ShopItem data;
    // Whether the row could be bought when it was last filled.
    bool canBuy = false;

    void SetData(configs::GameEventShopSystem::ShopItem item) override;
    using IDataView<configs::GameEventShopSystem::ShopItem>::SetData;
    // Buys the row for its event-currency price: the price made sure of first (nothing is sent
    // without it), then GameEvents.Buy under the screen lock (released on every way out), the
    // reward screen (not awaited) and the view's refresh.
    korv::Task<void> OnPurchaseButtonClick();
    // A store purchase of the pair went through: the enclosing screen refreshes.
    void OnPurchased();
    // The first reward's tooltip; a drop table lists one drop of it.
    void ShowTooltip();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    BOOST_DESCRIBE_CLASS(GameEventShopElement, (),
                         (reward, price, availableText, itemName, canvasGroup, buyButton, canRepairText, purchaseButton,
                          completeCheck, tamrowBonusWidget, discountView, rewardButton),
                         (), ())

private:
    ButtonClickListener buyClick_;
    ButtonClickListener rewardClick_;
    korv::Subscription purchased_;
};

// The event's fixed shop on an event screen: the items of one of its tabs, those that can be
// bought first (config order kept in both groups), with an impression of their store purchases
// at each refresh. A Default shop asks for its tab when something in it can be bought and paid
// for now. Main thread.
class GameEventShopView : public CommonGameEventWidget, public IGameEventShopView {
public:
    // The shop's tabs as the layout names them.
    enum class ShopType : std::int32_t { Default = 0, EventItems = 1 };

    ShopType shopType_ = ShopType::Default;
    // The rows (the contract's shopItems() names their objects).
    SimpleList<GameEventShopElement> shopItemList;
    std::shared_ptr<configs::GameEventShopSystem> shop;

    void OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) override;
    void Refresh() override;

    // The items of the tab in list order (buyable first); a row whose reward is gone is left out.
    std::vector<configs::GameEventShopSystem::ShopItem> OrderedItems() const;

    std::vector<engine::core::SceneObject*> shopItems() const override;
    GameEventShopType shopType() const override {
        return shopType_ == ShopType::Default ? GameEventShopType::Main : GameEventShopType::Second;
    }

    void OnCreated() override { shopItemList.InitOnCreate(); }

    BOOST_DESCRIBE_CLASS(GameEventShopView, (CommonGameEventWidget), (shopType_, shopItemList), (), ())
};

// One row of the random shop: the drawn entry of its pool (rewards and cost) and its buy button,
// or the sold-out mark once bought. Main thread.
class GameEventRandomShopElement : public BoundView<GameEventRandomShopView>, public IDataView<configs::GameEventRandomShopStorage::Entry> {
public:
    ItemStackList rewards;
    engine::core::ObjectRef<ItemStackView> cost;
    engine::core::ObjectRef<engine::core::SceneObject> purchaseButton;
    engine::core::ObjectRef<engine::core::SceneObject> purchased;
    std::int32_t poolIndex = 0;
    // The drawn entry shown; null before the row is filled.
    const configs::GameEventRandomShopEntry* entry = nullptr;

    // The list gives the row's position; this form does nothing.
    void SetData(configs::GameEventRandomShopStorage::Entry) override {}
    // The index-th pool's (clamped) rewardIndex-th entry (clamped); the buy button while the entry
    // remains, the sold-out mark at 0.
    void SetData(configs::GameEventRandomShopStorage::Entry stored, int index) override;
    // Buys the entry: its cost made sure of first, then GameEvents.BuyRandomShop under the screen
    // lock, the rewards flying from the row, the view's refresh.
    korv::Task<void> PurchaseClick();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(GameEventRandomShopElement, (), (rewards, cost, purchaseButton, purchased), (), ())

private:
    ButtonClickListener purchaseClick_;
};

// The event's random shop on an event screen: one drawn entry per pool, the time until the next
// draw and the paid early draw. A draw whose time has passed is asked for free at the next
// refresh, never while one of this shop's draws waits for its answer, nor while this view's own
// draw is still queued unsent. Main thread.
class GameEventRandomShopView : public CommonGameEventWidget {
public:
    static inline korv::localization::Lkey<korv::localization::LStringPtr> ShopRefreshTimer = "Ассортимент обновится через: [time]";
    static korv::localization::StaticKeyClass KeyClass();

    SimpleList<GameEventRandomShopElement> shopItems;
    engine::core::ObjectRef<LText> updateTimer;
    engine::core::ObjectRef<CashButton> updateSpeedupButton;
    std::shared_ptr<configs::GameEventRandomShopSystem> shop;
    configs::GameEventRandomShopStorage* shopData = nullptr;

    void OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority) override;
    void Refresh() override;
    // Draws anew (`cash` 0: the free draw of a passed time) under the screen lock, then refreshes.
    korv::Task<void> RefreshShop(std::int32_t cash);
    // The paid early draw, at the price the button shows (the button made sure of the cash).
    void SpeedupShopClick();

    void OnCreated() override;
    // A draw of this view is under way (sent or still queued).
    bool refreshing() const { return refreshing_; }

    BOOST_DESCRIBE_CLASS(GameEventRandomShopView, (CommonGameEventWidget), (shopItems, updateTimer, updateSpeedupButton), (), ())

private:
    ButtonClickListener speedupClick_;
    bool refreshing_ = false;
};

// Registers the shop views' component types under their scene names.
void RegisterGameEventShopViewTypes(engine::content::ContentTypes& types);
// Their reflection (the random shop's static key).
void RegisterGameEventShopViewReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
