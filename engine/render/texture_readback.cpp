/*
 * Moves pixels from a render target into a texture's bytes, and works out mipmap levels on the
 * processor. ReadBack checks the rectangle against the target and the texture before it asks the
 * device for RGBA bytes, then packs them into the texture's own format. MipColors starts from
 * Colors() and halves the picture once for each level. Neither raises the applied version, so
 * pixels read back need an Apply before the drawing side is told of them.
 */
#include <algorithm>
#include <vector>

#include "engine/render/no_device_error.h"
#include "engine/render/pipeline.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace engine::render {

void Texture::ReadBack(math::RectInt rect, int x, int y) {
    RequireReadable("reading pixels back into it");
    const RenderTarget* target = RenderTarget::Current();
    const std::string named = "Texture '" + name + "'";
    if (target == nullptr) throw RenderError(named + ": no render target is current to read pixels back from");
    if (rect.xMin() < 0 || rect.yMin() < 0 || rect.xMax() > target->PixelWidth() || rect.yMax() > target->PixelHeight()) {
        throw RenderError(named + ": reading (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
                          std::to_string(rect.width) + " x " + std::to_string(rect.height) + ") leaves render target '" +
                          target->name + "' of " + std::to_string(target->PixelWidth()) + " x " +
                          std::to_string(target->PixelHeight()));
    }
    // The extents are 64-bit, so `x + w` and `y + h` below cannot overflow however large `x` and
    // `y` are.
    const std::int64_t w = rect.xMax() - rect.xMin(), h = rect.yMax() - rect.yMin();
    if (x < 0 || y < 0 || x + w > width_ || y + h > height_) {
        throw RenderError(named + ": " + std::to_string(w) + " x " + std::to_string(h) + " pixels at (" + std::to_string(x) +
                          ", " + std::to_string(y) + ") leave its " + std::to_string(width_) + " x " +
                          std::to_string(height_) + " texels");
    }
    // An empty rectangle needs no device, but it comes after the bounds checks, so one lying
    // outside still throws.
    if (w == 0 || h == 0) return;
    // Rebuilt from the minimum corner and the extents just checked, so the device is given the
    // same box; the casts fit because it lies inside the target.
    const math::RectInt normal{static_cast<std::int32_t>(rect.xMin()), static_cast<std::int32_t>(rect.yMin()),
                               static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
    std::vector<std::uint8_t> rgba;
    Rendering* rendering = Rendering::Current();
    // The byte count is checked as well as the result, because the loop below indexes `rgba` on
    // the strength of it.
    if (rendering == nullptr || !rendering->device().ReadPixels(*target, normal, rgba) ||
        rgba.size() != static_cast<std::size_t>(w * h * 4)) {
        throw NoDeviceError(named + ": reading pixels back from render target '" + target->name +
                          "' needs a GL device, and none draws here (no GL context)");
    }
    const int bytes = BytesPerTexel(format_);
    for (std::int64_t row = 0; row < h; ++row) {
        for (std::int64_t column = 0; column < w; ++column) {
            const std::uint8_t* c = &rgba[static_cast<std::size_t>((row * w + column) * 4)];
            // For a texture 10 texels wide in RGB24, with x = 3, y = 2, row 1 and column 4, this
            // is ((2 + 1) × 10 + 3 + 4) × 3 = byte 111.
            std::uint8_t* p = &data_[static_cast<std::size_t>(((y + row) * width_ + x + column) * bytes)];
            switch (format_) {
                case TextureFormat::Alpha8: p[0] = c[3]; break;
                case TextureFormat::R8: p[0] = c[0]; break;
                case TextureFormat::RG16: p[0] = c[0], p[1] = c[1]; break;
                case TextureFormat::RGB24: p[0] = c[0], p[1] = c[1], p[2] = c[2]; break;
                case TextureFormat::RGBA32: std::copy(c, c + 4, p); break;
            }
        }
    }
}

std::vector<math::Color32> Texture::MipColors(int level) const {
    // The level is checked before readability, so a bad level is reported even for a texture that
    // is not readable.
    if (level < 0 || level >= MipmapCount()) {
        throw RenderError("Texture '" + name + "': no mipmap level " + std::to_string(level) + " of " +
                          std::to_string(MipmapCount()));
    }
    // Throws when the texture is not readable; level 0 returns these colours unchanged.
    std::vector<math::Color32> texels = Colors();
    int w = width_, h = height_;
    for (int l = 0; l < level; ++l) {
        // An odd side rounds down and its last row or column is not read: 5 texels become 2, made
        // from columns 0 to 3.
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        std::vector<math::Color32> next(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh));
        for (int ty = 0; ty < nh; ++ty) {
            for (int tx = 0; tx < nw; ++tx) {
                // The (up to) 2 × 2 texels above: a side of one texel takes its one row or column.
                const int x0 = std::min(2 * tx, w - 1), x1 = std::min(2 * tx + 1, w - 1);
                const int y0 = std::min(2 * ty, h - 1), y1 = std::min(2 * ty + 1, h - 1);
                const math::Color32 q[4] = {texels[static_cast<std::size_t>(y0 * w + x0)], texels[static_cast<std::size_t>(y0 * w + x1)],
                                            texels[static_cast<std::size_t>(y1 * w + x0)], texels[static_cast<std::size_t>(y1 * w + x1)]};
                const auto mean = [&](auto channel) {
                    int sum = 0;
                    for (const math::Color32& c : q) sum += channel(c);
                    // Adding 2 rounds to the nearest value, halves up: a sum of 6 gives 2 and a
                    // sum of 5 gives 1. Four times 255 gives 1022 / 4 = 255, so the result fits a
                    // byte. Each channel is averaged alone, with no weighting by alpha.
                    return static_cast<std::uint8_t>((sum + 2) / 4);
                };
                next[static_cast<std::size_t>(ty * nw + tx)] = {mean([](math::Color32 c) { return c.r; }),
                                                                mean([](math::Color32 c) { return c.g; }),
                                                                mean([](math::Color32 c) { return c.b; }),
                                                                mean([](math::Color32 c) { return c.a; })};
            }
        }
        // Each level is made from the one before it, so its rounding carries into the next.
        texels = std::move(next);
        w = nw;
        h = nh;
    }
    return texels;
}

}  // namespace engine::render
