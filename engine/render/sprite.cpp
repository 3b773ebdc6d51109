/*
 * Makes sprites from PNG bytes and keeps sprites by name in an atlas that shares their ownership.
 */
#include "engine/render/sprite.h"

namespace engine::render {

namespace {

// A sprite with the texture it was decoded with.
struct Decoded {
    std::shared_ptr<const Texture> texture;
    Sprite sprite;
};

}  // namespace

std::shared_ptr<Sprite> Sprite::FromPng(std::string_view bytes, std::string name) {
    auto decoded = std::make_shared<Decoded>();
    decoded->texture = Texture::FromPng(bytes, std::move(name));
    decoded->sprite.texture = decoded->texture.get();
    decoded->sprite.texelRect = {0, 0, static_cast<float>(decoded->texture->Width()),
                                 static_cast<float>(decoded->texture->Height())};
    // The pointer leads to the sprite but owns the whole Decoded, so the texture lives as long as
    // the sprite does.
    return {decoded, &decoded->sprite};
}

void Atlas::Add(std::string spriteName, std::shared_ptr<const Sprite> sprite) {
    // A null sprite is ignored and leaves an earlier entry of that name in place.
    if (sprite == nullptr) return;
    sprites_.insert_or_assign(std::move(spriteName), std::move(sprite));
}

const Sprite* Atlas::Find(std::string_view spriteName) const {
    if (spriteName.empty()) return nullptr;
    const auto found = sprites_.find(spriteName);
    return found == sprites_.end() ? nullptr : found->second.get();
}

}  // namespace engine::render
