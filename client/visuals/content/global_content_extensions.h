#pragma once

#include <memory>
#include <string_view>

#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {
class PurchaseData;
}

namespace tamrows::client {

// How UI shows an Icon. Main thread.
class GlobalContentExtensions {
public:
    // Loads the icon's sprite into `image` asynchronously (BundlerImageUtils::SetSpriteAsync with
    // its defaults); a null icon shows the placeholder.
    static void SetIcon(engine::ui::SpriteImage& image, const std::shared_ptr<Icon>& icon);
    // The purchase's own icon when set; else the large icon of a cash purchase's cash, or of the
    // first reward of a bundle or offer package; else unbound. Needs the global content for the
    // large icons (without it, their ordinary icons).
    static AssetReference<Sprite> GetPurchaseImage(const configs::PurchaseData* purchase);
    // The price in cents of the purchase's price point; 0 for no purchase.
    static std::int32_t PriceCents(const configs::PurchaseData* purchase);
};

// Sprites of an atlas by name.
class SpriteAtlasUtility {
public:
    // The atlas's sprite named `name`; null for an empty name or no atlas.
    static const engine::render::Sprite* GetSpriteEx(const engine::render::Atlas* atlas, std::string_view name) {
        if (atlas == nullptr || name.empty()) return nullptr;
        return atlas->Find(name);
    }
};

}  // namespace tamrows::client
