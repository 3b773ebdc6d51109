#include "client/characters/cutscenes/cutscene_world_actions.h"

#include <utility>

namespace tamrows::client {

CutsceneWorldActions::CutsceneWorldActions(CutsceneWorldHost& host, CameraOverlays cameraOverlays)
    : host_(host), cameraOverlays_(std::move(cameraOverlays)) {}

configs::CutsceneRoutinePtr CutsceneWorldActions::FocusOn(const configs::SceneIdRef&, float, const std::string&, bool) { return nullptr; }
configs::CutsceneRoutinePtr CutsceneWorldActions::ChangeWeather(const std::shared_ptr<configs::ScenePreset>&) { return nullptr; }
configs::CutsceneRoutinePtr CutsceneWorldActions::ChangeScene(const std::shared_ptr<configs::SceneData>&) { return nullptr; }
configs::CutsceneRoutinePtr CutsceneWorldActions::PlayCharacterAnimation(const std::vector<configs::PlayCommand>&, bool, const tamrows::FloatRange&) {
    return nullptr;
}
configs::CutsceneRoutinePtr CutsceneWorldActions::SpawnTemporary(const AssetReference<tamrows::ObjectTemplate>&, const configs::SceneIdRef&, const std::string&,
                                                                 const std::string&, bool) {
    return nullptr;
}
void CutsceneWorldActions::MoveMobileEntity(const configs::SceneIdRef&, const configs::SceneIdRef&, const std::string&, bool) {}
configs::CutsceneRoutinePtr CutsceneWorldActions::Unspawn(const std::string&) { return nullptr; }
configs::CutsceneRoutinePtr CutsceneWorldActions::ShowSplitScreen(const AssetReference<Sprite>&, const AssetReference<Sprite>&, float, bool) {
    return nullptr;
}
configs::CutsceneRoutinePtr CutsceneWorldActions::MoveCharacter(const std::shared_ptr<configs::CharacterData>&, const configs::SceneIdRef&, configs::MoveType,
                                                                configs::MoveCharacter::FollowType, const std::string&, float,
                                                                configs::MoveCommandLookDirection, configs::CharacterAnimationType) {
    return nullptr;
}
configs::CutsceneRoutinePtr CutsceneWorldActions::RunCharacterScript(const std::vector<std::shared_ptr<configs::CharacterData>>&,
                                                                     const std::string&, const configs::SceneIdRef&, bool, bool) {
    return nullptr;
}
void CutsceneWorldActions::PlaySound(const AssetReference<AudioClip>&, configs::PlaySoundMode) {}
configs::CutsceneRoutinePtr CutsceneWorldActions::Turn(const std::vector<std::shared_ptr<configs::CharacterData>>&,
                                                       const std::shared_ptr<configs::CharacterData>&, const configs::SceneIdRef&, bool) {
    return nullptr;
}
configs::CutsceneRoutinePtr CutsceneWorldActions::RefreshObject(const std::vector<configs::SceneIdRef>&) { return nullptr; }
configs::CutsceneRoutinePtr CutsceneWorldActions::MoveCharacters(const std::vector<configs::MassMoveCommand>&, const configs::SceneIdRef&,
                                                                 configs::MoveType, bool, const std::string&, configs::CharacterAnimationType) {
    return nullptr;
}
void CutsceneWorldActions::SetCameraOverlayActive(const std::string&, bool) {}
void CutsceneWorldActions::FinalizeMoveCharacter(const std::shared_ptr<configs::CharacterData>&, const configs::SceneIdRef&, const std::string&,
                                                 float, configs::MoveCommandLookDirection, configs::CharacterAnimationType) {}

CharacterEntityBehaviour* CutsceneWorldActions::FindCharacter(const configs::CharacterData&) { return nullptr; }
void CutsceneWorldActions::AddInvolvedCharacter(CharacterEntityBehaviour&) {}
bool CutsceneWorldActions::IsInvolved(const CharacterEntityBehaviour&) const { return false; }
float CutsceneWorldActions::cameraOffsetX() const { return 0; }

void CutsceneWorldActions::ClearWeather() {}
void CutsceneWorldActions::ReleaseCharacters() {}
void CutsceneWorldActions::DisposeCleanup() {}

}  // namespace tamrows::client
