/*
 * Helpers for relation screens: one loads a character's emotion sprite into a picture, the other
 * ends a reservation's stay on a screen, by reward flight or by release.
 */
#include "client/features/retention/relations/relation_screen_parts.h"

#include "client/gui/core/bundler_image_utils.h"
#include "client/kernel/resource_fake_system.h"

namespace tamrows::client {

void ShowCharacterEmotion(engine::ui::SpriteImage* picture, const configs::CharacterData* character,
                          configs::CharacterData::Emotion emotion) {
    if (picture == nullptr || character == nullptr) return;
    BundlerImageUtils::SetSpriteAsync(*picture, SpriteReference(character->GetSprite(emotion).assetGuid));
}

void FlyListedRewards(const ItemStackList& list, const std::shared_ptr<ResourceFake>& reservation) {
    if (reservation == nullptr) return;
    // With no listed view there is nothing to fly from, so the reservation is released here.
    if (list.Elements().empty()) {
        reservation->Dispose();
        return;
    }
    list.SpawnRewards(reservation);
}

}  // namespace tamrows::client
