#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/progression/characters.h"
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

// The base of every slide of a cutscene; fileId identifies it within its asset file. The kinds
// are in cutscene_slides.h.
class CutsceneSlide : public korv::DataAsset {
public:
    std::int32_t fileId = 0;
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

    BOOST_DESCRIBE_CLASS(CutsceneInstance, (korv::DataAsset),
                         (elements, left, leftEmotion, right, rightEmotion, left2, left2Emotion, right2, right2Emotion), (),
                         ())
};

}  // namespace tamrows::configs
