/*
 * Runs one action on each of several characters and reports itself unfinished until the last
 * participant is done. Each participant is a wrapper held both in the list here and by whoever
 * runs or disposes it, so its state is the only signal between them.
 */
#include "client/characters/avatar/mass_character_action.h"

#include <algorithm>
#include <utility>

#include "client/kernel/engine_seams.h"
#include "client/world/entity/entity_controller.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

namespace {
double FrameTime() { return static_cast<double>(Engine::Clock().time()); }
}  // namespace

// A start time of 0 means no delay; a delay of 1.5 at clock 10 gives 11.5.
MassCharacterAction::WrappingAction::WrappingAction(std::shared_ptr<IRoutine> routine, float delay)
    : state(routine ? State::Initial : State::Running),
      startTime(delay != 0 ? FrameTime() + static_cast<double>(delay) : 0),
      inner(std::move(routine)) {}

// The step that reaches Running still returns true, so the runner can fetch the routine from
// Current; the following step completes the wrapper.
bool MassCharacterAction::WrappingAction::MoveNext() {
    if (state != State::Initial) {
        state = State::Completed;
        return false;
    }
    if (startTime == 0 || FrameTime() >= startTime) state = State::Running;
    return true;
}

RoutineYield MassCharacterAction::WrappingAction::Current() const {
    if (state == State::Initial) return {};
    return inner;
}

void MassCharacterAction::WrappingAction::Reset() { throw korv::NotImplementedException(); }

void MassCharacterAction::Add(EntityController& controller, std::shared_ptr<IRoutine> action, float delay) {
    auto wrapper = std::make_shared<WrappingAction>(std::move(action), delay);
    actions.push_back(wrapper);
    controller.StartActionRaw(std::move(wrapper), false);
}

std::shared_ptr<IDisposable> MassCharacterAction::AddExternal() {
    auto wrapper = std::make_shared<WrappingAction>(nullptr, 0);
    actions.push_back(wrapper);
    return wrapper;
}

bool MassCharacterAction::MoveNext() {
    // With no participants this is false at once.
    return std::any_of(actions.begin(), actions.end(), [](const auto& action) { return action->state != State::Completed; });
}

void MassCharacterAction::Reset() { throw korv::NotImplementedException(); }

}  // namespace tamrows::client
