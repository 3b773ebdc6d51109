#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace tamrows::client {

// The hidden global object "Global scripts": it holds the kernel services that outlive every scene
// (the frame scheduler, services of pre-initialisation), one component per type, created on first
// use and kept across scene loads. Main thread only.
class GlobalScripts {
public:
    static constexpr std::string_view Name = "Global scripts";

    // The object, created when missing.
    static GlobalScripts& Get();
    // Destroys the object and its components, newest first; the next Get makes it afresh. Ends a
    // session's global components: a host that runs several sessions in one process (the local
    // host's soak and reconnects) calls it when one ends, so the next starts on none of them.
    static void Destroy();

    // Where the object lives: a function giving the slot that owns it. The engine layer keeps
    // the slot on its scene object of the same name (not saved, kept across scene loads, made
    // again when destroyed), so the kernel's services and components written for the engine
    // share one object. None (the default): the kernel keeps the slot itself.
    using Home = std::function<std::unique_ptr<GlobalScripts>&()>;
    static void SetHome(Home home);

    // The component T, default-constructed and added when missing.
    template <class T>
    T& GetOrAdd() {
        if (T* found = Find<T>()) return *found;
        auto component = std::make_shared<T>();
        T& result = *component;
        components_.emplace_back(std::type_index(typeid(T)), std::move(component));
        return result;
    }
    // The component T, or null.
    template <class T>
    T* Find() const {
        for (const auto& [type, component] : components_) {
            if (type == std::type_index(typeid(T))) return static_cast<T*>(component.get());
        }
        return nullptr;
    }

    ~GlobalScripts();

private:
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> components_;
};

}  // namespace tamrows::client
