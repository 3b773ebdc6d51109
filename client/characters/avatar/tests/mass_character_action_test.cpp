/*
 * Runs a mass action, which groups the routines of several characters and external participants
 * and goes on until the last of them is finished. The tests add participants, step MoveNext and
 * the world's frames in turn, and compare the times noted by the routines with the frame at which
 * MoveNext first returns false. An external participant has no routine: it counts as running until
 * its handle is disposed.
 */
#include "client/characters/avatar/mass_character_action.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "client/characters_base/navigation/tests/support/navigation_world.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/routine_coroutine.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client::testing {
namespace {

// When a character's routine started and ended, on the frame clock (-1: not yet).
struct Span {
    float started = -1;
    float ended = -1;
};

// Waits `seconds`, noting its start and its end.
std::shared_ptr<IRoutine> Timed(float seconds, Span& span) {
    // The coroutine keeps a reference to the span, so the span must outlive the routine. A routine
    // that is ended during its wait never reaches the last assignment and leaves `ended` at -1.
    return RoutineCoroutine::Share([](float s, Span& out) -> RoutineCoroutine {
        out.started = Engine::Clock().time();
        co_yield WaitSeconds{s};
        out.ended = Engine::Clock().time();
    }(seconds, span));
}

// Steps the mass action once a frame, as its owner does; the frame clock when it ended (-1: it
// did not within `maxFrames`).
float StepUntilEnd(NavigationWorld& w, MassCharacterAction& mass, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
        // The action is asked before the frame advances, so one that is already over returns the
        // present time and costs no frame.
        if (!mass.MoveNext()) return Engine::Clock().time();
        w.entities.world.Frames(1);
    }
    return -1;
}

TEST(MassCharacterAction, AMassActionWithNoEntriesEndsOnItsFirstStep) {
    MassCharacterAction mass;
    EXPECT_FALSE(mass.MoveNext());
    EXPECT_THROW(mass.Reset(), korv::NotImplementedException) << "a restart is not supported";
}

TEST(MassCharacterAction, ThreeDelayedCharactersStartInTurnAndTheActionEndsWithTheLongest) {
    NavigationWorld w;
    EntityController* characters[] = {&w.Character("A", {0, 0, 0}), &w.Character("B", {2, 0, 0}), &w.Character("C", {4, 0, 0})};
    const float delays[] = {0, 0.5f, 1};
    std::array<Span, 3> spans;
    MassCharacterAction mass;
    // Taken before the first Add, as the common zero for the delays and the end time.
    const float added = Engine::Clock().time();
    for (int i = 0; i < 3; ++i) mass.Add(*characters[i], Timed(1, spans[i]), delays[i]);
    const float end = StepUntilEnd(w, mass);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(spans[i].started - added, delays[i], 0.05f) << "character " << i;
        EXPECT_GE(spans[i].ended, 0) << "character " << i;
    }
    EXPECT_NEAR(spans[2].started - added, 1.0f, 0.05f) << "the third starts one second after being added";
    EXPECT_GE(end, spans[2].ended) << "the mass action ends when the longest ends";
    // The third character starts after 1 second and waits 1 second, so the whole action takes
    // about 2, not the 3 seconds that three waits in sequence would need.
    EXPECT_NEAR(end - added, 2.0f, 0.1f);
}

TEST(MassCharacterAction, AnExternalParticipantDisposedEarlyLetsTheLastCharacterActionEndIt) {
    NavigationWorld w;
    Span span;
    MassCharacterAction mass;
    mass.Add(w.Character("A", {0, 0, 0}), Timed(1, span), 0);
    const std::shared_ptr<IDisposable> camera = mass.AddExternal();
    // The external participant is running as soon as it is added, before any step of the mass
    // action.
    EXPECT_EQ(mass.actions.back()->state, MassCharacterAction::State::Running);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(mass.MoveNext());
        w.entities.world.Frames(1);
    }
    camera->Dispose();
    const float end = StepUntilEnd(w, mass);
    ASSERT_GE(span.ended, 0);
    EXPECT_GE(end, span.ended) << "the mass action ends with the last character action";
}

TEST(MassCharacterAction, ACharacterWhoseActionIsExitedCountsAsFinishedAndAnUndisposedExternalKeepsItRunning) {
    NavigationWorld w;
    Span span;
    EntityController& character = w.Character("A", {0, 0, 0});
    MassCharacterAction mass;
    mass.Add(character, Timed(30, span), 0);
    const std::shared_ptr<IDisposable> external = mass.AddExternal();
    // The mass action is not stepped here: the world's frames alone start the character's routine,
    // which has no delay.
    w.entities.world.Frames(5);
    ASSERT_GE(span.started, 0);
    // The routine still has most of its 30 seconds to go, so the completed state below comes from
    // this exit.
    character.ExitAction();
    w.entities.world.Frames(2);
    EXPECT_EQ(mass.actions.front()->state, MassCharacterAction::State::Completed) << "the runner disposed the wrapper";
    EXPECT_TRUE(mass.MoveNext()) << "the external participant still runs";
    external->Dispose();
    EXPECT_FALSE(mass.MoveNext());
}

}  // namespace
}  // namespace tamrows::client::testing
