/*
 * Prepares the shared pieces that visuals draw with: scratch command lists, edited property
 * blocks, sprite meshes and full-target blits. Setting a texture on a display loads its block into
 * the shared scratch block, changes one entry and writes the block back. A blit only records into
 * the caller's list, so nothing is drawn until that list is executed. The blit quad and its
 * projection are built on first use and kept for the process.
 */
#include "client/visuals/rendering/visual_utils.h"

#include "client/visuals/rendering/render_sorting.h"

namespace tamrows::client {
engine::render::CommandList& VisualUtils::GetTemporaryBuffer(const std::string& name) {
    static engine::render::CommandList commands;
    commands.Reset();
    commands.name = name;
    return commands;
}

void VisualUtils::SetMainTex(engine::render::Display& renderer, const engine::render::Texture* texture) {
    // A missing texture (an asset not loaded, or released) writes nothing.
    if (texture == nullptr) return;
    engine::render::PropertyBlock& block = GetTemporaryBlock(renderer);
    SetMainTex(block, texture);
    renderer.SetPropertyBlock(block);
}

void VisualUtils::SetMainTex(engine::render::PropertyBlock& block, const engine::render::Texture* texture) {
    block.SetTexture(RenderSorting::Get().ShaderPropertyMainTex, texture);
}

void VisualUtils::SetMainColor(engine::render::PropertyBlock& block, engine::math::Color color) {
    block.SetColor(RenderSorting::Get().ShaderPropertyColor, color);
}

void VisualUtils::BlitWithMaterialPropertyBlock(engine::render::CommandList& buffer, const engine::render::Material& material,
                                                const engine::render::PropertyBlock& block, int shaderPass) {
    // Replaces the list's view and projection, so later draws recorded in the same list must set
    // their own.
    buffer.SetViewProjection(engine::math::Matrix4x4::Identity(), BlitProjectonMatrix());
    buffer.DrawMesh(quadMesh(), engine::math::Matrix4x4::Identity(), material, 0, shaderPass, &block);
}

std::unique_ptr<engine::render::Mesh> VisualUtils::GetMesh(const engine::render::Sprite& sprite, bool markNonReadable) {
    auto mesh = std::make_unique<engine::render::Mesh>("sprite mesh");
    const engine::math::Rect r = sprite.LocalRect();
    const engine::math::Rect uv = sprite.UvRect();
    // Corners run bottom left, top left, top right, bottom right, and the texture coordinates
    // below must keep that order. A rectangle at (-0.5, 0) sized 1 by 2 gives (-0.5, 0), (-0.5,
    // 2), (0.5, 2), (0.5, 0).
    mesh->SetPositions({{r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}});
    const engine::math::Vector2 coords[] = {
        {uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}};
    mesh->SetUv(0, coords);
    // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way, so they
    // face the same side.
    mesh->SetIndices(0, {0, 1, 2, 2, 3, 0});
    mesh->RecomputeBounds();
    // Comes last, since the mesh cannot be read once it is uploaded as non-readable.
    if (markNonReadable) mesh->Upload(true);
    return mesh;
}

const engine::render::Mesh& VisualUtils::quadMesh() {
    static const engine::render::Mesh quad = [] {
        engine::render::Mesh mesh("blit quad");
        mesh.SetPositions({{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}});
        const engine::math::Vector2 coords[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh.SetUv(0, coords);
        mesh.SetIndices(0, {0, 1, 2, 3}, engine::render::Topology::Quads);
        mesh.Upload(true);
        return mesh;
    }();
    return quad;
}

const engine::math::Matrix4x4& VisualUtils::BlitProjectonMatrix() {
    static const engine::math::Matrix4x4 projection = [] {
        engine::math::Matrix4x4 m = engine::math::Matrix4x4::Ortho(0, 1, 0, 1, 0, 2);
        // Column 2 multiplies a point's z, so negating it flips the side of the view that the
        // depth range covers and leaves x and y alone.
        for (int row = 0; row < 4; ++row) m(row, 2) = -m(row, 2);
        return m;
    }();
    return projection;
}

}  // namespace tamrows::client
