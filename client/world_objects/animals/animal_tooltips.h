#pragma once

namespace tamrows::client {

class AnimalEntityBehaviour;
class EntityBehaviour;

// The animal tooltips over an entity, declared here for the animals and the trough that open them
// and defined with the tooltips (tooltips/), which read the animals. Main thread.
// The recharge tooltip over an animal out of charges; its button recharges it.
void ShowRechargeAnimalTooltip(AnimalEntityBehaviour& animal);
// The food tooltip: an animal's own food, or every animal food over any other entity.
void ShowAnimalFeedTooltip(EntityBehaviour& entity);

}  // namespace tamrows::client
