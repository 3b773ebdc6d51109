#include "client/characters/ai/character_services.h"

#include "client/characters/ai/character_entity_behaviour.h"
#include "client/widgets/tooltips/floating_icon.h"
#include "client/widgets/tooltips/floating_text.h"
#include "client/world/game_scene.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_services.h"
#include "shared/configs/catalog/world/scene_data.h"

namespace tamrows::client {

void InstallCharacterServices(WorldServices& world) {
    world.setUpHelper = [](EntityController& helper, std::int32_t index) {
        CharacterEntityBehaviour* character = helper.GetBehaviour<CharacterEntityBehaviour>();
        if (character == nullptr) return;
        // Helper number `index` is the scene config's helper of that index: without its config a
        // helper would answer no tap and ignore the registry's changes.
        if (character->character == nullptr) {
            const GameScene* scene = helper.scene();
            const std::shared_ptr<configs::SceneData> config = scene != nullptr ? scene->attachedSceneData.Get() : nullptr;
            if (config != nullptr && index >= 0 && static_cast<std::size_t>(index) < config->helpers.size()) {
                character->character = config->helpers[static_cast<std::size_t>(index)];
                // The config's own lines are taken now that the character has its config.
                if (character->character != nullptr) character->chatter.Create(*character);
            }
        }
        character->InitAsRandomHelper(index);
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
