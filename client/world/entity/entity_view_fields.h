#pragma once

#include <boost/json/value.hpp>

#include "client/world/config_ref.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/live/expeditions/expedition_node.h"

namespace tamrows::client {

// An expedition node of an authored component, named in a scene file by its text id (the
// expedition's key text, "." and the decimal file id: "00003008.1"; null or "": none), looked up
// when first asked for.
using ExpeditionNodeRef = ConfigRef<configs::ExpeditionNode>;

}  // namespace tamrows::client

namespace engine::content {

// A cutscene asset by its GUID text, as any asset reference of the configs (object templates and
// sounds use that form directly).
template <>
struct FieldCodec<tamrows::configs::Cutscene> {
    static void Read(const boost::json::value& json, tamrows::configs::Cutscene& out, ReadContext& context);
};

}  // namespace engine::content
