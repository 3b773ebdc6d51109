#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "client/bundles/directory_bundle_loader.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

// An object template of the bundles: one object tree in the scene-file form (an "objects" list
// with one root), stored as an asset of kind "ObjectTemplate" so a content reference to a
// scene object (ObjectTemplateReference) can name it. Decoding keeps only the tree's text, so it
// may run on a reading thread. On first use, on the main thread, the tree is read into the GUI
// context's table below an inactive holder in the kept scene, so the template itself never gets
// its components' hooks and survives scene loads; its root is kept and copied for every use.
// The tree goes with the asset, and is read again for a later context or when something destroyed
// it. Main thread, except Decode.
class ObjectTemplate {
public:
    static constexpr std::string_view kKind = "ObjectTemplate";

    // `name` (for messages) and the tree's text.
    ObjectTemplate(std::string name, std::string tree) : name_(std::move(name)), tree_(std::move(tree)) {}
    ~ObjectTemplate();
    ObjectTemplate(const ObjectTemplate&) = delete;
    ObjectTemplate& operator=(const ObjectTemplate&) = delete;

    const std::string& name() const { return name_; }
    const std::string& tree() const { return tree_; }

    // The template's root, read now when it is not at hand. Each warning of the read is logged
    // once ("[ObjectTemplate] ..."). Throws engine::content::ContentError naming the template for a
    // tree the reader refuses or that holds no object (the failure is kept for that context, not
    // read again), std::logic_error without a GUI context or its content types.
    engine::core::SceneObject& Root();

    // The asset of an "ObjectTemplate" record ({"type", "name", "objects": [...]}): the template,
    // which also converts to its root for typeid(engine::core::SceneObject*).
    static quarnel::bundler::Asset Decode(const boost::json::object& record);

private:
    std::string name_;
    std::string tree_;
    // The context generation the root (or the failure) belongs to; 0 for none yet.
    std::uint64_t generation_ = 0;
    engine::core::ObjectRef<engine::core::SceneObject> root_;
    std::string failure_;
};

// Registers the kind "ObjectTemplate" with `decoders`. Start-up, before any bundle is read.
void RegisterObjectTemplateAssetKind(quarnel::bundler::DirectoryBundleLoader& decoders);

}  // namespace tamrows::client
