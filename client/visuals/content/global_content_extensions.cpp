#include "client/visuals/content/global_content_extensions.h"

#include "client/gui/core/bundler_image_utils.h"

namespace tamrows::client {

void GlobalContentExtensions::SetIcon(engine::ui::SpriteImage& image, const std::shared_ptr<Icon>& icon) {
    // The icon's asset as the engine's sprite: the shared icon names the same GUID.
    const SpriteReference sprite = icon ? SpriteReference(icon->assetGuid) : SpriteReference();
    BundlerImageUtils::SetSpriteAsync(image, sprite);
}

}  // namespace tamrows::client
