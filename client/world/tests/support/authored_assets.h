#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/anim/clip.h"
#include "engine/content/asset_source.h"
#include "engine/render/sprite.h"

namespace tamrows::client::testing {

// The open bundles of a scene load in a test: animation clips and sprites by GUID text.
class AuthoredAssets final : public engine::content::AssetSource {
public:
    // Holds a new clip named `name` under `guid`; returns it.
    std::shared_ptr<const engine::anim::Clip> AddClip(const std::string& guid, const std::string& name) {
        auto clip = std::make_shared<engine::anim::Clip>();
        clip->name = name;
        clips[guid] = clip;
        return clip;
    }
    // Holds a new sprite under `guid`; returns it.
    std::shared_ptr<engine::render::Sprite> AddSprite(const std::string& guid) {
        auto sprite = std::make_shared<engine::render::Sprite>();
        sprites[guid] = sprite;
        return sprite;
    }

    std::map<std::string, std::shared_ptr<const engine::anim::Clip>> clips;
    std::map<std::string, std::shared_ptr<engine::render::Sprite>> sprites;

protected:
    std::shared_ptr<const void> Find(const engine::content::AssetReference& reference, std::type_index type,
                                     Decoder) const override {
        if (type == typeid(std::shared_ptr<const engine::anim::Clip>)) {
            if (auto found = clips.find(reference.guid); found != clips.end()) {
                return std::make_shared<std::shared_ptr<const engine::anim::Clip>>(found->second);
            }
        } else if (type == typeid(std::shared_ptr<engine::render::Sprite>)) {
            if (auto found = sprites.find(reference.guid); found != sprites.end()) {
                return std::make_shared<std::shared_ptr<engine::render::Sprite>>(found->second);
            }
        }
        return nullptr;
    }
};

}  // namespace tamrows::client::testing
