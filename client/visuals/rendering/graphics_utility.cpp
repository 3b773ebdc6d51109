#include "client/visuals/rendering/graphics_utility.h"

#include <algorithm>

#include "client/kernel/await.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/world_view.h"
#include "engine/render/pipeline.h"

namespace tamrows::client {
namespace {

struct State {
    std::vector<engine::core::ObjectRef<engine::view::Camera>> cameras;
    bool pending = false;
    korv::Task<void> task;
    // Bumped by Reset, so a refresh begun before it does not touch what came after.
    std::uint64_t generation = 0;
};

State& Current() {
    static State state;
    return state;
}

void SetCamerasEnabled(bool enabled) {
    // A copy: enabling a camera may run code that changes the list.
    const auto cameras = Current().cameras;
    for (const auto& held : cameras) {
        if (engine::view::Camera* camera = held.Get()) camera->SetEnabled(enabled);
    }
}

}  // namespace

bool GraphicsUtility::DrawMesh(const engine::render::Mesh& mesh, const engine::render::Material& material,
                               const engine::render::PropertyBlock* block, engine::math::Vector3 position,
                               engine::math::Quaternion rotation, float size, float scale) {
    return MeshBatch().Draw(mesh, material, block, position, rotation, size, scale);
}

GraphicsUtility::MeshBatch::MeshBatch()
    : view_(WorldView::Current()),
      camera_(view_.mainCamera()),
      layer_(std::max(RenderSorting::Get().RenderDefault, 0)) {}

void GraphicsUtility::AddRenderTextureCamera(engine::view::Camera& camera) {
    auto& cameras = Current().cameras;
    std::erase_if(cameras, [](const auto& held) { return !held; });
    for (const auto& held : cameras) {
        if (held.Get() == &camera) return;
    }
    cameras.emplace_back(&camera);
}

void GraphicsUtility::RemoveRenderTextureCamera(engine::view::Camera& camera) {
    std::erase_if(Current().cameras, [&camera](const auto& held) { return !held || held.Get() == &camera; });
}

const std::vector<engine::core::ObjectRef<engine::view::Camera>>& GraphicsUtility::RenderTextureCameras() {
    return Current().cameras;
}

void GraphicsUtility::RefreshRenderTextures() {
    if (Current().pending) return;
    Current().pending = true;
    Current().task = Refresh();
}

bool GraphicsUtility::refreshPending() { return Current().pending; }

void GraphicsUtility::Reset() {
    State& state = Current();
    state.cameras.clear();
    state.pending = false;
    ++state.generation;
}

korv::Task<void> GraphicsUtility::Refresh() {
    const std::uint64_t generation = Current().generation;
    while (WorldView::Current().cameraMoving()) {
        co_await Await::GetAwaiter(0.0f);
        if (Current().generation != generation) co_return;
    }
    const bool anyCamera = std::any_of(Current().cameras.begin(), Current().cameras.end(),
                                       [](const auto& held) { return static_cast<bool>(held); });
    if (!anyCamera) {
        Current().pending = false;
        co_return;
    }
    SetCamerasEnabled(true);
    // Waits until a rendering has passed since the cameras were enabled: the wait of one frame
    // resumes in the next frame step, which comes before that frame's rendering when the refresh
    // was asked for outside a frame step.
    engine::render::Rendering* rendering = engine::render::Rendering::Current();
    const std::uint64_t rendered = rendering != nullptr ? rendering->Frames() : 0;
    do {
        co_await Await::GetAwaiter(0.0f);
        if (Current().generation != generation) co_return;
        rendering = engine::render::Rendering::Current();
    } while (rendering != nullptr && rendering->Frames() == rendered);
    SetCamerasEnabled(false);
    Current().pending = false;
}

}  // namespace tamrows::client
