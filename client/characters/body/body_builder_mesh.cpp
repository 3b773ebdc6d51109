/*
 * Dresses a skinned display in a generated body. SetParameters has the body configuration fill the
 * mesh and texture, makes one material for each texture it returns and passes mesh, materials and
 * rig to the display and the animation player. Creation runs the same pass with the parameters
 * already set, and destruction unlinks the display before the owned objects go.
 */
#include "client/characters/body/body_builder_mesh.h"

#include <utility>

#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

namespace {

// Works for a material and a property block alike. The three control values travel in the alpha of
// the middle colours: c1 with alpha 1 and ctrl1 0.25 arrives with alpha 0.25. Without a scheme the
// target keeps the colours it had.
template <class Target>
void SetSchemeParameters(Target& target, const engine::render::Texture* texture, const ClothingColorScheme* scheme) {
    target.SetTexture("_MainTex", texture);
    if (scheme == nullptr) return;
    const auto withAlpha = [](engine::math::Color colour, float alpha) {
        colour.a = alpha;
        return colour;
    };
    target.SetColor("_P0", scheme->c0);
    target.SetColor("_P1", withAlpha(scheme->c1, scheme->ctrl1));
    target.SetColor("_P2", withAlpha(scheme->c2, scheme->ctrl2));
    target.SetColor("_P3", withAlpha(scheme->c3, scheme->ctrl3));
    target.SetColor("_P4", scheme->c4);
}

}  // namespace

void BodyBuilderMesh::SetMaterialParameters(engine::render::Material& target, const engine::render::Texture* texture,
                                            const ClothingColorScheme* scheme) {
    SetSchemeParameters(target, texture, scheme);
}

void BodyBuilderMesh::SetMaterialParameters(engine::render::PropertyBlock& target, const engine::render::Texture* texture,
                                            const ClothingColorScheme* scheme) {
    SetSchemeParameters(target, texture, scheme);
}

std::unique_ptr<engine::render::Material> BodyBuilderMesh::CreateMaterial(const engine::render::Texture* texture,
                                                                          const ClothingColorScheme* scheme) const {
    const std::shared_ptr<const engine::render::Material>& source = scheme != nullptr ? coloredMaterial : material;
    // A copy is made so that the parameters don't change the shared source material.
    auto made = source ? std::make_unique<engine::render::Material>(*source) : std::make_unique<engine::render::Material>();
    SetMaterialParameters(*made, texture, scheme);
    return made;
}

void BodyBuilderMesh::SetParameters(std::shared_ptr<BodyParameters> value) {
    // Stored before the checks, so parameters that come too early are still there for OnCreated.
    parameters = std::move(value);
    engine::render::SkinnedMeshDisplay* display = target.Get();
    if (display == nullptr || !parameters || !parameters->mainBody) return;
    const std::shared_ptr<BodyBuilderConfig> config = BodyBuilderConfig::Instance();
    if (!config) throw korv::InvalidOperationException("BodyBuilderMesh: no BodyBuilderConfig is loaded");
    const std::vector<BodyBuilderTexture> textures =
        config->GenerateBody(*parameters->mainBody, parameters->GetModifiers(), mainMesh, mainTexture, false);
    std::vector<std::unique_ptr<engine::render::Material>> made;
    made.reserve(textures.size());
    for (const auto& [texture, scheme] : textures) made.push_back(CreateMaterial(texture.get(), scheme.get()));
    // The display holds plain pointers. Its list moves to the new materials before the assignment
    // to materials_ frees the old ones; moving the vector leaves the new materials at their
    // addresses.
    display->materials.clear();
    for (const auto& m : made) display->materials.push_back(m.get());
    materials_ = std::move(made);
    display->rig = parameters->mainBody->avatar;
    display->sharedMesh = mainMesh.get();
    display->localBounds = mainMesh->Bounds();
    display->Rebind();
    if (engine::anim::AnimationPlayer* animator = animationTarget.Get()) {
        animator->loadedRig = parameters->mainBody->avatar;
        animator->Rebind();
    }
}

void BodyBuilderMesh::OnCreated() { SetParameters(parameters); }

void BodyBuilderMesh::OnDestroying() {
    if (engine::render::SkinnedMeshDisplay* display = target.Get()) {
        // Cleared only if the display still shows this mesh; one set by someone else since then
        // stays.
        if (display->sharedMesh == mainMesh.get()) display->sharedMesh = nullptr;
        display->materials.clear();
    }
    materials_.clear();
    mainMesh.reset();
    mainTexture.reset();
}

}  // namespace tamrows::client
