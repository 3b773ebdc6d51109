/*
 * Turns a body type and a list of modifiers into one body texture and one combined mesh.
 * GenerateBody draws the textures into a temporary target while it adds up the vertex deltas in
 * the doll's vertex order, then maps the sum back onto the body's own vertices and bends the
 * accessories to match. The doll mesh is the shared measure: deltas are counted in its vertices,
 * and CheckModifier tests their range against the same cached copy. TexturePass holds the render
 * target and projection during the drawing part, so GenerateBody's Blit calls stay inside its
 * scope.
 */
#include "client/characters_base/body/body_builder_config.h"

#include <algorithm>
#include <string>

#include "client/characters_base/body/body_builder_mixers.h"
#include "engine/render/command_list.h"
#include "engine/render/pipeline.h"
#include "engine/render/projection.h"
#include "engine/render/render_target.h"
#include "shared/framework/core/system_errors.h"

namespace tamrows::client {

using engine::math::Vector3;
namespace render = engine::render;

const DollMesh& BodyBuilderConfig::dollMesh() {
    if (!doll) throw korv::InvalidOperationException("BodyBuilderConfig has no doll");
    if (_dollMesh.positions.empty() || _dollMesh.positions.size() != doll->VertexCount()) {
        _dollMesh.positions = doll->Positions();
        _dollMesh.triangles = doll->Indices(0);
    }
    return _dollMesh;
}

std::shared_ptr<const BodyType> BodyBuilderConfig::GetBodyType(configs::AvatarBody::Gender gender,
                                                               configs::AvatarBody::Modification modification) const {
    const auto& list = gender == configs::AvatarBody::Gender::Male ? bodyTypesMale : bodyTypesFemale;
    if (list.empty()) return nullptr;
    // Signed 64-bit keeps the clamp correct for a negative modification: with three entries, last
    // is 2, so -1 gives entry 0 and 7 gives entry 2.
    const auto last = static_cast<std::int64_t>(list.size()) - 1;
    return list[static_cast<std::size_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(modification), 0, last))];
}

void BodyBuilderConfig::Blit(const render::Texture* texture, float weight) const {
    if (weight <= 0 || texture == nullptr) return;
    render::Draw::TexturePixels({0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())}, *texture,
                                Rect01, {}, {1, 1, 1, weight}, textureBlend.get());
}

void BodyBuilderConfig::CheckModifier(const IBodyBuilderVertexModifier& modifier, std::string_view assetName) {
    // Fetched before the test for empty deltas, so a config without a doll throws here even for a
    // modifier that moves nothing.
    const std::size_t count = dollMesh().positions.size();
    const std::int64_t offset = modifier.vertexOffset();
    const auto deltas = static_cast<std::int64_t>(modifier.vertexDeltas().size());
    if (deltas == 0) return;
    // The end is exclusive: offset 10 with 5 deltas touches vertices 10 to 14 and needs a doll of
    // at least 15.
    if (offset < 0 || offset + deltas > static_cast<std::int64_t>(count)) {
        throw korv::InvalidOperationException(std::string(assetName) + ": its deltas of vertices " + std::to_string(offset) +
                                              " to " + std::to_string(offset + deltas - 1) + " pass the doll's " +
                                              std::to_string(count) + " vertices");
    }
}

namespace {

// The temporary target and projection of one build's texture pass, given back however it ends.
class TexturePass {
public:
    // Makes the target current and saves the projection; Begin must follow before anything is
    // drawn, as it clears the target and loads the pixel projection.
    TexturePass(int width, int height) : target_(render::RenderTarget::Temporary(width, height, 0, render::TargetFormat::RGBA32)) {
        render::RenderTarget::SetCurrent(&target_);
        render::Projection::Push();
    }
    ~TexturePass() {
        // The target stops being current before it is released, so no later draw lands in a
        // texture already given back.
        render::RenderTarget::SetCurrent(nullptr);
        render::RenderTarget::Release(target_);
        render::Projection::Pop();
    }
    // A copy would release the same target and pop the projection a second time.
    TexturePass(const TexturePass&) = delete;
    TexturePass& operator=(const TexturePass&) = delete;

    // Clears the target to transparent black and sets the pixel projection over it.
    void Begin(int width, int height) {
        render::CommandList clear("body builder clear");
        clear.SetTarget(&target_);
        clear.Clear(true, true, false, {0, 0, 0, 0});
        render::Graphics::Execute(clear);
        render::Projection::LoadPixel(static_cast<float>(width), static_cast<float>(height));
    }

private:
    render::RenderTarget& target_;
};

}  // namespace

std::vector<BodyBuilderTexture> BodyBuilderConfig::GenerateBody(const BodyType& mainBody,
                                                                const std::vector<BodyBuilderModifierInstance>& modifiers,
                                                                MeshPtr& mesh, TexturePtr& mainTexture, bool buildFaceOnly) {
    if (!mainBody.texture || !mainBody.source) {
        throw korv::InvalidOperationException("Body type " + mainBody.assetName + " has no texture or no source mesh");
    }
    const DollMesh& dollMeshValue = dollMesh();
    // These point into the caller's modifiers, which stay put for the whole call.
    std::vector<const BodyBuilderModifierInstance*> accessories;
    if (!mainTexture) {
        mainTexture = std::make_shared<render::Texture>("body builder texture", mainBody.texture->Width(),
                                                        mainBody.texture->Height(), render::TextureFormat::RGB24, true);
    }
    // The source mesh is shared by whoever uses this body type, so the deformation goes into a
    // copy.
    render::Mesh body = mainBody.source->Copy();
    std::vector<Vector3> working;
    {
        const int width = mainBody.texture->Width(), height = mainBody.texture->Height();
        TexturePass pass(width, height);
        pass.Begin(width, height);
        Blit(mainBody.texture.get(), 1);
        // From here to MapVertices the positions are in the doll's vertex order, the order the
        // modifiers' deltas use. The blend shapes are dropped only after this read.
        working = dollMeshValue.GetRemappedVertices(body, -1);
        body.RemoveBlendShapes();
        // List order matters: a later texture is drawn over the earlier ones, and accessories keep
        // this order as submeshes. Texture and vertex weights are tested separately, so a modifier
        // can bring one without the other.
        for (const BodyBuilderModifierInstance& instance : modifiers) {
            if (instance.accessory) accessories.push_back(&instance);
            if (!instance.vertexModifier) continue;
            if (instance.textureWeight > 0) Blit(instance.vertexModifier->GetTexture(), instance.textureWeight);
            if (instance.vertexModifierWeight > 0) {
                BodyBuilderMixers::AddWeighted(working, *instance.vertexModifier, instance.vertexModifierWeight);
            }
        }
        // Has to happen inside this scope, while the pass's target is still the current one and
        // holds the finished drawing.
        mainTexture->ReadBack({0, 0, width, height}, 0, 0);
        mainTexture->Apply(true);
    }

    const std::vector<Vector3> deformed = working;
    body.SetPositions(dollMeshValue.MapVertices(body, deformed));

    std::vector<render::Mesh> copies;
    copies.reserve(accessories.size());
    std::vector<BodyBuilderTexture> result;
    result.reserve(accessories.size() + 1);
    // Pairs are added in submesh order: with two accessories, pair 0 is the body without a scheme,
    // and pairs 1 and 2 belong to submeshes 1 and 2.
    result.emplace_back(mainTexture, nullptr);
    for (const BodyBuilderModifierInstance* instance : accessories) {
        render::Mesh copy = instance->accessory->Copy();
        std::vector<Vector3> vertices = copy.Positions();
        // Compares the doll at rest with the deformed body, so this must come after the last delta
        // has been added.
        BodyBuilderMixers::ModifyAccessory(vertices, dollMeshValue.positions, dollMeshValue.triangles, deformed,
                                           instance->vertexModifier.get(), buildFaceOnly);
        copy.SetPositions(std::move(vertices));
        copies.push_back(std::move(copy));
        result.emplace_back(instance->accessoryTexture, instance->coloring);
    }
    std::vector<render::CombineEntry> entries;
    entries.reserve(copies.size() + 1);
    entries.push_back({&body, 0});
    // Pointers are taken only now that copies has stopped growing; a reallocation would leave them
    // dangling.
    for (const render::Mesh& copy : copies) entries.push_back({&copy, 0});
    if (!mesh) mesh = std::make_shared<render::Mesh>("body builder mesh");
    mesh->Combine(entries, false, false);
    mesh->RecomputeBounds();
    mesh->Optimize();
    mesh->Upload(false);
    // The copies of the body and the accessories go when this returns.
    return result;
}

}  // namespace tamrows::client
