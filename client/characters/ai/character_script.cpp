/*
 * Turns entity references into live controllers and starts character scripts by name. GetCommand
 * records who runs the script and at whom it aims, finds the entry among the character's own and
 * then the global ones, and executes its top-level command. Commands do not receive the scope or
 * the target as arguments: they read them back from the component, so both must be stored before
 * anything executes.
 */
#include "client/characters/ai/character_script.h"

#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters/ai/character_script_commands.h"
#include "client/characters/avatar/player_avatar.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_controller.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client::StateScript {

// Callers must be ready for a null answer. Each case returns, so the throw is reached just by a
// number outside the enumerators, for example 7.
EntityController* EntityControllerReference::Resolve(const CharacterScript& script) const {
    switch (reference) {
        case EntityControllerReferenceType::Fixed:
            return entity.Get();
        case EntityControllerReferenceType::ScriptTarget:
            return script.targetEntity.Get();
        case EntityControllerReferenceType::Self:
            return script.action.Get();
        case EntityControllerReferenceType::Player: {
            PlayerAvatar* avatar = nullptr;
            if (!PlayerAvatar::TryGetInstance(avatar)) return nullptr;
            return avatar->EntityBehaviour::controller();
        }
    }
    throw korv::ArgumentOutOfRangeException("reference", "Specified argument was out of the range of valid values.");
}

// Judges the authored value alone, without a script: a Player reference is not null here even
// while Resolve answers none for lack of an avatar.
bool EntityControllerReference::IsNull() const {
    return reference == EntityControllerReferenceType::Fixed && entity.Get() == nullptr;
}

std::string EntityControllerReference::ToString() const {
    switch (reference) {
        case EntityControllerReferenceType::Player:
            return "Аватар игрока";
        case EntityControllerReferenceType::Self:
            return "Сам персонаж";
        case EntityControllerReferenceType::ScriptTarget:
            return "Цель скрипта";
        case EntityControllerReferenceType::Fixed:
            break;
    }
    // A kind outside the enumerators also lands here and is described by its entity, where Resolve
    // would throw.
    const EntityController* fixed = entity.Get();
    return fixed != nullptr ? fixed->Owner().name : "(Цель не указана)";
}

bool CharacterScript::skipMode() const {
    const EntityController* scope = action.Get();
    return scope != nullptr && scope->behaviourSkipMode();
}

void CharacterScript::setSkipMode(bool value) {
    if (EntityController* scope = action.Get()) scope->setBehaviourSkipMode(value);
}

std::shared_ptr<IRoutine> CharacterScript::GetCommand(const std::string& name, CharacterEntityBehaviour& character,
                                                      EntityController* target) {
    // The base's lookup (a pointer): the excavator role's controller() answers a reference.
    action = engine::core::ObjectRef<EntityController>(character.EntityBehaviour::controller());
    targetEntity = engine::core::ObjectRef<EntityController>(target);
    // Action and target are already replaced at this point, so even an unknown name changes what a
    // running script of this component resolves.
    const CharacterScriptEntry* entry = FindEntry(name);
    if (entry == nullptr || !entry->command) return nullptr;
    // The entry is read before executing: a command could change the lists it lives in.
    const std::shared_ptr<CharacterScriptCommand> command = entry->command;
    return RoutineOf(command->Execute(*this, false));
}

// An own entry hides a global one of the same name even when it has no command: GetCommand then
// gives none and does not try the global one. The pointer refers into the list and lasts until
// that list changes.
const CharacterScriptEntry* CharacterScript::FindEntry(const std::string& name) const {
    for (const CharacterScriptEntry& entry : entries) {
        if (entry.name == name) return &entry;
    }
    return GlobalCharacterScripts::FindScriptv2(name);
}

const GlobalCharacterScripts* GlobalCharacterScripts::Current() {
    const GlobalContent* content = GlobalContent::Loaded();
    if (content == nullptr || !content->globalCharacterScripts.IsSet()) return nullptr;
    const std::shared_ptr<engine::core::SceneObject> holder =
        GlobalContent::LoadedTemplate(content->globalCharacterScripts, "globalCharacterScripts");
    return holder != nullptr ? holder->Get<GlobalCharacterScripts>() : nullptr;
}

const CharacterScriptEntry* GlobalCharacterScripts::FindScriptv2(const std::string& name) {
    const GlobalCharacterScripts* global = Current();
    if (global == nullptr) return nullptr;
    for (const CharacterScriptEntry& entry : global->scripts) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

}  // namespace tamrows::client::StateScript
