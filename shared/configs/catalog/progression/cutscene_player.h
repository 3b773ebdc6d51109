/*
 * Slide data reaches the running game through two abstract interfaces. A slide's Play calls the
 * first and usually passes back the routine it gets, while a slide's Skip calls the second, which
 * returns nothing. One object has to implement both, because CutsceneInstance::Play rejects a
 * player that is not also a skip player. Many arguments are references into the slide's own
 * fields, so a routine that reads them in later steps needs the slide to stay alive or must keep
 * copies.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/cutscene_slides.h"

namespace tamrows::configs {

// What a cutscene's slides act through: the client's cutscene player implements it (with
// ICutsceneSkipPlayer) and runs the routines its operations return to their end before the next
// slide; an operation may answer null when there is nothing to wait for. Main thread.
class ICutscenePlayer {
public:
    virtual ~ICutscenePlayer() = default;
    // Puts a character into a portrait slot; a null overrideName keeps the character's name.
    virtual CutsceneRoutinePtr SetCharacter(SwitchCharacter::CharacterCutsceneSlot slot, const std::shared_ptr<CharacterData>& character,
                                            CharacterData::Emotion emotion, const korv::localization::Lkey<>* orerrideName,
                                            CutsceneCharacterAnimation animation, const std::shared_ptr<Icon>& animationIcon) = 0;
    virtual CutsceneRoutinePtr Talk(CutsceneTextStyle style, const std::shared_ptr<LkeyStory>& data) = 0;
    virtual CutsceneRoutinePtr Bubble(const SceneIdRef& target, const std::shared_ptr<LkeyStory>& text) = 0;
    // FocusOnEntity makes this call only after the routine of ChangeScene has ended, and passes
    // true for animate.
    virtual CutsceneRoutinePtr FocusOn(const SceneIdRef& target, float zoomLevel, const std::string& focusPoint, bool animate) = 0;
    virtual CutsceneRoutinePtr ChangeWeather(const std::shared_ptr<ScenePreset>& weather) = 0;
    // FocusOnEntity passes its target's scene without a null check, so an implementation has to
    // cope with a target that names no scene.
    virtual CutsceneRoutinePtr ChangeScene(const std::shared_ptr<SceneData>& scene) = 0;
    virtual CutsceneRoutinePtr Finish() = 0;
    // The older form with one shared animation never arrives here:
    // PlayCharacterAnimation::AfterLoad has already turned it into one command per character.
    virtual CutsceneRoutinePtr PlayCharacterAnimation(const std::vector<PlayCommand>& commands, bool waitForCompletion,
                                                      const FloatRange& perCharacterDelay) = 0;
    // Called by SpawnObject with its own settings, and by FocusOnEntity with an empty
    // interactionPoint and spawnOnNavMesh true. The tag is the only handle a slide keeps on the
    // spawned object.
    virtual CutsceneRoutinePtr SpawnTemporary(const AssetReference<ObjectTemplate>& obj, const SceneIdRef& around, const std::string& tag,
                                              const std::string& interactionPoint, bool spawnOnNavMesh) = 0;
    // Returns void, so a caller has nothing to wait for and the cutscene goes on while the entity
    // may still be moving.
    virtual void MoveMobileEntity(const SceneIdRef& obj, const SceneIdRef& goal, const std::string& interactionPoint,
                                  bool keepOnNavMesh) = 0;
    // Takes the same tag text that was given to SpawnTemporary.
    virtual CutsceneRoutinePtr Unspawn(const std::string& tag) = 0;
    // CutscenePicture derives awaitTap and hideDialog from one mode, so from that slide hideDialog
    // is true only when awaitTap is true as well.
    virtual CutsceneRoutinePtr ShowArt(const AssetReference<Sprite>& sprite, const Color& background, bool awaitTap, bool fullscreen,
                                       bool hideDialog, float delay) = 0;
    virtual CutsceneRoutinePtr ShowSplitScreen(const AssetReference<Sprite>& left, const AssetReference<Sprite>& right, float ratio,
                                               bool adjustCamera) = 0;
    // The MoveCharacter slide has no field for lookDirection and passes Target.
    virtual CutsceneRoutinePtr MoveCharacter(const std::shared_ptr<CharacterData>& character, const SceneIdRef& target, MoveType moveType,
                                             tamrows::configs::MoveCharacter::FollowType follow, const std::string& interactionPoint, float extraRange,
                                             MoveCommandLookDirection lookDirection, CharacterAnimationType animationType) = 0;
    virtual CutsceneRoutinePtr FullscreenText(const korv::localization::Lkey<>& text, const Color& fade, float duration,
                                              const AssetReference<ObjectTemplate>& animation, const SceneIdRef& target, float zoomLevel,
                                              const std::string& focusPoint) = 0;
    virtual CutsceneRoutinePtr RunCharacterScript(const std::vector<std::shared_ptr<CharacterData>>& characters, const std::string& script,
                                                  const SceneIdRef& target, bool wait, bool freeCharacter) = 0;
    virtual void PlaySound(const AssetReference<AudioClip>& sound, PlaySoundMode playSoundMode) = 0;
    // TurnCharacter forwards both targetCharacter and targetObject as stored, so the
    // implementation has to decide which of them applies.
    virtual CutsceneRoutinePtr Turn(const std::vector<std::shared_ptr<CharacterData>>& character,
                                    const std::shared_ptr<CharacterData>& targetCharacter, const SceneIdRef& targetObject,
                                    bool turnBoth) = 0;
    virtual CutsceneRoutinePtr RefreshObject(const std::vector<SceneIdRef>& target) = 0;
    // All characters share one target; what differs for each is the interaction point in its
    // command.
    virtual CutsceneRoutinePtr MoveCharacters(const std::vector<MassMoveCommand>& commands, const SceneIdRef& target, MoveType moveType,
                                              bool focusCamera, const std::string& focusCameraPoint,
                                              CharacterAnimationType animationType) = 0;
    // The effect is found by name, so the slide that turns it off must carry the same name as the
    // one that turned it on.
    virtual void SetCameraOverlayActive(const std::string& effectName, bool val) = 0;
};

// What a skipped cutscene asks of the player. Main thread.
class ICutsceneSkipPlayer {
public:
    virtual ~ICutsceneSkipPlayer() = default;
    // Puts the character at the end of the move at once.
    virtual void FinalizeMoveCharacter(const std::shared_ptr<CharacterData>& character, const SceneIdRef& target,
                                       const std::string& interactionPoint, float extraRange, MoveCommandLookDirection lookDirection,
                                       CharacterAnimationType animationType) = 0;
};

}  // namespace tamrows::configs
