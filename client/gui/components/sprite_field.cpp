/*
 * Reads the authored reference, then resolves its guid into a local pointer, so that a lookup
 * yielding nothing leaves the sprite already in `out` unchanged.
 */
#include "client/gui/components/sprite_field.h"

#include "engine/content/asset_source.h"
#include "engine/content/field_reader.h"

namespace engine::content {

void FieldCodec<tamrows::client::SpriteField>::Read(const boost::json::value& json, tamrows::client::SpriteField& out,
                                                    ReadContext& context) {
    ReadValue(json, out.asset, context);
    std::shared_ptr<render::Sprite> loaded;
    LoadReferenced(out.asset, "guid", loaded, context);
    if (loaded) out.sprite = std::move(loaded);
}

}  // namespace engine::content
