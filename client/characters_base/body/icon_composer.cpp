/*
 * Draws sprites into icons, either at once into a new texture or as a blit recorded in a command
 * list. Compose clears one shared render target, draws the background and the centred foreground
 * over it, and reads the pixels back into a texture that the returned sprite keeps alive.
 * ComposeIcon wraps this for code that uses the shared Sprite type and falls back to the bare
 * foreground when rendering fails. Both ways of drawing place the sprite with FitRect, so they
 * give the same proportions.
 */
#include "client/characters_base/body/icon_composer.h"

#include <utility>

#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/visual_utils.h"
#include "engine/render/pipeline.h"
#include "engine/render/projection.h"
#include "engine/render/render_error.h"
#include "engine/render/texture.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace render = engine::render;
using engine::math::Rect;

namespace {

// Returns two opposite corners, not a corner and a size. A rect at (32, 64) of 64 by 64 in a 256
// by 128 texture gives (0.125, 0.5, 0.375, 1).
engine::math::Vector4 RectToTextureRect(const Rect& rect, float width, float height) {
    return {rect.x / width, rect.y / height, (rect.x + rect.width) / width, (rect.y + rect.height) / height};
}

void DrawFitted(const render::Sprite* sprite, const Rect& targetRect) {
    // A missing layer is skipped, so an icon may have only a background or only a foreground.
    if (sprite == nullptr || sprite->texture == nullptr) return;
    const Rect drawn = IconComposer::FitRect({sprite->texelRect.width, sprite->texelRect.height}, targetRect);
    render::Draw::TexturePixels(drawn, *sprite->texture, sprite->UvRect(), {}, {1, 1, 1, 1}, nullptr);
}

}  // namespace

// Fits the sprite inside targetRect with its proportions kept and centres it on the shorter axis.
// A 50 by 100 sprite in a 200 by 200 rect at the origin has a = 0.25 and b = 0.5, so it is drawn
// 100 wide from x = 50 at full height.
Rect IconComposer::FitRect(engine::math::Vector2 spriteSize, const Rect& targetRect) {
    Rect drawn = targetRect;
    // Written as a negated comparison so that NaN is caught along with zero and negative sizes;
    // the target rect then comes back unchanged.
    if (!(targetRect.width > 0) || !(targetRect.height > 0)) return drawn;
    const float a = spriteSize.x / targetRect.width, b = spriteSize.y / targetRect.height;
    if (!(a > 0) || !(b > 0)) return drawn;
    if (a < b) {
        drawn.width = targetRect.width * a / b;
        drawn.x += targetRect.width * (1 - a / b) / 2;
    } else if (b < a) {
        drawn.height = targetRect.height * b / a;
        drawn.y += targetRect.height * (1 - b / a) / 2;
    }
    return drawn;
}

render::RenderTarget& IconComposer::InitTempRt() {
    // Created on the first call and reused by every later one, so its pixels must be read back
    // before the next icon is composed.
    static render::RenderTarget target("icon composer", IconSize, IconSize, 0, render::TargetFormat::RGBA32);
    return target;
}

std::shared_ptr<const render::Sprite> IconComposer::Compose(const render::Sprite* background, const render::Sprite* foreground,
                                                            float foregroundScale) {
    auto texture = std::make_shared<render::Texture>("composed icon", IconSize, IconSize, render::TextureFormat::RGBA32, false);
    render::RenderTarget& target = InitTempRt();
    const float size = static_cast<float>(IconSize);
    render::CommandList clear("icon composer");
    clear.SetTarget(&target);
    // The shared target still holds the previous icon, which would show through wherever the new
    // one is transparent.
    clear.Clear(true, true, false, {0, 0, 0, 0});
    render::Graphics::Execute(clear);
    // Drawn as immediate pixel draws: each quad covers its own rectangle, so the icon comes out
    // right whatever the blit shader does with the rectangles of the full-target form.
    render::RenderTarget::SetCurrent(&target);
    render::Projection::Push();
    try {
        render::Projection::LoadPixel(size, size);
        DrawFitted(background, {0, 0, size, size});
        // The foreground is centred: on a side of 100, scale 0.8 gives side 80 and corner 10. A
        // scale above 1 makes the corner negative, and the sprite reaches past all four edges.
        const float side = foregroundScale * size, corner = (1 - foregroundScale) * size * 0.5f;
        DrawFitted(foreground, {corner, corner, side, side});
        // Takes no target argument, so it has to run while the shared target is still current.
        texture->ReadBack({0, 0, IconSize, IconSize}, 0, 0);
    } catch (...) {
        // Undoes the Push so the projection stack stays balanced, then lets the error go on to the
        // caller. On both paths the current target ends as null, whatever it was before.
        render::Projection::Pop();
        render::RenderTarget::SetCurrent(nullptr);
        throw;
    }
    render::Projection::Pop();
    render::RenderTarget::SetCurrent(nullptr);
    texture->Apply(false);
    auto* sprite = new render::Sprite;
    sprite->texture = texture.get();
    sprite->texelRect = {0, 0, size, size};
    sprite->pivot = {0.5f, 0.5f};
    sprite->pixelsPerUnit = 100;
    // The sprite holds only a raw texture pointer; the deleter's captured shared_ptr is what keeps
    // the texture alive as long as the sprite.
    return std::shared_ptr<const render::Sprite>(sprite, [texture = std::move(texture)](const render::Sprite* s) { delete s; });
}

std::shared_ptr<Sprite> IconComposer::ComposeIcon(std::shared_ptr<Sprite> background, std::shared_ptr<Sprite> foreground,
                                                  float foregroundScale) {
    // Valid only if every shared Sprite passed in really is an engine sprite, since the cast
    // checks nothing.
    const auto* back = reinterpret_cast<const render::Sprite*>(background.get());
    const auto* front = reinterpret_cast<const render::Sprite*>(foreground.get());
    std::shared_ptr<const render::Sprite> composed;
    try {
        composed = Compose(back, front, foregroundScale);
    } catch (const render::RenderError& error) {
        // Where nothing can be drawn (no GL device) the icon is what it is without a composer.
        static bool warned = false;
        // Logged on the first failure only; later ones return the foreground silently, at its own
        // size and without the background.
        if (!warned) korv::Logger::Current().LogWarning(std::string("[IconComposer] Icons are not composed here: ") + error.what());
        warned = true;
        return foreground;
    }
    // The shared name of the engine sprite, as the bundles hand sprites to shared code.
    return std::reinterpret_pointer_cast<Sprite>(std::const_pointer_cast<render::Sprite>(std::move(composed)));
}

void IconComposer::CreateDrawSpriteCommand(render::CommandList& commands, const render::Sprite& sprite, const Rect& targetRect,
                                           const render::RenderTarget& target) {
    const GlobalContent* content = GlobalContent::Loaded();
    // Records nothing until the global content and its blit material are loaded, so a caller gets
    // no sign that the sprite was left out.
    if (content == nullptr || !content->BlitMaterial || sprite.texture == nullptr) return;
    const Rect drawn = FitRect({sprite.texelRect.width, sprite.texelRect.height}, targetRect);
    render::PropertyBlock& block = VisualUtils::GetTemporaryBlock();
    block.SetVector("_P0", RectToTextureRect(sprite.texelRect, static_cast<float>(sprite.texture->Width()),
                                             static_cast<float>(sprite.texture->Height())));
    // The target is used here only for its pixel size, which turns the fitted rect into fractions
    // of the whole target.
    block.SetVector("_P1", RectToTextureRect(drawn, static_cast<float>(target.PixelWidth()), static_cast<float>(target.PixelHeight())));
    block.SetTexture("_MainTex", sprite.texture);
    VisualUtils::BlitWithMaterialPropertyBlock(commands, *content->BlitMaterial, block, 0);
    // Leaves the command list without a scissor, so a caller that needs one must set it again
    // afterwards.
    commands.SetScissor(std::nullopt);
}

void IconComposer::Install() { ComposedIcon::composer = std::make_shared<IconComposer>(); }

}  // namespace tamrows::client
