#include "client/characters/ai/character_entity_behaviour.h"

#include "client/characters/ai/character_script.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

std::shared_ptr<IRoutine> CharacterEntityBehaviour::GetScript(const std::string& name, EntityController* target) {
    auto* scripts = dynamic_cast<StateScript::ICharacterScript*>(scriptCollection.Get());
    if (scripts == nullptr) {
        for (engine::core::Component* component : Owner().Components()) {
            if ((scripts = dynamic_cast<StateScript::ICharacterScript*>(component)) != nullptr) {
                scriptCollection = engine::core::ObjectRef<engine::core::Component>(component);
                break;
            }
        }
    }
    if (scripts == nullptr) {
        auto& added = Owner().Add<StateScript::CharacterScript>();
        scriptCollection = engine::core::ObjectRef<engine::core::Component>(&added);
        scripts = &added;
    }
    std::shared_ptr<IRoutine> routine = scripts->GetCommand(name, *this, target);
    if (!routine) korv::Logger::Current().LogWarning("Character " + Owner().name + " has no scripted command " + name);
    return routine;
}

}  // namespace tamrows::client
