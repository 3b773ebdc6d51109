/*
 * Drives the buttons that sell one store product, for real money or for web tokens. A button takes
 * its status from the payment system and redraws whenever the store connection reports a change,
 * so a running purchase, its spinner and its completion all pass through Refresh. A tap goes
 * through the optional confirmation to ConfirmClick, which collects, upgrades or buys; the payment
 * it starts is held until a redraw finds it finished and raises `purchased`. The pair adds a token
 * payment that shares the purchase button's flag, confirmation and events, so listeners hear of
 * both kinds of payment in one place. Products are held as plain pointers and must outlive their
 * use here, and work that continues after an await goes through object references, because a
 * screen can close meanwhile.
 */
#include "client/features/commerce/bank/purchase_button.h"

#include <exception>
#include <string>
#include <utility>

#include "client/features/commerce/bank/store_texts.h"
#include "client/features/commerce/payments/commerce_services.h"
#include "client/features/commerce/payments/global_payment_system.h"
#include "client/features/commerce/payments/payment_state.h"
#include "client/features/commerce/payments/payment_system.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/show_part.h"
#include "client/kernel/user_global.h"
#include "engine/content/content_types.h"
#include "engine/ui/ui_mesh.h"
#include "shared/configs/catalog/core/request_settings.h"
#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/purchase_data.h"
#include "shared/modules/commerce/payments.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

using ButtonProductStatus = PaymentSystem::ProductStatus;

// Degrees a purchase spinner turns per second (clockwise).
constexpr float kPurchaseSpinDegreesPerSecond = 100.0f;

// Without a payment system the product counts as Unavailable, which makes Refresh turn the button
// inert and ConfirmClick do nothing.
ButtonProductStatus PurchaseButtonStatusOf(const IPurchaseData* product) {
    PaymentSystem* system = PaymentSystem::Instance();
    return system != nullptr ? system->GetStatus(product) : ButtonProductStatus::Unavailable;
}

korv::localization::LStringPtr ReceiveText() {
    return std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Receive);
}

// Maps each channel from 0..255 to 0..1, so 255 becomes 1 and 51 becomes 0.2.
engine::math::Color OutlineColorOf(engine::math::Color32 colour) {
    return {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f};
}

// The disabled look of a button's image and of a price text: the override sprite while not
// purchasable, and the outline colour of the state (when the disabled one is not fully transparent).
void ApplyPurchaseButtonLook(engine::ui::SpriteImage* image, LText* priceText, bool purchasable, const SpriteField& disabled,
                             engine::math::Color32 enabledOutline, engine::math::Color32 disabledOutline) {
    // The disabled sprite switches the whole look on: without one neither the image nor the
    // outline is touched, even when outline colours are set.
    if (image == nullptr || !disabled) return;
    const engine::render::Sprite* override = purchasable ? nullptr : disabled.get();
    // The mesh is rebuilt only when the override really changes, as Refresh comes here on every
    // payment change.
    if (image->overrideSprite != override) {
        image->overrideSprite = override;
        image->MarkMeshDirty();
    }
    // An alpha of 0, the default of both outline fields, means that no outline colour was
    // configured, so the text keeps its own.
    if (priceText == nullptr || disabledOutline.a == 0) return;
    if (auto* outline = priceText->Owner().Get<engine::ui::OutlineEffect>()) {
        outline->outlineColor = OutlineColorOf(purchasable ? enabledOutline : disabledOutline);
        priceText->MarkMeshDirty();
    }
}

// The price point's price in cents; 0 without a product or price point.
std::int32_t PriceCentsOf(const IPurchaseData* product) {
    const std::shared_ptr<configs::Pricepoint> pricepoint = product != nullptr ? product->GetPricepoint() : nullptr;
    return pricepoint ? pricepoint->priceCents : 0;
}

// The web-token price of a price in cents; none without a web-token config that gives a token a
// positive worth.
std::optional<std::int32_t> WebTokenPriceOf(std::int32_t priceCents) {
    const configs::WebTokensConfig* config = configs::WebTokensConfig::Instance();
    // Rejects a zero or negative token worth before it is used as a divisor. Callers read the
    // empty result as "no token price", which differs from a price of 0.
    if (config == nullptr || config->centsPerToken <= 0) return std::nullopt;
    return modules::WebTokenPrice(priceCents, config->centsPerToken);
}

}  // namespace

// ---- PurchaseButton ----

PurchaseButton::PurchaseButton(const PurchaseButton& other)
    : engine::ui::Button(other), IDebugClickHandler(other), price(other.price), priceWithoutDiscount(other.priceWithoutDiscount),
      progress(other.progress), disabledSpriteOverride(other.disabledSpriteOverride), enabledOutline(other.enabledOutline),
      disabledOutline(other.disabledOutline), lockedGroup(other.lockedGroup) {}

// The store connection holds a delegate to this raw object, so it must be removed before the
// button goes away.
PurchaseButton::~PurchaseButton() { Follow(false); }

void PurchaseButton::OnCreated() {
    engine::ui::Button::OnCreated();
    // The held subscription doubles as the "already bound" mark, so a repeated creation adds no
    // second listener. The copy constructor leaves it out, and a copied button therefore binds its
    // own tap.
    if (!click_.has_value()) click_ = onClick.AddListener([this] { Tap(); });
}

void PurchaseButton::OnEnabled() {
    engine::ui::Button::OnEnabled();
    Follow(true);
}

void PurchaseButton::OnDisabled() {
    Follow(false);
    engine::ui::Button::OnDisabled();
}

// Drops the old registration before making a new one, so repeated calls with true leave a single
// handler on the connection. Remove gets a freshly built delegate and so relies on delegates with
// the same method and object comparing equal.
void PurchaseButton::Follow(bool follow) {
    const Delegate<> handler = Delegate<>::Of<&PurchaseButton::OnPaymentChanged>(this);
    // The connection may have been forgotten meanwhile (tests, the end of the host): only the one
    // still alive is told.
    if (following_ != nullptr && following_ == GlobalPaymentSystem::Existing()) following_->changed.Remove(handler);
    following_ = nullptr;
    if (!follow) return;
    following_ = &GlobalPaymentSystem::Instance();
    following_->changed.Add(handler);
}

void PurchaseButton::OnPaymentChanged() { Refresh(); }

void PurchaseButton::SetProduct(const IPurchaseData* value) {
    product_ = value;
    if (auto* widget = FindInChildren<TamrowerBonusWidget>(true)) widget->SetProduct(value);
    Refresh();
}

void PurchaseButton::set_purchasable(bool value) {
    // This flag is kept apart from `interactable`, which Refresh recomputes from both the flag and
    // the product's status; setting `interactable` directly would last only until the next redraw.
    permanentInteractable_ = value;
    Refresh();
}

void PurchaseButton::ChainConfirmation(Confirmation next) {
    if (!next) return;
    if (!confirmation) {
        confirmation = std::move(next);
        return;
    }
    // Both steps move into the new closure before it replaces the old one. Chaining A, B and C
    // gives ((A, B), C): all three run in that order, a "no" from A or B does not stop the next,
    // and C decides.
    confirmation = [first = std::move(confirmation), second = std::move(next)](engine::ui::Button& tapped) -> korv::Task<bool> {
        (void)co_await first(tapped);
        co_return co_await second(tapped);
    };
}

void PurchaseButton::Refresh() {
    // With no product the button keeps whatever it showed last; nothing is cleared.
    if (product_ == nullptr) return;
    const ButtonProductStatus status = PurchaseButtonStatusOf(product_);
    const bool inProgress = status == ButtonProductStatus::InProgress;
    const bool collect = status == ButtonProductStatus::AlreadyPurchased;

    if (LText* label = price.Get()) {
        // The price gives way only when there is a spinner to take its place; a layout without one
        // keeps the price visible during a purchase.
        label->Owner().SetActive(!(inProgress && progress.Get() != nullptr));
        label->SetText(collect ? ReceiveText()
                               : std::make_shared<LProduct>(product_, LProduct::StringType::Price));
    }
    if (LText* crossed = priceWithoutDiscount.Get()) {
        if (const auto* offer = dynamic_cast<const configs::IOfferPurchaseData*>(product_)) {
            std::shared_ptr<configs::Pricepoint> before = offer->GetPriceWithoutDiscount();
            // The crossed-out price needs an offer with an earlier price, and it hides during a
            // purchase even when the layout has no spinner.
            crossed->Owner().SetActive(!inProgress && before != nullptr);
            if (before != nullptr) crossed->SetText(collect ? ReceiveText() : std::make_shared<LPricePoint>(std::move(before)));
        }
    }
    if (engine::ui::SpriteImage* spinner = progress.Get()) {
        spinner->Owner().SetActive(inProgress);
        if (inProgress) RestartSpin();
    }
    // The held payment is released before `purchased` is raised, because a listener may call
    // SetProduct or Refresh on this button, and that nested redraw would otherwise raise the event
    // again. A payment that ended in any other state is dropped silently.
    if (purchasingState_ && !purchasingState_->purchaseInProgress()) {
        const bool completed = purchasingState_->state == PaymentState::State::Completed;
        purchasingState_.reset();
        if (completed) purchased.Invoke();
    }
    // The status must allow a tap, and then either the button is purchasable or it has a disabled
    // sprite. For example, a locked button with status Normal and a sprite stays interactable, so
    // its tap can reach `disabledClick`; the same button without a sprite does not, and one in
    // progress is inert in both cases.
    interactable = (status == ButtonProductStatus::Normal || collect) && (disabledSpriteOverride || permanentInteractable_);
    // The look follows only the purchasable flag, so a running purchase does not make the button
    // appear locked.
    ApplyPurchaseButtonLook(Get<engine::ui::SpriteImage>(), price.Get(), permanentInteractable_, disabledSpriteOverride,
                            enabledOutline, disabledOutline);
    ShowPart(lockedGroup.Get(), !permanentInteractable_);
}

void PurchaseButton::RestartSpin() {
    engine::ui::SpriteImage* spinner = progress.Get();
    GuiContext* context = GuiContext::Existing();
    if (spinner == nullptr || context == nullptr) return;
    // Stops the earlier turn first: each redraw during a purchase comes here, and two routines on
    // one spinner would both rotate it.
    context->routines().StopAll(*spinner);
    // The spinner's own object may be active under a hidden parent, in which case no routine is
    // started until a later redraw.
    if (!spinner->Owner().ActiveInHierarchy()) return;
    spin_ = context->routines().Start(*spinner, Spin());
}

engine::loop::RoutineTask PurchaseButton::Spin() {
    // The reference is resolved again on each frame, since the spinner can be destroyed between
    // frames. The loop uses no member of the button, and it ends once the spinner is gone or
    // hidden.
    const engine::core::ObjectRef<engine::ui::SpriteImage> spinner(progress.Get());
    engine::ui::SpriteImage* image = spinner.Get();
    if (image == nullptr) co_return;
    const engine::math::Vector3 start = image->Owner().localRotation.ToEuler();
    float z = start.z;
    while ((image = spinner.Get()) != nullptr && image->Owner().ActiveInHierarchy()) {
        GuiContext* context = GuiContext::Existing();
        // The step scales with the frame's duration: at 100 degrees per second a frame of 0.02 s
        // turns 2 degrees, and a full turn takes 3.6 s. Without a context the step is 0 and the
        // angle holds.
        z -= kPurchaseSpinDegreesPerSecond * (context != nullptr ? context->clock().frameDuration : 0.0f);
        image->Owner().localRotation = engine::math::Quaternion::FromEuler(start.x, start.y, z);
        co_yield engine::loop::NextFrame{};
    }
}

void PurchaseButton::Tap() { AwaitableExtensions::Eat(Click()); }

korv::Task<void> PurchaseButton::Click() {
    // Checked here as well as in `interactable`, because a button with a disabled sprite still
    // receives taps while locked.
    if (!permanentInteractable_) {
        disabledClick.Invoke(*this);
        co_return;
    }
    if (confirmation) {
        const engine::core::ObjectRef<PurchaseButton> self(this);
        // The step is copied into this coroutine's frame. A lambda coroutine reads its captures
        // from its closure, so the closure must outlive the wait even if the button is destroyed
        // or its confirmation replaced.
        const Confirmation ask = confirmation;
        const bool confirmed = co_await ask(*this);
        PurchaseButton* alive = self.Get();
        // `this` may be gone after the wait, so the purchase continues only through the resolved
        // reference.
        if (!confirmed || alive == nullptr) co_return;
        co_await alive->ConfirmClick();
        co_return;
    }
    co_await ConfirmClick();
}

korv::Task<void> PurchaseButton::ConfirmClick() {
    // Read once, so that the check and the retry below name the same product even if SetProduct
    // runs during the await.
    const IPurchaseData* bought = product_;
    if (bought == nullptr) co_return;
    PaymentSystem* system = PaymentSystem::Instance();
    const ButtonProductStatus status = PurchaseButtonStatusOf(bought);
    if (status == ButtonProductStatus::AlreadyPurchased) {
        // The store was paid but the server has no pre-check for it: record one, then process.
        auto check = std::make_shared<modules::Payments::PreProcessPayment>();
        check->purchase = bought;
        co_await *check;
        // The payment system is looked up again after the await instead of reusing `system`, which
        // may no longer be the current one.
        if (PaymentSystem* current = PaymentSystem::Instance()) current->RetryUnknownPricepointTarget(bought);
        co_return;
    }
    // Products in progress or unavailable stop here. The null check protects the Purchase call
    // below.
    if (status != ButtonProductStatus::Normal || system == nullptr) co_return;
    if (const auto* subscription = dynamic_cast<const configs::SubscriptionData*>(bought)) {
        GlobalPaymentSystem& store = GlobalPaymentSystem::Instance();
        // With an active subscription the store is asked to switch, unless the chosen product has
        // the same store id, where there is nothing to change. Without one a subscription is
        // bought below like any other product.
        if (const engine::purchase::Product* active = store.GetActiveSubscription()) {
            const std::shared_ptr<configs::Pricepoint> pricepoint = subscription->GetPricepoint();
            if (pricepoint != nullptr && active->definition.id == pricepoint->storeId) co_return;
            store.UpgradeSubscription(*subscription);
            co_return;
        }
    }
    PaymentState* started = system->Purchase(bought);
    if (started == nullptr) co_return;
    // Held through the store connection's shared state, so a forgotten connection cannot leave it
    // dangling.
    for (const auto& [id, state] : GlobalPaymentSystem::Instance().activePayments()) {
        // Finds the shared owner of the state that Purchase returned as a plain pointer. Holding
        // it is what lets a later Refresh notice the end of this payment and raise `purchased`.
        if (state.get() == started) purchasingState_ = state;
    }
    // Starting a payment dispatches no change of the store connection: the spinner shows now.
    Refresh();
}

// Reports the click as handled in every case; a missing product, purchase id or price point shows
// as "-".
bool PurchaseButton::HandleDebugClick(ICheatInterface*) {
    std::string productId = "-";
    std::string storeId = "-";
    if (product_ != nullptr) {
        productId = product_->purchaseId().value_or(std::string("-"));
        if (const std::shared_ptr<configs::Pricepoint> pricepoint = product_->GetPricepoint()) storeId = pricepoint->storeId;
    }
    MessageBoxPopup::ShowDebug("Product: " + productId + "\nPricepoint: " + storeId, "Purchase button store id");
    return true;
}

// ---- PurchaseButtonPair ----

PurchaseButtonPair::PurchaseButtonPair(const PurchaseButtonPair& other)
    : engine::core::Component(other), purchaseButton(other.purchaseButton), webTokenButton(other.webTokenButton),
      webTokenPrice(other.webTokenPrice), wtPriceWithoutDiscount(other.wtPriceWithoutDiscount), bonusWidget(other.bonusWidget),
      wtLockedGroup(other.wtLockedGroup) {}

PurchaseButtonPair::~PurchaseButtonPair() = default;

void PurchaseButtonPair::OnCreated() {
    ShowPart(wtLockedGroup.Get(), false);
    BindWebTokenClick();
}

// Called at creation and again on each SetProduct, because the web-token button can be assigned or
// exchanged in between. The same button is left alone; a different one first loses the old
// listener, so a tap never runs two purchases through two subscriptions.
void PurchaseButtonPair::BindWebTokenClick() {
    engine::ui::Button* tokenButton = webTokenButton.Get();
    if (tokenButton == boundTokenButton_) return;
    tokenClick_.reset();
    boundTokenButton_ = tokenButton;
    if (tokenButton != nullptr) tokenClick_ = tokenButton->onClick.AddListener([this] { TapWebToken(); });
}

void PurchaseButtonPair::OnEnabled() { ShowPart(bonusWidget, true); }

void PurchaseButtonPair::OnDisabled() { ShowPart(bonusWidget, false); }

void PurchaseButtonPair::SetProduct(const IPurchaseData* value) {
    BindWebTokenClick();
    product_ = value;
    if (PurchaseButton* button = purchaseButton.Get()) button->SetProduct(value);
    const std::optional<std::int32_t> tokens = WebTokenPriceOf(PriceCentsOf(value));
    // Without a token price this becomes 0 and the label shows 0, but the web-token button is
    // hidden further down.
    wtPrice = tokens.value_or(0);
    if (LText* label = webTokenPrice.Get()) label->SetText(korv::localization::LString::FromInt(wtPrice));
    if (LText* crossed = wtPriceWithoutDiscount.Get()) {
        const auto* offer = dynamic_cast<const configs::IOfferPurchaseData*>(value);
        const std::shared_ptr<configs::Pricepoint> before = offer != nullptr ? offer->GetPriceWithoutDiscount() : nullptr;
        // Products that are not offers, and offers without an earlier price, hide the crossed-out
        // token price.
        crossed->Owner().SetActive(before != nullptr);
        if (before != nullptr) {
            crossed->SetText(korv::localization::LString::FromInt(WebTokenPriceOf(before->priceCents).value_or(0)));
        }
    }
    if (engine::ui::Button* tokenButton = webTokenButton.Get()) {
        const configs::WebTokensConfig* config = configs::WebTokensConfig::Instance();
        // The order of the test matters: a token price exists only when the config does, so
        // has_value() guards the `config` dereference.
        tokenButton->Owner().SetActive(tokens.has_value() && config->IsAvailable());
    }
    if (TamrowerBonusWidget* widget = bonusWidget.Get()) widget->SetProduct(value);
}

bool PurchaseButtonPair::purchasable() const {
    const PurchaseButton* button = purchaseButton.Get();
    // A pair without a purchase button counts as purchasable, although neither of its click paths
    // then buys anything.
    return button == nullptr || button->purchasable();
}

void PurchaseButtonPair::set_purchasable(bool value) {
    PurchaseButton* button = purchaseButton.Get();
    if (button != nullptr) button->set_purchasable(value);
    if (engine::ui::Button* tokenButton = webTokenButton.Get()) {
        auto* image = tokenButton->Get<engine::ui::SpriteImage>();
        // With a disabled sprite the web-token button only changes its look and stays tappable, so
        // that WebTokenPurchaseClick can raise `disabledClick`. Otherwise the locked state has to
        // be enforced by switching off its interaction.
        if (button != nullptr && button->disabledSpriteOverride && image != nullptr) {
            ApplyPurchaseButtonLook(image, webTokenPrice.Get(), value, button->disabledSpriteOverride, button->enabledOutline,
                                    button->disabledOutline);
        } else {
            tokenButton->interactable = value;
        }
    }
    ShowPart(wtLockedGroup.Get(), !value);
}

korv::Event<>& PurchaseButtonPair::purchased() {
    PurchaseButton* button = purchaseButton.Get();
    return button != nullptr ? button->purchased : fallbackPurchased_;
}

korv::Event<engine::ui::Button&>& PurchaseButtonPair::disabledClick() {
    PurchaseButton* button = purchaseButton.Get();
    return button != nullptr ? button->disabledClick : fallbackDisabledClick_;
}

PurchaseButton::Confirmation& PurchaseButtonPair::confirmation() {
    PurchaseButton* button = purchaseButton.Get();
    return button != nullptr ? button->confirmation : fallbackConfirmation_;
}

korv::Task<void> PurchaseButtonPair::Click() {
    if (PurchaseButton* button = purchaseButton.Get()) co_await button->Click();
}

void PurchaseButtonPair::TapWebToken() { AwaitableExtensions::Eat(WebTokenPurchaseClick()); }

korv::Task<void> PurchaseButtonPair::WebTokenPurchaseClick() {
    // Ignores further taps while a purchase runs. Nothing is awaited between this test and the
    // line that sets the flag, so on the main thread two taps cannot both pass.
    if (wtPurchaseInProgress) co_return;
    PurchaseButton* button = purchaseButton.Get();
    engine::ui::Button* tokenButton = webTokenButton.Get();
    if (button == nullptr) co_return;
    if (!button->purchasable()) {
        // Passes the web-token button as the tapped one, so that a listener can tell which of the
        // two was touched.
        if (tokenButton != nullptr) button->disabledClick.Invoke(*tokenButton);
        co_return;
    }
    // The price and the product are read before the first await, so a SetProduct while a box is
    // open does not change what this run shows and pays for.
    const configs::ItemStack tokens = configs::ItemStack::WebTokens(wtPrice);
    const IPurchaseData* bought = product_;
    if (bought == nullptr) co_return;
    // A shortage ends here, before the in-progress flag is set, so this path has nothing to clear.
    if (!UserGlobal::Enough(tokens, false)) {
        AwaitableExtensions::Eat(CommerceServices::Current().showWebTokenMessageBox(tokens, false));
        co_return;
    }

    // Cleared on every way out of the purchase, while the pair lives.
    struct ClearInProgress {
        // Holds a reference rather than a pointer because the pair can be destroyed while the
        // coroutine waits. The destructor also runs when an await throws, so a failed payment does
        // not leave the button blocked.
        engine::core::ObjectRef<PurchaseButtonPair> pair;
        ~ClearInProgress() {
            if (PurchaseButtonPair* alive = pair.Get()) alive->wtPurchaseInProgress = false;
        }
    };
    wtPurchaseInProgress = true;
    const ClearInProgress clear{engine::core::ObjectRef<PurchaseButtonPair>(this)};
    const engine::core::ObjectRef<PurchaseButton> buttonRef(button);
    const engine::core::ObjectRef<engine::ui::Button> tokenRef(tokenButton);

    if (button->confirmation) {
        // Copied for the same reason as in PurchaseButton::Click: the closure has to outlive the
        // wait.
        const PurchaseButton::Confirmation ask = button->confirmation;
        engine::ui::Button& tapped = tokenButton != nullptr ? *tokenButton : static_cast<engine::ui::Button&>(*button);
        if (!co_await ask(tapped)) co_return;
    }
    // Comes after the screen's own confirmation, so the player is asked about spending tokens only
    // once that has agreed. A refusal in either ends the run without a request.
    if (!co_await CommerceServices::Current().showWebTokenMessageBox(tokens, true)) co_return;

    auto request = std::make_shared<modules::Payments::WebTokenPayment>();
    request->purchase = bought;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    // Raised on the purchase button, where purchased() subscribes its listeners, and directly,
    // since no PaymentState is held for a token payment. If the button has gone, only the event is
    // skipped and the purchase is still registered below.
    if (PurchaseButton* alive = buttonRef.Get()) alive->purchased.Invoke();
    if (PaymentSystem* system = PaymentSystem::Instance()) {
        // A missing response is registered with an empty reward list.
        system->AddExternalPurchasePayment(bought, response != nullptr ? response->rewards : std::vector<configs::ItemStack>());
    }
}

// ---- TamrowerBonusWidget ----

void TamrowerBonusWidget::OnEnabled() {
    const configs::TamrowerBonusData* bonus = configs::TamrowerBonusData::Instance();
    // The requirement is read only at this moment; a change while the widget stays enabled shows
    // after the next enabling.
    const bool open = bonus != nullptr && bonus->requirement().met();
    if (engine::core::SceneObject* target = container.Get()) {
        target->SetActive(open);
    } else {
        // Without a container the widget switches its own object, so once closed it needs another
        // activation from outside to check again.
        Owner().SetActive(open);
    }
}

void TamrowerBonusWidget::SetProduct(const IPurchaseData* value) {
    product_ = value;
    LText* label = bonusText.Get();
    if (label == nullptr) return;
    const configs::TamrowerBonusData* bonus = configs::TamrowerBonusData::Instance();
    // A missing product, price point or bonus config all lead to a calculation from 0 cents or to
    // 0 points, never to a skipped label.
    const std::int32_t points = bonus != nullptr ? bonus->CalculatePurchasedPoints(PriceCentsOf(value)) : 0;
    label->SetText(GlobalKeys::PlusValue[static_cast<float>(points)]);
}

std::shared_ptr<void> BindPurchaseButton(engine::core::SceneObject& button, engine::core::SceneObject* bonusWidget,
                                         const IPurchaseData* product, std::function<void()> onPurchased) {
    if (bonusWidget != nullptr) {
        if (auto* widget = bonusWidget->Get<TamrowerBonusWidget>()) widget->SetProduct(product);
    }
    PurchaseButton* real = nullptr;
    // A pair takes precedence over a button on the same object and passes the product on to its
    // own button. Subscribing to that button is enough, because token payments raise the same
    // event.
    if (auto* pair = button.Get<PurchaseButtonPair>()) {
        pair->SetProduct(product);
        real = pair->purchaseButton.Get();
    } else if ((real = button.Get<PurchaseButton>()) != nullptr) {
        real->SetProduct(product);
    }
    // Null is also returned when no callback was given, although the product has been set by then,
    // so a null handle does not by itself mean that the binding failed.
    if (real == nullptr || !onPurchased) return nullptr;
    // The handle hides a subscription behind shared_ptr<void>, which still destroys it as the
    // right type; releasing the last copy ends the callback.
    return std::make_shared<korv::Subscription>(real->purchased.Subscribe(std::move(onPurchased), "BindPurchaseButton"));
}

void RegisterPurchaseButtonTypes(engine::content::ContentTypes& types) {
    types.Component<PurchaseButton>("PurchaseButton");
    types.Invokable<PurchaseButton>("InvokePurchasedEvent", &PurchaseButton::InvokePurchasedEvent);
    types.Component<PurchaseButtonPair>("PurchaseButtonPair");
    // The layout's name WebTokenPurchaseClick maps to TapWebToken, which starts the coroutine
    // without awaiting it; the strings must stay equal to those used in the scenes.
    types.Invokable<PurchaseButtonPair>("WebTokenPurchaseClick", &PurchaseButtonPair::TapWebToken);
    types.Component<TamrowerBonusWidget>("TamrowerBonusWidget");
}

}  // namespace tamrows::client
