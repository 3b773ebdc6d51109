#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/progression/cutscene.h"
#include "shared/configs/catalog/value_types.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/lkey_story.h"
#include "shared/profile/icon.h"
#include "shared/profile/value_range.h"

namespace tamrows {
class AudioClip;
}

namespace tamrows::configs {

class ScenePreset;

// The slide kinds of a cutscene. Each names what the client's cutscene player shows or does.

// A dialogue line in one of the portrait styles.
class CharacterTalk : public CutsceneSlide {
public:
    std::shared_ptr<LkeyStory> talk = std::make_shared<LkeyStory>();
    CutsceneTextStyle style = CutsceneTextStyle::Left;
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    BOOST_DESCRIBE_CLASS(CharacterTalk, (CutsceneSlide), (talk, style), (), ())
};

// A speech bubble over a scene object.
class CharacterBubble : public CutsceneSlide {
public:
    std::shared_ptr<LkeyStory> talk = std::make_shared<LkeyStory>();
    SceneIdRef target;
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    BOOST_DESCRIBE_CLASS(CharacterBubble, (CutsceneSlide), (talk, target), (), ())
};

// Puts a character (with an emotion and an icon animation) into a portrait slot.
class SwitchCharacter : public CutsceneSlide {
public:
    enum class CharacterCutsceneSlot : std::int32_t { Left = 0, Right = 1, Left2 = 2, Right2 = 3 };

    std::shared_ptr<CharacterData> character;
    CharacterData::Emotion emotion = CharacterData::Emotion::Normal;
    CharacterCutsceneSlot slot = CharacterCutsceneSlot::Left;
    CutsceneCharacterAnimation animation = CutsceneCharacterAnimation::None;
    std::shared_ptr<Icon> animationIcon;
    // Replaces the character's name; an empty key keeps it.
    korv::localization::Lkey<> overrideName;

    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    void CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>& cutscenes) const override;
    BOOST_DESCRIBE_NESTED_ENUM(CharacterCutsceneSlot, Left, Right, Left2, Right2)
    BOOST_DESCRIBE_CLASS(SwitchCharacter, (CutsceneSlide), (character, emotion, slot, animation, animationIcon, overrideName), (),
                         ())
};

// A full-screen text over a fade, optionally with an animation, a sound and a camera move.
class CutsceneFullscreenText : public CutsceneSlide {
public:
    Color fade{0.0f, 0.0f, 0.0f, 1.0f};
    korv::localization::Lkey<> text{true};
    AssetReference<ObjectTemplate> animation;
    AssetReference<AudioClip> sound;
    // Seconds.
    float duration = 3.0f;
    SceneIdRef moveCameraTarget;
    std::string focusPoint;
    float zoomLevel = 0.0f;

    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    void CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>& cutscenes) const override;
    BOOST_DESCRIBE_CLASS(CutsceneFullscreenText, (CutsceneSlide),
                         (fade, text, animation, sound, duration, moveCameraTarget, focusPoint, zoomLevel), (), ())
};

// A picture over a fade, shown for a while or until a tap.
class CutscenePicture : public CutsceneSlide {
public:
    enum class Mode : std::int32_t { ShowAndContinue = 0, ShowAndWaitForTap = 1, ShowAndWaitForTapAndHideDialog = 2 };

    Color fade{0.17f, 0.23f, 0.25f, 0.86f};
    AssetReference<Sprite> art;
    Mode mode = Mode::ShowAndContinue;
    bool fullscreen = false;
    float delay = 0.0f;

    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    void CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>& cutscenes) const override;
    BOOST_DESCRIBE_NESTED_ENUM(Mode, ShowAndContinue, ShowAndWaitForTap, ShowAndWaitForTapAndHideDialog)
    BOOST_DESCRIBE_CLASS(CutscenePicture, (CutsceneSlide), (fade, art, mode, fullscreen, delay), (), ())
};

// Two pictures side by side, split at ratio.
class ShowSplitScreen : public CutsceneSlide {
public:
    AssetReference<Sprite> left;
    AssetReference<Sprite> right;
    float ratio = 0.5f;
    bool adjustCamera = false;
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    void CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>& cutscenes) const override;
    BOOST_DESCRIBE_CLASS(ShowSplitScreen, (CutsceneSlide), (left, right, ratio, adjustCamera), (), ())
};

// Moves the camera to a scene object (changing scene first), optionally spawning a character there.
class FocusOnEntity : public CutsceneSlide {
public:
    SceneIdRef target;
    std::string focusPoint;
    std::shared_ptr<CharacterData> spawnCharacter;
    std::string spawnTag;
    float zoomLevel = 0.0f;
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    std::shared_ptr<SceneData> GetScene() const override;
    BOOST_DESCRIBE_CLASS(FocusOnEntity, (CutsceneSlide), (target, focusPoint, spawnCharacter, spawnTag, zoomLevel), (), ())
};

// Moves one character to a scene object.
class MoveCharacter : public CutsceneSlide {
public:
    enum class FollowType : std::int32_t { ContinueImmediately = 0, FollowCharacter = 1, WaitForArrival = 2 };

    std::shared_ptr<CharacterData> character;
    SceneIdRef target;
    MoveType moveType = MoveType::PathFindOrTeleport;
    FollowType follow = FollowType::ContinueImmediately;
    CharacterAnimationType animationType = CharacterAnimationType::Walk;
    std::string interactionPoint;
    float extraRange = 0.0f;
    // The character is put at the move's end also when the cutscene is skipped.
    bool moveEvenIfCutsceneSkipped = false;

    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    void Skip(ICutsceneSkipPlayer& skipPlayer) const override;
    BOOST_DESCRIBE_NESTED_ENUM(FollowType, ContinueImmediately, FollowCharacter, WaitForArrival)
    BOOST_DESCRIBE_CLASS(MoveCharacter, (CutsceneSlide),
                         (character, target, moveType, follow, animationType, interactionPoint, extraRange,
                          moveEvenIfCutsceneSkipped),
                         (), ())
};

// One character of a mass move and the interaction point it goes to.
struct MassMoveCommand {
    std::shared_ptr<CharacterData> character;
    std::string interactionPoint;
    BOOST_DESCRIBE_CLASS(MassMoveCommand, (), (character, interactionPoint), (), ())
};

// Moves several characters to one scene object.
class MassMoveCharacter : public CutsceneSlide {
public:
    std::vector<MassMoveCommand> commands;
    SceneIdRef target;
    MoveType moveType = MoveType::Teleport;
    CharacterAnimationType animationType = CharacterAnimationType::Walk;
    bool focusCamera = false;
    std::string focusInteractionPoint;
    bool moveEvenIfCutsceneSkipped = false;
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    void Skip(ICutsceneSkipPlayer& skipPlayer) const override;
    BOOST_DESCRIBE_CLASS(MassMoveCharacter, (CutsceneSlide),
                         (commands, target, moveType, animationType, focusCamera, focusInteractionPoint,
                          moveEvenIfCutsceneSkipped),
                         (), ())
};

// Moves a mobile scene entity without waiting for it.
class MoveMobileEntity : public CutsceneSlide {
public:
    SceneIdRef moveEntity;
    SceneIdRef moveTo;
    std::string targetInteractionPoint;
    bool keepOnNavMesh = true;
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    BOOST_DESCRIBE_CLASS(MoveMobileEntity, (CutsceneSlide), (moveEntity, moveTo, targetInteractionPoint, keepOnNavMesh), (), ())
};

// Turns characters toward a character or a scene object.
class TurnCharacter : public CutsceneSlide {
public:
    std::vector<std::shared_ptr<CharacterData>> characters;
    std::shared_ptr<CharacterData> target;
    SceneIdRef targetObject;
    bool turnBoth = false;
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    BOOST_DESCRIBE_CLASS(TurnCharacter, (CutsceneSlide), (characters, target, targetObject, turnBoth), (), ())
};

// One character and the animation it plays.
struct PlayCommand {
    std::shared_ptr<CharacterData> character;
    CharacterAnimationType animation = CharacterAnimationType::None;
    BOOST_DESCRIBE_CLASS(PlayCommand, (), (character, animation), (), ())
};

// Plays animations on characters. Files of the older form list the characters and one animation;
// after loading they become one command per character.
class PlayCharacterAnimation : public CutsceneSlide {
public:
    std::vector<PlayCommand> playCommands;
    bool waitForCompletion = true;
    FloatRange perCharacterDelay;

    // When playCommands is empty and the legacy characters are not, turns them into one command
    // per character (in order, with the legacy animation) and empties them.
    void AfterLoad() override;

    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    BOOST_DESCRIBE_CLASS(PlayCharacterAnimation, (CutsceneSlide), (playCommands, waitForCompletion, perCharacterDelay), (),
                         (characters, animation))

private:
    std::vector<std::shared_ptr<CharacterData>> characters;
    CharacterAnimationType animation = CharacterAnimationType::Happy;
};

// Runs a character script on characters.
class RunCharacterScript : public CutsceneSlide {
public:
    std::vector<std::shared_ptr<CharacterData>> characters;
    std::string script;
    SceneIdRef scriptTargetValue;
    bool waitForCompletion = true;
    bool freeCharacter = false;
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    BOOST_DESCRIBE_CLASS(RunCharacterScript, (CutsceneSlide), (characters, script, scriptTargetValue, waitForCompletion, freeCharacter),
                         (), ())
};

// Spawns a temporary object at a scene object, tagged for a later despawn.
class SpawnObject : public CutsceneSlide {
public:
    AssetReference<ObjectTemplate> objectToSpawn;
    SceneIdRef spawnTarget;
    std::string targetInteractionPoint;
    std::string spawnTag;
    bool spawnOnNavMesh = true;
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    void CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>& cutscenes) const override;
    BOOST_DESCRIBE_CLASS(SpawnObject, (CutsceneSlide), (objectToSpawn, spawnTarget, targetInteractionPoint, spawnTag, spawnOnNavMesh),
                         (), ())
};

// Removes the temporary objects of a tag.
class DespawnSlide : public CutsceneSlide {
public:
    std::string spawnTag;
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    BOOST_DESCRIBE_CLASS(DespawnSlide, (CutsceneSlide), (spawnTag), (), ())
};

// Refreshes the views of scene objects.
class RefreshObject : public CutsceneSlide {
public:
    std::vector<SceneIdRef> targets;
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    BOOST_DESCRIBE_CLASS(RefreshObject, (CutsceneSlide), (targets), (), ())
};

// Switches the weather and lighting preset.
class ChangeWeather : public CutsceneSlide {
public:
    std::shared_ptr<ScenePreset> weather;
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    BOOST_DESCRIBE_CLASS(ChangeWeather, (CutsceneSlide), (weather), (), ())
};

// Plays a sound once or as ambience.
class PlaySoundSlide : public CutsceneSlide {
public:
    AssetReference<AudioClip> sound;
    PlaySoundMode mode = PlaySoundMode::PlayOnce;
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    void CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>& cutscenes) const override;
    BOOST_DESCRIBE_CLASS(PlaySoundSlide, (CutsceneSlide), (sound, mode), (), ())
};

// Turns a camera overlay effect on or off.
class ChangeScreenOverlaySlide : public CutsceneSlide {
public:
    std::string overlayName = "RecordingEffect";
    bool enable = false;
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    BOOST_DESCRIBE_CLASS(ChangeScreenOverlaySlide, (CutsceneSlide), (overlayName, enable), (), ())
};

// A jump, within the cutscene or into another, taken while the condition node's state is one of
// conditionState; never played itself.
class CutsceneBranch : public CutsceneSlide {
public:
    std::shared_ptr<ExpeditionNode> condition;
    NodeStateFlags conditionState = NodeStateFlags::Completed;
    std::shared_ptr<CutsceneInstance> targetCutscene;
    std::shared_ptr<CutsceneSlide> targetCutsceneSlide;
    // Nothing: branches are resolved by GetNextSlide and never played.
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const override;
    // True without a condition node; else when the node's current state is in conditionState.
    bool CheckBranchCondition() const;
    void CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>& cutscenes) const override;
    BOOST_DESCRIBE_CLASS(CutsceneBranch, (CutsceneSlide), (condition, conditionState, targetCutscene, targetCutsceneSlide), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ChangeScreenOverlaySlide)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ChangeWeather)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CharacterBubble)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CharacterTalk)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CutsceneBranch)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CutsceneFullscreenText)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CutscenePicture)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CutscenePicture::Mode)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::DespawnSlide)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::FocusOnEntity)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MassMoveCharacter)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MassMoveCommand)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MoveCharacter)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MoveCharacter::FollowType)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MoveMobileEntity)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PlayCharacterAnimation)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PlayCommand)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PlaySoundSlide)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RefreshObject)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RunCharacterScript)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ShowSplitScreen)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SpawnObject)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SwitchCharacter)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SwitchCharacter::CharacterCutsceneSlot)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TurnCharacter)
