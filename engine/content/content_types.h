#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <boost/json/value.hpp>

#include "engine/content/detail/copy_fields.h"
#include "engine/content/field_reader.h"
#include "engine/core/scene_object.h"

namespace engine::content {

// The registrar of content types: component types by the name files give them, asset decoders by
// kind, and the invokables stored event listeners and named messages call. Filled by explicit
// start-up functions before any file is read, then only read (from the main thread).
class ContentTypes {
public:
    using ComponentBase = core::Component;
    // Builds a component of the registered type on `owner` from its "fields" object (its hooks
    // wait, see SceneObject::AttachUnread).
    using ComponentReader = std::function<ComponentBase&(core::SceneObject& owner, const boost::json::value* fields,
                                                         bool enabled, ReadContext& context)>;

    // Registers T (a component with a default constructor and a described field list) under
    // `name`. A component read from a file is copied by Instantiate field by described field (the
    // others keep their initialisers), its references into the copied tree pointing at the copy.
    // Registering a name twice stops the program.
    template <class T>
    void Component(std::string name) {
        static_assert(std::is_base_of_v<ComponentBase, T> && std::is_default_constructible_v<T>);
        AddComponent(std::move(name), typeid(T), [](core::SceneObject& owner, const boost::json::value* fields,
                                                    bool enabled, ReadContext& context) -> ComponentBase& {
            auto component = std::make_unique<T>();
            if (fields != nullptr) ReadValue(*fields, *component, context);
            component->SetEnabled(enabled);
            return owner.AttachUnread(std::move(component), &detail::CopyDescribed<T>, &detail::RemapDescribed<T>);
        }, [](ComponentBase& component, const boost::json::value& fields, ReadContext& context) {
            ReadValue(fields, static_cast<T&>(component), context);
        });
    }

    // Registers `decoder` for assets of `kind`: it turns the asset's bytes into a T or throws.
    // Registering a kind twice stops the program.
    template <class T>
    void Asset(std::string kind, std::function<T(std::string_view bytes)> decoder) {
        AddAsset(std::move(kind), typeid(T), [decoder = std::move(decoder)](std::string_view bytes) -> std::any {
            return decoder(bytes);
        });
    }

    // Registers `fn` of T as the invokable `name`, taking no argument or one text. Registering a
    // name twice for the same type stops the program.
    template <class T, class R>
    void Invokable(std::string name, R (T::*fn)()) {
        AddInvokable(std::move(name), typeid(T), [fn](ComponentBase& c, const std::optional<std::string>&) {
            if (auto* t = dynamic_cast<T*>(&c)) (t->*fn)();
        }, [](const ComponentBase& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    template <class T, class R, class A>
    void Invokable(std::string name, R (T::*fn)(A)) {
        static_assert(std::is_constructible_v<std::decay_t<A>, std::string>, "an invokable takes no argument or one text");
        AddInvokable(std::move(name), typeid(T), [fn](ComponentBase& c, const std::optional<std::string>& text) {
            if (auto* t = dynamic_cast<T*>(&c)) (t->*fn)(std::decay_t<A>(text.value_or(std::string())));
        }, [](const ComponentBase& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }

    // Reads a "fields" object into an existing component of the registered type.
    using FieldFiller = void (*)(ComponentBase& component, const boost::json::value& fields, ReadContext& context);

    // The reader of the component type registered as `name`, or null.
    const ComponentReader* FindComponent(std::string_view name) const;
    // The field filler of the type registered as `name`, or null.
    FieldFiller FindFiller(std::string_view name) const;
    // The name `component`'s type was registered under, or its C++ type name when it was not.
    std::string NameOf(const ComponentBase& component) const;

    // Decodes an asset of `kind` into T; throws std::out_of_range for an unknown kind and
    // std::bad_any_cast when the kind decodes another type. The decoder's own errors pass through.
    template <class T>
    T DecodeAsset(std::string_view kind, std::string_view bytes) const {
        return std::any_cast<T>(DecodeAny(kind, bytes));
    }
    // Whether an asset decoder is registered for `kind`.
    bool HasAsset(std::string_view kind) const;

    // Calls the invokable `method` of `target` (found by its dynamic type) with `text`; false
    // when there is none. What the invokable throws passes through.
    bool Call(ComponentBase& target, std::string_view method, const std::optional<std::string>& text) const;
    // Whether Call would find the invokable `method` for `target`'s type (or a base of it).
    bool HasInvokable(const ComponentBase& target, std::string_view method) const;

private:
    using Invoker = std::function<void(ComponentBase&, const std::optional<std::string>&)>;
    using Matcher = bool (*)(const ComponentBase&);
    struct ComponentEntry {
        std::string name;
        std::type_index type;
        ComponentReader read;
        FieldFiller fill;
    };
    struct AssetEntry {
        std::string kind;
        std::type_index type;
        std::function<std::any(std::string_view)> decode;
    };
    struct InvokableEntry {
        std::string name;
        std::type_index type;
        Invoker invoke;
        Matcher matches;
    };
    void AddComponent(std::string name, std::type_index type, ComponentReader read, FieldFiller fill);
    void AddAsset(std::string kind, std::type_index type, std::function<std::any(std::string_view)> decode);
    void AddInvokable(std::string name, std::type_index type, Invoker invoke, Matcher matches);
    std::any DecodeAny(std::string_view kind, std::string_view bytes) const;

    std::vector<ComponentEntry> components_;
    std::vector<AssetEntry> assets_;
    std::vector<InvokableEntry> invokables_;
};

}  // namespace engine::content
