#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/configs/catalog/progression/cutscene_player.h"

namespace tamrows::client {

class CharacterEntityBehaviour;
class EntityController;

// What the world actions need of the screen that owns them. Main thread.
class CutsceneWorldHost {
public:
    virtual ~CutsceneWorldHost() = default;
    // The entity the cutscene is about; may be none.
    virtual EntityController* cutsceneEntity() const = 0;
    // Reads and clears the screen's tap flag.
    virtual bool TakeTapRequest() = 0;
    // Shows the two split panels; the routine ends when both have finished showing.
    virtual configs::CutsceneRoutinePtr ShowSplitPanels(const AssetReference<Sprite>& left, const AssetReference<Sprite>& right,
                                                        float ratio) = 0;
    // The screen's halt: logs the error and closes the screen; the routine that calls it should
    // wait from then on (the closing stops the cutscene's runner after the step).
    virtual void Halt(const std::string& error) = 0;
    // The screen's skip of the rest of the cutscene.
    virtual void SkipCutscene() = 0;
    // The screen object's own tag.
    virtual std::string OwnObjectTag() const = 0;
};

// The operations of a cutscene that act on the live world behind the screen, and what undoes them
// when the screen closes. Owned by the screen, one per open cutscene. Main thread.
class CutsceneWorldActions {
public:
    using CameraOverlays = std::map<std::string, engine::core::ObjectRef<engine::core::SceneObject>>;

    CutsceneWorldActions(CutsceneWorldHost& host, CameraOverlays cameraOverlays);

    configs::CutsceneRoutinePtr FocusOn(const configs::SceneIdRef& target, float zoomLevel, const std::string& focusPoint, bool animate);
    configs::CutsceneRoutinePtr ChangeWeather(const std::shared_ptr<configs::ScenePreset>& weather);
    configs::CutsceneRoutinePtr ChangeScene(const std::shared_ptr<configs::SceneData>& scene);
    configs::CutsceneRoutinePtr PlayCharacterAnimation(const std::vector<configs::PlayCommand>& commands, bool waitForCompletion,
                                                       const tamrows::FloatRange& perCharacterDelay);
    configs::CutsceneRoutinePtr SpawnTemporary(const AssetReference<tamrows::ObjectTemplate>& obj, const configs::SceneIdRef& around, const std::string& tag,
                                               const std::string& interactionPoint, bool spawnOnNavMesh);
    void MoveMobileEntity(const configs::SceneIdRef& obj, const configs::SceneIdRef& goal, const std::string& interactionPoint, bool keepOnNavMesh);
    configs::CutsceneRoutinePtr Unspawn(const std::string& tag);
    configs::CutsceneRoutinePtr ShowSplitScreen(const AssetReference<Sprite>& left, const AssetReference<Sprite>& right, float ratio,
                                                bool adjustCamera);
    configs::CutsceneRoutinePtr MoveCharacter(const std::shared_ptr<configs::CharacterData>& character, const configs::SceneIdRef& target,
                                              configs::MoveType moveType, configs::MoveCharacter::FollowType follow,
                                              const std::string& interactionPoint, float extraRange,
                                              configs::MoveCommandLookDirection lookDirection, configs::CharacterAnimationType animationType);
    configs::CutsceneRoutinePtr RunCharacterScript(const std::vector<std::shared_ptr<configs::CharacterData>>& characters,
                                                   const std::string& script, const configs::SceneIdRef& target, bool wait, bool freeCharacter);
    void PlaySound(const AssetReference<AudioClip>& sound, configs::PlaySoundMode playSoundMode);
    configs::CutsceneRoutinePtr Turn(const std::vector<std::shared_ptr<configs::CharacterData>>& character,
                                     const std::shared_ptr<configs::CharacterData>& targetCharacter, const configs::SceneIdRef& targetObject,
                                     bool turnBoth);
    configs::CutsceneRoutinePtr RefreshObject(const std::vector<configs::SceneIdRef>& target);
    configs::CutsceneRoutinePtr MoveCharacters(const std::vector<configs::MassMoveCommand>& commands, const configs::SceneIdRef& target,
                                               configs::MoveType moveType, bool focusCamera, const std::string& focusCameraPoint,
                                               configs::CharacterAnimationType animationType);
    void SetCameraOverlayActive(const std::string& effectName, bool val);
    void FinalizeMoveCharacter(const std::shared_ptr<configs::CharacterData>& character, const configs::SceneIdRef& target,
                               const std::string& interactionPoint, float extraRange, configs::MoveCommandLookDirection lookDirection,
                               configs::CharacterAnimationType animationType);

    // The first active world character of the current scene playing `character`, taken over by
    // the cutscene; none when there is none.
    CharacterEntityBehaviour* FindCharacter(const configs::CharacterData& character);
    // Takes the character over (once).
    void AddInvolvedCharacter(CharacterEntityBehaviour& character);
    bool IsInvolved(const CharacterEntityBehaviour& character) const;
    // The camera's horizontal screen offset while a split panel covers part of the screen.
    float cameraOffsetX() const;

    // The closing's undo steps; each may be called again and then does nothing more.
    void ClearWeather();
    void ReleaseCharacters();
    void DisposeCleanup();

private:
    CutsceneWorldHost& host_;
    CameraOverlays cameraOverlays_;
};

}  // namespace tamrows::client
