/*
 * Builds one ground mesh from the terrain components below the view and answers ground queries
 * from the same list. Recalculate refills the list, gives each live component its offset and id
 * and has it write its share before the ground quad is added and all is merged. RaycastInternal
 * and FindFloor walk the list and stop at the first answer, so its order is the precedence. Ids
 * are places in that list and hold only until it is next rebuilt.
 */
#include "client/world/terrain/terrain_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/visuals/rendering/render_sorting.h"
#include "client/world/terrain/terrain_mesh_generator.h"
#include "client/world/terrain/terrain_utility.h"
#include "client/world/game_scene.h"
#include "engine/render/display.h"
#include "engine/render/material.h"

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector3;

void TerrainView::OnCreated() {
    RuntimeGeneratedMesh::OnCreated();
    splat.Init(*this);
    materialTags.clear();
    auto* display = Get<engine::render::MeshDisplay>();
    if (display != nullptr) {
        // A display draws a sub-mesh past its materials with its last one: the walls would be
        // drawn in the ground's colours (the padded (0, 0, 0, 0), black) over the platforms' own walls.
        std::vector<const engine::render::Material*>& materials = display->materials;
        if (materials.empty()) {
            // Static because the display's list keeps a bare pointer to it, which has to outlive
            // the view.
            static const engine::render::Material ground(nullptr, "Terrain");
            materials.push_back(&ground);
        }
        materials.resize(1);
        materials.push_back(&engine::render::Material::DepthOnly());
    }
    const engine::render::Material* material =
        display != nullptr && !display->materials.empty() ? display->materials.front() : nullptr;
    if (material == nullptr) return;
    const std::vector<std::string> names = splat.channelNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Shadow gets no tag, which also keeps its weight from lowering the rest in
        // GetMainMaterialAtPos.
        if (names[i] == "Shadow") continue;
        const engine::render::Texture* texture = material->GetTexture(names[i]);
        if (texture == nullptr) continue;
        // The tag is all that follows the first @: a texture named "a@b" is tagged "b", and one
        // without @ is left out.
        const std::size_t at = texture->name.find('@');
        if (at == std::string::npos) continue;
        materialTags.emplace_back(static_cast<std::int32_t>(i), texture->name.substr(at + 1));
    }
}

void TerrainView::OnDestroying() {
    // The display gets an empty property block before the splat is disposed, so it cannot refer to
    // freed textures through the old one.
    if (auto* display = Get<engine::render::MeshDisplay>()) display->SetPropertyBlock(engine::render::PropertyBlock{});
    splat.Dispose();
    RuntimeGeneratedMesh::OnDestroying();
}

std::pair<int, int> TerrainView::GetSortingLayerAndOrder() const {
    return {RenderSorting::Get().SortingBackground, RenderSorting::OrderBackgroundTerrain};
}

void TerrainView::FindAndSortComponents() {
    components.clear();
    // While the scene's tree is being activated the view is created before the objects below it
    // turn active: a component counts when it and every object up to the view are switched on.
    const auto switchedOn = [this](const TerrainComponent& component) {
        if (!component.enabled()) return false;
        // The walk stops below the view, whose own switch is not looked at.
        for (const engine::core::SceneObject* o = &component.Owner(); o != nullptr && o != &Owner(); o = o->Parent()) {
            if (!o->ActiveSelf()) return false;
        }
        return true;
    };
    std::vector<TerrainComponent*> found = FindAllInChildren<TerrainComponent>(true);
    // Reversed because queries take the first answer: siblings A and B are listed as B, A, so the
    // later one wins where they overlap.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (switchedOn(**it)) components.emplace_back(*it);
    }
}

void TerrainView::Recalculate() {
    RuntimeGeneratedMesh::Recalculate();
    FindAndSortComponents();
    const GameScene* scene = FindInParents<GameScene>(true);
    TerrainMeshGenerator generator(scene != nullptr ? scene->viewArea : VeryLargeRect);
    const Vector3 origin = Owner().Position();
    for (std::size_t i = 0; i < components.size(); ++i) {
        TerrainComponent* component = components[i].Get();
        if (component == nullptr) continue;
        generator.offset = component->Owner().Position() - origin;
        // The id equals the place in components, so a floor index from FindFloor can be handed to
        // GetFloor. A dead entry is skipped but still uses up its number.
        component->id = static_cast<configs::PlaneId>(static_cast<std::int32_t>(i));
        component->GenerateMesh(generator);
    }
    if (generateMainQuad) {
        // Cleared so the quad starts at the view's own origin and not at the last component's.
        generator.offset = {};
        const float w = static_cast<float>(splat.size.width()) / EmbeddedSplat::PIXELS_PER_UNIT;
        const float h = static_cast<float>(splat.size.height()) / EmbeddedSplat::PIXELS_PER_UNIT;
        const engine::math::Color32 c = engine::math::Color32::From(floorColor);
        generator.AddTerrainQuad(c, c, {0, 0, h}, {w, 0, h}, {0, 0, 0}, {w, 0, 0});
    }
    generator.GenerateTerrainMesh(*mesh_);
    FinishMesh();
}

TerrainRaycastResult TerrainView::RaycastInternal(const engine::math::Ray& ray, Vector3& worldPos, TerrainComponent*& floor) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    worldPos = {-inf, -inf, -inf};
    floor = nullptr;
    // List order decides, not distance along the ray, and a Block ends the search just as a Hit
    // does.
    for (const auto& held : components) {
        TerrainComponent* component = held.Get();
        if (component == nullptr) continue;
        Vector3 p{};
        const TerrainRaycastResult result = component->Raycast(ray, p);
        if (result == TerrainRaycastResult::Miss) continue;
        floor = component;
        worldPos = p;
        return result;
    }
    if (!generateMainQuad) return TerrainRaycastResult::Miss;
    worldPos = TerrainUtility::PlaneHit(engine::math::Plane({0, 1, 0}, Vector3{}), ray);
    return TerrainRaycastResult::Hit;
}

Vector2 TerrainView::GetVirtualPlaneHit(const engine::math::Ray& ray) {
    // The result can be ignored because a Miss leaves the point at minus infinity, which carries
    // through to both returned coordinates.
    Vector3 point{};
    TerrainComponent* floor = nullptr;
    (void)RaycastInternal(ray, point, floor);
    const Vector3 local = point - Owner().Position();
    return {local.x, local.y + local.z};
}

float TerrainView::GetFloorHeight(std::int32_t plane) const {
    // An index past the list names no floor: the ground's height.
    const TerrainComponent* floor = GetFloor(plane);
    return floor != nullptr ? floor->Owner().Position().y : 0.0f;
}

std::int32_t TerrainView::FindFloor(Vector2 xy, float& height) {
    for (const auto& held : components) {
        TerrainComponent* component = held.Get();
        if (component != nullptr && component->GetFloorHeight(xy, height)) return static_cast<std::int32_t>(component->id);
    }
    // A component may have written its own height before answering false, so it is reset here.
    height = 0;
    return -1;
}

TerrainComponent* TerrainView::GetFloor(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= components.size()) return nullptr;
    return components[static_cast<std::size_t>(index)].Get();
}

TerrainMaterial TerrainView::GetMainMaterialAtPos(Vector3 position) {
    const engine::math::Vector2Int texel = EmbeddedSplat::GetPositionRounded(Owner().ToLocalPoint(position));
    const std::string* bestTag = nullptr;
    // The rest is what the tagged channels leave of 1. Weights 0.5 and 0.3 leave 0.2, so the first
    // one's tag is returned; 0.2 and 0.1 leave 0.7, so no tag is. Of equal weights the earlier
    // channel is kept.
    float bestWeight = 0, rest = 1;
    for (const auto& [channel, tag] : materialTags) {
        const float w = splat.SampleChannel(texel.x, texel.y, channel);
        if (w > bestWeight) {
            bestWeight = w;
            bestTag = &tag;
        }
        rest -= w;
    }
    if (bestWeight < rest || bestTag == nullptr) return {std::string(), rest};
    return {*bestTag, bestWeight};
}

void TerrainView::EmitFootprint(Vector3 position, float rotation, float strength) {
    engine::particles::ParticleEmitter* emitter = footprints.Get();
    if (emitter == nullptr) return;
    // NaN and negative strengths become 0. A strength of 0.5 gives 127.5, which is stored as 128.
    const float alpha = strength > 0 ? std::min(strength, 1.0f) : 0.0f;
    engine::particles::EmissionParameters parameters;
    parameters.position = position;
    parameters.rotation = rotation;
    parameters.startColor = engine::math::Color32{255, 255, 255, static_cast<std::uint8_t>(std::nearbyint(alpha * 255))};
    emitter->Emit(parameters, 1);
}

void TerrainView::EmitFootprint(Vector3 position, engine::math::Quaternion rotation, float strength) {
    // Only the turn about the vertical axis is used; any tilt in the quaternion is dropped.
    EmitFootprint(position, rotation.ToEuler().y, strength);
}

}  // namespace tamrows::client
