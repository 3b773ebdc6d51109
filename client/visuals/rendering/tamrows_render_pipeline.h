#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/asset_reference.h"
#include "engine/core/object_ref.h"
#include "engine/render/command_list.h"
#include "engine/render/pipeline.h"
#include "engine/render/render_target.h"

namespace tamrows::client {

class RendererGroup;

// The client's pipeline settings, registered with the engine as "TamrowsRenderPipelineAsset" (the
// name "project.json" "pipeline" gives): the post-processing material of the world layers, which
// layers are the world's, and the renderer groups whose outlines are queued before each frame.
// Main thread.
class TamrowsRenderPipelineAsset final : public engine::render::PipelineSettings {
public:
    static constexpr const char* kName = "TamrowsRenderPipelineAsset";

    // The material the main camera's world image is drawn through (null: no post-processing).
    // Set by the scene preset player; it must outlive its use.
    const engine::render::Material* postprocessMaterial = nullptr;
    // The world layers: every layer but "UI" and "WorldUI" unless set otherwise.
    engine::content::LayerSet mainCameraLayersWorld;

    TamrowsRenderPipelineAsset();

    std::unique_ptr<engine::render::Pipeline> CreatePipeline() override;

    // The active rendering's settings when they are the client's, else null.
    static TamrowsRenderPipelineAsset* Instance();
    // Registers the settings kind with the engine (once per process; again is harmless).
    static void Register();

    // Adds `group` to the outline set (adding twice keeps one entry); called by the group itself.
    void RegisterGlobalEffect(RendererGroup& group);
    void RemoveGlobalEffect(RendererGroup& group);
    // Empties the outline set, telling each living group it left it, so that an outline set again
    // after a scene load registers the group again. Called at the start of every world scene load.
    void ResetGlobalEffects();
    // The groups in the set, in the order they joined (destroyed ones read as null).
    const std::vector<engine::core::ObjectRef<RendererGroup>>& globalEffectRendererGroups() const { return groups_; }

private:
    std::vector<engine::core::ObjectRef<RendererGroup>> groups_;
};

// Empties the active pipeline's outline set; nothing when the client's pipeline is not active.
// The world host calls it before each world scene loads.
void ResetGlobalEffects();

class TamrowsRenderPipeline;

// One command list of a frame: opening clears the pipeline's one list and names it; closing
// executes it in the frame's context. Every clear and blit goes through one.
class CommandScope {
public:
    CommandScope(TamrowsRenderPipeline& pipeline, std::string name);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;
    engine::render::CommandList& commands() const;

private:
    TamrowsRenderPipeline& pipeline_;
};

// The client's pipeline: before any camera, the registered groups queue their outlines (a group
// that throws is logged and the rest go on); a game camera at depth exactly 0 is a main camera
// (world layers through "DepthForward", "DepthBack" and "SRPDefaultUnlit", optionally into
// `effectsRt` blitted through the post-processing material, then the other layers); scene-view and
// preview cameras draw nothing; every other camera is auxiliary ("SRPDefaultUnlit" over all its
// layers, transparent order). Main thread, inside the frame's rendering.
class TamrowsRenderPipeline final : public engine::render::Pipeline {
public:
    static constexpr int DEFAULT_STENCIL = 4;

    explicit TamrowsRenderPipeline(TamrowsRenderPipelineAsset& settings);

    void Render(engine::render::RenderContext& context, const std::vector<engine::view::Camera*>& cameras) override;
    void Dispose() override;

    TamrowsRenderPipelineAsset& settings;
    const std::string shaderTag = "SRPDefaultUnlit";
    const std::string depthForwardTag = "DepthForward";
    const std::string depthBackTag = "DepthBack";
    // The main camera's intermediate colour-and-depth target, or null.
    const engine::render::RenderTarget* effectsRt() const { return effectsRt_.get(); }

private:
    friend class CommandScope;
    void DrawRenderers(const engine::render::CullResults& culling, engine::render::Sorting sorting,
                       engine::render::QueueRange range, const std::string& tag, engine::content::LayerSet layerMask);
    void RenderMainCamera(const engine::view::Camera& camera, const engine::render::CullResults& culling);
    void RenderAuxCamera(const engine::view::Camera& camera, const engine::render::CullResults& culling, bool isFirst);
    void QueueOutlines();

    engine::render::RenderContext* context_ = nullptr;
    engine::render::CommandList commands_;
    std::unique_ptr<engine::render::RenderTarget> effectsRt_;
    // The draw settings handed to the context, reused.
    engine::render::DrawSettings draw_;
};

}  // namespace tamrows::client
