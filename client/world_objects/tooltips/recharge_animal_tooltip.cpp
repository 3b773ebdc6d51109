/*
 * Fills a tooltip over an animal with its caption and recharge price, and starts the recharge on a
 * click. SetData keeps the animal, and RechargeClick reads it back later, so without a live animal
 * a click only closes the tooltip.
 */
#include "client/world_objects/tooltips/recharge_animal_tooltip.h"

#include <optional>

#include "client/world_objects/animals/animal_entity_behaviour.h"
#include "client/world_objects/animals/animal_tooltips.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

korv::localization::StaticKeyClass RechargeAnimalTooltip::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "RechargeAnimalTooltip";
    // The names given here are paired by hand with the static keys, so a new key in the class
    // needs an entry here too.
    type.fields = {StaticKeyField::Key("NoCharges", NoCharges), StaticKeyField::Key("Recharge", Recharge)};
    return type;
}

GUIPromise<RechargeAnimalTooltip> RechargeAnimalTooltip::Show(AnimalEntityBehaviour& owner) {
    return ShowRaw<RechargeAnimalTooltip>(owner, {}, {}, ShowTooltipMode::Normal);
}

void RechargeAnimalTooltip::SetData(AnimalEntityBehaviour& owner) {
    animal = &owner;
    const std::shared_ptr<configs::AnimalData> config = owner.animalData();
    if (LText* label = header.Get(); label != nullptr && config) {
        // The caption is passed as a pointer into the config, together with the shared pointer
        // that owns it.
        label->SetText(korv::localization::LStringPtr(config, &config->caption));
    }
    if (ItemStackView* view = rechargeCost.Get()) {
        // No price: the server would refuse a recharge, so none is shown.
        const std::optional<configs::ItemStack> price = owner.RechargePrice();
        view->SetData(price.value_or(configs::ItemStack::None));
    }
}

void RechargeAnimalTooltip::RechargeClick() {
    // The task is handed to Eat because this handler returns without waiting for it; the tooltip
    // closes whether or not the recharge succeeds.
    if (AnimalEntityBehaviour* owner = animal.Get()) AwaitableExtensions::Eat(owner->Recharge());
    Close();
}

// Drops the promise from Show, so callers cannot wait for the tooltip.
void ShowRechargeAnimalTooltip(AnimalEntityBehaviour& animal) { (void)RechargeAnimalTooltip::Show(animal); }

}  // namespace tamrows::client
