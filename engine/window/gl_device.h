#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/host/render_device.h"
#include "engine/math/matrix4x4.h"
#include "engine/window/window_platform.h"

namespace engine::window {

// The graphics device of a window: draws each frame's work with GL 3.3 core in the order it was
// recorded. Meshes and textures become GL buffers and textures on first use (again when uploaded
// or applied anew) and are freed with the device. Clears set colour, depth and the 8-bit stencil;
// world passes are depth-tested; the transparent queue and blended passes are blended. Three
// programs draw: unlit (main texture × "_Color" × vertex colour; with "HAS_BLINK_ON" it mixes in
// "_BlinkColor" by a sine of the time × "_BlinkFrequency"), outline (the mesh pushed out along its
// normals by "_Outline", in "_OutlineColor", only its far side, so it shows around the object and
// not over it) and UI (texture × vertex colour). A shader whose name is neither an outline nor a UI
// shader draws unlit; a missing texture is white. Render targets draw nothing yet. A window of zero
// size (minimised) draws nothing. Main thread, with the window's context current.
class GlDevice final : public host::RenderDevice {
public:
    // Builds the programs. Throws WindowError with the info log when one does not compile or link.
    explicit GlDevice(WindowPlatform& window);
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    void BeginFrame(std::uint64_t frame) override;
    void BeginCamera(const view::Camera& camera) override;
    void Execute(const render::CommandList& list, const view::Camera* camera) override;
    void Draw(const render::DrawCall& draw) override;
    void DrawUi(const render::UiDrawCall& draw) override;
    void EndFrame() override;
    std::string GraphicsDeviceName() const override;

    // Writes the back buffer (what this frame drew) as a PNG picture of the window's size, RGBA, rows
    // top-down. Throws WindowError naming `path` when it cannot be written.
    void Screenshot(const std::string& path) const;
    // The back buffer's RGBA texels, rows from the bottom.
    std::vector<std::uint8_t> ReadPixels() const;
    // The stencil and depth values at pixel (x, y) from the bottom-left corner.
    int ReadStencil(int x, int y) const;
    float ReadDepth(int x, int y) const;

    // Compiles and links a program of these sources as the device does its own at start-up, then
    // frees it. Throws WindowError with GL's info log, naming `name`, when it does not compile or link.
    static void CheckProgram(const char* vertex, const char* fragment, const char* name);

    // The seconds the blink reads (default: real seconds since the device was made).
    void SetTime(double seconds) { time_ = seconds; }
    // Frames drawn through EndFrame.
    std::uint64_t FramesDrawn() const { return framesDrawn_; }

private:
    struct GpuMesh {
        std::uint64_t version = 0;
        std::size_t vertices = 0;
        unsigned vao = 0, vbo = 0;
        std::vector<unsigned> ibos;
        std::vector<int> counts;
    };
    struct GpuTexture {
        std::uint64_t version = 0;
        unsigned id = 0;
    };
    struct Program {
        unsigned id = 0;
        int mvp = -1, color = -1, tex = -1, blink = -1, blinkOn = -1, blinkFrequency = -1, time = -1,
            outline = -1, outlineColor = -1;
    };
    static Program Build(const char* vertex, const char* fragment, const char* name);
    const GpuMesh* MeshOf(const render::Mesh& mesh);
    unsigned TextureOf(const render::Texture* texture);
    void DrawMesh(const render::Mesh& mesh, int subMesh, const render::Material* material,
                  const render::PropertyBlock* block, const std::vector<std::string>* keywords,
                  const render::ShaderPass* pass, const math::Matrix4x4& model, bool world, bool transparent);
    void Clear(bool color, bool depth, bool stencil, math::Color colorValue, float depthValue, int stencilValue);
    bool Drawable() const;

    // The GL state last set, so a run of like draws sets it once (reset at each frame's start and
    // wherever GL state is set outside DrawMesh).
    struct State {
        unsigned program = 0, texture = 0, vao = 0;
        int blend = -1, depth = -1, depthWrite = -1, cull = -1;
    };
    void ForgetState() { state_ = {}; }

    WindowPlatform& window_;
    State state_;
    Program unlit_, outline_, ui_;
    unsigned quadVao_ = 0, quadVbo_ = 0;
    std::unordered_map<const render::Mesh*, GpuMesh> meshes_;
    std::unordered_map<const render::Texture*, GpuTexture> textures_;
    math::Matrix4x4 view_ = math::Matrix4x4::Identity(), projection_ = math::Matrix4x4::Identity();
    // Draws go nowhere while a command list targets a render target.
    bool offscreen_ = false;
    std::optional<double> time_;
    double start_ = 0;
    bool drewFrame_ = false;
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace engine::window
