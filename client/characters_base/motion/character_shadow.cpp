/*
 * Fetches the shadow's sprite if reading left it unloaded, then copies the authored sprite and
 * opacity into the inherited display fields.
 */
#include "client/characters_base/motion/character_shadow.h"

#include "client/gui/core/gui_context.h"
#include "engine/assets/bundle_assets.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

void CharacterShadow::OnAfterRead() {
    GuiContext* context = GuiContext::Existing();
    if (!image.sprite && !image.asset.guid.empty() && context != nullptr && context->store != nullptr) {
        try {
            using Loaded = std::shared_ptr<engine::render::Sprite>;
            if (const auto loaded = engine::assets::BundleAssets(*context->store).Load<Loaded>(image.asset)) image.sprite = *loaded;
        } catch (const std::exception& error) {
            // A failed load is logged and goes no further, so the rest of the character is still
            // read.
            korv::Logger::Current().LogError("[CharacterShadow] " + Owner().Path() + ": " + error.what());
        }
    }
    sprite = image.get();
    // CharacterAnimation::OnCreated takes this alpha as the full value that its fade scales.
    color.a = opacity;
}

}  // namespace tamrows::client
