#include "client/characters/clothing/character_services.h"

namespace tamrows::client {

CharacterServices& CharacterServices::Current() {
    static CharacterServices services;
    return services;
}

void CharacterServices::Reset() { Current() = CharacterServices(); }

}  // namespace tamrows::client
