/*
 * Assembles small terrain scenes for the tests. The material builders store what they make in the
 * fixture and hand out references, which the object builders put on mesh displays below the view's
 * object; AddView then switches that object on over the finished children. Errors logged meanwhile
 * collect in a list that tests compare.
 */
#include "client/world/terrain/tests/support/terrain_fixture.h"

#include "client/visuals/rendering/render_sorting.h"
#include "engine/core/log.h"

namespace tamrows::client::testing {

TerrainFixture::TerrainFixture() {
    // The listener holds the fixture's address, so the fixture must not move. The subscription is
    // the last member and is therefore destroyed before the list it writes to.
    logging = engine::core::Log::Listen([this](engine::core::LogType type, const std::string& text, const std::string&) {
        if (type == engine::core::LogType::Error) errors.push_back(text);
    });
}

const engine::render::Material& TerrainFixture::Wall(const WallBands& bands) {
    auto material = std::make_unique<engine::render::Material>(nullptr, "Wall");
    material->SetFloat("TopBend", bands.topBend);
    material->SetFloat("TopEdge", bands.topEdge);
    material->SetFloat("BottomEdge", bands.bottomEdge);
    material->SetFloat("BottomBend", bands.bottomBend);
    material->SetFloat("PixelsPerUnit", bands.pixelsPerUnit);
    // The engine's textures are at least a texel wide: a width of 0 stands for no texture.
    if (bands.width > 0) {
        // With the default bands, a width of 200 at 100 pixels per unit makes one repeat of the
        // texture 2 units long.
        textures.push_back(std::make_unique<engine::render::Texture>("wall", bands.width, 4));
        material->SetTexture(RenderSorting::Get().ShaderPropertyMainTex, textures.back().get());
    }
    materials.push_back(std::move(material));
    // The reference survives later calls: when the vector grows it moves the owning pointers, not
    // the materials.
    return *materials.back();
}

const engine::render::Material& TerrainFixture::Ground(int splatCount, const std::vector<std::string>& textureNames) {
    auto material = std::make_unique<engine::render::Material>(nullptr, "Ground");
    material->SetFloat(RenderSorting::Get().ShaderPropertySplatCount, static_cast<float>(splatCount));
    std::vector<std::string> channels{"_Base", "Shadow", "_Grass"};
    // A splat count of 2 gives five channels, "_Base", "Shadow", "_Grass", "_Splat0" and
    // "_Splat1", so the name at index 4 lands on "_Splat1". Names beyond the last channel are
    // ignored.
    for (int j = 0; j < splatCount; ++j) channels.push_back("_Splat" + std::to_string(j));
    for (std::size_t i = 0; i < textureNames.size() && i < channels.size(); ++i) {
        // An empty name leaves its channel without a texture but still uses up the index, so the
        // names after it keep their channels.
        if (textureNames[i].empty()) continue;
        textures.push_back(std::make_unique<engine::render::Texture>(textureNames[i], 1, 1));
        material->SetTexture(channels[i], textures.back().get());
    }
    materials.push_back(std::move(material));
    return *materials.back();
}

TerrainPlatform& TerrainFixture::AddPlatform(const std::string& name, engine::math::Vector3 localPosition,
                                             const engine::render::Material* material, engine::core::SceneObject* parent) {
    engine::core::SceneObject& object = table.Create(name, parent != nullptr ? parent : &viewObject);
    object.localPosition = localPosition;
    if (material != nullptr) object.Add<engine::render::MeshDisplay>().materials = {material};
    // The platform comes back without an outline; the caller sets its control points before
    // AddView, which builds from them.
    return object.Add<TerrainPlatform>();
}

TerrainWaterSurface& TerrainFixture::AddWater(const std::string& name, engine::math::Vector3 localPosition) {
    engine::core::SceneObject& object = table.Create(name, &viewObject);
    object.localPosition = localPosition;
    object.Add<engine::render::MeshDisplay>();
    return object.Add<TerrainWaterSurface>();
}

TerrainView& TerrainFixture::AddView(const engine::render::Material* material,
                                     const std::function<void(TerrainView&)>& configure) {
    // Made inactive, so the authored fields are in place when it is created.
    viewObject.SetActive(false);
    auto& display = viewObject.Add<engine::render::MeshDisplay>();
    if (material != nullptr) display.materials = {material};
    TerrainView& view = viewObject.Add<TerrainView>();
    // Calling an empty std::function throws, so the default argument has to be skipped.
    if (configure) configure(view);
    viewObject.SetActive(true);
    return view;
}

}  // namespace tamrows::client::testing
