/*
 * Gathers the visible clouds of the enclosing scene and draws them as camera-facing meshes,
 * followed by the recently vanished ones with a falling alpha. Creation finds the scene, builds
 * the meshes from the loaded sprites and listens for group changes, which lead to Recalculate.
 * That call fills the list the draw reads and sets the time at which the fade ends. Clouds to fade
 * are handed in separately and belong to the frame they were added in.
 */
#include "client/world/clouds/clouds_view.h"

#include <boost/json.hpp>

#include "client/gui/core/gui_context.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/graphics_utility.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/visual_utils.h"
#include "client/visuals/rendering/world_view.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/game_scene.h"
#include "client/visuals/math/world_utils.h"
#include "engine/content/asset_source.h"
#include "engine/content/field_reader.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

constexpr float kFadeLowering = 0.01f;
// The fade's alpha: the seconds left over this, so a fade starts at 0.25 / 0.8 = 0.3125.
constexpr float kFadeDivisor = 0.8f;
// Passed as the size of each fading cloud, in place of the size measured from its mesh.
constexpr float kFadingVisibilityRadius = 3;

// The file form of the view: its two sprite references.
struct CloudsViewForm {
    engine::content::AssetReference cloud;
    engine::content::AssetReference biggerCloud;
};
BOOST_DESCRIBE_STRUCT(CloudsViewForm, (), (cloud, biggerCloud))

void BuildMesh(const std::shared_ptr<const engine::render::Sprite>& sprite, std::unique_ptr<engine::render::Mesh>& mesh,
               float& size) {
    // Reset up front, so a missing sprite leaves no mesh and size 0 rather than earlier values.
    mesh.reset();
    size = 0;
    if (!sprite) return;
    mesh = VisualUtils::GetMesh(*sprite, true);
    // The length of the whole extents vector, not its width: extents of (3, 4, 0) give a size of
    // 5.
    size = engine::math::Length(mesh->Bounds().extents);
}

}  // namespace

std::uint64_t CloudsView::FrameNumber() {
    const GuiContext* context = GuiContext::Existing();
    return context != nullptr ? context->clock().frameCounter : 0;
}

float CloudsView::Now() {
    const GuiContext* context = GuiContext::Existing();
    return context != nullptr ? context->clock().frameTime : 0.0f;
}

void CloudsView::OnCreated() {
    // Outside a game scene `visibility_` stays null, and then both Recalculate and OnFrame do
    // nothing.
    if (GameScene* scene = FindInParents<GameScene>(true)) {
        visibility_ = &scene->clouds();
        groupsChanged_ = visibility_->AddGroupsChanged([this] { Recalculate(); });
    }
    BuildMesh(cloud, cloudMesh_, cloudSize_);
    BuildMesh(biggerCloud, biggerCloudMesh_, biggerCloudSize_);
    Recalculate();
}

void CloudsView::OnDestroying() {
    // The subscription goes first, so that no group change refills the lists during teardown. The
    // lists hold bare pointers and are emptied before the meshes are released.
    groupsChanged_.Reset();
    visibleClouds_.clear();
    fadingClouds_.clear();
    cloudMesh_.reset();
    biggerCloudMesh_.reset();
}

void CloudsView::Recalculate() {
    if (korv::Profile::current() == nullptr || !cloud || visibility_ == nullptr || visibility_->clientClouds.empty()) return;
    // Fading clouds added earlier in this same frame are kept: those added in frame 7 survive a
    // recalculation in frame 7, but one in frame 8 drops them.
    if (!fadingStarted_ || fadingFrameStart_ < FrameNumber()) fadingClouds_.clear();
    // AddFadingCloud sets no end time itself, so its clouds show only while an end time set here
    // still lies ahead.
    fadingEnd_ = Now() + kFadeSeconds;
    visibleClouds_.clear();
    for (const ClientCloud& candidate : visibility_->clientClouds) {
        if (candidate.cloudVisible) visibleClouds_.push_back(&candidate);
    }
}

void CloudsView::AddFadingCloud(engine::math::Vector3 position, const engine::render::Mesh* mesh) {
    const std::uint64_t frame = FrameNumber();
    // The first cloud of a frame starts a new group and later ones join it. The flag covers frame
    // number 0, where the comparison alone could not tell that no group exists yet.
    if (!fadingStarted_ || fadingFrameStart_ < frame) {
        fadingClouds_.clear();
        fadingFrameStart_ = frame;
        fadingStarted_ = true;
    }
    position.y -= kFadeLowering;
    fadingClouds_.push_back({position, mesh});
}

void CloudsView::OnFrame() {
    if (visibility_ != nullptr && !visibility_->hasRoomClouds) Draw();
}

void CloudsView::Draw() {
    distance_ = WorldView::Current().projectionSize();
    const int colorId = RenderSorting::Get().ShaderPropertyColor;
    if (!regularMaterial_) {
        regularMaterial_ = std::make_unique<engine::render::PropertyBlock>();
        transparentMaterial_ = std::make_unique<engine::render::PropertyBlock>();
        veryTransparentMaterial_ = std::make_unique<engine::render::PropertyBlock>();
        fadingMaterial_ = std::make_unique<engine::render::PropertyBlock>();
        // These two tints never change, so they are set once; the fading block gets its colour
        // anew in each draw while a fade runs.
        transparentMaterial_->SetColor(colorId, {1, 1, 1, 0.8f});
        veryTransparentMaterial_->SetColor(colorId, {1, 1, 1, 0.6f});
    }
    const engine::render::Texture* texture = cloud ? cloud->texture : nullptr;
    // The regular sprite's texture serves both mesh kinds, so the bigger sprite must lie on the
    // same texture for its mesh to show the right picture.
    VisualUtils::SetMainTex(*regularMaterial_, texture);
    VisualUtils::SetMainTex(*transparentMaterial_, texture);
    VisualUtils::SetMainTex(*veryTransparentMaterial_, texture);
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    const engine::render::Material* material = content ? content->CloudMaterial.get() : nullptr;
    const engine::math::Quaternion facing = WorldUtils::RotationFacingCamera();
    const GraphicsUtility::MeshBatch batch;

    float sum = 0;
    for (const ClientCloud* shown : visibleClouds_) {
        const engine::render::PropertyBlock* block = regularMaterial_.get();
        // The propagation flag counts only for a partially visible cloud; without that, the cloud
        // is drawn with the regular block.
        if (shown->partiallyVisible) {
            block = shown->propagatePartialVisibility ? veryTransparentMaterial_.get() : transparentMaterial_.get();
        }
        const float size = shown->biggerCloudCenter ? biggerCloudSize_ : cloudSize_;
        if (shown->mesh == nullptr || material == nullptr) continue;
        if (batch.Draw(*shown->mesh, *material, block, shown->cloudPosition, facing, size, shown->scale)) {
            sum += size * size;
        }
    }
    // With 0.1 seconds left the alpha is 0.125. Once the end time is reached it is no longer
    // positive and the fading clouds are skipped, though they stay in the list until it is next
    // cleared.
    const float alpha = (fadingEnd_ - Now()) / kFadeDivisor;
    if (alpha > 0) {
        VisualUtils::SetMainTex(*fadingMaterial_, texture);
        fadingMaterial_->SetColor(colorId, {1, 1, 1, alpha});
        for (const FadingCloud& fading : fadingClouds_) {
            if (fading.mesh == nullptr || material == nullptr) continue;
            batch.Draw(*fading.mesh, *material, fadingMaterial_.get(), fading.position, facing,
                                      kFadingVisibilityRadius, 1);
        }
    }
    // Only clouds whose draw call returned true count, without their scale, and overlaps are not
    // taken off. Two clouds of size 2 at a camera size of 10 give 8 / 100 = 0.08.
    cloudRatio_ = sum / (distance_ * distance_);
}

}  // namespace tamrows::client

namespace engine::content {

void FieldCodec<tamrows::client::CloudsView>::Read(const boost::json::value& json, tamrows::client::CloudsView& out,
                                                   ReadContext& context) {
    tamrows::client::CloudsViewForm form{out.cloudAsset, out.biggerCloudAsset};
    ReadValue(json, form, context);
    out.cloudAsset = form.cloud;
    out.biggerCloudAsset = form.biggerCloud;
    // The sprite kind decodes to a shared sprite.
    std::shared_ptr<engine::render::Sprite> loaded;
    LoadReferenced(out.cloudAsset, "cloud", loaded, context);
    // Moving empties `loaded`, so the first sprite cannot be mistaken for the bigger one if the
    // second load yields nothing. A sprite that does not load leaves the member as it was.
    if (loaded) out.cloud = std::move(loaded);
    LoadReferenced(out.biggerCloudAsset, "biggerCloud", loaded, context);
    if (loaded) out.biggerCloud = std::move(loaded);
}

}  // namespace engine::content
