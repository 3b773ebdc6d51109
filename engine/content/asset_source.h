#pragma once

#include <any>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/content/asset_reference.h"
#include "engine/content/content_types.h"
#include "engine/content/read_context.h"

namespace engine::content {

// Decodes `bytes` of asset kind `kind` through `types` into a new T; null when the kind decodes
// another type. The decoder's own errors pass through.
template <class T>
std::shared_ptr<void> DecodeShared(const ContentTypes& types, std::string_view kind, std::string_view bytes) {
    try {
        return std::make_shared<T>(types.DecodeAsset<T>(kind, bytes));
    } catch (const std::bad_any_cast&) {
        return nullptr;
    }
}

// Where the assets a file refers to are found while it is read (for a scene, the open bundles):
// components that draw or play an asset load it as their fields are read. Main thread.
class AssetSource {
public:
    using Decoder = std::shared_ptr<void> (*)(const ContentTypes&, std::string_view kind, std::string_view bytes);

    virtual ~AssetSource() = default;

    // The asset `reference` names, as a T: null when none is held under its GUID or its kind
    // decodes another type. Throws what loading it throws (a damaged entry, a refused file).
    template <class T>
    std::shared_ptr<const T> Load(const AssetReference& reference) const {
        return std::static_pointer_cast<const T>(Find(reference, typeid(T), &DecodeShared<T>));
    }

protected:
    // The decoded object (a T made by `decode`), or null.
    virtual std::shared_ptr<const void> Find(const AssetReference& reference, std::type_index type,
                                             Decoder decode) const = 0;
};

// Loads into `out` the asset `reference` names, when the read has an asset source; without one
// (a file checked or read outside a scene load) `out` is left as it is. A reference the source
// does not hold as a T, or whose asset fails to load, warns with the path of `field` and leaves
// `out`.
template <class T>
void LoadReferenced(const AssetReference& reference, std::string_view field, T& out, ReadContext& context) {
    const AssetSource* assets = context.Assets();
    if (assets == nullptr || reference.guid.empty()) return;
    context.EnterField(field);
    try {
        if (auto loaded = assets->Load<T>(reference)) {
            out = *loaded;
        } else {
            context.Warn("refers to asset " + reference.guid + ", which no open bundle holds as this kind");
        }
    } catch (const std::exception& e) {
        context.Warn(std::string("the asset ") + reference.guid + " could not be loaded: " + e.what());
    }
    context.Leave();
}

}  // namespace engine::content
