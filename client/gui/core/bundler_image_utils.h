#pragma once

#include <memory>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"
#include "shared/framework/core/task.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client {

using SpriteReference = AssetReference<engine::render::Sprite>;
using ObjectTemplateReference = AssetReference<engine::core::SceneObject>;

// The asset-bundle conveniences of screens: a referenced sprite shown in an image with a
// placeholder until it has loaded (the latest request for an image wins), and a referenced object
// template copied into a container. The pending loads are forgotten when the bundler's provider
// changes and when static state is reset. Main thread.
class BundlerImageUtils {
public:
    // The placeholder: a sprite over the white texture with the empty rect, its pivot at the centre.
    static const engine::render::Sprite& EmptySprite();
    // Forgets every pending image load.
    static void ClearImageLoadingJobs();
    // Subscribes ClearImageLoadingJobs to the bundler's provider changes (once; again after the
    // bundler forgot its handlers).
    static void FollowProviderChanges();
    // Shows `def` (or EmptySprite when the image shows nothing), takes `defColor` unless it is
    // transparent black, then loads `sprite` when it is bound (SetImageSpriteAsync).
    static void SetSpriteAsync(engine::ui::SpriteImage& image, const SpriteReference& sprite,
                               const engine::render::Sprite* def = nullptr, engine::math::Color defColor = {0, 0, 0, 0});
    // Loads `sprite` and, when this is still the image's latest request and the image lives, shows
    // it (opaque white first when `setColor`; EmptySprite for a null sprite when `setNull`). A
    // failed load is logged and forgotten.
    static void SetImageSpriteAsync(engine::ui::SpriteImage& image, const SpriteReference& sprite, bool setColor,
                                    bool setNull);
    // The image's pending load, or a finished task.
    static korv::Task<void> GetImageLoadingTask(const engine::ui::SpriteImage& image);
    // The number of pending image loads.
    static std::size_t PendingCount();
    // Copies the referenced template: into the active scene without a container, as the
    // container's child otherwise (keeping its world placement when `inWorldSpace`); null when the
    // container was destroyed meanwhile. Fails with std::invalid_argument "BundlerReference is not
    // bound to anything" for an unbound reference.
    static korv::Task<engine::core::SceneObject*> InstantiateAsync(const ObjectTemplateReference& obj,
                                                                    engine::core::SceneObject* container = nullptr,
                                                                    bool inWorldSpace = false);
};

}  // namespace tamrows::client
