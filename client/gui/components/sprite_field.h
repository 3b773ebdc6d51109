#pragma once

#include <memory>

#include <boost/json/value.hpp>

#include "engine/content/asset_reference.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "engine/render/sprite.h"

namespace tamrows::client {

// A sprite field of an authored component: scene files write the sprite asset's reference
// ({"guid": "..."}), and a scene load takes the sprite from the open bundles; code may set the
// sprite directly. Main thread.
struct SpriteField {
    engine::content::AssetReference asset;
    std::shared_ptr<const engine::render::Sprite> sprite;

    // The sprite, or null.
    const engine::render::Sprite* get() const { return sprite.get(); }
    explicit operator bool() const { return sprite != nullptr; }
};

// A field over a sprite that its owner keeps alive for as long as the field is used (a sprite made
// by code or a test): the field does not own it.
inline SpriteField BorrowedSprite(const engine::render::Sprite& sprite) {
    return SpriteField{{}, std::shared_ptr<const engine::render::Sprite>(std::shared_ptr<void>(), &sprite)};
}

}  // namespace tamrows::client

namespace engine::content {
template <>
struct FieldCodec<tamrows::client::SpriteField> {
    // Reads the reference and, in a scene load, the sprite it names (a missing one warns).
    static void Read(const boost::json::value& json, tamrows::client::SpriteField& out, ReadContext& context);
};
}  // namespace engine::content
