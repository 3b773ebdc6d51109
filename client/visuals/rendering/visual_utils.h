#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/command_list.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace tamrows::client {

// What the visuals share: one scratch property block, one scratch command list, a unit quad with
// its projection for full-target blits, and meshes built from sprites. The scratch block and list
// are valid only until the next call that hands them out: use them at once, never keep them.
// Main thread.
class VisualUtils {
public:
    // The scratch block, cleared.
    static engine::render::PropertyBlock& GetTemporaryBlock() {
        Block.Clear();
        return Block;
    }
    // The scratch block holding `renderer`'s current block.
    static engine::render::PropertyBlock& GetTemporaryBlock(const engine::render::Display& renderer) {
        renderer.GetPropertyBlock(Block);
        return Block;
    }
    // The scratch command list, named `name` and emptied.
    static engine::render::CommandList& GetTemporaryBuffer(const std::string& name);
    // Sets "_MainTex" on `renderer`'s block, keeping its other values; nothing for a null texture.
    static void SetMainTex(engine::render::Display& renderer, const engine::render::Texture* texture);
    static void SetMainTex(engine::render::PropertyBlock& block, const engine::render::Texture* texture);
    static void SetMainColor(engine::render::PropertyBlock& block, engine::math::Color color);
    // Adds to `buffer` an identity view with BlitProjectonMatrix and a draw of the quad through
    // pass `shaderPass` of `material` with `block`, covering whatever target the buffer has set.
    static void BlitWithMaterialPropertyBlock(engine::render::CommandList& buffer, const engine::render::Material& material,
                                              const engine::render::PropertyBlock& block, int shaderPass);
    // A new mesh of the sprite's quad: its rectangle in units around the pivot, its texture
    // coordinates, two triangles, bounds computed; uploaded (and made non-readable) when asked.
    // The caller owns it.
    static std::unique_ptr<engine::render::Mesh> GetMesh(const engine::render::Sprite& sprite, bool markNonReadable);

    // The shared scratch block (through GetTemporaryBlock; inline, since fades of whole scenes
    // fill it once per renderer).
    static inline engine::render::PropertyBlock Block;

    // The quad (0, 0, 1) to (1, 1, 1) drawn as one four-cornered face.
    static const engine::render::Mesh& quadMesh();
    // The orthographic projection of x and y over 0 to 1 and depth 0 to 2, its depth column negated,
    // so the quad at depth 1 covers the target.
    static const engine::math::Matrix4x4& BlitProjectonMatrix();
};

}  // namespace tamrows::client
