#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>

namespace tamrows {

// The object a requirement names (an expedition node, a game event config, a boxed item stack, a
// text), or none. Equality and hashing are the object's own: T's operator== and its GetHashCode()
// (or std::hash<T>) when it has them, else identity. Immutable; copies share the object.
class RequirementTarget {
public:
    // No target.
    RequirementTarget() = default;

    // A copy of a value (a boxed item stack).
    template <class T>
    static RequirementTarget Box(T value) {
        return Of(std::make_shared<const T>(std::move(value)));
    }
    // A shared object; none for null.
    template <class T>
    static RequirementTarget Of(std::shared_ptr<const T> object) {
        RequirementTarget target;
        if (!object) return target;
        target.type_ = typeid(T);
        target.object_ = std::move(object);
        target.equals_ = [](const void* a, const void* b) {
            if constexpr (requires(const T& x) { x == x; }) {
                return static_cast<bool>(*static_cast<const T*>(a) == *static_cast<const T*>(b));
            } else {
                return a == b;
            }
        };
        target.hash_ = [](const void* p) -> std::size_t {
            const T& value = *static_cast<const T*>(p);
            if constexpr (requires { value.GetHashCode(); }) {
                return static_cast<std::size_t>(value.GetHashCode());
            } else if constexpr (requires { std::hash<T>()(value); }) {
                return std::hash<T>()(value);
            } else if constexpr (requires(const T& x) { x == x; }) {
                // Equal by value without a hash of its own: one bucket keeps hashing consistent.
                return 0;
            } else {
                return std::hash<const void*>()(p);
            }
        };
        return target;
    }
    template <class T>
    static RequirementTarget Of(std::shared_ptr<T> object) {
        return Of(std::shared_ptr<const T>(std::move(object)));
    }

    explicit operator bool() const noexcept { return object_ != nullptr; }
    // The object when it was stored as exactly a T, else null.
    template <class T>
    const T* As() const noexcept {
        return object_ && type_ == std::type_index(typeid(T)) ? static_cast<const T*>(object_.get()) : nullptr;
    }
    // The object as stored.
    template <class T>
    std::shared_ptr<const T> Shared() const noexcept {
        return As<T>() ? std::static_pointer_cast<const T>(object_) : nullptr;
    }

    // Both none, or objects of one type equal by that type's equality.
    friend bool operator==(const RequirementTarget& a, const RequirementTarget& b) {
        if (!a.object_ || !b.object_) return !a.object_ && !b.object_;
        return a.type_ == b.type_ && (a.object_ == b.object_ || a.equals_(a.object_.get(), b.object_.get()));
    }
    // 0 for none.
    std::size_t Hash() const { return object_ ? hash_(object_.get()) : 0; }

private:
    std::shared_ptr<const void> object_;
    std::type_index type_ = typeid(void);
    bool (*equals_)(const void*, const void*) = nullptr;
    std::size_t (*hash_)(const void*) = nullptr;
};

}  // namespace tamrows
