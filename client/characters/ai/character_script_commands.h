#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "client/characters/ai/character_script.h"
#include "client/kernel/routine.h"
#include "client/presentation/audio_clip.h"
#include "engine/content/asset_reference.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/cutscene.h"
#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/profile/value_range.h"

// The commands of the characters' scripts. Execute answers a routine (run to its end by the
// character's action runner), a wait, or nothing (one frame passes). While the script is being
// exited only commands marked forced execute, told so by `exiting`. Main thread.
namespace tamrows::client::StateScript {

// Command flags: bit 0 marks a command that still runs while its script is exited.
enum class Flags : std::int32_t { None = 0, Forced = 1 };
BOOST_DESCRIBE_ENUM(Flags, None, Forced)

// A command of a script.
class CharacterScriptCommand {
public:
    virtual ~CharacterScriptCommand() = default;
    Flags flags = Flags::None;
    bool forced() const { return (static_cast<std::int32_t>(flags) & 1) != 0; }

    // What the command does now for the script's character (`context`): a routine, a wait, or
    // nothing. `exiting`: the script is being exited.
    virtual RoutineYield Execute(CharacterScript& context, bool exiting) = 0;
    // The one-line text of the command in the editor.
    virtual std::string Summarise() const = 0;

    BOOST_DESCRIBE_CLASS(CharacterScriptCommand, (), (flags), (), ())
};

using CommandList = std::vector<std::shared_ptr<CharacterScriptCommand>>;

// The routine an execution gave, or none (a wait or nothing).
inline std::shared_ptr<IRoutine> RoutineOf(const RoutineYield& result) {
    const auto* routine = std::get_if<std::shared_ptr<IRoutine>>(&result);
    return routine != nullptr ? *routine : nullptr;
}

// A command holding a list of commands.
class CharacterCommandContainer : public CharacterScriptCommand {
public:
    CommandList commands;
    BOOST_DESCRIBE_CLASS(CharacterCommandContainer, (CharacterScriptCommand), (commands), (), ())
};

// Runs its commands one after the other (see Runner).
class CharacterSequence : public CharacterCommandContainer {
public:
    class Runner;
    RoutineYield Execute(CharacterScript& context, bool exiting) override;
    BOOST_DESCRIBE_CLASS(CharacterSequence, (CharacterCommandContainer), (), (), ())
};

class CharacterDo final : public CharacterSequence {
public:
    std::string Summarise() const override { return "Последовательность"; }
    BOOST_DESCRIBE_CLASS(CharacterDo, (CharacterSequence), (), (), ())
};

// Repeats its commands until the timer runs out or the counter is spent (0: no limit of that kind).
class CharacterLoop final : public CharacterSequence {
public:
    class LoopRunner;
    // Seconds (max ≤ 0: no timer) and passes (max < 1: no counter).
    FloatRange timer;
    IntRange counter;
    RoutineYield Execute(CharacterScript& context, bool exiting) override;
    std::string Summarise() const override;
    BOOST_DESCRIBE_CLASS(CharacterLoop, (CharacterSequence), (timer, counter), (), ())
};

// One of its commands, chosen uniformly at random; nothing without commands.
class CharacterRandom final : public CharacterCommandContainer {
public:
    RoutineYield Execute(CharacterScript& context, bool exiting) override;
    std::string Summarise() const override { return "Случайная команда из списка"; }
    BOOST_DESCRIBE_CLASS(CharacterRandom, (CharacterCommandContainer), (), (), ())
};

// Stops the script for good.
class CharacterHalt final : public CharacterScriptCommand {
public:
    static constexpr WaitSeconds infiniteWait = WaitSeconds::Forever();
    RoutineYield Execute(CharacterScript&, bool) override { return infiniteWait; }
    std::string Summarise() const override { return "Остановка навсегда"; }
    BOOST_DESCRIBE_CLASS(CharacterHalt, (CharacterScriptCommand), (), (), ())
};

// Writes its text to the information log.
class CharacterLog final : public CharacterScriptCommand {
public:
    std::string text;
    RoutineYield Execute(CharacterScript& context, bool exiting) override;
    std::string Summarise() const override { return "Лог в консоль: " + text; }
    BOOST_DESCRIBE_CLASS(CharacterLog, (CharacterScriptCommand), (text), (), ())
};

// Waits a random time within its range.
class CharacterWait final : public CharacterScriptCommand {
public:
    FloatRange wait;
    RoutineYield Execute(CharacterScript& context, bool exiting) override;
    std::string Summarise() const override { return "Пауза " + wait.ToString() + " секунд"; }
    BOOST_DESCRIBE_CLASS(CharacterWait, (CharacterScriptCommand), (wait), (), ())
};

// Plays an animation of the character's by type, or a clip of its own.
class CharacterPlayAnimation final : public CharacterScriptCommand {
public:
    configs::CharacterAnimationType type = configs::CharacterAnimationType::None;
    engine::content::AssetReference clip;
    // The prop shown with the clip (a template object of the scene).
    engine::core::ObjectRef<engine::core::SceneObject> prop;
    float maxDuration = std::numeric_limits<float>::infinity();
    RoutineYield Execute(CharacterScript& context, bool exiting) override;
    std::string Summarise() const override;
    BOOST_DESCRIBE_CLASS(CharacterPlayAnimation, (CharacterScriptCommand), (type, clip, prop, maxDuration), (), ())
};

// Holds the character in a clip at a target's interaction point until the script is exited, then
// runs the exit command.
class CharacterLockInPosition final : public CharacterScriptCommand {
public:
    engine::content::AssetReference clip;
    EntityControllerReference target;
    std::string point;
    configs::MoveCommandLookDirection lookDirection = configs::MoveCommandLookDirection::Target;
    std::shared_ptr<CharacterScriptCommand> exitCommand;
    RoutineYield Execute(CharacterScript& context, bool exiting) override;
    std::string Summarise() const override;
    BOOST_DESCRIBE_CLASS(CharacterLockInPosition, (CharacterScriptCommand), (clip, target, point, lookDirection, exitCommand),
                         (), ())
};

// Moves the character to a target.
class CharacterMove final : public CharacterScriptCommand {
public:
    EntityControllerReference target;
    std::string point;
    float range = 0;
    configs::MoveCommandLookDirection lookDirection = configs::MoveCommandLookDirection::Target;
    configs::MoveType moveType = configs::MoveType::PathFindOrTeleport;
    configs::CharacterAnimationType animation = configs::CharacterAnimationType::Walk;
    RoutineYield Execute(CharacterScript& context, bool exiting) override;
    std::string Summarise() const override;
    BOOST_DESCRIBE_CLASS(CharacterMove, (CharacterScriptCommand), (target, point, range, lookDirection, moveType, animation),
                         (), ())
};

// Fades the character in or out.
class CharacterFade final : public CharacterScriptCommand {
public:
    bool fadeIn = false;
    RoutineYield Execute(CharacterScript& context, bool exiting) override;
    std::string Summarise() const override { return fadeIn ? "Анимация появления" : "Анимация исчезновения"; }
    BOOST_DESCRIBE_CLASS(CharacterFade, (CharacterScriptCommand), (fadeIn), (), ())
};

// Hides the character until the script is exited; nothing while exiting.
class CharacterHide final : public CharacterScriptCommand {
public:
    RoutineYield Execute(CharacterScript& context, bool exiting) override;
    std::string Summarise() const override { return "Исчезнуть"; }
    BOOST_DESCRIBE_CLASS(CharacterHide, (CharacterScriptCommand), (), (), ())
};

// Turns the character to a target, or to the camera when the target resolves to none; nothing
// while exiting.
class CharacterLook final : public CharacterScriptCommand {
public:
    EntityControllerReference target;
    RoutineYield Execute(CharacterScript& context, bool exiting) override;
    std::string Summarise() const override;
    BOOST_DESCRIBE_CLASS(CharacterLook, (CharacterScriptCommand), (target), (), ())
};

// Plays a sound at the character: a clip of the collection when one is set, else the clip.
class CharacterSound final : public CharacterScriptCommand {
public:
    AssetReference<AudioClip> sound;
    std::shared_ptr<configs::SoundCollection> soundCollection;
    RoutineYield Execute(CharacterScript& context, bool exiting) override;
    std::string Summarise() const override;
    BOOST_DESCRIBE_CLASS(CharacterSound, (CharacterScriptCommand), (sound, soundCollection), (), ())
};

}  // namespace tamrows::client::StateScript
