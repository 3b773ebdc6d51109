/*
 * Binds one piggy bank offer to its screen and gates the sale on how much the bank holds. SetData
 * fetches the offer's live record and instance, then derives the counts, the marker, the bar, the
 * stage text and the product from them; Refresh runs the same path again after a purchase.
 * OnCreated hooks the purchase pair, whose confirmation leads back to ConfirmPurchaseClick and the
 * same fill, minimum and maximum that SetData drew. The product stored at the end of a binding is
 * later compared by address to recognise the screen's own purchase.
 */
#include "client/features/commerce/offer_screens/piggybank_offer_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/show_part.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/content/content_types.h"
#include "engine/ui/ui_rect.h"
#include "shared/economy/global_keys.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

using korv::localization::Lkey;

std::shared_ptr<Lkey<>> PiggyText(const Lkey<>& key) { return std::make_shared<Lkey<>>(key); }

}  // namespace

korv::localization::StaticKeyClass PiggybankOfferScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "PiggybankOfferScreen";
    type.fields = {StaticKeyField::Key("TextNoMinimum", TextNoMinimum),
                   StaticKeyField::Key("TextInProgress", TextInProgress),
                   StaticKeyField::Key("TextFull", TextFull),
                   StaticKeyField::Key("TextLastChance", TextLastChance),
                   StaticKeyField::Key("MessageBoxNoMinimum", MessageBoxNoMinimum),
                   StaticKeyField::Key("MessageBoxNoMaximum", MessageBoxNoMaximum)};
    return type;
}

// Copies the bases and the layout references only. The bound offer, its record and the
// subscriptions start empty, so a copy needs its own SetData and hooks the purchase pair in its
// own OnCreated.
PiggybankOfferScreen::PiggybankOfferScreen(const PiggybankOfferScreen& other)
    : OfferScreen(other), IDataView<std::shared_ptr<configs::PiggyBankOffer>>(other), IPaymentCompleteSuppress(other),
      currentContents(other.currentContents), maximumContents(other.maximumContents),
      minimumContents(other.minimumContents), minimumCheckBox(other.minimumCheckBox),
      purchaseButton(other.purchaseButton), tamrowBonusWidget(other.tamrowBonusWidget), progressBar(other.progressBar),
      description(other.description), helpPage(other.helpPage) {}

GUIPromise<PiggybankOfferScreen> PiggybankOfferScreen::Show(std::shared_ptr<configs::PiggyBankOffer> offer) {
    return ShowOfferScreen<PiggybankOfferScreen, configs::PiggyBankOffer>(std::move(offer));
}

void PiggybankOfferScreen::OnCreated() {
    OfferScreen::OnCreated();
    PurchaseButtonPair* pair = purchaseButton.Get();
    if (pair == nullptr) return;
    // The callbacks may be called after the screen is gone, so they hold a reference that is
    // checked at each call instead of a bare this.
    const engine::core::ObjectRef<PiggybankOfferScreen> self(this);
    if (!purchased_.has_value()) {
        purchased_ = pair->purchased().Subscribe([self] {
            if (PiggybankOfferScreen* screen = self.Get()) screen->Refresh();
        });
    }
    if (!disabledClick_.has_value()) {
        disabledClick_ = pair->disabledClick().Subscribe([self](engine::ui::Button& tapped) {
            if (PiggybankOfferScreen* screen = self.Get()) screen->DisabledClick(tapped);
        });
    }
    // The flag keeps a repeated OnCreated from chaining the same question a second time. When the
    // pair has no button to chain on, the confirmation is assigned to the pair itself.
    if (!confirmationChained_) {
        confirmationChained_ = true;
        PurchaseButton::Confirmation confirm = [self](engine::ui::Button& tapped) -> korv::Task<bool> {
            PiggybankOfferScreen* screen = self.Get();
            if (screen == nullptr) return korv::Task<bool>::FromResult(false);
            return screen->ConfirmPurchaseClick(tapped);
        };
        if (PurchaseButton* button = pair->purchaseButton.Get()) {
            button->ChainConfirmation(std::move(confirm));
        } else {
            pair->confirmation() = std::move(confirm);
        }
    }
}

float PiggybankOfferScreen::fill() const { return offerInfo != nullptr ? offerInfo->f : 0.0f; }
std::int32_t PiggybankOfferScreen::minimum() const { return variant ? variant->minReward.amount : 0; }
std::int32_t PiggybankOfferScreen::maximum() const { return variant ? variant->maxReward : 0; }

void PiggybankOfferScreen::SetData(std::shared_ptr<configs::PiggyBankOffer> offer) {
    OfferScreen::SetData(offer);
    data = std::move(offer);
    OfferSystem::ActiveOfferPtr active;
    OfferSystem* system = OfferSystem::Instance();
    if (data == nullptr || system == nullptr || !system->TryGetOffer(*data, active) || active == nullptr ||
        active->info == nullptr) {
        // Nothing is redrawn on this path: offerInfo, variant and currentPurchase keep the values
        // of the previous binding.
        Close();
        return;
    }
    offerInfo = active->info;
    variant = data->GetInstance(*offerInfo);
    const float f = offerInfo->f;
    const std::int32_t min = minimum();
    const std::int32_t max = maximum();
    // The minimum reward supplies the item for all three stacks; only the amounts differ.
    const configs::ItemStack kind = variant ? variant->minReward : configs::ItemStack();
    // Whole units only: 99.6 collected is 99 to buy.
    const auto whole = static_cast<std::int32_t>(std::floor(f));

    if (ItemStackView* view = currentContents.Get()) view->SetData(kind.WithAmount(whole));
    if (ItemStackView* view = maximumContents.Get()) view->SetData(kind.WithAmount(max));

    // False when both limits are equal, say 500 and 500, and also without an instance, when both
    // are 0; the marker and the check box are then hidden.
    const bool hasMinimum = min < max;
    ShowPart(minimumContents, hasMinimum);
    if (ItemStackView* view = minimumContents.Get(); view != nullptr && hasMinimum) {
        view->SetData(kind);
        if (auto* rect = view->Owner().Get<engine::ui::UiRect>()) {
            // A minimum of 300 with a maximum of 1200 puts the marker at 0.25 of the bar. The test
            // on max avoids a division by zero, and the clamp keeps the marker within the bar.
            const float fraction = max > 0 ? std::clamp(static_cast<float>(min) / static_cast<float>(max), 0.0f, 1.0f) : 0.0f;
            const float x = progressBar.GetAnchorValue(fraction);
            rect->anchorMin = {x, 0.5f};
            rect->anchorMax = {x, 0.5f};
        }
        // The marker shows its number only until the minimum is reached; from then on the check
        // box is shown.
        ShowPart(view->count, f < static_cast<float>(min));
    }
    ShowPart(minimumCheckBox, hasMinimum && f >= static_cast<float>(min));

    progressBar.SetProgress(f, static_cast<float>(max));

    if (LText* text = description.Get()) {
        // The order of the tests decides the text. A bank below its minimum gets TextNoMinimum
        // even after its end has passed, and a full bank past its end gets TextLastChance, since
        // the end is tested before the maximum. TextFull remains when no test matches.
        const Lkey<>* key = &TextFull;
        if (f < static_cast<float>(min)) {
            key = &TextNoMinimum;
        } else if (offerInfo->ends.Passed()) {
            key = &TextLastChance;
        } else if (f < static_cast<float>(max)) {
            key = &TextInProgress;
        }
        text->SetText(PiggyText(*key));
    }

    const IPurchaseData* product = nullptr;
    // Only the first purchase of the record is sold here; with none, product stays null and is
    // still passed on, so that the button does not keep an earlier product.
    if (offerInfo->purchases.has_value() && !offerInfo->purchases->empty()) product = offerInfo->purchases->front();
    if (PurchaseButtonPair* pair = purchaseButton.Get()) {
        pair->SetProduct(product);
        pair->set_purchasable(f >= static_cast<float>(min));
    }
    if (TamrowerBonusWidget* widget = tamrowBonusWidget.Get()) widget->SetProduct(product);
    currentPurchase = product;
}

// The base refresh runs even when SetData has just closed the screen.
void PiggybankOfferScreen::Refresh() {
    SetData(data);
    OfferScreen::Refresh();
}

void PiggybankOfferScreen::Help() { (void)FullScreenHelpScreen::ShowFullScreenHelp(helpPage); }

void PiggybankOfferScreen::DisabledClick(engine::ui::Button& clickedButton) {
    (void)TextTooltip::Show(PiggyText(MessageBoxNoMinimum), clickedButton.Owner().Get<engine::ui::UiRect>(), nullptr, nullptr,
                            TooltipPosition::Top);
}

// With a minimum of 300 and a maximum of 1200, a fill of 299.5 refuses, 500 asks and 1200 buys
// without asking. The fill is read once, before the box opens, and no member of the screen is
// touched after the first wait.
korv::Task<bool> PiggybankOfferScreen::ConfirmPurchaseClick(engine::ui::Button&) {
    const float f = fill();
    if (f < static_cast<float>(minimum())) co_return false;
    if (f >= static_cast<float>(maximum())) co_return true;
    auto box = std::make_shared<MessageBoxPopupParams>(PiggyText(MessageBoxNoMaximum), PiggyText(GlobalKeys::Warning));
    box->ok = PiggyText(GlobalKeys::Ok);
    box->cancel = PiggyText(GlobalKeys::Cancel);
    MessageBoxPopup* shown = co_await MessageBoxPopup::Show(box).ShowTask();
    // The first wait yields the box and the second its answer. A box that could not be shown
    // counts as a refusal.
    if (shown == nullptr) co_return false;
    co_return co_await static_cast<UIScreen<bool>&>(*shown);
}

bool PiggybankOfferScreen::ShouldSuppressPaymentComplete(const IPurchaseData* purchase,
                                                         const std::vector<configs::ItemStack>&, bool& showDefault) {
    showDefault = true;
    // The null test matters because currentPurchase is null for a record that sells nothing, and
    // two nulls would otherwise pass as the bank's own purchase.
    return purchase != nullptr && purchase == currentPurchase;
}

OfferScreen::Purchases PiggybankOfferScreen::GetCurrentImpressions(const configs::OfferInfo& record) {
    return record.purchases.value_or(Purchases{});
}

void RegisterPiggybankOfferScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<PiggybankOfferScreen>("PiggybankOfferScreen", "tamrows::client::PiggybankOfferScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&PiggybankOfferScreen::KeyClass));
}

void RegisterPiggybankOfferScreenTypes(engine::content::ContentTypes& types) {
    types.Component<PiggybankOfferScreen>("PiggybankOfferScreen");
    types.Invokable<PiggybankOfferScreen>("Help", &PiggybankOfferScreen::Help);
    OfferScreenFactory::Register(OfferScreenFactory::Row::PiggyBank,
                                 OfferScreenFactory::Generic<PiggybankOfferScreen, configs::PiggyBankOffer>());
}

}  // namespace tamrows::client
