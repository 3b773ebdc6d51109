/*
 * Lets a test check which player calls a cutscene makes, and in what order, without showing
 * anything. Each interface method turns its call into a text and passes it to Record, which
 * appends it to one shared list and returns a null routine. Most texts are just the method's name,
 * while a few add a slot, style, placeholder or character. RunToEnd drives a cutscene's routine to
 * its end, after which the test compares the list.
 */
#pragma once

// A cutscene player double that records every call it receives as a short text ("Talk Left",
// "SetCharacter Right anna", "Finish", "FinalizeMoveCharacter anna"), and a logger that keeps the
// errors logged while it is installed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/configs/catalog/progression/cutscene_player.h"
#include "shared/configs/catalog/tests/support/recording_logger.h"
#include "shared/framework/core/logger.h"

namespace tamrows::configs::testing {

// Implements both player interfaces on one object, so normal and skip calls land in the same list
// and their relative order can be checked.
class RecordingCutscenePlayer final : public ICutscenePlayer, public ICutsceneSkipPlayer {
public:
    // Holds the calls in order of arrival, repeats included. Nothing here empties it, so a test
    // that checks a later phase by itself clears it first.
    std::vector<std::string> calls;

    CutsceneRoutinePtr SetCharacter(SwitchCharacter::CharacterCutsceneSlot slot, const std::shared_ptr<CharacterData>& character,
                                    CharacterData::Emotion, const korv::localization::Lkey<>*, CutsceneCharacterAnimation,
                                    const std::shared_ptr<Icon>&) override {
        // Indexed by the slot's numeric value: 1 gives "Right" and 2 gives "Left2". The names must
        // stay in the enum's order, and a new slot needs its name added here, because the index is
        // not checked. Emotion, name key, animation and icon are left out of the text.
        static const char* const slots[] = {"Left", "Right", "Left2", "Right2"};
        return Record(std::string("SetCharacter ") + slots[static_cast<int>(slot)] + " " + Name(character));
    }
    // The style is written as its number, followed by the placeholder. Style 1 with the
    // placeholder "hello" gives "Talk 1 hello", and null data gives "Talk 1 " with the trailing
    // space kept, which an expected text has to include.
    CutsceneRoutinePtr Talk(CutsceneTextStyle style, const std::shared_ptr<LkeyStory>& data) override {
        return Record("Talk " + std::to_string(static_cast<int>(style)) + " " + (data ? data->placeholder() : std::string()));
    }
    CutsceneRoutinePtr Bubble(const SceneIdRef&, const std::shared_ptr<LkeyStory>&) override { return Record("Bubble"); }
    // Only the name is kept, so two calls with different targets leave equal texts. A test that
    // has to tell them apart needs the argument added to the text, and expectations elsewhere
    // updated with it.
    CutsceneRoutinePtr FocusOn(const SceneIdRef&, float, const std::string&, bool) override { return Record("FocusOn"); }
    CutsceneRoutinePtr ChangeWeather(const std::shared_ptr<ScenePreset>&) override { return Record("ChangeWeather"); }
    CutsceneRoutinePtr ChangeScene(const std::shared_ptr<SceneData>&) override { return Record("ChangeScene"); }
    CutsceneRoutinePtr Finish() override { return Record("Finish"); }
    CutsceneRoutinePtr PlayCharacterAnimation(const std::vector<PlayCommand>&, bool, const FloatRange&) override {
        return Record("PlayCharacterAnimation");
    }
    CutsceneRoutinePtr SpawnTemporary(const AssetReference<ObjectTemplate>&, const SceneIdRef&, const std::string&, const std::string&,
                                      bool) override {
        return Record("SpawnTemporary");
    }
    // The interface returns nothing here, so Record's null result is dropped. The call is still
    // listed in its place among the others.
    void MoveMobileEntity(const SceneIdRef&, const SceneIdRef&, const std::string&, bool) override { Record("MoveMobileEntity"); }
    CutsceneRoutinePtr Unspawn(const std::string&) override { return Record("Unspawn"); }
    CutsceneRoutinePtr ShowArt(const AssetReference<Sprite>&, const Color&, bool, bool, bool, float) override { return Record("ShowArt"); }
    CutsceneRoutinePtr ShowSplitScreen(const AssetReference<Sprite>&, const AssetReference<Sprite>&, float, bool) override {
        return Record("ShowSplitScreen");
    }
    // Names the character but not the destination, move type or speed.
    CutsceneRoutinePtr MoveCharacter(const std::shared_ptr<CharacterData>& character, const SceneIdRef&, MoveType,
                                     tamrows::configs::MoveCharacter::FollowType, const std::string&, float, MoveCommandLookDirection,
                                     CharacterAnimationType) override {
        return Record("MoveCharacter " + Name(character));
    }
    CutsceneRoutinePtr FullscreenText(const korv::localization::Lkey<>&, const Color&, float, const AssetReference<ObjectTemplate>&,
                                      const SceneIdRef&, float, const std::string&) override {
        return Record("FullscreenText");
    }
    CutsceneRoutinePtr RunCharacterScript(const std::vector<std::shared_ptr<CharacterData>>&, const std::string&, const SceneIdRef&, bool,
                                          bool) override {
        return Record("RunCharacterScript");
    }
    void PlaySound(const AssetReference<AudioClip>&, PlaySoundMode) override { Record("PlaySound"); }
    CutsceneRoutinePtr Turn(const std::vector<std::shared_ptr<CharacterData>>&, const std::shared_ptr<CharacterData>&, const SceneIdRef&,
                            bool) override {
        return Record("Turn");
    }
    CutsceneRoutinePtr RefreshObject(const std::vector<SceneIdRef>&) override { return Record("RefreshObject"); }
    // Unlike MoveCharacter, this names none of the characters, so the text is the same for any
    // list of commands, an empty one included.
    CutsceneRoutinePtr MoveCharacters(const std::vector<MassMoveCommand>&, const SceneIdRef&, MoveType, bool, const std::string&,
                                      CharacterAnimationType) override {
        return Record("MoveCharacters");
    }
    void SetCameraOverlayActive(const std::string&, bool) override { Record("SetCameraOverlayActive"); }
    // Its text differs from MoveCharacter's, so a test can tell a finalized move from a played one
    // for the same character.
    void FinalizeMoveCharacter(const std::shared_ptr<CharacterData>& character, const SceneIdRef&, const std::string&, float,
                               MoveCommandLookDirection, CharacterAnimationType) override {
        Record("FinalizeMoveCharacter " + Name(character));
    }

    // Steps the routine to its end as the client's player does (a routine a step hands over runs
    // to its end first); answers the number of steps.
    static int RunToEnd(CutsceneRoutine& routine) {
        // Counts this routine's own steps only, as the result of the recursive call is dropped. A
        // routine of three steps whose second hands over one of five steps answers 3, not 8.
        int steps = 0;
        while (routine.MoveNext()) {
            ++steps;
            // Current is read after each successful MoveNext. It may be null, as it is when a step
            // hands over what this player returned, and then there is nothing to run.
            if (const CutsceneRoutinePtr inner = routine.Current()) RunToEnd(*inner);
        }
        return steps;
    }

private:
    // A null character is written as "none", so a call without a character can be expected like
    // any other.
    static std::string Name(const std::shared_ptr<CharacterData>& character) { return character ? character->assetName : "none"; }
    // The null result means there is no nested routine to wait for, so a cutscene run by RunToEnd
    // goes straight to its next step.
    CutsceneRoutinePtr Record(std::string call) {
        calls.push_back(std::move(call));
        return nullptr;
    }
};

}  // namespace tamrows::configs::testing
