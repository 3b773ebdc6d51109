/*
 * Steps through a command list, leaving each command's result in current_. BeginExiting sets a
 * flag that later steps read to pass over commands not marked forced. The loop variant reuses this
 * walk and decides in EndMoveNext, called when the list is spent, whether to start over.
 */
#include "client/characters/ai/character_script_runners.h"

#include <limits>
#include <utility>

#include "client/kernel/engine_seams.h"
#include "shared/profile/rng.h"

namespace tamrows::client::StateScript {

CharacterSequence::Runner::Runner(CommandList commandList, CharacterScript& script)
    : commands(std::move(commandList)), context(&script) {}

bool CharacterSequence::Runner::MoveNext() {
    current_ = RoutineYield{};
    currentForced_ = false;
    const auto count = static_cast<std::int32_t>(commands.size());
    while (true) {
        ++step;
        if (step >= count && !EndMoveNext()) return false;
        // A restarted loop has its step at -1 and yields once before its first command, so a loop
        // without commands cannot spin inside this call.
        if (step < 0) return !exiting;
        const std::shared_ptr<CharacterScriptCommand> command = commands[static_cast<std::size_t>(step)];
        if (exiting && (!command || !command->forced())) continue;
        CharacterScript* script = context.Get();
        // The character's script component went with its object: nothing is left to run.
        if (script == nullptr) return false;
        if (command) {
            current_ = command->Execute(*script, exiting);
            currentForced_ = command->forced();
        }
        return true;
    }
}

std::int32_t CharacterSequence::Runner::BeginExiting() {
    exiting = true;
    const auto* routine = std::get_if<std::shared_ptr<IRoutine>>(&current_);
    // A nested runner, loops included, gives kKeep even when forced, as it filters its own
    // commands while exiting.
    if (currentForced_ && routine != nullptr && *routine && dynamic_cast<const Runner*>(routine->get()) == nullptr) return kKeepAll;
    return kKeep;
}

namespace {

float FrameTime() { return Engine::Clock().time(); }

}  // namespace

CharacterLoop::LoopRunner::LoopRunner(const CharacterLoop& loop, CharacterScript& script)
    : Runner(loop.commands, script),
      endTime(loop.timer.max <= 0 ? std::numeric_limits<float>::infinity() : FrameTime() + loop.timer.Random(RNG::AsyncRandom())),
      countLeft(loop.counter.max < 1 ? std::numeric_limits<std::int32_t>::max() : loop.counter.Random(RNG::AsyncRandom())) {
    script.setSkipMode(false);
}

// The time is tested only between passes, so a pass under way is not cut short by the timer. A
// count of 3 drops to 2, 1 and 0, which ends the loop after the third pass.
bool CharacterLoop::LoopRunner::EndMoveNext() {
    if (FrameTime() >= endTime || exiting) return false;
    if (--countLeft <= 0) return false;
    step = -1;
    return true;
}

}  // namespace tamrows::client::StateScript
