#pragma once

#include <memory>
#include <string>

#include <boost/json/value.hpp>

#include "client/world/scenery/scene_preset_fields.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"

namespace tamrows::configs {
class ExpeditionNode;
}

namespace tamrows::client {

// An expedition node of an authored component, named in a scene file by its text id (the
// expedition's key text, "." and the decimal file id: "00003008.1"; null or "": none). The node
// is looked up when first asked for, since scenes may be read before the configs load (an id
// that names no node answers null, and is asked again next time); code may set the node
// directly. Main thread.
class ExpeditionNodeRef {
public:
    ExpeditionNodeRef() = default;
    ExpeditionNodeRef(std::shared_ptr<configs::ExpeditionNode> node) : node_(std::move(node)) {}

    const std::string& id() const { return id_; }
    void SetId(std::string id) {
        id_ = std::move(id);
        node_.reset();
    }
    // The node, or null.
    const std::shared_ptr<configs::ExpeditionNode>& Get() const;
    const configs::ExpeditionNode* get() const { return Get().get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::string id_;
    mutable std::shared_ptr<configs::ExpeditionNode> node_;
};

}  // namespace tamrows::client

// The file forms of the entities' own field kinds: an expedition node as its text id, and a
// cutscene as its asset's GUID text (the asset references' form; object templates and sounds use
// that form directly).
namespace engine::content {

template <>
struct FieldCodec<tamrows::client::ExpeditionNodeRef> {
    // Null or a text; another kind keeps the value (the reader warns).
    static bool Read(const boost::json::value& json, tamrows::client::ExpeditionNodeRef& out);
};

template <>
struct FieldCodec<tamrows::configs::Cutscene> {
    static void Read(const boost::json::value& json, tamrows::configs::Cutscene& out, ReadContext& context) {
        FieldCodec<tamrows::AssetReference<tamrows::configs::CutsceneInstance>>::Read(json, out, context);
    }
};

}  // namespace engine::content
