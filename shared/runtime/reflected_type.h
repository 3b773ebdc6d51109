#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <vector>

#include "shared/runtime/module.h"
#include "shared/runtime/reflection_markers.h"

namespace korv {

// What the start-up pass knows of one registered type. Created by a library's registration function
// through TypeRegistrar; lives for the whole run (pointers to it stay valid).
struct ReflectedType {
    explicit ReflectedType(std::type_index typeId) : id(typeId) {}

    std::type_index id;
    // The simple name ("Buy") and the full name ("tamrows::modules::Inventory::Buy").
    std::string name;
    std::string fullName;
    // The registered direct base class, and the enclosing type of a nested type (null when none).
    std::optional<std::type_index> baseId;
    std::optional<std::type_index> enclosingId;
    bool isAbstract = false;
    // A generic (template) definition; the pass skips it.
    bool isGeneric = false;
    // Derives from the module base class.
    bool isModule = false;
    // The markers declared on this type itself, in declaration order.
    std::vector<ReflectionInitAttribute> markers;
    // The server events the module observes (IServerEventObserver<T>), and whether it observes all.
    std::vector<std::type_index> observedEvents;
    bool observesAllEvents = false;
    // The type's static initialiser; may be empty. Run at most once (RunClassConstructor).
    std::function<void()> staticInitializer;
    // Fills the type's static localization keys; may be empty.
    std::function<void()> staticKeys;
    // Creates a default instance (a pointer to the type itself); empty when not default constructible.
    std::function<std::shared_ptr<void>()> create;
    // Converts a pointer to this type into a pointer to its registered base.
    void* (*upcastToBase)(void*) = nullptr;
    // Adds a concrete module class to the module registry (ModuleBase::Register<T>); empty for
    // other types. The start-up pass calls it.
    std::function<void()> registerModule;
};

// Creates an instance of a registered type as a pointer to one of its registered bases (or itself);
// null when the type has no factory or Base is not on its registered chain.
template <class Base>
std::shared_ptr<Base> CreateAs(const ReflectedType& type,
                               const std::function<const ReflectedType*(std::type_index)>& find);

// The declaration of one type in a library's registration function; every call returns *this.
template <class T>
class TypeDeclaration {
public:
    explicit TypeDeclaration(ReflectedType& type) : type_(type) {}

    // The registered direct base class of T.
    template <class B>
    TypeDeclaration& Base() {
        static_assert(std::is_base_of_v<B, T>, "Base<B>() needs B to be a base class of T");
        type_.baseId = std::type_index(typeid(B));
        type_.upcastToBase = [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); };
        return *this;
    }
    // The enclosing type of a nested type: its short name becomes "Outer.Inner".
    template <class O>
    TypeDeclaration& NestedIn() {
        type_.enclosingId = std::type_index(typeid(O));
        return *this;
    }
    TypeDeclaration& Abstract() {
        type_.isAbstract = true;
        return *this;
    }
    TypeDeclaration& Generic() {
        type_.isGeneric = true;
        return *this;
    }
    // T derives from the module base class.
    TypeDeclaration& Module() {
        type_.isModule = true;
        return *this;
    }
    TypeDeclaration& Marker(ReflectionInitAttribute marker) {
        type_.markers.push_back(marker);
        return *this;
    }
    // Shorthand for Marker(MapSubTypesAttribute{typeid(B)}).
    template <class B>
    TypeDeclaration& MapSubTypes() {
        return Marker(MapSubTypesAttribute{std::type_index(typeid(B))});
    }
    template <class E>
    TypeDeclaration& ObservesEvent() {
        type_.observedEvents.emplace_back(typeid(E));
        return *this;
    }
    TypeDeclaration& ObservesAllEvents() {
        type_.observesAllEvents = true;
        return *this;
    }
    TypeDeclaration& StaticInitializer(std::function<void()> initializer) {
        type_.staticInitializer = std::move(initializer);
        return *this;
    }
    TypeDeclaration& StaticKeys(std::function<void()> fill) {
        type_.staticKeys = std::move(fill);
        return *this;
    }

    ReflectedType& Type() { return type_; }

private:
    ReflectedType& type_;
};

// A per-type pass that libraries add during their registration function; runs for every
// non-generic type, in order, before the type's markers are applied. A failure ends the pass.
using TypeHook = std::function<void(const ReflectedType&)>;

// Handed to a library's registration function: types are declared in definition order.
class TypeRegistrar {
public:
    virtual ~TypeRegistrar() = default;

    // Declares T with its simple and full names; a later declaration of the same T replaces it. A
    // module class (derived from ModuleBase) is recognised as one: its observed events come from
    // T::ObservedEvents and IAllEventsObserver, and a concrete one joins the module registry.
    template <class T>
    TypeDeclaration<T> Type(std::string_view name, std::string_view fullName) {
        ReflectedType& type = Declare(std::type_index(typeid(T)), name, fullName);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            type.create = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        }
        if constexpr (std::is_abstract_v<T>) {
            type.isAbstract = true;
        }
        if constexpr (std::is_base_of_v<ModuleBase, T>) {
            type.isModule = true;
            type.observesAllEvents = std::is_base_of_v<IAllEventsObserver, T>;
            if constexpr (requires { typename T::ObservedEvents; }) {
                type.observedEvents = detail::EventTypes<typename T::ObservedEvents>::List();
            }
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                type.registerModule = [] { ModuleBase::Register<T>(); };
            }
        }
        return TypeDeclaration<T>(type);
    }

    // Adds a per-type pass (see TypeHook).
    virtual void AddTypeHook(TypeHook hook) = 0;

protected:
    virtual ReflectedType& Declare(std::type_index id, std::string_view name, std::string_view fullName) = 0;
};

template <class Base>
std::shared_ptr<Base> CreateAs(const ReflectedType& type,
                               const std::function<const ReflectedType*(std::type_index)>& find) {
    if (!type.create) {
        return nullptr;
    }
    std::shared_ptr<void> instance = type.create();
    void* pointer = instance.get();
    const ReflectedType* current = &type;
    const std::type_index target(typeid(Base));
    while (current != nullptr && current->id != target) {
        if (!current->baseId || current->upcastToBase == nullptr) {
            return nullptr;
        }
        pointer = current->upcastToBase(pointer);
        current = find(*current->baseId);
    }
    if (current == nullptr) {
        return nullptr;
    }
    return std::shared_ptr<Base>(std::move(instance), static_cast<Base*>(pointer));
}

}  // namespace korv
