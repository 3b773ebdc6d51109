#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/progression/characters.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/data_asset.h"

namespace tamrows::configs {

// How a dialogue line is placed.
enum class CutsceneTextStyle : std::int32_t { Left = 0, Right = 1, Left2 = 2, Right2 = 3, Narrator = 4 };
BOOST_DESCRIBE_ENUM(CutsceneTextStyle, Left, Right, Left2, Right2, Narrator)

// An icon animation shown over a portrait.
enum class CutsceneCharacterAnimation : std::int32_t {
    Keep = -1, None = 0, Exclamation = 1, Thought = 2, Hearts = 3, Idea = 4, Shine = 5, Angry = 6, Sad = 7,
    Future8 = 8, Future9 = 9, Future10 = 10, Future11 = 11,
};
BOOST_DESCRIBE_ENUM(CutsceneCharacterAnimation, Keep, None, Exclamation, Thought, Hearts, Idea, Shine, Angry, Sad, Future8,
                    Future9, Future10, Future11)

// How a character gets to a move's target.
enum class MoveType : std::int32_t {
    PathFindOrTeleport = 0, Teleport = 1, StraightLine = 2, PathFindPartial = 3, PathFindThenStraightLine = 4,
    BezierCurve = 5, Jump = 6,
};
BOOST_DESCRIBE_ENUM(MoveType, PathFindOrTeleport, Teleport, StraightLine, PathFindPartial, PathFindThenStraightLine,
                    BezierCurve, Jump)

// Where a moved character looks at the end of the move.
enum class MoveCommandLookDirection : std::int32_t { Target = 0, Camera = 1, None = 2 };
BOOST_DESCRIBE_ENUM(MoveCommandLookDirection, Target, Camera, None)

// Whether a sound plays once or keeps playing as ambience.
enum class PlaySoundMode : std::int32_t { PlayOnce = 0, KeepPlayingAmbient = 1 };
BOOST_DESCRIBE_ENUM(PlaySoundMode, PlayOnce, KeepPlayingAmbient)

class ICutscenePlayer;
class ICutsceneSkipPlayer;
class SceneData;

// A resumable routine of the cutscene player: each MoveNext runs one step and answers false once
// the routine has ended; Current is what the last step handed over (a routine the player runs to
// its end before stepping this one again, or null for nothing). Releasing a routine before its end
// is Dispose. Made and stepped on the main thread.
class CutsceneRoutine {
public:
    virtual ~CutsceneRoutine() = default;
    virtual bool MoveNext() = 0;
    virtual std::shared_ptr<CutsceneRoutine> Current() const = 0;
    virtual void Dispose() {}
};
using CutsceneRoutinePtr = std::shared_ptr<CutsceneRoutine>;

// A routine whose steps are the calls of one function: each MoveNext calls it with the step
// number (from 0); it sets what the step hands over and answers whether the routine goes on.
class CutsceneStepRoutine final : public CutsceneRoutine {
public:
    using Step = std::function<bool(std::int32_t step, CutsceneRoutinePtr& current)>;
    explicit CutsceneStepRoutine(Step step) : step_(std::move(step)) {}
    bool MoveNext() override;
    CutsceneRoutinePtr Current() const override { return current_; }

    // One step per routine of the list, each made when its step runs.
    static CutsceneRoutinePtr Of(std::vector<std::function<CutsceneRoutinePtr()>> steps);

private:
    Step step_;
    std::int32_t next_ = 0;
    bool ended_ = false;
    CutsceneRoutinePtr current_;
};

// The assets a cutscene may need, for loading ahead: each reference once (an unset one too, as
// some slides add theirs unconditionally).
class CutsceneAssets {
public:
    void Add(const AssetReference<>& reference);
    const std::vector<AssetReference<>>& references() const noexcept { return references_; }

private:
    std::vector<AssetReference<>> references_;
};

class CutsceneInstance;

// The base of every slide of a cutscene; fileId identifies it within its asset file. The kinds
// are in cutscene_slides.h.
class CutsceneSlide : public korv::DataAsset {
public:
    std::int32_t fileId = 0;

    // What the slide does: a routine the player runs to its end before the next slide, or null
    // when the slide acted at once.
    virtual CutsceneRoutinePtr Play(ICutscenePlayer& player) const = 0;
    // The scene the slide names; none by default.
    virtual std::shared_ptr<SceneData> GetScene() const { return nullptr; }
    // Adds the assets the slide needs; `cutscenes` lists the cutscenes already visited.
    virtual void CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>& cutscenes) const {
        (void)references;
        (void)cutscenes;
    }
    // What the slide does when the cutscene is skipped over it; nothing by default.
    virtual void Skip(ICutsceneSkipPlayer& skipPlayer) const { (void)skipPlayer; }

    BOOST_DESCRIBE_CLASS(CutsceneSlide, (korv::DataAsset), (fileId), (), ())
};

// A cutscene: its slides in order and the starting portrait of each of the four portrait slots.
class CutsceneInstance : public korv::DataAsset {
public:
    std::vector<std::shared_ptr<CutsceneSlide>> elements;
    std::shared_ptr<CharacterData> left;
    CharacterData::Emotion leftEmotion = CharacterData::Emotion::Normal;
    std::shared_ptr<CharacterData> right;
    CharacterData::Emotion rightEmotion = CharacterData::Emotion::Normal;
    std::shared_ptr<CharacterData> left2;
    CharacterData::Emotion left2Emotion = CharacterData::Emotion::Normal;
    std::shared_ptr<CharacterData> right2;
    CharacterData::Emotion right2Emotion = CharacterData::Emotion::Normal;

    // The cutscene's routine over the player, which must also be an ICutsceneSkipPlayer
    // (ArgumentException otherwise). Nothing happens until the player steps it: the first step
    // hands over nothing, then one SetCharacter per portrait slot set (left, right, left2, right2),
    // then each slide's Play in the order GetNextSlide gives, and Finish() last. Released before its
    // end, it walks the remaining slides the same way and skips each, at most 100. The cutscene
    // and the player must outlive the routine.
    CutsceneRoutinePtr Play(ICutscenePlayer& player) const;
    // The next slide to play from `curIndex` in `currentElements`, moving both on and following
    // branches (into other cutscenes too); null at the end.
    static std::shared_ptr<CutsceneSlide> GetNextSlide(std::int32_t& curIndex,
                                                       const std::vector<std::shared_ptr<CutsceneSlide>>*& currentElements);
    // The first scene a slide names, in slide order; null when none does.
    std::shared_ptr<SceneData> GetScene() const;
    // Adds every asset the cutscene may need (portrait heads left, left2, right, right2, then the
    // slides'); a cutscene already in `cutscenes` adds nothing, so branches visit each once.
    void CollectAsyncAssets(CutsceneAssets& references, std::vector<const CutsceneInstance*>& cutscenes) const;

    BOOST_DESCRIBE_CLASS(CutsceneInstance, (korv::DataAsset),
                         (elements, left, leftEmotion, right, rightEmotion, left2, left2Emotion, right2, right2Emotion), (),
                         ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CutsceneCharacterAnimation)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CutsceneInstance)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CutsceneSlide)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CutsceneTextStyle)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MoveCommandLookDirection)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MoveType)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PlaySoundMode)
