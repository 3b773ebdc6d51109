/*
 * Connects the character components to the content loader and to two service tables. The installed
 * callbacks hold no state and search for the component at each call, so characters may come and go
 * after start-up. The state and slot lookups search down from the given object, the sound lookup
 * up through its parents.
 */
#include "client/characters_base/motion/character_animation_services.h"

#include "client/characters_base/body/body_builder_mesh.h"
#include "client/characters_base/motion/character_animation.h"
#include "client/characters_base/motion/character_shadow.h"
#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "client/presentation/presentation_services.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_services.h"

namespace tamrows::client {

void RegisterCharacterTypes(engine::content::ContentTypes& types) {
    types.Component<GameSceneNavigation>("GameSceneNavigation");
    types.Component<CharacterAnimation>("CharacterAnimation");
    types.Component<CharacterShadow>("CharacterShadow");
    types.Component<BodyBuilderMesh>("BodyBuilderMesh");
    CharacterAnimation::RegisterClipEvents();
}

void InstallCharacterAnimationServices(WorldServices& world, PresentationServices& presentation) {
    world.characterAnimationState = [](EntityController& entity, const std::optional<std::string>& name) {
        // A state request for an entity without a character animation is dropped.
        if (CharacterAnimation* animation = entity.Owner().FindInChildren<CharacterAnimation>(true)) animation->SetState(name);
    };
    world.characterAnimation = [](engine::core::SceneObject& object) { return CharacterAnimation::SlotOf(object); };
    presentation.character = [](engine::core::SceneObject& object) -> std::optional<CharacterSoundInfo> {
        // The object asked about lies at or below the character, so the search goes upwards;
        // without a component there the caller gets no information at all, not default values.
        const CharacterAnimation* animation = object.FindInParents<CharacterAnimation>(true);
        if (animation == nullptr) return std::nullopt;
        CharacterSoundInfo info;
        info.enableAnimationSound = animation->enableAnimationSound;
        // -1 marks a character without a shared set, as the gender is known only from that set.
        info.gender = animation->provider ? static_cast<std::int32_t>(animation->provider->gender) : -1;
        return info;
    };
}

}  // namespace tamrows::client
