#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "client/gui/core/event_system_filter.h"
#include "client/world/world_input.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

// A predicate with identity: copies are the same predicate, separately made ones never are (even
// from equal callables), so a step can tell a shared filter object from any other. Calling goes
// through one plain function pointer, as filters are asked for every UI event. Main thread.
template <class... Args>
class TutorialPredicate {
public:
    // The empty predicate (none).
    TutorialPredicate() = default;
    template <class F>
        requires(std::is_invocable_r_v<bool, std::decay_t<F>&, Args...> && !std::is_same_v<std::decay_t<F>, TutorialPredicate>)
    TutorialPredicate(F&& callable)  // NOLINT: implicit, so a lambda is handed over as it stands
    {
        using Stored = std::decay_t<F>;
        auto owned = std::make_shared<Stored>(std::forward<F>(callable));
        target_ = owned.get();
        hold_ = std::move(owned);
        thunk_ = [](void* target, Args... args) -> bool { return (*static_cast<Stored*>(target))(std::forward<Args>(args)...); };
    }
    // Asks the predicate; the empty one answers false.
    bool operator()(Args... args) const { return thunk_ != nullptr && thunk_(target_, std::forward<Args>(args)...); }
    explicit operator bool() const noexcept { return thunk_ != nullptr; }
    friend bool operator==(const TutorialPredicate& a, const TutorialPredicate& b) noexcept { return a.target_ == b.target_; }

private:
    std::shared_ptr<void> hold_;
    void* target_ = nullptr;
    bool (*thunk_)(void*, Args...) = nullptr;
};

// A step's UI filter: true lets a UI event of kind `inputEvent` on `target` pass.
using TutorialFilter = TutorialPredicate<engine::core::SceneObject*, InputEvent>;
// A step's world filter: true lets a world tap or long tap on `target` pass.
using WorldFilter = TutorialPredicate<WorldEventType, IDefaultTapHandler&>;

// The two allow-everything filters, one shared object each: a step whose only UI filter is
// `allowEverythingUI` itself lets everything through (the step's IsAllowEverything compares by
// identity). The step library hands out the same objects.
struct TutorialSharedFilters {
    // Passes every UI event.
    static inline const TutorialFilter allowEverythingUI{[](engine::core::SceneObject*, InputEvent) { return true; }};
    // Passes every world tap and long tap.
    static inline const WorldFilter allowEverythingWorld{[](WorldEventType, IDefaultTapHandler&) { return true; }};
};

// How the step library presents a forced click.
enum class TutorialFocusMode : std::int32_t { None = 0, Arrow = 1, ArrowAndFocus = 2 };

// Ends the running tutorial as aborted (result Failed); its message says why ("Timeout").
class AbortTutorialException : public std::runtime_error {
public:
    AbortTutorialException() : std::runtime_error("") {}
    explicit AbortTutorialException(const std::string& message) : std::runtime_error(message) {}
};

// Whether `kinds` holds the event kind `inputEvent` (All holds every kind).
inline bool HasInputEvent(InputEvent kinds, InputEvent inputEvent) {
    return (static_cast<std::int32_t>(kinds) & static_cast<std::int32_t>(inputEvent)) != 0;
}

}  // namespace tamrows::client
