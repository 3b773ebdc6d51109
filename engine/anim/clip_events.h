#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>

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
// take the event or one of its parameters; the others are the invokables of the content types of
// the host whose graph fired (no argument, or the event's text). Handlers are code, not state: the
// client's start-up function registers them once for every host in the process. Main thread.
class ClipEvents {
public:
    // Registers `fn` of T as the handler of events calling `name`. `fn` takes the event, or one
    // parameter of it: a float (`number`), an integer (`integer`), a text (`text`) or an asset
    // reference (`object`). Registering a name again for the same T replaces the handler.
    template <class T, class R, class A>
    static void Handler(std::string name, R (T::*fn)(A)) {
        static_assert(std::is_base_of_v<core::Component, T>);
        using Arg = std::remove_cvref_t<A>;
        static_assert(std::is_same_v<Arg, ClipEvent> || std::is_floating_point_v<Arg> || std::is_integral_v<Arg> ||
                          std::is_same_v<Arg, std::string> || std::is_same_v<Arg, content::AssetReference>,
                      "a clip event handler takes the event, a float, an integer, a text or an asset reference");
        Add(std::move(name), typeid(T), [fn](core::Component& c, const ClipEvent& e) {
            auto* t = dynamic_cast<T*>(&c);
            if (t == nullptr) return false;
            if constexpr (std::is_same_v<Arg, ClipEvent>) (t->*fn)(e);
            else if constexpr (std::is_same_v<Arg, bool>) (t->*fn)(e.integer != 0);
            else if constexpr (std::is_integral_v<Arg>) (t->*fn)(static_cast<Arg>(e.integer));
            else if constexpr (std::is_floating_point_v<Arg>) (t->*fn)(static_cast<Arg>(e.number));
            else if constexpr (std::is_same_v<Arg, std::string>) (t->*fn)(e.text);
            else (t->*fn)(e.object);
            return true;
        });
    }
    // Forgets every registered handler (for tests).
    static void Clear();

    // Calls the handlers of `event` on each component of `object`, in component order: a
    // registered one, else the invokable of `types` (null: none); a handler that throws is logged
    // with the object's path and the others still run. False when no component had a handler.
    static bool Dispatch(core::SceneObject& object, const ClipEvent& event, const content::ContentTypes* types);

private:
    // Calls its handler when the component is of its type; false when not.
    using Caller = std::function<bool(core::Component&, const ClipEvent&)>;
    static void Add(std::string name, std::type_index type, Caller caller);
};

}  // namespace engine::anim
