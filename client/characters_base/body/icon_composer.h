#pragma once

#include <memory>

#include "engine/math/shapes.h"
#include "engine/math/vector.h"
#include "engine/render/command_list.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "shared/profile/icon.h"

namespace tamrows::client {

// Composes icon sprites for ComposedIcon: a background with a scaled foreground centred on it,
// drawn into a 128 × 128 RGBA texture. The shared icon sprites it receives are the engine's sprites
// the bundles hand out (tamrows::Sprite is their opaque name in shared code). Main thread, with a
// running rendering; reading the pixels back needs a GL device.
class IconComposer final : public IIconComposer {
public:
    static constexpr int IconSize = 128;

    // The background over the whole texture and the foreground over the square of side s × 128
    // centred in it (s = foregroundScale), each keeping its aspect ratio, over transparent black.
    // A missing sprite draws nothing. Where no pixels can be read back (no GL device) it answers
    // the foreground, as ComposedIcon does without a composer, with one warning per process.
    std::shared_ptr<Sprite> ComposeIcon(std::shared_ptr<Sprite> background, std::shared_ptr<Sprite> foreground,
                                        float foregroundScale) override;
    // The same over engine sprites: a sprite over the whole new texture (pivot in the middle,
    // 100 pixels a unit) that keeps it alive. Throws engine::render::RenderError where no pixels
    // can be read back.
    static std::shared_ptr<const engine::render::Sprite> Compose(const engine::render::Sprite* background,
                                                                 const engine::render::Sprite* foreground, float foregroundScale);
    // The rectangle a sprite of `spriteSize` is drawn in inside `targetRect`: its aspect ratio
    // kept, centred on the rectangle's longer side.
    static engine::math::Rect FitRect(engine::math::Vector2 spriteSize, const engine::math::Rect& targetRect);
    // Adds to `commands` the draw of `sprite` fitted into `targetRect` of `target` for the blit
    // shader's contract: the scratch block's "_P0" = the sprite's rectangle in its texture and
    // "_P1" = the drawn rectangle in the target (each as xMin, yMin, xMax, yMax over its size),
    // "_MainTex" = its texture, a full-target draw of the global content's BlitMaterial pass 0,
    // then clipping off. Nothing without a BlitMaterial.
    static void CreateDrawSpriteCommand(engine::render::CommandList& commands, const engine::render::Sprite& sprite,
                                        const engine::math::Rect& targetRect, const engine::render::RenderTarget& target);
    // The composer's shared target (128 × 128 RGBA, no depth), made once.
    static engine::render::RenderTarget& InitTempRt();
    // Installs one composer as ComposedIcon's (the start-up's InstallIconComposer).
    static void Install();
};

}  // namespace tamrows::client
