/*
 * Passes the type registry to the avatar, character AI, clothing and cutscene registrations in
 * turn, so that a single call adds all four groups to it.
 */
#include "client/characters/client_character_types.h"

#include "client/characters/ai/character_ai_types.h"
#include "client/characters/avatar/avatar_services.h"
#include "client/characters/clothing/character_services.h"
#include "client/characters/cutscenes/cutscene_screen.h"

namespace tamrows::client {

void RegisterClientCharacterTypes(engine::content::ContentTypes& types) {
    RegisterAvatarTypes(types);
    RegisterCharacterAiTypes(types);
    RegisterClothingTypes(types);
    RegisterCutsceneTypes(types);
}

}  // namespace tamrows::client
