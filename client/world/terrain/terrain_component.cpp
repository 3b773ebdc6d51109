/*
 * Gives a ground piece its own mesh, made on first request and lent to the object's mesh display
 * by bare pointer, and a way to reach the terrain view above it for a rebuild.
 */
#include "client/world/terrain/terrain_component.h"

#include "client/world/terrain/terrain_view.h"
#include "engine/render/display.h"
#include "engine/render/shader.h"

namespace tamrows::client {

const TerrainComponent::MaterialProperties& TerrainComponent::MaterialProperties::Get() {
    static const MaterialProperties ids{engine::render::PropertyId("TopBend"), engine::render::PropertyId("TopEdge"),
                                        engine::render::PropertyId("BottomEdge"), engine::render::PropertyId("BottomBend"),
                                        engine::render::PropertyId("PixelsPerUnit")};
    return ids;
}

engine::render::Mesh& TerrainComponent::mesh() {
    if (mesh_ == nullptr) {
        mesh_ = std::make_unique<engine::render::Mesh>(Owner().name + " geometry mesh");
        // The display is looked up only when the mesh is made, so later calls don't link one added
        // afterwards.
        if (auto* display = Get<engine::render::MeshDisplay>()) display->mesh = mesh_.get();
    }
    return *mesh_;
}

TerrainView* TerrainComponent::owner() const { return FindInParents<TerrainView>(true); }

void TerrainComponent::RecalculateTerrain() {
    if (TerrainView* view = owner()) view->Recalculate();
}

void TerrainComponent::OnDestroying() {
    // Unhooked before the reset frees the mesh; a display since given another mesh keeps it.
    if (auto* display = Get<engine::render::MeshDisplay>(); display != nullptr && display->mesh == mesh_.get()) {
        display->mesh = nullptr;
    }
    mesh_.reset();
}

}  // namespace tamrows::client
