/*
 * Compares the labor a craft building needs with the labor still free, and lets the player confirm
 * or ask for the power station hint. ConfirmPaidLabor opens the screen with a callback that runs
 * Fill, which reads the totals from the read-only CraftRecipes instance and writes them to the
 * labels.
 */
#include "client/screens/home/production/not_enough_labor_screen.h"

#include "client/screens/home/common/home_services.h"
#include "client/screens/home/production/detail/production_flow.h"
#include "client/widgets/tooltips/power_tooltip.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/home/craft_recipes.h"

namespace tamrows::client {

using korv::localization::LString;

korv::localization::StaticKeyClass NotEnoughLaborScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "NotEnoughLaborScreen";
    type.fields = {StaticKeyField::Key("NotEnoughPowerText", NotEnoughPowerText)};
    return type;
}

GUIPromise<NotEnoughLaborScreen> NotEnoughLaborScreen::ConfirmPaidLabor(const std::shared_ptr<configs::CraftBuildingData>& building) {
    // The lambda holds the shared pointer by value, so the building stays alive until the screen
    // is filled. With a null building the screen opens without being filled.
    return ShowRaw<NotEnoughLaborScreen>([building](NotEnoughLaborScreen& screen) {
        if (building != nullptr) screen.Fill(*building);
    });
}

void NotEnoughLaborScreen::Fill(const configs::CraftBuildingData& building) {
    const modules::CraftRecipes& recipes = modules::CraftRecipes::InstanceReadonly();
    // With maxLabor 10 and labor 7, 3 are free: a building that needs 5 gets the unavailable
    // color, while a need of exactly 3 still counts as available.
    const std::int32_t free = recipes.maxLabor - recipes.labor;
    if (LText* label = neededPower.Get()) label->SetText(LString::FromInt(building.labor));
    if (LText* label = freePower.Get()) {
        label->SetText(LString::FromInt(free));
        label->color = free < building.labor ? production_detail::PowerUnavailableColor() : production_detail::PowerAvailableColor();
    }
    if (LText* label = totalPower.Get()) label->SetText(GlobalKeys::SlashValue[static_cast<float>(recipes.maxLabor)]);
    if (LText* label = powerText.Get()) {
        label->SetText(PowerTooltip::PowerNeededText[std::make_shared<korv::localization::Lkey<>>(building.caption)]);
    }
    if (LText* label = message.Get()) label->SetText(NotEnoughPowerText[0]);
}

void NotEnoughLaborScreen::OnCreated() {
    UIScreen<bool>::OnCreated();
    confirmClick_.Listen(confirmButton, [this] { Confirm(); });
    takeClick_.Listen(takeButton, [this] { OnTakeButtonClicked(); });
}

void NotEnoughLaborScreen::OnTakeButtonClicked() { HomeServices::Current().powerStationHint(); }

}  // namespace tamrows::client
