#include "engine/render/command_list.h"

namespace engine::render {

void CommandList::DrawMesh(const Mesh& mesh, const math::Matrix4x4& matrix, const Material& material, int subMesh,
                           int pass, const PropertyBlock* block) {
    if (subMesh < 0 || subMesh >= mesh.SubMeshCount()) {
        throw RenderError("Command list '" + name + "': mesh '" + mesh.name + "' has no submesh " + std::to_string(subMesh));
    }
    const int passes = static_cast<int>(material.DrawnShader().passes.size());
    if (pass < -1 || pass >= passes) {
        throw RenderError("Command list '" + name + "': shader '" + material.DrawnShader().name + "' has no pass " +
                          std::to_string(pass));
    }
    commands_.push_back(DrawMeshCommand{&mesh, matrix, &material, subMesh, pass, block != nullptr ? *block : PropertyBlock{}});
}

}  // namespace engine::render
