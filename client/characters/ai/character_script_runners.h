#pragma once

#include <cstdint>
#include <memory>

#include "client/characters/ai/character_script_commands.h"
#include "client/kernel/coroutine_block_with_exit_guard.h"
#include "engine/core/object_ref.h"

namespace tamrows::client::StateScript {

// Steps a sequence's commands, one execution per resumption by the character's action runner,
// after one empty frame; a command that gives nothing costs one frame. It is an exit guard: when
// the character's action is exited it stays and runs only its remaining forced commands (told
// that they are exiting), keeping a forced command's routine running through the exit. It reaches
// the script component through a reference, so a component destroyed meanwhile ends it. Main
// thread.
class CharacterSequence::Runner : public IRoutine, public ICoroutineGuard {
public:
    Runner(CommandList commands, CharacterScript& context);

    // One step: the next command's execution (skipping the unforced ones while exiting), one
    // empty frame before the first, false once the commands are through and EndMoveNext refuses.
    bool MoveNext() override;
    // What the current command gave.
    RoutineYield Current() const override { return current_; }
    // Marks the runner exiting: kKeepAll when the current command is forced and gave a routine
    // that is not itself a runner (it runs on to its end), else kKeep (what runs inside is exited;
    // a nested runner is asked in its turn).
    std::int32_t BeginExiting() override;
    // Starts the commands again after one empty frame.
    void Reset() override { step = -1; }
    // Asked when the commands are through: true to go on from the `step` it set; a plain sequence
    // ends.
    virtual bool EndMoveNext() { return false; }

    CommandList commands;
    engine::core::ObjectRef<CharacterScript> context;
    // −2 when created, −1 before a pass's first command.
    std::int32_t step = -2;
    // Set once by the exit; never cleared.
    bool exiting = false;

protected:
    RoutineYield current_;
    bool currentForced_ = false;
};

// A sequence runner that repeats its commands, with one empty frame between passes, until the
// frame clock reaches its end time or its passes are spent (the first to happen), or it is
// exited. Created, it switches the character's skip mode off.
class CharacterLoop::LoopRunner final : public CharacterSequence::Runner {
public:
    LoopRunner(const CharacterLoop& loop, CharacterScript& context);
    bool EndMoveNext() override;

    // Frame-clock seconds; infinity without a timer.
    float endTime;
    // Passes left; the largest value without a counter.
    std::int32_t countLeft;
};

}  // namespace tamrows::client::StateScript
