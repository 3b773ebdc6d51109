#pragma once

#include <boost/json/value.hpp>

#include "client/world/scenery/scene_preset_fields.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"

// The file forms of the entities' asset fields: object templates and sounds as GUID texts (the
// asset references' form), and a cutscene as its asset's GUID text the same way.
namespace engine::content {

template <>
struct FieldCodec<tamrows::configs::Cutscene> {
    static void Read(const boost::json::value& json, tamrows::configs::Cutscene& out, ReadContext& context) {
        FieldCodec<tamrows::AssetReference<tamrows::configs::CutsceneInstance>>::Read(json, out, context);
    }
};

}  // namespace engine::content
