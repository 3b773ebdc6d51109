/*
 * Keeps two process-wide callback lists, one run at every dispatch and one used up by the first,
 * and runs a late registration at once. The public functions share the single State from GetState,
 * with no lock around it. A dispatch updates the counter and the flag before it touches the lists,
 * so code called from a callback already sees the new state.
 */
#include "shared/runtime/shared_initialization.h"

#include <exception>

#include "shared/framework/core/logger.h"

namespace korv {
namespace {

struct State {
    bool firstInitCompleted = false;
    int initId = 0;
    std::vector<SharedInitialization::Callback> each;
    std::vector<SharedInitialization::Callback> next;
};

State& GetState() {
    // Built at the first call, so a registration made from another file's static initialiser still
    // finds a constructed State.
    static State state;
    return state;
}

}  // namespace

void SharedInitialization::OnEachInitialization(Callback callback) {
    State& state = GetState();
    state.each.push_back(callback);
    if (state.firstInitCompleted) {
        SafeInvoke(callback);
    }
}

void SharedInitialization::OnNextInitialization(Callback callback) {
    State& state = GetState();
    if (state.firstInitCompleted) {
        SafeInvoke(callback);
        return;
    }
    state.next.push_back(std::move(callback));
}

void SharedInitialization::DispatchInitializationEvent() {
    State& state = GetState();
    ++state.initId;
    // Set before the walks: OnNextInitialization called from a running callback then invokes its
    // argument directly instead of appending it to next, so the clear() below drops nothing that
    // has not run.
    state.firstInitCompleted = true;
    // Indexed walks: a callback may register further callbacks; copies keep the running one alive.
    for (std::size_t i = 0; i < state.each.size(); ++i) {
        const Callback callback = state.each[i];
        SafeInvoke(callback);
    }
    for (std::size_t i = 0; i < state.next.size(); ++i) {
        const Callback callback = state.next[i];
        SafeInvoke(callback);
    }
    state.next.clear();
}

void SharedInitialization::SafeInvoke(const Callback& callback) {
    try {
        // An empty std::function is skipped, since calling it would throw std::bad_function_call.
        if (callback) {
            callback();
        }
    } catch (const std::exception& error) {
        Logger::Current().LogException(error);
    }
}

bool SharedInitialization::firstInitCompleted() { return GetState().firstInitCompleted; }
int SharedInitialization::initId() { return GetState().initId; }
const std::vector<SharedInitialization::Callback>& SharedInitialization::EachInitializationCallbacks() {
    return GetState().each;
}
const std::vector<SharedInitialization::Callback>& SharedInitialization::NextInitializationCallbacks() {
    return GetState().next;
}

}  // namespace korv
