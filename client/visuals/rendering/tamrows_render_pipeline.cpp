/*
 * Draws the client's frames and keeps the set of renderer groups with outlines. Render first lets
 * the registered groups queue their outlines, then culls, draws and submits camera by camera;
 * clears and blits go through CommandScope, renderer draws through DrawRenderers. The pipeline
 * holds a reference to its asset, so the asset must outlive it, and a setting changed there is
 * seen the next time it is read. context_ is set only by Render, and both CommandScope's
 * destructor and DrawRenderers use it, so neither may run outside that call.
 */
#include "client/visuals/rendering/tamrows_render_pipeline.h"

#include <algorithm>
#include <exception>

#include "client/visuals/rendering/post_process.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/renderer_group.h"
#include "engine/core/log.h"

namespace tamrows::client {

using engine::render::QueueRange;
using engine::render::Sorting;

namespace {

engine::content::LayerSet DefaultWorldLayers() {
    const RenderSorting& names = RenderSorting::Get();
    std::uint32_t bits = 0xFFFFFFFFu;
    // A negative index is skipped, because shifting by it would be undefined. For a layer index of
    // 5 the mask 0xFFFFFFFF becomes 0xFFFFFFDF.
    if (names.RenderUI >= 0) bits &= ~(1u << names.RenderUI);
    if (names.RenderWorldUI >= 0) bits &= ~(1u << names.RenderWorldUI);
    return {bits};
}

}  // namespace

TamrowsRenderPipelineAsset::TamrowsRenderPipelineAsset() : mainCameraLayersWorld(DefaultWorldLayers()) {}

std::unique_ptr<engine::render::Pipeline> TamrowsRenderPipelineAsset::CreatePipeline() {
    return std::make_unique<TamrowsRenderPipeline>(*this);
}

TamrowsRenderPipelineAsset* TamrowsRenderPipelineAsset::Instance() {
    engine::render::Rendering* rendering = engine::render::Rendering::Current();
    return rendering == nullptr ? nullptr : dynamic_cast<TamrowsRenderPipelineAsset*>(rendering->Settings());
}

void TamrowsRenderPipelineAsset::Register() {
    engine::render::PipelineSettings::Register(kName, [] { return std::make_unique<TamrowsRenderPipelineAsset>(); });
}

void TamrowsRenderPipelineAsset::RegisterGlobalEffect(RendererGroup& group) {
    for (const auto& held : groups_) {
        if (held.Get() == &group) return;
    }
    // Entries of destroyed groups are swept out whenever a new group joins, so the set does not
    // keep growing as groups come and go. The order of the living ones is kept.
    std::erase_if(groups_, [](const engine::core::ObjectRef<RendererGroup>& held) { return !held; });
    groups_.emplace_back(&group);
}

void TamrowsRenderPipelineAsset::RemoveGlobalEffect(RendererGroup& group) {
    std::erase_if(groups_, [&group](const engine::core::ObjectRef<RendererGroup>& held) {
        return !held || held.Get() == &group;
    });
}

void TamrowsRenderPipelineAsset::ResetGlobalEffects() {
    // The set is emptied first: a group told it left must not find itself still listed.
    std::vector<engine::core::ObjectRef<RendererGroup>> dropped;
    dropped.swap(groups_);
    for (const auto& held : dropped) {
        if (RendererGroup* group = held.Get()) group->OnGlobalEffectDropped();
    }
}

void ResetGlobalEffects() {
    if (TamrowsRenderPipelineAsset* asset = TamrowsRenderPipelineAsset::Instance()) asset->ResetGlobalEffects();
}

// All scopes share the pipeline's single command list, so they must not be nested: opening a
// second one would reset what the first has recorded but not yet executed.
CommandScope::CommandScope(TamrowsRenderPipeline& pipeline, std::string name) : pipeline_(pipeline) {
    pipeline_.commands_.Reset();
    pipeline_.commands_.name = std::move(name);
}

// Recorded commands reach the context only here. DrawRenderers goes to the context directly, so a
// scope has to close before the draws that rely on its clear or target; hence the extra braces
// around scopes in the camera methods.
CommandScope::~CommandScope() { pipeline_.context_->Execute(pipeline_.commands_); }

engine::render::CommandList& CommandScope::commands() const { return pipeline_.commands_; }

TamrowsRenderPipeline::TamrowsRenderPipeline(TamrowsRenderPipelineAsset& asset) : settings(asset) {}

void TamrowsRenderPipeline::QueueOutlines() {
    // A copy: a group may leave the set while it queues.
    const std::vector<engine::core::ObjectRef<RendererGroup>> groups = settings.globalEffectRendererGroups();
    for (const auto& held : groups) {
        RendererGroup* group = held.Get();
        // A group in the copy may have been destroyed by one that ran before it.
        if (group == nullptr) continue;
        try {
            group->OnBeforeRendering();
        } catch (const std::exception& error) {
            engine::core::Log::Write(engine::core::LogType::Exception,
                                     std::string("[TamrowsRenderPipeline] ") + group->Owner().Path() + ": " + error.what());
        }
    }
}

void TamrowsRenderPipeline::Render(engine::render::RenderContext& context,
                                   const std::vector<engine::view::Camera*>& cameras) {
    context_ = &context;
    QueueOutlines();
    context.BeginFrame(cameras);
    bool isFirst = true;
    for (engine::view::Camera* camera : cameras) {
        context.BeginCamera(*camera);
        // A camera without cull results is neither drawn nor submitted and leaves isFirst as it
        // was, so the next camera can still be the first. EndCamera below runs either way,
        // matching BeginCamera.
        if (std::optional<engine::render::CullResults> culled = context.Cull(*camera)) {
            context.SetCamera(*camera);
            if (camera->kind == engine::view::CameraKind::Game && camera->depth == 0) {
                RenderMainCamera(*camera, *culled);
            } else if (camera->kind == engine::view::CameraKind::Game) {
                RenderAuxCamera(*camera, *culled, isFirst);
            }
            context.Submit();
            isFirst = false;
        }
        context.EndCamera(*camera);
    }
    context.EndFrame(cameras);
    context_ = nullptr;
}

void TamrowsRenderPipeline::Dispose() {
    commands_.Reset();
    effectsRt_.reset();
}

void TamrowsRenderPipeline::DrawRenderers(const engine::render::CullResults& culling, Sorting sorting, QueueRange range,
                                          const std::string& tag, engine::content::LayerSet layerMask) {
    // The settings object is shared by all draws, so each call overwrites these four fields;
    // otherwise the tag or mask of the previous pass would carry over.
    draw_.passTag = tag;
    draw_.sorting = sorting;
    draw_.queues = range;
    draw_.layerMask = layerMask;
    context_->DrawCulled(culling, draw_);
}

void TamrowsRenderPipeline::RenderMainCamera(const engine::view::Camera& camera,
                                             const engine::render::CullResults& culling) {
    // The material set on the asset wins; the camera's own PostProcess component is asked only
    // when there is none. If both give null, the world is drawn straight to the camera's target.
    const engine::render::Material* post = settings.postprocessMaterial;
    if (post == nullptr) {
        if (const PostProcess* own = camera.Owner().Get<PostProcess>()) post = own->ActiveMaterial();
    }
    if (post != nullptr) {
        const int width = camera.PixelWidth(), height = camera.PixelHeight();
        // The target is kept from frame to frame and remade only when the camera's pixel size
        // differs, for example on going from 1920x1080 to 1280x720. With several main cameras of
        // different sizes it is remade for each in turn.
        if (!effectsRt_ || effectsRt_->PixelWidth() != width || effectsRt_->PixelHeight() != height) {
            effectsRt_ = std::make_unique<engine::render::RenderTarget>("effectsRt", width, height, 24);
        }
    }
    {
        CommandScope scope(*this, "Clear and setup temp");
        // The target stays set for the world draws below, until the blit scope sets it back to
        // null.
        if (post != nullptr) scope.commands().SetTarget(effectsRt_.get());
        scope.commands().Clear(true, true, true, camera.clearColor, 1, DEFAULT_STENCIL);
    }
    const engine::content::LayerSet world = settings.mainCameraLayersWorld;
    // The two depth passes take the whole queue range and come before the colour passes, which
    // split it into opaque and then transparent.
    DrawRenderers(culling, Sorting::Opaque, QueueRange::All(), depthForwardTag, world);
    DrawRenderers(culling, Sorting::Opaque, QueueRange::All(), depthBackTag, world);
    DrawRenderers(culling, Sorting::Opaque, QueueRange::Opaque(), shaderTag, world);
    DrawRenderers(culling, Sorting::Transparent, QueueRange::Transparent(), shaderTag, world);
    if (post != nullptr) {
        CommandScope scope(*this, "Blit temp buffer");
        scope.commands().SetTarget(nullptr);
        scope.commands().Clear(false, true, true, {0, 0, 0, 1}, 1, DEFAULT_STENCIL);
        scope.commands().Blit(*effectsRt_, nullptr, post);
    }
    // The complement of the world mask: with world 0xFFFFFFDF only bit 5 (0x20) is left. These
    // layers come after the blit, so post-processing does not touch them.
    DrawRenderers(culling, Sorting::Transparent, QueueRange::All(), shaderTag, {~world.bits});
}

void TamrowsRenderPipeline::RenderAuxCamera(const engine::view::Camera& camera,
                                            const engine::render::CullResults& culling, bool isFirst) {
    {
        CommandScope scope(*this, "Clear");
        // Render comes here with game cameras only, so the first flag equals isFirst. The stencil
        // starts at 0 here, not at DEFAULT_STENCIL as for a main camera.
        scope.commands().Clear(isFirst || camera.kind != engine::view::CameraKind::Game, true, true, camera.clearColor, 1, 0);
    }
    DrawRenderers(culling, Sorting::Transparent, QueueRange::All(), shaderTag, {0xFFFFFFFFu});
}

}  // namespace tamrows::client
