#pragma once

#include <memory>

#include "client/widgets/item_stack_list.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/progression/characters.h"

namespace tamrows::client {

class ResourceFake;

// What the relations' reward screens share. Main thread.
// Loads the character's picture for the emotion (its extra head of that emotion, else its head).
void ShowCharacterEmotion(engine::ui::SpriteImage* picture, const configs::CharacterData* character,
                          configs::CharacterData::Emotion emotion);
// Hands a screen's reservation to the flight of its listed stacks: one icon from each shown view to
// the HUD, each view hidden once its icon is out. A list that shows nothing has nothing to carry
// the reservation, so it is released instead. Nothing without a reservation.
void FlyListedRewards(const ItemStackList& list, const std::shared_ptr<ResourceFake>& reservation);

}  // namespace tamrows::client
