#include "engine/anim/clip_events.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine::anim {

namespace {

struct Registry {
    std::vector<std::pair<std::string, std::function<bool(core::Component&, const ClipEvent&)>>> handlers;
    const content::ContentTypes* types = nullptr;
};

Registry& Handlers() {
    static Registry registry;
    return registry;
}

}  // namespace

void ClipEvents::Add(std::string name, Caller caller) { Handlers().handlers.emplace_back(std::move(name), std::move(caller)); }

void ClipEvents::UseTypes(const content::ContentTypes* types) { Handlers().types = types; }

void ClipEvents::Clear() { Handlers() = Registry{}; }

bool ClipEvents::Dispatch(core::SceneObject& object, const ClipEvent& event) {
    const Registry& registry = Handlers();
    bool handled = false;
    // A handler may add components; the walk reads the count afresh.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        core::Component& component = *object.ComponentAt(i);
        try {
            bool called = false;
            for (const auto& [name, caller] : registry.handlers) {
                if (name == event.function && caller(component, event)) {
                    called = true;
                    break;
                }
            }
            if (!called && registry.types != nullptr) called = registry.types->Call(component, event.function, event.text);
            handled = handled || called;
        } catch (const std::exception& error) {
            handled = true;
            core::Log::Error("[Animation] " + object.Path() + ": the event " + event.function + " threw: " + error.what());
        }
    }
    return handled;
}

}  // namespace engine::anim
