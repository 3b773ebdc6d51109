/*
 * Checks the arguments of mesh draws, mipmap generation and level copies, then appends one command
 * to the list; nothing is drawn at this point. Each check comes before the append, so a call that
 * throws RenderError leaves the list as it was. Meshes, materials, targets and textures are
 * recorded as pointers, while the matrix and the property block are copied into the command.
 */
#include "engine/render/command_list.h"

namespace engine::render {

void CommandList::DrawMesh(const Mesh& mesh, const math::Matrix4x4& matrix, const Material& material, int subMesh,
                           int pass, const PropertyBlock* block) {
    if (subMesh < 0 || subMesh >= mesh.SubMeshCount()) {
        throw RenderError("Command list '" + name + "': mesh '" + mesh.name + "' has no submesh " + std::to_string(subMesh));
    }
    // A material without a shader is checked against the fallback shader's passes. With 2 passes,
    // −1 (every pass), 0 and 1 are accepted and 2 throws.
    const int passes = static_cast<int>(material.DrawnShader().passes.size());
    if (pass < -1 || pass >= passes) {
        throw RenderError("Command list '" + name + "': shader '" + material.DrawnShader().name + "' has no pass " +
                          std::to_string(pass));
    }
    // Since the block is copied, the caller may change or drop its own after this call; null
    // records an empty one.
    commands_.push_back(DrawMeshCommand{&mesh, matrix, &material, subMesh, pass, block != nullptr ? *block : PropertyBlock{}});
}

void CommandList::GenerateMips(const RenderTarget& target) {
    if (!target.mipmaps) {
        throw RenderError("Command list '" + name + "': render target '" + target.name + "' has no mipmaps to generate");
    }
    commands_.push_back(GenerateMipsCommand{&target});
}

void CommandList::CopyAllLevels(const RenderTarget& source, const Texture& destination) {
    // Levels are copied one to one, so equal sizes are not enough: 256 x 256 with 9 levels against
    // 256 x 256 with 1 level throws.
    if (source.PixelWidth() != destination.Width() || source.PixelHeight() != destination.Height() ||
        source.MipmapCount() != destination.MipmapCount()) {
        throw RenderError("Command list '" + name + "': render target '" + source.name + "' (" +
                          std::to_string(source.PixelWidth()) + " x " + std::to_string(source.PixelHeight()) + ", " +
                          std::to_string(source.MipmapCount()) + " levels) does not match texture '" + destination.name +
                          "' (" + std::to_string(destination.Width()) + " x " + std::to_string(destination.Height()) +
                          ", " + std::to_string(destination.MipmapCount()) + " levels)");
    }
    commands_.push_back(CopyAllLevelsCommand{&source, &destination});
}

}  // namespace engine::render
