#pragma once

#include <memory>
#include <type_traits>

namespace korv {

// The default-instance factory of the framework (the serializer, the any-object wrapper, config
// defaults): New<T>::Create() gives T value-initialised (a value type's zero value; a class through
// its parameterless constructor, whose fields it zeroes first when the constructor is implicit).
// A class may keep that constructor private and befriend korv::New<T>.
template <class T>
struct New {
    static T Create() {
        static_assert(requires { T(); } || std::is_default_constructible_v<T>,
                      "New<T> needs a parameterless constructor: declare one (it may be private, with "
                      "friend struct korv::New<T>)");
        return T{};
    }
    // The same instance, owned by a shared pointer.
    static std::shared_ptr<T> CreateShared() { return std::shared_ptr<T>(new T()); }
};

}  // namespace korv
