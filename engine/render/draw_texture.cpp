#include <array>

#include "engine/render/pipeline.h"
#include "engine/render/projection.h"
#include "engine/render/render_target.h"

namespace engine::render {

void Draw::TexturePixels(const math::Rect& rect, const Texture& texture, const math::Rect& source, Borders borders,
                         math::Color color, const Material* material) {
    if (Rendering::Current() == nullptr) {
        throw RenderError("Draw::TexturePixels: no rendering runs to draw texture '" + texture.name + "'");
    }
    // One mesh for every such draw, uploaded anew each time, so the device never takes a stale one.
    static render::Mesh quad("texture quad");
    // Columns and rows of a nine-sliced rectangle: the borders keep their texels' size at the edges.
    const float du = 1.0f / static_cast<float>(texture.Width());
    const float dv = 1.0f / static_cast<float>(texture.Height());
    const std::array<float, 4> xs{rect.x, rect.x + static_cast<float>(borders.left),
                                  rect.x + rect.width - static_cast<float>(borders.right), rect.x + rect.width};
    const std::array<float, 4> us{source.x, source.x + borders.left * du,
                                  source.x + source.width - borders.right * du, source.x + source.width};
    // y grows towards the rect's bottom, where the texture's bottom row shows.
    const std::array<float, 4> ys{rect.y, rect.y + static_cast<float>(borders.top),
                                  rect.y + rect.height - static_cast<float>(borders.bottom), rect.y + rect.height};
    const std::array<float, 4> vs{source.y + source.height, source.y + source.height - borders.top * dv,
                                  source.y + borders.bottom * dv, source.y};
    std::vector<math::Vector3> positions;
    std::vector<math::Vector2> uv;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            positions.push_back({xs[static_cast<std::size_t>(column)], ys[static_cast<std::size_t>(row)], 0});
            uv.push_back({us[static_cast<std::size_t>(column)], vs[static_cast<std::size_t>(row)]});
        }
    }
    std::vector<std::uint32_t> indices;
    const bool sliced = borders.left != 0 || borders.right != 0 || borders.top != 0 || borders.bottom != 0;
    for (std::uint32_t row = 0; row < 3; ++row) {
        for (std::uint32_t column = 0; column < 3; ++column) {
            // Without borders the middle cell spans nothing: one quad over the corners does it all.
            if (!sliced && (row != 0 || column != 0)) continue;
            const std::uint32_t a = row * 4 + column;
            const std::uint32_t b = sliced ? a + 1 : 3, c = sliced ? a + 4 : 12, d = sliced ? a + 5 : 15;
            indices.insert(indices.end(), {a, c, d, d, b, a});
        }
    }
    quad.SetIndices(0, {});
    quad.SetPositions(std::move(positions));
    quad.SetUv(0, uv);
    quad.SetColors(std::vector<math::Color32>(16, math::Color32::From(color)));
    quad.SetIndices(0, std::move(indices));
    quad.Upload(false);

    PropertyBlock block;
    static const int mainTex = PropertyId("_MainTex");
    block.SetTexture(mainTex, &texture);
    CommandList list("Draw texture " + texture.name);
    list.SetTarget(RenderTarget::Current());
    list.SetViewProjection(math::Matrix4x4::Identity(), Projection::Current());
    list.DrawMesh(quad, math::Matrix4x4::Identity(), material != nullptr ? *material : Material::SpriteDefault(), 0, -1, &block);
    Graphics::Execute(list);
}

}  // namespace engine::render
