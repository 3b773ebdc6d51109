/*
 * Shows the dice count and the progress bar of a luck-dice offer, reading both afresh at each
 * refresh. SetData stores the offer and refreshes; the config is looked up through DiceOfferOf at
 * each use, so an offer of another kind counts as no dice. prevCounter carries the last count to
 * the next refresh, which decides on the banner.
 */
#include "client/features/commerce/offers/luck_dice_hud_icon.h"

#include <utility>

#include "client/features/commerce/offer_screens/luck_dice_offer_screen.h"
#include "client/features/commerce/offers/offer_kinds.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/localization_utils.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "engine/content/content_types.h"
#include "shared/configs/live/offers/luck_dice_offer.h"

namespace tamrows::client {

namespace {

std::shared_ptr<configs::LuckDiceOffer> DiceOfferOf(const LuckDiceActiveOffer* offer) {
    return offer != nullptr ? std::dynamic_pointer_cast<configs::LuckDiceOffer>(offer->offer) : nullptr;
}

}  // namespace

void LuckDiceHudIcon::SetData(std::shared_ptr<LuckDiceActiveOffer> data) {
    offer = std::move(data);
    if (LText* label = timer.Get(); label != nullptr && offer != nullptr && offer->info != nullptr) {
        label->SetText(LocalizationUtils::TimeLeftString(offer->info->ends));
    }
    Refresh();
}

void LuckDiceHudIcon::Refresh() {
    const std::shared_ptr<configs::LuckDiceOffer> dice = DiceOfferOf(offer.get());
    const std::int32_t count = dice != nullptr ? dice->resourceCount() : 0;
    // A new group of five: 1, 6, 11, ... dice.
    if (prevCounter >= 0 && (prevCounter + 4) / 5 < (count + 4) / 5) {
        // Rounding up by five gives the group: 5 to 6 dice goes from 9 / 5 = 1 to 10 / 5 = 2 and
        // announces, 6 to 10 stays at 2 and does not. Entering a higher group means count is above
        // 0, so dice is not null here.
        std::make_shared<MainScreenNotificationGenericProgress>(&Owner(), nullptr, dice->diceIcon)->Show();
    }
    // Stored only after the comparison above, which needs the old count.
    prevCounter = count;
    ShowPart(counterGroup, count > 0);
    if (LText* label = counterText.Get()) label->SetText(korv::localization::LString::FromInt(count));
    bar.SetProgress(offer != nullptr && offer->info != nullptr ? offer->info->f : 0.0f, 1);
    CustomizableMainScreenIcon::Refresh();
}

bool LuckDiceHudIcon::IsFlyTargetFor(const configs::ItemStack& stack) const {
    const std::shared_ptr<configs::LuckDiceOffer> dice = DiceOfferOf(offer.get());
    return dice != nullptr && stack.ItemId() == dice->itemId;
}

void LuckDiceHudIcon::OnPointerClick(engine::ui::PointerData&) {
    if (std::shared_ptr<configs::LuckDiceOffer> dice = DiceOfferOf(offer.get())) (void)LuckDiceOfferScreen::Show(std::move(dice));
}

void RegisterLuckDiceHudIconTypes(engine::content::ContentTypes& types) { types.Component<LuckDiceHudIcon>("LuckDiceHudIcon"); }

}  // namespace tamrows::client
