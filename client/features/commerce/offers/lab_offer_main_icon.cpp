/*
 * Turns the lab config's number of ready awards into a badge, and a rise in that number into two
 * banners. SetData picks the config and refreshes; later refreshes compare the new count with
 * awardCount, kept from the refresh before. The offers' HUD icon components are registered at the
 * end.
 */
#include "client/features/commerce/offers/lab_offer_main_icon.h"

#include <optional>
#include <utility>

#include "client/features/commerce/offer_screens/lab_offer_screen.h"
#include "client/features/commerce/offers/energy_marathon_hud_icon.h"
#include "client/features/commerce/offers/offer_kinds.h"
#include "client/features/commerce/offers/piggybank_offer_icon.h"
#include "client/gui/text/localization_utils.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "engine/content/content_types.h"

namespace tamrows::client {

namespace {

// A lab progress banner at the icon: the tube-points icon of the step's tube with its points.
void ShowLabBanner(LabOfferMainIcon& icon, const configs::LabOffer& offer, const configs::LabOffer::LabOfferStep& step, bool isNew) {
    std::shared_ptr<Icon> points = offer.GetTubePointsIcon(step.type);
    auto banner = std::make_shared<MainScreenNotificationGenericProgress>(
        &icon.Owner(), std::make_shared<korv::localization::Lkey<>>(LabOfferScreen::ProgressText), points);
    banner->hasCheckmark = !isNew;
    banner->isNew = isNew;
    banner->SetResource(points, korv::localization::LString::FromInt(step.rewardCount));
    banner->Show();
}

}  // namespace

void LabOfferMainIcon::SetData(std::shared_ptr<LabActiveOffer> data) {
    labOffer = data != nullptr ? std::dynamic_pointer_cast<configs::LabOffer>(data->offer) : nullptr;
    if (LText* label = timer.Get(); label != nullptr && data != nullptr && data->info != nullptr) {
        label->SetText(LocalizationUtils::TimeLeftString(data->info->ends));
    }
    Refresh();
}

void LabOfferMainIcon::Refresh() {
    std::int32_t count = 0;
    // CanTakeAward writes count through its parameter; the reset below makes a refusal read as 0,
    // whatever was left there.
    const bool ready = labOffer != nullptr && labOffer->CanTakeAward(count);
    if (!ready) count = 0;
    if (LText* label = countText.Get()) {
        // The badge is reached through the label's parent, so moving the label in the hierarchy
        // changes what gets hidden.
        if (engine::core::SceneObject* badge = label->Owner().Parent()) badge->SetActive(ready);
        label->SetText(korv::localization::LString::FromText(std::to_string(count)));
    }
    const std::int32_t previous = awardCount;
    awardCount = count;
    // The first refresh only records a baseline, since previous is -1. Past this line count is at
    // least 1, which needs a ready award, so labOffer is not null: going from 1 to 2 announces,
    // from 2 to 2 or 2 to 1 does not.
    if (previous < 0 || previous >= count) return;
    std::optional<configs::LabOffer::LabOfferStep> current, next;
    labOffer->GetTooltipRewards(current, next);
    ShowLabBanner(*this, *labOffer, current.value_or(configs::LabOffer::LabOfferStep{}), false);
    ShowLabBanner(*this, *labOffer, next.value_or(configs::LabOffer::LabOfferStep{}), true);
}

void LabOfferMainIcon::OnPointerClick(engine::ui::PointerData&) {
    awardCount = 0;
    LabOfferScreen::Show(labOffer);
}

void RegisterOfferHudIconTypes(engine::content::ContentTypes& types) {
    types.Component<LabOfferMainIcon>("LabOfferMainIcon");
    types.Component<EnergyMarathonHudIcon>("EnergyMarathonHudIcon");
    types.Component<PiggyBankCashIcon>("PiggyBankCashIcon");
    types.Component<PiggyBankEnergyIcon>("PiggyBankEnergyIcon");
}

}  // namespace tamrows::client
