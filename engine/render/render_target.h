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

    // A mipmap chain below level 0, and whether drawing makes it (otherwise GenerateMips does).
    bool mipmaps = false;
    bool autoGenerateMips = true;
    // The levels: 1 without mipmaps, else down to one pixel on the longer side.
    int MipmapCount() const;

    // A target of this size, depth and format that is not in use: one released before is reused,
    // else a new one is made (named "temporary W x H"). It stays valid until Release; made targets
    // live for the process. Throws like the constructor.
    static RenderTarget& Temporary(int width, int height, int depthBits = 0, TargetFormat format = TargetFormat::RGBA32);
    // Gives a temporary target back (it is no longer current). Throws RenderError naming it when it
    // is not a temporary target in use (released already, or never taken).
    static void Release(RenderTarget& target);
    // Whether `target` is a temporary target in use.
    static bool InUse(const RenderTarget& target);

    // The target immediate texture draws and read-backs use (null: none, the display). Main thread.
    static void SetCurrent(const RenderTarget* target);
    static const RenderTarget* Current();
    // The targets made so far, this one included (a pipeline's cache is seen to make none anew).
    std::uint64_t CreationNumber() const { return order_.Value(); }

private:
    int width_, height_, depthBits_;
    TargetFormat format_;
    core::CreationOrder order_;
};

}  // namespace engine::render
