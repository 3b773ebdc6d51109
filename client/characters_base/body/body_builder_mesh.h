#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include "client/characters_base/body/body_builder_config.h"
#include "engine/anim/animation_player.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// A body placed in a scene: builds its parameters into one skinned mesh and body texture when it
// is created, and shows them on `target` with one material per submesh, animated on the body
// type's rig. It owns the mesh, the texture and the materials it made; they go with it.
// Its file form (content type "BodyBuilderMesh"): {"target": {"ref": skinned display},
// "animationTarget": {"ref": animation player}, "parameters": {"mainBody": a body type's name in the
// BodyBuilderConfig singleton, "clothes": [clothing visual GUID, ...], "bodyModifiers": [{"offset",
// "vertices": [{"x", "y", "z"}, ...], "weight"}, ...]}, "material" and "coloredMaterial": material
// descriptions (MaterialDescription; null: none)}. A body read so waits, frame
// by frame, until the BodyBuilderConfig singleton and its clothing visuals have loaded from the open
// bundles, then builds once; a body that cannot be built logs why and leaves the target as it was.
// Main thread.
class BodyBuilderMesh final : public engine::core::Component {
public:
    BodyBuilderMesh() = default;
    // A copy (an instantiated template) takes the settings and builds its own body when created.
    BodyBuilderMesh(const BodyBuilderMesh& other)
        : Component(other), target(other.target), animationTarget(other.animationTarget), parameters(other.parameters),
          material(other.material), coloredMaterial(other.coloredMaterial) {}
    BodyBuilderMesh& operator=(const BodyBuilderMesh&) = delete;

    engine::core::ObjectRef<engine::render::SkinnedMeshDisplay> target;
    engine::core::ObjectRef<engine::anim::AnimationPlayer> animationTarget;
    std::shared_ptr<BodyParameters> parameters = std::make_shared<BodyParameters>();
    // The templates of plain submeshes and of submeshes with a colour scheme.
    std::shared_ptr<const engine::render::Material> material;
    std::shared_ptr<const engine::render::Material> coloredMaterial;
    TexturePtr mainTexture;
    MeshPtr mainMesh;

    // Whether a file's body still waits for its assets.
    bool waitingForAssets() const { return waiting_; }

    // Nothing without a target or a body type; otherwise drops the materials it made before,
    // builds the body (BodyBuilderConfig::Instance's GenerateBody, not face-only), puts the body
    // type's rig on the target and the animator (a body type without one keeps theirs; both are
    // rebound), the mesh, one material per
    // submesh (CreateMaterial) and the mesh's bounds on the target. A failed build is raised to
    // the caller with the target left as it was.
    void SetParameters(std::shared_ptr<BodyParameters> value);
    // A copy of coloredMaterial when `scheme` is set, else of material (a material of the fallback
    // shader when the template is missing), with SetMaterialParameters applied.
    std::unique_ptr<engine::render::Material> CreateMaterial(const engine::render::Texture* texture,
                                                             const ClothingColorScheme* scheme) const;
    // "_MainTex" = texture; with a scheme "_P0" = c0, "_P1" to "_P3" = c1 to c3 with their alpha
    // replaced by ctrl1 to ctrl3, "_P4" = c4.
    static void SetMaterialParameters(engine::render::Material& target, const engine::render::Texture* texture,
                                      const ClothingColorScheme* scheme);
    static void SetMaterialParameters(engine::render::PropertyBlock& target, const engine::render::Texture* texture,
                                      const ClothingColorScheme* scheme);

    // The materials shown on the target, one per submesh.
    const std::vector<std::unique_ptr<engine::render::Material>>& materials() const { return materials_; }

    // Builds the parameters set in code at once; a file's body starts loading its assets.
    void OnCreated() override;
    // A waiting body builds once its assets are there.
    void OnFrame() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(BodyBuilderMesh, (), (target, animationTarget, parameters, material, coloredMaterial), (), ())

private:
    // Resolves the file's names into a body and builds it when every load has ended; false while
    // something still loads.
    bool TryBuildFromAssets();
    void LogFailure(const std::exception& error) const;

    std::vector<std::unique_ptr<engine::render::Material>> materials_;
    std::vector<korv::Task<std::shared_ptr<configs::ClothingBase>>> loads_;
    bool waiting_ = false;
};

}  // namespace tamrows::client

namespace engine::content {
// The file form of a scene body's parameters (see BodyBuilderMesh); null keeps empty ones.
template <>
struct FieldCodec<std::shared_ptr<tamrows::client::BodyParameters>> {
    static void Read(const boost::json::value& json, std::shared_ptr<tamrows::client::BodyParameters>& out,
                     ReadContext& context);
};
// A material written out as its description (MaterialDescription), built when read; null: none.
template <>
struct FieldCodec<std::shared_ptr<const engine::render::Material>> {
    static void Read(const boost::json::value& json, std::shared_ptr<const engine::render::Material>& out, ReadContext& context);
};
}  // namespace engine::content
