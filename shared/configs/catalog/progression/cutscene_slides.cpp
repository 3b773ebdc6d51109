/*
 * Turns the stored fields of each slide kind into calls on the cutscene player. Most Play methods
 * forward to one operation and return its routine unchanged, so the player decides how long the
 * slide lasts, and null lets the cutscene go on at once. Work that must wait for its turn is
 * wrapped in a CutsceneStepRoutine, whose lambdas hold the slide and the player without owning
 * them, so both must outlive it. Assets are gathered separately for loading ahead, and Skip
 * replays only the moves flagged to survive skipping.
 */
#include "shared/configs/catalog/progression/cutscene_slides.h"

#include "shared/configs/catalog/progression/cutscene_player.h"
#include "shared/configs/live/expeditions/expedition_node.h"

namespace tamrows::configs {

CutsceneRoutinePtr CharacterTalk::Play(ICutscenePlayer& player) const { return player.Talk(style, talk); }

CutsceneRoutinePtr CharacterBubble::Play(ICutscenePlayer& player) const { return player.Bubble(target, talk); }

CutsceneRoutinePtr SwitchCharacter::Play(ICutscenePlayer& player) const {
    // The address of a member is never null, so a slide without an override hands the player an
    // empty key rather than a null pointer.
    return player.SetCharacter(slot, character, emotion, &overrideName, animation, animationIcon);
}

void SwitchCharacter::CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>&) const {
    // Only the sprite for this slide's emotion is added. The check is needed because GetSprite is
    // called through the pointer.
    if (character) references.Add(character->GetSprite(emotion));
}

CutsceneRoutinePtr CutsceneFullscreenText::Play(ICutscenePlayer& player) const {
    // The sound is requested before the text routine exists; PlaySound returns nothing to wait
    // for, so it does not delay the text.
    if (sound.IsSet()) player.PlaySound(sound, PlaySoundMode::PlayOnce);
    return player.FullscreenText(text, fade, duration, animation, moveCameraTarget, zoomLevel, focusPoint);
}

void CutsceneFullscreenText::CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>&) const {
    // Added even when unset, so whoever reads the list has to accept unset references.
    references.Add(animation);
}

CutsceneRoutinePtr CutscenePicture::Play(ICutscenePlayer& player) const {
    // The mode is split into two flags, awaitTap and hideDialog: ShowAndContinue gives false and
    // false, ShowAndWaitForTap true and false, ShowAndWaitForTapAndHideDialog true and true.
    return player.ShowArt(art, fade, mode != Mode::ShowAndContinue, fullscreen, mode == Mode::ShowAndWaitForTapAndHideDialog, delay);
}

void CutscenePicture::CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>&) const {
    if (art.IsSet()) references.Add(art);
}

CutsceneRoutinePtr ShowSplitScreen::Play(ICutscenePlayer& player) const { return player.ShowSplitScreen(left, right, ratio, adjustCamera); }

void ShowSplitScreen::CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>&) const {
    references.Add(left);
    references.Add(right);
}

CutsceneRoutinePtr FocusOnEntity::Play(ICutscenePlayer& player) const {
    // Each player call sits in a lambda so that it is made only when its step runs. Calling both
    // directly here would ask for the focus before the scene change had finished.
    std::vector<std::function<CutsceneRoutinePtr()>> steps = {
        [this, &player] { return player.ChangeScene(target.scene); },
        [this, &player] { return player.FocusOn(target, zoomLevel, focusPoint, true); },
    };
    // The spawn comes last, when the scene is in place and the camera has its target. The slide
    // thus has three steps with a character and two without.
    if (spawnCharacter) {
        steps.push_back([this, &player] { return player.SpawnTemporary(spawnCharacter->view, target, spawnTag, std::string(), true); });
    }
    return CutsceneStepRoutine::Of(std::move(steps));
}

// The only slide kind that overrides this, so the scene of a cutscene is found through its
// FocusOnEntity slides; targets of other kinds do not count.
std::shared_ptr<SceneData> FocusOnEntity::GetScene() const { return target.scene; }

CutsceneRoutinePtr MoveCharacter::Play(ICutscenePlayer& player) const {
    // The look direction is fixed to Target, here and in Skip, so a skipped move ends with the
    // same facing request as a played one.
    return player.MoveCharacter(character, target, moveType, follow, interactionPoint, extraRange, MoveCommandLookDirection::Target,
                                animationType);
}

void MoveCharacter::Skip(ICutsceneSkipPlayer& skipPlayer) const {
    // The flag is false by default, so a skipped move is dropped unless the slide asks for it.
    if (!moveEvenIfCutsceneSkipped) return;
    // moveType and follow are left out because they describe the way to the target, and skipping
    // needs only the end of the move.
    skipPlayer.FinalizeMoveCharacter(character, target, interactionPoint, extraRange, MoveCommandLookDirection::Target, animationType);
}

CutsceneRoutinePtr MassMoveCharacter::Play(ICutscenePlayer& player) const {
    return player.MoveCharacters(commands, target, moveType, focusCamera, focusInteractionPoint, animationType);
}

void MassMoveCharacter::Skip(ICutsceneSkipPlayer& skipPlayer) const {
    if (!moveEvenIfCutsceneSkipped) return;
    for (const MassMoveCommand& command : commands) {
        // Each command becomes its own call with the shared target. The extra range is 0 because
        // this slide has no field for it.
        skipPlayer.FinalizeMoveCharacter(command.character, target, command.interactionPoint, 0.0f, MoveCommandLookDirection::Target,
                                         animationType);
    }
}

CutsceneRoutinePtr MoveMobileEntity::Play(ICutscenePlayer& player) const {
    // The player's operation returns void, so it is wrapped in a routine of one step. The entity
    // is moved on the first MoveNext, not inside Play, and returning false ends the routine there
    // with nothing handed over.
    return std::make_shared<CutsceneStepRoutine>([this, &player](std::int32_t, CutsceneRoutinePtr&) {
        player.MoveMobileEntity(moveEntity, moveTo, targetInteractionPoint, keepOnNavMesh);
        return false;
    });
}

CutsceneRoutinePtr TurnCharacter::Play(ICutscenePlayer& player) const { return player.Turn(characters, target, targetObject, turnBoth); }

CutsceneRoutinePtr PlayCharacterAnimation::Play(ICutscenePlayer& player) const {
    return player.PlayCharacterAnimation(playCommands, waitForCompletion, perCharacterDelay);
}

CutsceneRoutinePtr RunCharacterScript::Play(ICutscenePlayer& player) const {
    return player.RunCharacterScript(characters, script, scriptTargetValue, waitForCompletion, freeCharacter);
}

CutsceneRoutinePtr SpawnObject::Play(ICutscenePlayer& player) const {
    // spawnTag must equal the tag of the DespawnSlide meant to remove the object.
    return player.SpawnTemporary(objectToSpawn, spawnTarget, spawnTag, targetInteractionPoint, spawnOnNavMesh);
}

void SpawnObject::CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>&) const {
    if (objectToSpawn.IsSet()) references.Add(objectToSpawn);
}

CutsceneRoutinePtr DespawnSlide::Play(ICutscenePlayer& player) const { return player.Unspawn(spawnTag); }

CutsceneRoutinePtr RefreshObject::Play(ICutscenePlayer& player) const { return player.RefreshObject(targets); }

CutsceneRoutinePtr ChangeWeather::Play(ICutscenePlayer& player) const { return player.ChangeWeather(weather); }

CutsceneRoutinePtr PlaySoundSlide::Play(ICutscenePlayer& player) const {
    // Acts inside Play itself, unlike MoveMobileEntity, and the null result lets the next slide
    // follow without waiting.
    player.PlaySound(sound, mode);
    return nullptr;
}

void PlaySoundSlide::CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>&) const {
    if (sound.IsSet()) references.Add(sound);
}

CutsceneRoutinePtr ChangeScreenOverlaySlide::Play(ICutscenePlayer& player) const {
    player.SetCameraOverlayActive(overlayName, enable);
    return nullptr;
}

// Play is pure virtual in the base, so a body is required; null makes the branch a harmless no-op.
CutsceneRoutinePtr CutsceneBranch::Play(ICutscenePlayer&) const { return nullptr; }

// The null test comes first, so state() is never called without a node. The state is read at each
// call, so the answer can change while the cutscene runs.
bool CutsceneBranch::CheckBranchCondition() const { return !condition || HasState(conditionState, condition->state()); }

void CutsceneBranch::CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>& cutscenes) const {
    // The target is collected whether or not the condition holds now, since the node's state may
    // differ by the time the branch is reached. Passing on the visited list is what stops
    // cutscenes that branch back to each other from recursing forever.
    if (targetCutscene) targetCutscene->CollectAsyncAssets(references, cutscenes);
}

}  // namespace tamrows::configs
