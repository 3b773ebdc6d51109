/*
 * Registers the config types that make up cutscenes: the cutscene itself, the value types it uses,
 * an abstract slide type and the concrete slides and commands. RegisterCutscenes is one flat run
 * of calls with no branches, so each type is registered once per call of the function. The
 * cutscene record goes into the global type table by hand, while the rest goes through the configs
 * object passed in.
 */
#include "shared/configs/catalog/progression/cutscene.h"
#include "shared/configs/catalog/progression/cutscene_slides.h"
#include "shared/configs/catalog/progression/detail/progression_registration_parts.h"
#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/runtime/config_types.h"

namespace tamrows::configs::detail {

// Keeps no state and returns nothing; the effect lies in the calls it makes. Adding a slide kind
// means adding a row here, and its type description also has to be instantiated in exactly one
// source, as the list at the end of this one does.
void RegisterCutscenes(korv::ConfigTypes& configs) {
    // The C++ type is CutsceneRecord but the registered name is "Cutscene". Type takes its names
    // as plain strings too, so renaming a C++ class does not change the name it is registered
    // under.
    korv::ConfigTypeTable::Global().Add(korv::ConfigType::Of<CutsceneRecord>(), "tamrows::configs::Cutscene", "Tamrows.Shared",
                                        "Cutscene");
    configs.Type<CutsceneTextStyle>("CutsceneTextStyle");
    configs.Type<CutsceneCharacterAnimation>("CutsceneCharacterAnimation");
    configs.Type<MoveType>("MoveType");
    configs.Type<MoveCommandLookDirection>("MoveCommandLookDirection");
    configs.Type<PlaySoundMode>("PlaySoundMode");
    // The one row in this function marked abstract; the slides and commands below are registered
    // as concrete types.
    configs.Type<CutsceneSlide>("CutsceneSlide").Abstract();
    configs.Type<CutsceneInstance>("CutsceneInstance");
    configs.Type<CharacterTalk>("CharacterTalk");
    configs.Type<CharacterBubble>("CharacterBubble");
    configs.Type<SwitchCharacter>("SwitchCharacter");
    // Nested types carry two strings. The first is the bare name without SwitchCharacter, the
    // second spells out the whole path, and NestedIn names the enclosing type once more as a
    // template argument.
    configs.Type<SwitchCharacter::CharacterCutsceneSlot>("CharacterCutsceneSlot",
                                                         "tamrows::configs::SwitchCharacter::CharacterCutsceneSlot")
        .NestedIn<SwitchCharacter>();
    configs.Type<CutsceneFullscreenText>("CutsceneFullscreenText");
    configs.Type<CutscenePicture>("CutscenePicture");
    // "Mode" says nothing about its owner, so the full name and NestedIn have to supply it.
    // PlaySoundMode above needs neither, as it stands directly in the namespace.
    configs.Type<CutscenePicture::Mode>("Mode", "tamrows::configs::CutscenePicture::Mode").NestedIn<CutscenePicture>();
    configs.Type<ShowSplitScreen>("ShowSplitScreen");
    configs.Type<FocusOnEntity>("FocusOnEntity");
    configs.Type<MoveCharacter>("MoveCharacter");
    // Follows the row of its enclosing type, as the other nested types in this function do.
    configs.Type<MoveCharacter::FollowType>("FollowType", "tamrows::configs::MoveCharacter::FollowType").NestedIn<MoveCharacter>();
    configs.Type<MassMoveCommand>("MassMoveCommand");
    configs.Type<MassMoveCharacter>("MassMoveCharacter");
    configs.Type<MoveMobileEntity>("MoveMobileEntity");
    configs.Type<TurnCharacter>("TurnCharacter");
    configs.Type<PlayCommand>("PlayCommand");
    configs.Type<PlayCharacterAnimation>("PlayCharacterAnimation");
    configs.Type<RunCharacterScript>("RunCharacterScript");
    configs.Type<SpawnObject>("SpawnObject");
    configs.Type<DespawnSlide>("DespawnSlide");
    configs.Type<RefreshObject>("RefreshObject");
    configs.Type<ChangeWeather>("ChangeWeather");
    configs.Type<PlaySoundSlide>("PlaySoundSlide");
    configs.Type<ChangeScreenOverlaySlide>("ChangeScreenOverlaySlide");
    configs.Type<CutsceneBranch>("CutsceneBranch");
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ChangeScreenOverlaySlide)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ChangeWeather)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CharacterBubble)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CharacterTalk)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CutsceneBranch)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CutsceneCharacterAnimation)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CutsceneFullscreenText)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CutsceneInstance)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CutscenePicture)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CutscenePicture::Mode)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CutsceneRecord)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CutsceneSlide)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::CutsceneTextStyle)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DespawnSlide)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::FocusOnEntity)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MassMoveCharacter)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MassMoveCommand)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MoveCharacter)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MoveCharacter::FollowType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MoveCommandLookDirection)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MoveMobileEntity)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::MoveType)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlayCharacterAnimation)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlayCommand)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlaySoundMode)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::PlaySoundSlide)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RefreshObject)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::RunCharacterScript)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ShowSplitScreen)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SpawnObject)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SwitchCharacter)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::SwitchCharacter::CharacterCutsceneSlot)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::TurnCharacter)
