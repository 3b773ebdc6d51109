#pragma once

#include <string_view>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/timer.h"
#include "client/widgets/item_stack_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// One pattern of the pattern shop: its clothing's icon, and either its price with the purchase
// button or, once the player owns the pattern or the clothing, the collected mark. Main thread.
class ClothingShopElement : public engine::core::Component, public IDataView<configs::ClothingShopEntry> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<ItemStackView> price;
    engine::core::ObjectRef<engine::core::SceneObject> collected;
    engine::core::ObjectRef<engine::core::SceneObject> purchaseButton;
    configs::ClothingShopEntry data;

    void SetData(configs::ClothingShopEntry entry) override;
    // Buys the pattern: covers the price first (nothing is sent when it cannot be covered), then,
    // under a screen lock held to the end (failures too), sends the purchase, makes the tailor
    // show the pattern as new, shows the reward screen and fills the element again. A failed
    // purchase changes neither the tailor's seen set nor the element.
    korv::Task<void> PurchaseClick();
    // The purchase button: PurchaseClick, its failure logged.
    void PurchaseAction();
    // The purchase button: PurchaseAction.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ClothingShopElement, (), (icon, price, collected, purchaseButton), (), ())

private:
    ButtonClickListener purchaseClick_;
};

// The pattern shop: sells the patterns of the active clothing set. Without a set it shows that
// none runs; after the set has ended it is in last-chance mode, where closing asks for
// confirmation and then finishes the clothing-set event. Main thread.
class ClothingShopScreen : public UIScreen<> {
public:
    template <class... T>
    using Lkey = korv::localization::Lkey<T...>;

    static inline Lkey<> LastChancePopup = "Ты больше не сможешь приобрести эскизы. Уверен, что хочешь отказаться?";
    static inline Lkey<> HeaderText = "Магазин эскизов одежды";
    // The commerce offers' header of an offer whose time ran out, shared with the offer screens.
    static inline Lkey<> TimeOutHeader = "Последний шанс!";
    // The screen-open-time key: the start of the last set the shop was shown with.
    static constexpr std::string_view ClothingShopSet = "ClothingShopSet";
    // The keys as the static key pass sees them; the offer screens' header has a class of its own.
    static korv::localization::StaticKeyClass KeyClass();
    static korv::localization::StaticKeyClass OfferKeyClass();

    engine::core::ObjectRef<LText> timer, header;
    SimpleList<ClothingShopElement> shopList;
    engine::core::ObjectRef<engine::core::SceneObject> shopListGroup, noActiveShop, timerGroup;
    bool isLastChance = false;

    static GUIPromise<ClothingShopScreen> Show();
    // There is an active set and the shop was last shown with another set (or never).
    static bool HasNewShopSet();

    void OnCreated() override;
    // The screen's own first refresh, then RefreshCurrentShop.
    void FirstRefresh() override;
    // Shows the active set: the header (last chance once it has ended), the parts of the mode,
    // the set stored as seen, the tailor building refreshed, the buyable entries first and the
    // timer; a running set refreshes the shop again when it ends.
    void RefreshCurrentShop();
    // In last-chance mode WarnAndClose (once while its box is open); otherwise the ordinary close, then the clothing-set event
    // is updated.
    void Close() override;
    // Asks whether to give the remaining patterns up: "Нет" (the box's OK) keeps the shop open;
    // any other answer closes it and finishes the clothing-set event.
    korv::Task<void> WarnAndClose();

    ClothingShopScreen();
    ClothingShopScreen(const ClothingShopScreen& other);

    BOOST_DESCRIBE_CLASS(ClothingShopScreen, (), (timer, header, shopList, shopListGroup, noActiveShop, timerGroup), (), ())

private:
    Timer endTimer_;
    // A last-chance confirmation is being asked.
    bool warning_ = false;
};

}  // namespace tamrows::client
