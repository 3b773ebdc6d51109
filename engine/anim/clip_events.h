#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/anim/clip.h"
#include "engine/content/asset_reference.h"
#include "engine/content/content_types.h"
#include "engine/core/scene_object.h"

namespace engine::anim {

// One clip event as it reaches its handlers: the record's parameters, the clip it came from, the
// clip time it fired at and the weight the clip played at.
struct ClipEvent {
    std::string function;
    std::string text;
    float number = 0;
    std::int64_t integer = 0;
    content::AssetReference object;
    const Clip* clip = nullptr;
    float time = 0;
    float clipWeight = 0;
};

// The handlers clip events call on the components of the animated object: those registered here
// take the event; the others are the content types' invokables (no argument, or the event's
// text). Filled by start-up functions before the first frame; main thread.
class ClipEvents {
public:
    // Registers `fn` of T as the handler of events calling `name`.
    template <class T, class R>
    static void Handler(std::string name, R (T::*fn)(const ClipEvent&)) {
        static_assert(std::is_base_of_v<core::Component, T>);
        Add(std::move(name), [fn](core::Component& c, const ClipEvent& e) {
            if (auto* t = dynamic_cast<T*>(&c)) {
                (t->*fn)(e);
                return true;
            }
            return false;
        });
    }
    // The content types whose invokables events also call (none: only registered handlers).
    static void UseTypes(const content::ContentTypes* types);
    // Forgets every registered handler and the content types (for tests).
    static void Clear();

    // Calls the handlers of `event` on each component of `object`, in component order; a handler
    // that throws is logged with the object's path and the others still run. False when no
    // component had a handler.
    static bool Dispatch(core::SceneObject& object, const ClipEvent& event);

private:
    // Calls its handler when the component is of its type; false when not.
    using Caller = std::function<bool(core::Component&, const ClipEvent&)>;
    static void Add(std::string name, Caller caller);
};

}  // namespace engine::anim
