#pragma once

#include <cstdint>
#include <string>

#include "engine/core/enabled_set.h"
#include "engine/render/render_error.h"
#include "engine/view/camera.h"

namespace engine::render {

// The colour format of a render target: the platform's default low-dynamic-range one, or a named one.
enum class TargetFormat { Default, RGBA32, R8, RGBAHalf };

// An off-screen image cameras and command lists draw into: a size in pixels (1 to 8192 a side), a
// colour format and a depth buffer of 0, 16 or 24 bits. Main thread.
class RenderTarget final : public view::CameraTarget {
public:
    // Throws RenderError naming it for a side outside 1 to 8192 or a depth other than 0, 16 or 24.
    RenderTarget(std::string name, int width, int height, int depthBits = 24, TargetFormat format = TargetFormat::Default);

    std::string name;

    int PixelWidth() const override { return width_; }
    int PixelHeight() const override { return height_; }
    const std::string& TargetName() const override { return name; }
    int DepthBits() const { return depthBits_; }
    TargetFormat Format() const { return format_; }
    // The targets made so far, this one included (a pipeline's cache is seen to make none anew).
    std::uint64_t CreationNumber() const { return order_.Value(); }

private:
    int width_, height_, depthBits_;
    TargetFormat format_;
    core::CreationOrder order_;
};

}  // namespace engine::render
