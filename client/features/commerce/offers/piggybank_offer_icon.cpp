/*
 * Draws the piggy bank's HUD icon from the bound client offer and its live record. SetData keeps
 * the offer and works out the bank's instance, on which the full label depends. Refresh runs the
 * same path again with the kept offer, and the tap and the fly-target test read that offer too.
 */
#include "client/features/commerce/offers/piggybank_offer_icon.h"

#include <utility>

#include "client/features/commerce/offer_screens/piggybank_offer_screen.h"
#include "client/features/commerce/offers/offer_kinds.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/localization_utils.h"
#include "client/visuals/content/global_content_extensions.h"

namespace tamrows::client {

namespace {

korv::localization::StaticKeyClass PiggyIconKeys(const char* name, korv::localization::Lkey<>& full) {
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = name;
    type.fields = {korv::localization::StaticKeyField::Key("Full", full)};
    return type;
}

}  // namespace

korv::localization::StaticKeyClass PiggyBankCashIcon::KeyClass() { return PiggyIconKeys("PiggyBankCashIcon", Full); }
korv::localization::StaticKeyClass PiggyBankEnergyIcon::KeyClass() { return PiggyIconKeys("PiggyBankEnergyIcon", Full); }

void PiggybankOfferBaseScreenIcon::SetData(std::shared_ptr<PiggybankActiveOffer> data) {
    offer = std::move(data);
    variant.reset();
    // An incomplete offer leaves variant empty and the widgets as last drawn, but it stays bound,
    // so a later Refresh can draw it.
    if (offer == nullptr || offer->piggyOffer == nullptr || offer->info == nullptr) return;
    const configs::OfferInfo& record = *offer->info;
    variant = offer->piggyOffer->GetInstance(record);
    if (LText* label = timer.Get()) label->SetText(LocalizationUtils::TimeLeftString(record.ends));
    // Without an instance the label hides; with a maxReward of 500 it stays hidden at 499.5 and
    // shows at 500.
    ShowPart(fullTextGroup, variant.has_value() && record.f >= static_cast<float>(variant->maxReward));
    if (LText* label = fullText.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(GetFullText()));
    const configs::CalendarOfferStyle style = offer->piggyOffer->GetStyleFromInfo(&record);
    if (engine::ui::SpriteImage* image = icon.Get(); image != nullptr && !style.IsDefault()) {
        GlobalContentExtensions::SetIcon(*image, style.icon);
    }
}

// The parameter is taken by value, so SetData moves a copy back into the member, not the member
// into itself.
void PiggybankOfferBaseScreenIcon::Refresh() { SetData(offer); }

void PiggybankOfferBaseScreenIcon::OnPointerClick(engine::ui::PointerData&) {
    if (offer != nullptr && offer->piggyOffer != nullptr) (void)PiggybankOfferScreen::Show(offer->piggyOffer);
}

bool PiggybankOfferBaseScreenIcon::IsFlyTargetFor(const configs::ItemStack& stack) const {
    return offer != nullptr && offer->offer != nullptr && stack.ItemId() == offer->offer->itemId;
}

}  // namespace tamrows::client
