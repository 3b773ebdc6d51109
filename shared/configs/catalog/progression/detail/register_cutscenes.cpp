#include "shared/configs/catalog/progression/cutscene.h"
#include "shared/configs/catalog/progression/cutscene_slides.h"
#include "shared/configs/catalog/progression/detail/progression_registration_parts.h"
#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/framework/extended/config_types.h"

namespace tamrows::configs::detail {

void RegisterCutscenes(korv::ConfigTypes& configs) {
    korv::ConfigTypeTable::Global().Add(korv::ConfigType::Of<CutsceneRecord>(), "tamrows::configs::Cutscene", "Tamrows.Shared",
                                        "Cutscene");
    configs.Type<CutsceneTextStyle>("CutsceneTextStyle");
    configs.Type<CutsceneCharacterAnimation>("CutsceneCharacterAnimation");
    configs.Type<MoveType>("MoveType");
    configs.Type<MoveCommandLookDirection>("MoveCommandLookDirection");
    configs.Type<PlaySoundMode>("PlaySoundMode");
    configs.Type<CutsceneSlide>("CutsceneSlide").Abstract();
    configs.Type<CutsceneInstance>("CutsceneInstance");
    configs.Type<CharacterTalk>("CharacterTalk");
    configs.Type<CharacterBubble>("CharacterBubble");
    configs.Type<SwitchCharacter>("SwitchCharacter");
    configs.Type<SwitchCharacter::CharacterCutsceneSlot>("CharacterCutsceneSlot",
                                                         "tamrows::configs::SwitchCharacter::CharacterCutsceneSlot")
        .NestedIn<SwitchCharacter>();
    configs.Type<CutsceneFullscreenText>("CutsceneFullscreenText");
    configs.Type<CutscenePicture>("CutscenePicture");
    configs.Type<CutscenePicture::Mode>("Mode", "tamrows::configs::CutscenePicture::Mode").NestedIn<CutscenePicture>();
    configs.Type<ShowSplitScreen>("ShowSplitScreen");
    configs.Type<FocusOnEntity>("FocusOnEntity");
    configs.Type<MoveCharacter>("MoveCharacter");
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
