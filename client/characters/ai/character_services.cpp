#include "client/characters/ai/character_services.h"

#include "client/characters/ai/character_entity_behaviour.h"
#include "client/widgets/tooltips/floating_icon.h"
#include "client/widgets/tooltips/floating_text.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_services.h"

namespace tamrows::client {

void InstallCharacterServices(WorldServices& world) {
    world.setUpHelper = [](EntityController& helper, std::int32_t index) {
        if (CharacterEntityBehaviour* character = helper.GetBehaviour<CharacterEntityBehaviour>()) character->InitAsRandomHelper(index);
    };
    FloatingText::characterIdle = [](EntityController& entity) {
        const CharacterEntityBehaviour* character = entity.GetBehaviour<CharacterEntityBehaviour>();
        return character != nullptr && character->idle;
    };
    FloatingIcon::playCharacterAnimation = [](EntityController& entity, std::int32_t animation) {
        if (CharacterEntityBehaviour* character = entity.GetBehaviour<CharacterEntityBehaviour>()) {
            character->PlayAnimation(static_cast<configs::CharacterAnimationType>(animation));
        }
    };
}

}  // namespace tamrows::client
