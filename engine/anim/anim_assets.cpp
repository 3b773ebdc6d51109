#include "engine/anim/anim_assets.h"

#include <memory>

#include "engine/anim/clip.h"

namespace engine::anim {

void RegisterAssetKinds(content::ContentTypes& types) {
    types.Asset<std::shared_ptr<const Clip>>("anim.clip", [](std::string_view bytes) {
        return std::make_shared<const Clip>(Clip::FromJson(bytes, "anim.clip"));
    });
}

}  // namespace engine::anim
