#pragma once

#include <memory>

#include <boost/json/value.hpp>

#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/framework/core/guid.h"
#include "shared/profile/asset_reference.h"

// The file forms of scene presets authored in scene files (a world scene's own preset, a weather
// zone's): the preset's fields by their declared names, its asset references as GUID texts and its
// sound collections inline.
namespace engine::content {

// A GUID text (null or "": none); a malformed text warns and leaves the reference as it was.
template <class T>
struct FieldCodec<tamrows::AssetReference<T>> {
    static void Read(const boost::json::value& json, tamrows::AssetReference<T>& out, ReadContext& context) {
        if (json.is_null()) {
            out = tamrows::AssetReference<T>();
            return;
        }
        if (!json.is_string()) return context.Warn("expected a GUID text; keeping the default");
        if (json.get_string().empty()) {
            out = tamrows::AssetReference<T>();
        } else if (auto guid = korv::Guid::TryParse(json.get_string())) {
            out = tamrows::AssetReference<T>(*guid);
        } else {
            context.Warn("expected a GUID text; keeping the default");
        }
    }
};

// An object of the preset's fields (null: none).
template <>
struct FieldCodec<std::shared_ptr<tamrows::configs::ScenePreset>> {
    static void Read(const boost::json::value& json, std::shared_ptr<tamrows::configs::ScenePreset>& out,
                     ReadContext& context);
};
template <>
struct FieldCodec<std::shared_ptr<tamrows::configs::SoundCollection>> {
    static void Read(const boost::json::value& json, std::shared_ptr<tamrows::configs::SoundCollection>& out,
                     ReadContext& context);
};

// The same for a read-only collection (a water surface's occasional sounds).
template <>
struct FieldCodec<std::shared_ptr<const tamrows::configs::SoundCollection>> {
    static void Read(const boost::json::value& json, std::shared_ptr<const tamrows::configs::SoundCollection>& out,
                     ReadContext& context);
};

}  // namespace engine::content
