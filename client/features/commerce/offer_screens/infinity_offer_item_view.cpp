/*
 * Draws one position of an infinity offer's row and turns taps on it into either a request to the
 * screen or a tooltip. SetData does the main work: it compares the position with the screen's
 * active one, sorts the entry into package, free gift, priced gift or empty, and switches the
 * parts to match. The click handlers then rely on the isActive and entry it stored. Views are
 * filled again with other entries, so SetData first undoes what animations and earlier taps left
 * behind. Taking an entry changes nothing in the row here; that is left to the screen.
 */
#include "client/features/commerce/offer_screens/infinity_offer_item_view.h"

#include <memory>
#include <utility>

#include "client/features/commerce/offer_screens/infinity_offer_screen.h"
#include "client/gui/core/show_part.h"
#include "client/kernel/user_global.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "shared/economy/global_keys.h"

namespace tamrows::client {

namespace {

// A group the scene does not have is skipped, so callers need no check of their own.
void SetAlpha(const engine::core::ObjectRef<engine::ui::UiGroup>& group, float alpha) {
    if (engine::ui::UiGroup* found = group.Get()) found->alpha = alpha;
}

// The text tooltip over the button, above it.
void ShowTooltipAt(const engine::core::Component& button, const korv::localization::Lkey<>& key) {
    (void)TextTooltip::Show(std::make_shared<korv::localization::Lkey<>>(key), button.Owner().Get<engine::ui::UiRect>(), nullptr,
                            nullptr, TooltipPosition::Top);
}

}  // namespace

// The cast gives null both for an entry without a purchase and for a purchase that has no store
// side.
const IPurchaseData* InfinityOfferItemView::PurchaseOf(const configs::InfinityOfferEntry& entry) {
    return dynamic_cast<const IPurchaseData*>(entry.purchase);
}

korv::localization::StaticKeyClass InfinityOfferItemView::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "InfinityOfferItemView";
    type.fields = {StaticKeyField::Key("TooltipText", TooltipText)};
    return type;
}

// The members are listed by hand: a new authored field has to be added here, or copies start with
// its default. The click listeners and disabledTaps_ are left out on purpose, so that a copy does
// not answer taps on the original's buttons. The rewards list takes the view and two settings, not
// the elements already made.
InfinityOfferItemView::InfinityOfferItemView(const InfinityOfferItemView& other)
    : BoundView<InfinityOfferScreen>(other),
      IDataView<configs::InfinityOfferEntry>(other),
      freeButton(other.freeButton),
      inactiveButtonSprite(other.inactiveButtonSprite),
      activeBg(other.activeBg),
      inactiveBg(other.inactiveBg),
      purchaseButton(other.purchaseButton),
      tamrowBonusWidget(other.tamrowBonusWidget),
      rewardsList(other.rewardsList.view.Get()),
      lockIcon(other.lockIcon),
      doneGroup(other.doneGroup),
      unlockAnim(other.unlockAnim),
      dissappearAnim(other.dissappearAnim),
      dissappearAnimDone(other.dissappearAnimDone),
      canvasGroup(other.canvasGroup),
      arrowCanvasGroup(other.arrowCanvasGroup),
      glowCanvasGroup(other.glowCanvasGroup),
      currencyButton(other.currencyButton),
      currencyPrice(other.currencyPrice),
      entry(other.entry),
      isActive(other.isActive),
      Rewards(other.Rewards) {
    rewardsList.separator = other.rewardsList.separator;
    rewardsList.reverseOrder = other.rewardsList.reverseOrder;
}

void InfinityOfferItemView::OnCreated() {
    freeClick_.Listen(freeButton.Get() != nullptr ? &freeButton->Owner() : nullptr, [this] { OnFreeButtonClick(); });
    currencyClick_.Listen(currencyButton.Get() != nullptr ? &currencyButton->Owner() : nullptr, [this] { OnCurrencyButtonClick(); });
    if (PurchaseButtonPair* pair = purchaseButton.Get()) {
        disabledTaps_.subscription = pair->disabledClick().Subscribe([this](engine::ui::Button& button) { DisabledClick(button); },
                                                                     "InfinityOfferItemView");
    }
}

// Besides SetData, the screen calls this when an unlock or shift has ended. It makes the arrow
// opaque again, so a caller that wants the arrow hidden must do so afterwards.
void InfinityOfferItemView::ResetView() {
    SetAlpha(canvasGroup, 1);
    SetAlpha(arrowCanvasGroup, 1);
    SetAlpha(glowCanvasGroup, 0);
    Owner().localScale = {1, 1, 1};
    if (engine::core::SceneObject* lock = lockIcon.Get()) lock->localScale = {1, 1, 1};
}

void InfinityOfferItemView::SetData(configs::InfinityOfferEntry data, int index) {
    InfinityOfferScreen* screen = owner();
    // The active position is read from the screen now and not tracked later, so the screen has to
    // set it before it fills the row.
    isActive = screen != nullptr && index == screen->activeOfferNo();
    entry = std::move(data);
    ResetView();
    Rewards = entry.freeRewards;

    const IPurchaseData* purchase = PurchaseOf(entry);
    ShowPart(tamrowBonusWidget, purchase != nullptr);
    ShowPart(purchaseButton, purchase != nullptr);
    if (purchase != nullptr) {
        if (PurchaseButtonPair* pair = purchaseButton.Get()) {
            pair->SetProduct(purchase);
            // On a position that is not active, taps on the pair arrive through disabledClick and
            // end in the tooltip.
            pair->set_purchasable(isActive);
        }
        if (TamrowerBonusWidget* widget = tamrowBonusWidget.Get()) widget->SetProduct(purchase);
    }

    // An empty entry has no purchase either, so it is ruled out here. It then gets neither gift
    // button and shows the done mark instead. A gift with a price gets the currency button, one
    // without a price the free button.
    const bool free = entry.purchase == nullptr && !entry.IsEmpty();
    const bool priced = entry.price.exists();
    if (engine::ui::Button* button = currencyButton.Get()) {
        button->Owner().SetActive(free && priced);
        if (free && priced) {
            if (ItemStackView* price = currencyPrice.Get()) price->SetData(entry.price);
        }
    }
    if (engine::ui::Button* button = freeButton.Get()) {
        button->Owner().SetActive(free && !priced);
        if (free && !priced) {
            if (auto* image = button->Owner().Get<engine::ui::SpriteImage>()) {
                // A null override brings back the button's authored sprite. The mesh is marked
                // because the image has to be rebuilt to show the change.
                image->overrideSprite = isActive ? nullptr : inactiveButtonSprite.get();
                image->MarkMeshDirty();
            }
            // OnFreeButtonClick switches this off, so a view that is filled again needs it back
            // on. It is on for entries not yet active too, since their taps have to reach the
            // tooltip.
            button->interactable = true;
        }
    }

    ShowPart(activeBg, isActive);
    ShowPart(inactiveBg, !isActive);
    ShowPart(doneGroup, entry.IsEmpty());
    if (entry.purchase != nullptr) {
        rewardsList.SetData(entry.purchase->GetRewards());
    } else {
        rewardsList.SetData(entry.freeRewards);
    }
    // With position 1 active in a row of four, positions 2 and 3 show the lock while 0 and 1 do
    // not.
    ShowPart(lockIcon, screen != nullptr && index > screen->activeOfferNo());
}

void InfinityOfferItemView::OnFreeButtonClick() {
    engine::ui::Button* button = freeButton.Get();
    if (button == nullptr) return;
    if (!isActive) {
        ShowTooltipAt(*button, TooltipText);
        return;
    }
    if (InfinityOfferScreen* screen = owner()) screen->InteractWithOffer();
    // The button is looked up again because the call above runs screen code in between. Switching
    // it off keeps a second tap from sending another request before the row is refreshed.
    if (engine::ui::Button* still = freeButton.Get()) still->interactable = false;
}

void InfinityOfferItemView::OnCurrencyButtonClick() {
    engine::ui::Button* button = currencyButton.Get();
    if (button == nullptr) return;
    // This test comes before the price, so a locked entry explains the order of the chain even to
    // a player who could not pay for it.
    if (!isActive) {
        ShowTooltipAt(*button, TooltipText);
        return;
    }
    if (UserGlobal::Enough(entry.price, false)) {
        if (InfinityOfferScreen* screen = owner()) screen->InteractWithOffer();
        return;
    }
    ShowTooltipAt(*button, GlobalKeys::NotEnoughItems);
}

void InfinityOfferItemView::DisabledClick(engine::ui::Button& button) { ShowTooltipAt(button, TooltipText); }

// This changes looks alone: isActive keeps its value until the next SetData, which sets both
// backgrounds from it again.
void InfinityOfferItemView::OnAnimationChangeBg() {
    ShowPart(activeBg, true);
    ShowPart(inactiveBg, false);
}

}  // namespace tamrows::client
