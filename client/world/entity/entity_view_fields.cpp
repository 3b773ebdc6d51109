/*
 * Resolves an expedition node from its text id on first use, and reads such a reference from JSON
 * through the codec of config component references, keeping only the id.
 */
#include "client/world/entity/entity_view_fields.h"

#include "client/world/world_fields.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"

namespace tamrows::client {

const std::shared_ptr<configs::ExpeditionNode>& ExpeditionNodeRef::Get() const {
    // While the node is null, a call with a non-empty id asks the catalog again.
    if (!node_ && !id_.empty()) node_ = configs::GameData::Get<configs::ExpeditionNode>(id_, false);
    return node_;
}

}  // namespace tamrows::client

namespace engine::content {

// The text-id form of config components.
bool FieldCodec<tamrows::client::ExpeditionNodeRef>::Read(const boost::json::value& json, tamrows::client::ExpeditionNodeRef& out) {
    tamrows::client::ConfigComponentRef read;
    if (!FieldCodec<tamrows::client::ConfigComponentRef>::Read(json, read)) return false;
    out.SetId(read.id());
    return true;
}

}  // namespace engine::content
