/*
 * Keeps component types, asset decoders and invokables in three vectors that are searched from the
 * front. The header's templates wrap typed code in type-erased callables and hand them to the add
 * functions here, which refuse a duplicate before appending. Registration has to be over before
 * lookups begin, since FindComponent returns a pointer into its vector and a later append can move
 * the entries.
 */
#include "engine/content/content_types.h"

#include "engine/core/require.h"

#include <algorithm>
#include <stdexcept>

namespace engine::content {

void ContentTypes::AddComponent(std::string name, std::type_index type, ComponentReader read, FieldFiller fill) {
    const bool taken = std::any_of(components_.begin(), components_.end(), [&](const auto& e) { return e.name == name; });
    // Only the name must be unique. One C++ type may stand under two names, and NameOf then gives
    // the one registered first.
    core::Require(!taken, "a component type name is registered twice; give each type one start-up registration");
    components_.push_back({std::move(name), type, std::move(read), fill});
}

void ContentTypes::AddAsset(std::string kind, std::type_index type, std::function<std::any(std::string_view)> decode) {
    core::Require(!HasAsset(kind), "an asset kind is registered twice; give each kind one start-up registration");
    assets_.push_back({std::move(kind), type, std::move(decode)});
}

void ContentTypes::AddInvokable(std::string name, std::type_index type, Invoker invoke, Matcher matches) {
    // The key is name plus type, so a base and a class derived from it can both register the same
    // method name.
    const bool taken = std::any_of(invokables_.begin(), invokables_.end(),
                                   [&](const auto& e) { return e.name == name && e.type == type; });
    core::Require(!taken, "an invokable is registered twice for one type; register it once at start-up");
    invokables_.push_back({std::move(name), type, std::move(invoke), matches});
}

const ContentTypes::ComponentReader* ContentTypes::FindComponent(std::string_view name) const {
    for (const auto& e : components_) {
        if (e.name == name) return &e.read;
    }
    return nullptr;
}

ContentTypes::FieldFiller ContentTypes::FindFiller(std::string_view name) const {
    for (const auto& e : components_) {
        if (e.name == name) return e.fill;
    }
    return nullptr;
}

std::string ContentTypes::NameOf(const ComponentBase& component) const {
    // typeid of the reference gives the dynamic type, and the match is exact: an unregistered
    // subclass of a registered type gets its own C++ type name, not its base's.
    const std::type_index type = typeid(component);
    for (const auto& e : components_) {
        if (e.type == type) return e.name;
    }
    return type.name();
}

bool ContentTypes::HasAsset(std::string_view kind) const {
    return std::any_of(assets_.begin(), assets_.end(), [&](const auto& e) { return e.kind == kind; });
}

std::any ContentTypes::DecodeAny(std::string_view kind, std::string_view bytes) const {
    for (const auto& e : assets_) {
        // The std::any holds the type the decoder was registered with; DecodeAsset's any_cast
        // throws if the caller asked for another.
        if (e.kind == kind) return e.decode(bytes);
    }
    throw std::out_of_range("no asset decoder for the kind \"" + std::string(kind) + "\"");
}

bool ContentTypes::HasInvokable(const ComponentBase& target, std::string_view method) const {
    // No exact-type test is needed, as the matcher's dynamic_cast accepts the type itself as well
    // as types derived from it.
    return std::any_of(invokables_.begin(), invokables_.end(),
                       [&](const auto& e) { return e.name == method && e.matches(target); });
}

bool ContentTypes::Call(ComponentBase& target, std::string_view method, const std::optional<std::string>& text) const {
    // The exact type's invokable first, then one registered for a base it derives from.
    const std::type_index type = typeid(target);
    // Holds the first base match while the search goes on for an exact one. If a base and its
    // subclass both register "Open", a subclass target gets its own even when the base's came
    // first; among several matching bases the earliest registered wins.
    const InvokableEntry* found = nullptr;
    for (const auto& e : invokables_) {
        if (e.name != method || !e.matches(target)) continue;
        if (e.type == type) {
            found = &e;
            break;
        }
        if (found == nullptr) found = &e;
    }
    // False means nothing was called; whatever an invokable returns is dropped, so true says only
    // that one ran.
    if (found == nullptr) return false;
    found->invoke(target, text);
    return true;
}

}  // namespace engine::content
