#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/host/frame_record.h"
#include "engine/render/pipeline.h"

namespace engine::host {

// The device a host draws through: a graphics device, or NullRenderDevice, which draws nothing and
// records what would be drawn. After each recorded frame the host hands it the frame's record.
class RenderDevice : public render::Device {
public:
    // Adds what the frame drew to `record` (nothing by default).
    virtual void TakeFrame(FrameRecord& /*record*/) {}
};

// Draws nothing; keeps the work of the frame being drawn (cameras, command lists with their
// commands, culled and immediate draws, submissions, UI graphics) as records in drawing order and
// hands them to the frame record's "draws". Each frame starts an empty list. Main thread.
class NullRenderDevice final : public RenderDevice {
public:
    void BeginFrame(std::uint64_t frame) override;
    void BeginCamera(const view::Camera& camera) override;
    void Execute(const render::CommandList& list, const view::Camera* camera) override;
    void Draw(const render::DrawCall& draw) override;
    void DrawUi(const render::UiDrawCall& draw) override;
    void Submit(const view::Camera* camera) override;
    void TakeFrame(FrameRecord& record) override;

    // The frame's records so far.
    const std::vector<RecordedDraw>& Draws() const { return draws_; }

private:
    std::vector<RecordedDraw> draws_;
};

}  // namespace engine::host
