#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <boost/describe/class.hpp>

#include "client/gui/components/sprite_field.h"
#include "client/gui/core/debug_click_handler.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/math/color.h"
#include "engine/ui/controls.h"
#include "engine/ui/sprite_image.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows {
class IPurchaseData;
}

namespace tamrows::client {

class GlobalPaymentSystem;
class PaymentState;
class TamrowerBonusWidget;

// A button bound to one store product: it shows the store's price, follows the product's status in
// the purchase flow (a spinner while a purchase of it runs, "Получить" for a paid purchase whose
// pre-check record is missing) and starts the purchase on a tap. A button that is not purchasable
// shows its locked look; with a disabled sprite it stays tappable so that the tap raises
// `disabledClick`, without one it is inert. It redraws on SetProduct, on `purchasable` and on every
// change of the store connection while it is enabled. Keeps no persisted state. Main thread.
class PurchaseButton : public engine::ui::Button, public IDebugClickHandler {
public:
    // An optional step before a purchase starts: it gets the tapped button and yields whether to go
    // on. Screens chain theirs with ChainConfirmation: each runs in turn, the last one's answer
    // counts.
    using Confirmation = std::function<korv::Task<bool>(engine::ui::Button& tapped)>;

    engine::core::ObjectRef<LText> price;
    engine::core::ObjectRef<LText> priceWithoutDiscount;
    engine::core::ObjectRef<engine::ui::SpriteImage> progress;
    SpriteField disabledSpriteOverride;
    engine::math::Color32 enabledOutline{0, 0, 0, 0};
    engine::math::Color32 disabledOutline{0, 0, 0, 0};
    engine::core::ObjectRef<engine::core::SceneObject> lockedGroup;

    // The button's purchase completed (raised once, on the redraw that sees the completion).
    korv::Event<> purchased;
    // The button was tapped while not purchasable (with the tapped button: this one, or the
    // web-token button of its pair).
    korv::Event<engine::ui::Button&> disabledClick;
    // See Confirmation; none by default.
    Confirmation confirmation;

    PurchaseButton() = default;
    PurchaseButton(const PurchaseButton& other);
    ~PurchaseButton() override;

    // Stores the product, hands it to the first bonus widget among the children, then redraws.
    void SetProduct(const IPurchaseData* product);
    const IPurchaseData* product() const { return product_; }
    // Stores the product without redrawing.
    void set_product(const IPurchaseData* product) { product_ = product; }
    bool purchasable() const { return permanentInteractable_; }
    // Stores the flag and redraws.
    void set_purchasable(bool value);
    // Adds a confirmation step after the one set (or sets it when none is): the earlier one runs
    // and is awaited first, then `next`, whose answer counts.
    void ChainConfirmation(Confirmation next);

    // The payment this button started, until the redraw that finds it no longer in progress.
    PaymentState* purchasingState() const { return purchasingState_.get(); }

    void InvokePurchasedEvent() { purchased.Invoke(); }
    void InvokeDisabledEvent(engine::ui::Button& button) { disabledClick.Invoke(button); }

    // Redraws the price, the spinner, the interactable flag and the locked look from the product's
    // status; forgets a finished held payment (raising `purchased` for a completed one).
    void Refresh();
    // A tap: the confirmation, then ConfirmClick, while purchasable; else `disabledClick`.
    korv::Task<void> Click();
    // Click for a layout's event binding (the task runs on, its failure logged).
    void Tap();
    // Starts what the product's status asks for: collects a paid purchase, switches an active
    // subscription, or buys.
    korv::Task<void> ConfirmClick();

    // The developer's click (through the cheat interface): the debug message box with the purchase
    // id and the price point's store id.
    bool HandleDebugClick(ICheatInterface* cheats) override;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    BOOST_DESCRIBE_CLASS(PurchaseButton, (engine::ui::Button),
                         (price, priceWithoutDiscount, progress, disabledSpriteOverride, enabledOutline,
                          disabledOutline, lockedGroup),
                         (), ())

private:
    void OnPaymentChanged();
    void Follow(bool follow);
    void RestartSpin();
    engine::loop::RoutineTask Spin();

    std::shared_ptr<PaymentState> purchasingState_;
    bool permanentInteractable_ = true;
    const IPurchaseData* product_ = nullptr;
    // The store connection this button follows while enabled (null when none).
    GlobalPaymentSystem* following_ = nullptr;
    engine::loop::RoutineHandle spin_;
    std::optional<engine::core::Subscription> click_;
};

// A purchase button beside a second button that pays the product's price in web tokens, with the
// token price (the price in cents over the cents a token is worth, rounded half to even) and the
// bonus points the product earns. The web-token button shows only where web tokens are available to
// the player. Main thread.
class PurchaseButtonPair : public engine::core::Component {
public:
    engine::core::ObjectRef<PurchaseButton> purchaseButton;
    engine::core::ObjectRef<engine::ui::Button> webTokenButton;
    engine::core::ObjectRef<LText> webTokenPrice;
    engine::core::ObjectRef<LText> wtPriceWithoutDiscount;
    engine::core::ObjectRef<TamrowerBonusWidget> bonusWidget;
    engine::core::ObjectRef<engine::core::SceneObject> wtLockedGroup;
    // The token price computed by SetProduct.
    std::int32_t wtPrice = 0;
    // A web-token purchase of this pair is running.
    bool wtPurchaseInProgress = false;

    PurchaseButtonPair() = default;
    PurchaseButtonPair(const PurchaseButtonPair& other);
    ~PurchaseButtonPair() override;

    void SetProduct(const IPurchaseData* product);
    const IPurchaseData* product() const { return product_; }
    bool purchasable() const;
    void set_purchasable(bool value);

    // The purchase button's events and confirmation (empty stand-ins without a purchase button).
    korv::Event<>& purchased();
    korv::Event<engine::ui::Button&>& disabledClick();
    PurchaseButton::Confirmation& confirmation();

    korv::Task<void> Click();
    // Pays the product in web tokens: the shortage box when the player lacks them, else the
    // confirmation, the confirmation box and Payments.WebTokenPayment.
    korv::Task<void> WebTokenPurchaseClick();
    // WebTokenPurchaseClick for the layout's binding of the web-token button (the task runs on,
    // its failure logged).
    void TapWebToken();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    BOOST_DESCRIBE_CLASS(PurchaseButtonPair, (),
                         (purchaseButton, webTokenButton, webTokenPrice, wtPriceWithoutDiscount, bonusWidget,
                          wtLockedGroup),
                         (), ())

private:
    // Binds the web-token button's click to TapWebToken once (engine buttons take their listeners
    // from code, not from the layout).
    void BindWebTokenClick();

    const IPurchaseData* product_ = nullptr;
    engine::ui::Button* boundTokenButton_ = nullptr;
    std::optional<engine::core::Subscription> tokenClick_;
    korv::Event<> fallbackPurchased_;
    korv::Event<engine::ui::Button&> fallbackDisabledClick_;
    PurchaseButton::Confirmation fallbackConfirmation_;
};

// The Tamrower bonus points a product earns ("+[value]"), shown while the bonus programme's
// requirement holds. Main thread.
class TamrowerBonusWidget : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::core::SceneObject> container;
    engine::core::ObjectRef<LText> bonusText;

    void SetProduct(const IPurchaseData* product);
    const IPurchaseData* product() const { return product_; }
    void OnEnabled() override;

    BOOST_DESCRIBE_CLASS(TamrowerBonusWidget, (), (container, bonusText), (), ())

private:
    const IPurchaseData* product_ = nullptr;
};

// Binds the purchase widgets of an object to a product (what HomeServices::bindPurchaseButton
// does once commerce is installed): a PurchaseButtonPair or a PurchaseButton on `button` gets the
// product, a TamrowerBonusWidget on `bonusWidget` (when given) too, and `onPurchased` runs on the
// button's `purchased` while the returned handle lives. Null (nothing bound) without a button.
std::shared_ptr<void> BindPurchaseButton(engine::core::SceneObject& button, engine::core::SceneObject* bonusWidget,
                                         const IPurchaseData* product, std::function<void()> onPurchased);

// The purchase buttons' component types (scene names "PurchaseButton", "PurchaseButtonPair",
// "TamrowerBonusWidget") and their click invokables.
void RegisterPurchaseButtonTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
