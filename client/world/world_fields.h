#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include "client/world/config_ref.h"
#include "client/world/entity/entity_view_fields.h"
#include "engine/anim/clip.h"
#include "engine/content/asset_reference.h"
#include "engine/content/asset_source.h"
#include "engine/content/content_error.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "engine/math/shapes.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/game_item.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/value_range.h"

// Field kinds of the world's authored components and their file forms. A (min, max) range is the
// shared FloatRange, read through its described members.
namespace tamrows::client {

// The asset kinds authored components name by GUID and load as they are read.
template <class T>
inline constexpr bool kAuthoredAsset =
    std::is_same_v<T, const engine::anim::Clip> || std::is_same_v<T, engine::render::Sprite>;

namespace detail {
// Reads an asset's GUID text or {"guid", "sub"} object into `out` (null: none); false, with a
// warning, for another kind of value.
bool ReadAssetGuid(const boost::json::value& json, engine::content::AssetReference& out,
                   engine::content::ReadContext& context);
// The asset kind's name in refusals ("animation clip", "sprite").
template <class T>
constexpr const char* AssetKindName() {
    if constexpr (std::is_same_v<T, engine::render::Sprite>) {
        return "sprite";
    } else {
        return "animation clip";
    }
}
// Loads the asset `reference` names into `out` when the read has bundles (false without them);
// refuses one they do not hold as a T or that fails to load.
template <class T>
bool LoadAuthoredAsset(const engine::content::AssetReference& reference, std::shared_ptr<T>& out,
                       engine::content::ReadContext& context) {
    const engine::content::AssetSource* assets = context.Assets();
    if (assets == nullptr) return false;
    std::shared_ptr<const std::shared_ptr<T>> loaded;
    try {
        loaded = assets->Load<std::shared_ptr<T>>(reference);
    } catch (const engine::content::ContentError&) {
        throw;
    } catch (const std::exception& e) {
        context.Fail("the asset " + reference.guid + " could not be loaded: " + e.what());
    }
    if (!loaded || !*loaded) {
        context.Fail("names asset " + reference.guid + ", which no open bundle holds as " + AssetKindName<T>());
    }
    out = *loaded;
    return true;
}
}  // namespace detail

}  // namespace tamrows::client

namespace engine::content {
// A rectangle as {"x", "y", "width", "height"} (a missing key keeps its value).
template <>
struct FieldCodec<engine::math::Rect> {
    static bool Read(const boost::json::value& json, engine::math::Rect& out);
};
// A grid point as {"x", "y"} (whole numbers; a missing key keeps its value).
template <>
struct FieldCodec<engine::math::Vector2Int> {
    static bool Read(const boost::json::value& json, engine::math::Vector2Int& out);
};
// A whole-number rectangle as {"x", "y", "width", "height"} (a missing key keeps its value).
template <>
struct FieldCodec<engine::math::RectInt> {
    static bool Read(const boost::json::value& json, engine::math::RectInt& out);
};
// An authored animation clip or sprite: the asset's GUID text, or {"guid": "...", "sub": "..."};
// null or an empty GUID is none. A scene load takes the asset from the open bundles and refuses a
// GUID that no open bundle holds as that kind, or whose asset fails to load (ContentError naming
// the file, the object and the field); a file read without bundles keeps what was there.
template <class T>
    requires tamrows::client::kAuthoredAsset<T>
struct FieldCodec<std::shared_ptr<T>> {
    static void Read(const boost::json::value& json, std::shared_ptr<T>& out, ReadContext& context) {
        AssetReference reference;
        if (!tamrows::client::detail::ReadAssetGuid(json, reference, context)) return;
        if (reference.guid.empty()) {
            out.reset();
            return;
        }
        std::shared_ptr<T> loaded;
        if (tamrows::client::detail::LoadAuthoredAsset(reference, loaded, context)) out = std::move(loaded);
    }
};

// A shader as content files name one (FindAuthoredShader: the global content's own shaders, then
// the built-in sprite and UI shaders): its name text; null or "" is none. A scene load refuses a
// name that no such shader has (ContentError "... names no loaded shader <name>"); a file read
// without bundles keeps what was there.
template <>
struct FieldCodec<const engine::render::Shader*> {
    static void Read(const boost::json::value& json, const engine::render::Shader*& out, ReadContext& context);
};
// A shared material of the global content, by the name of the content's member
// ("DefaultSpriteMaterial", "CloudMaterial", ...); null or "" is none. A scene load refuses a name
// that names no set material of the loaded content ("... names no loaded material <name>"); a file
// read without bundles keeps what was there.
template <>
struct FieldCodec<const engine::render::Material*> {
    static void Read(const boost::json::value& json, const engine::render::Material*& out, ReadContext& context);
};

// A duration: whole seconds (a number) or its text form, a number and a unit letter ("2h", "90m").
template <>
struct FieldCodec<korv::Duration> {
    static bool Read(const boost::json::value& json, korv::Duration& out);
};

}  // namespace engine::content
