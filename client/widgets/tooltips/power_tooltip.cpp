/*
 * Compares the power a building needs with the labor the craft recipes have left, and picks the
 * title and colour by the result. Show packs its first two arguments into the pair that SetData
 * reads, and KeyClass lists the texts used here under their field names.
 */
#include "client/widgets/tooltips/power_tooltip.h"

#include "shared/economy/global_keys.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

using korv::localization::LString;
using korv::localization::LStringPtr;

GUIPromise<PowerTooltip> PowerTooltip::Show(std::int32_t powerNeeded, LStringPtr buildingName, engine::ui::UiRect* target,
                                            engine::core::SceneObject* container, TooltipPosition position) {
    return GlobalToolTip::ShowRaw<PowerTooltip>(Data{powerNeeded, std::move(buildingName)}, target, container, position);
}

korv::localization::StaticKeyClass PowerTooltip::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "PowerTooltip";
    type.fields = {StaticKeyField::Key("PowerTooltipEnoughTitle", PowerTooltipEnoughTitle),
                   StaticKeyField::Key("PowerTooltipNotEnoughTitle", PowerTooltipNotEnoughTitle),
                   StaticKeyField::Key("PowerNeededText", PowerNeededText)};
    return type;
}

void PowerTooltip::SetData(Data data) {
    // Without a profile the labels keep the texts they had.
    if (korv::Profile::current() == nullptr) return;
    const modules::CraftRecipes& recipes = modules::CraftRecipes::InstanceReadonly();
    // With maxLabor 20 and labor 15, free is 5: a need of 5 is still enough, a need of 6 is a
    // shortage.
    const std::int32_t free = recipes.maxLabor - recipes.labor;
    const bool shortage = free < data.first;
    const engine::math::Color colour = shortage ? unavailableColor : availableColor;
    if (LText* label = title.Get()) {
        label->SetSelectionColor(colour);
        // Both title keys take an int, but their texts have no placeholder for it, so the 0 does
        // not show.
        label->SetText((shortage ? PowerTooltipNotEnoughTitle : PowerTooltipEnoughTitle)[0]);
    }
    if (LText* label = neededPower.Get()) label->SetText(LString::FromInt(data.first));
    if (LText* label = freePower.Get()) {
        label->SetText(LString::FromInt(free));
        label->color = colour;
    }
    if (LText* label = totalPower.Get()) label->SetText(GlobalKeys::SlashValue[static_cast<float>(recipes.maxLabor)]);
    if (LText* label = powerText.Get()) label->SetText(PowerNeededText[data.second]);
}

}  // namespace tamrows::client
