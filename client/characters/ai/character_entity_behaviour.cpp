#include "client/characters/ai/character_entity_behaviour.h"

#include "shared/framework/core/logger.h"

namespace tamrows::client {

std::shared_ptr<IRoutine> CharacterEntityBehaviour::GetScript(const std::string& name, EntityController*) {
    korv::Logger::Current().LogWarning("Character " + Owner().name + " has no scripted command " + name);
    return nullptr;
}

}  // namespace tamrows::client
