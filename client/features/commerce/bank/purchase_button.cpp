#include "client/features/commerce/bank/purchase_button.h"

#include "engine/content/content_types.h"

namespace tamrows::client {

PurchaseButton::PurchaseButton(const PurchaseButton& other)
    : engine::ui::Button(other), price(other.price), priceWithoutDiscount(other.priceWithoutDiscount),
      progress(other.progress), disabledSpriteOverride(other.disabledSpriteOverride),
      enabledOutline(other.enabledOutline), disabledOutline(other.disabledOutline), lockedGroup(other.lockedGroup) {}

PurchaseButton::~PurchaseButton() = default;

void PurchaseButton::SetProduct(const IPurchaseData* product) {
    product_ = product;
    Refresh();
}

void PurchaseButton::set_purchasable(bool value) {
    permanentInteractable_ = value;
    Refresh();
}

void PurchaseButton::ChainConfirmation(Confirmation next) { confirmation = std::move(next); }
void PurchaseButton::Refresh() {}
korv::Task<void> PurchaseButton::Click() { co_return; }
korv::Task<void> PurchaseButton::ConfirmClick() { co_return; }
bool PurchaseButton::HandleDebugClick(ICheatInterface*) { return false; }
void PurchaseButton::OnCreated() {}
void PurchaseButton::OnEnabled() {}
void PurchaseButton::OnDisabled() {}
void PurchaseButton::OnPaymentChanged() {}
void PurchaseButton::RestartSpin() {}
engine::loop::RoutineTask PurchaseButton::Spin() { co_return; }

PurchaseButtonPair::PurchaseButtonPair(const PurchaseButtonPair& other)
    : engine::core::Component(other), purchaseButton(other.purchaseButton), webTokenButton(other.webTokenButton),
      webTokenPrice(other.webTokenPrice), wtPriceWithoutDiscount(other.wtPriceWithoutDiscount),
      bonusWidget(other.bonusWidget), wtLockedGroup(other.wtLockedGroup) {}

PurchaseButtonPair::~PurchaseButtonPair() = default;

void PurchaseButtonPair::SetProduct(const IPurchaseData* product) { product_ = product; }
bool PurchaseButtonPair::purchasable() const {
    const PurchaseButton* button = purchaseButton.Get();
    return button == nullptr || button->purchasable();
}
void PurchaseButtonPair::set_purchasable(bool value) {
    if (PurchaseButton* button = purchaseButton.Get()) button->set_purchasable(value);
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
korv::Task<void> PurchaseButtonPair::Click() { co_return; }
korv::Task<void> PurchaseButtonPair::WebTokenPurchaseClick() { co_return; }
void PurchaseButtonPair::OnCreated() {}
void PurchaseButtonPair::OnEnabled() {}
void PurchaseButtonPair::OnDisabled() {}

void TamrowerBonusWidget::SetProduct(const IPurchaseData* product) { product_ = product; }
void TamrowerBonusWidget::OnEnabled() {}

void RegisterPurchaseButtonTypes(engine::content::ContentTypes& types) {
    types.Component<PurchaseButton>("PurchaseButton");
    types.Component<PurchaseButtonPair>("PurchaseButtonPair");
    types.Component<TamrowerBonusWidget>("TamrowerBonusWidget");
}

}  // namespace tamrows::client
