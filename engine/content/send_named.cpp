/*
 * Takes a snapshot of an object's components as references, then resolves each one just before
 * calling the named invokable on it and counts the calls made.
 */
#include "engine/content/send_named.h"

#include "engine/core/log.h"

namespace engine::content {

std::size_t SendNamed(const ContentTypes& types, core::SceneObject& object, std::string_view method,
                      const std::optional<std::string>& text) {
    std::size_t called = 0;
    // An invokable may add or remove components; refs skip the removed ones.
    std::vector<core::ObjectRef<core::Component>> targets;
    for (core::Component* c : object.Components()) targets.emplace_back(c);
    for (const auto& ref : targets) {
        core::Component* c = ref.Get();
        if (c == nullptr) continue;
        // A call that throws does not reach the addition, so it is logged but left out of the
        // count.
        core::RunLogged([&] { called += types.Call(*c, method, text) ? 1 : 0; },
                        [&] { return "[SendNamed] " + object.Path() + ": " + std::string(method); });
    }
    return called;
}

}  // namespace engine::content
