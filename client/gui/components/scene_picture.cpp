#include "client/gui/components/scene_picture.h"

#include <optional>

#include "client/gui/core/bundler_image_utils.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/framework/core/guid.h"

namespace tamrows::client {

void ScenePicture::OnCreated() {
    engine::core::Component::OnCreated();
    engine::ui::SpriteImage* image = Owner().Get<engine::ui::SpriteImage>();
    if (image == nullptr) return;
    if (sprite.get() != nullptr) {
        image->sprite = sprite.get();
        return;
    }
    // A tree read without the bundles' assets (an object template) keeps only the sprite's
    // reference: the picture loads from the bundles now.
    if (sprite.asset.guid.empty()) return;
    if (const std::optional<korv::Guid> guid = korv::Guid::TryParse(sprite.asset.guid)) {
        BundlerImageUtils::SetImageSpriteAsync(*image, SpriteReference(*guid), false, false);
    }
}

}  // namespace tamrows::client
