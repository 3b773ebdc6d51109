/*
 * Keeps the process-wide list of clip event handlers and hands an event to the components of an
 * object. Add fills the list; Dispatch walks the components, tries the registered handlers in list
 * order and falls back to the content types' invokable when none took the event.
 */
#include "engine/anim/clip_events.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object_ref.h"

namespace engine::anim {

namespace {

// `type` serves only Add, to find the entry to replace; `call` does its own dynamic_cast, so a
// handler for a base class also takes derived components.
struct Entry {
    std::string name;
    std::type_index type;
    std::function<bool(core::Component&, const ClipEvent&)> call;
};

struct Registry {
    std::vector<Entry> handlers;
};

Registry& Handlers() {
    static Registry registry;
    return registry;
}

}  // namespace

void ClipEvents::Add(std::string name, std::type_index type, Caller caller) {
    for (Entry& entry : Handlers().handlers) {
        if (entry.name == name && entry.type == type) {
            // Replaced in place, so the entry keeps its turn in the search order.
            entry.call = std::move(caller);
            return;
        }
    }
    Handlers().handlers.push_back({std::move(name), type, std::move(caller)});
}

void ClipEvents::Clear() { Handlers() = Registry{}; }

bool ClipEvents::Dispatch(core::SceneObject& object, const ClipEvent& event, const content::ContentTypes* types) {
    const Registry& registry = Handlers();
    bool handled = false;
    // A handler may add or destroy components, or destroy the object: the walk reads the count
    // afresh and ends with the object.
    const core::ObjectRef<core::SceneObject> alive(&object);
    for (std::size_t i = 0; alive && i < object.ComponentCount(); ++i) {
        core::Component& component = *object.ComponentAt(i);
        try {
            bool called = false;
            // By index, the caller copied: a handler may register handlers.
            for (std::size_t h = 0; h < registry.handlers.size(); ++h) {
                if (registry.handlers[h].name != event.function) continue;
                const Caller call = registry.handlers[h].call;
                // False means the component is of another type, so a later entry of the same name
                // may still fit.
                if (call(component, event)) {
                    called = true;
                    break;
                }
            }
            if (!called && types != nullptr) called = types->Call(component, event.function, event.text);
            handled = handled || called;
        } catch (const std::exception& error) {
            // A throw counts as handled, so the caller does not also report that nobody handles
            // the event.
            handled = true;
            core::Log::Error("[Animation] " + object.Path() + ": the event " + event.function + " threw: " + error.what());
        }
    }
    return handled;
}

}  // namespace engine::anim
