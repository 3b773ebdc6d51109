#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/host/render_device.h"
#include "engine/math/shapes.h"
#include "engine/render/command_list.h"
#include "engine/render/render_target.h"
#include "engine/math/matrix4x4.h"
#include "engine/window/surfaceless_context.h"
#include "engine/window/window_platform.h"

namespace engine::window {

namespace detail {
struct Vertex;
struct BatchVertex;
}

// The graphics device of a window: draws each frame's work with GL 3.3 core in the order it was
// recorded. Meshes and textures become GL buffers and textures on first use (again when uploaded
// or applied anew) and are freed with the device; render targets become framebuffers (RGBA8
// colour, a depth buffer for 16 bits, depth and stencil for 24) on first use. Clears set colour,
// depth and the 8-bit stencil; world passes are depth-tested; the transparent queue and blended
// passes are blended; a pass's stencil test and write follow its state, its reference taken from
// "_Stencil" when the material or block has it. Five programs draw: unlit (main texture × "_Color"
// × vertex colour; with "HAS_BLINK_ON" it mixes in "_BlinkColor" by a sine of the time ×
// "_BlinkFrequency"), outline (the mesh pushed out along its normals by "_Outline", in
// "_OutlineColor", only its far side, so it shows around the object and not over it), UI (texture ×
// vertex colour), text (glyph atlas coverage × vertex colour) and terrain (see below). UI graphics
// draw their meshes, cut by the scissor to their clips; camera canvases with their camera, into its
// target, overlay canvases on the window. A shader whose name is neither an outline, a UI nor a
// terrain shader draws unlit; a missing or destroyed texture is white. A window of zero size
// (minimised) draws nothing on the window. Main thread, with the window's context current.
//
// Draws of small meshes (up to 64 vertices each: sprites, quads, markers) that follow one another
// with one unlit look (material, pass, main texture, from the property block where it sets it, as a
// sprite display's does; target, view and projection; no blink, no stencil) go to the card as one
// draw, whichever meshes and colours they have: each one's vertices are placed on the CPU when it
// is drawn, with its colour, and the run is sent when another kind of work comes (a draw of
// another look, or any other call of the device). What they show, and in which order, is the same
// as one draw each.
//
// The terrain program (shaders named ".../Terrain") draws a ground mesh without texture
// coordinates: a point of the mesh at local (x, y, z) reads the texel 4 × (x, y + z) of the splat
// map's textures, over their own sizes. The main texture is the control texture (red: shadow,
// green: grass); "_Splat" holds the weights of up to "_SplatCount" (0 to 4) ground layers in its
// red, green, blue and alpha. The ground is the vertex colour × "_Color" where no layer lies, the
// layers' textures "_Splat0" … "_Splat3" where they do, and the "_Grass" texture over both by the
// grass; full shadow halves it. Without a control texture (or with a destroyed one) there is no
// grass and no shadow.
class GlDevice final : public host::RenderDevice {
public:
    // Builds the programs. Throws WindowError with the info log when one does not compile or link.
    explicit GlDevice(WindowPlatform& window);
    // A device without a window, on a surfaceless context (which must stay current while it
    // lives): it draws only into render targets, and reads them back, so read-back and
    // render-to-texture work headless; nothing is drawn or presented on a window.
    explicit GlDevice(SurfacelessContext& context);
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    void BeginFrame(std::uint64_t frame) override;
    void BeginCamera(const view::Camera& camera) override;
    void Execute(const render::CommandList& list, const view::Camera* camera) override;
    void Draw(const render::DrawCall& draw) override;
    void DrawUi(const render::UiDrawCall& draw) override;
    void EndCamera(const view::Camera& camera) override;
    void Submit(const view::Camera* camera) override;
    void EndFrame() override;
    std::string GraphicsDeviceName() const override;
    // What the frame drew, as the headless device records it: a frame record of a window run
    // lists its draws too, when recording is on (RecordFrames).
    void TakeFrame(host::FrameRecord& record) override;
    // Whether the device keeps a record of each frame's work for TakeFrame (off by default: a
    // record names every draw's object path and material, work a frame nobody reads should not
    // pay for).
    void RecordFrames(bool on) { recording_ = on; }
    // Reads `rect` of `target` (as drawn so far, rows from the bottom); false for a refused target.
    bool ReadPixels(const render::RenderTarget& target, math::RectInt rect, std::vector<std::uint8_t>& rgba) override;
    // The RGBA texels of mipmap `level` of `texture` as the card holds it (rows from the bottom);
    // empty for a level it does not have.
    std::vector<std::uint8_t> ReadTexture(const render::Texture& texture, int level);
    // The same for a render target's colour (its mipmap levels when it has them).
    std::vector<std::uint8_t> ReadTargetLevel(const render::RenderTarget& target, int level);

    // Writes the back buffer (what this frame drew) as a PNG picture of the window's size, RGBA, rows
    // top-down. Throws WindowError naming `path` when it cannot be written.
    void Screenshot(const std::string& path) const;
    // The back buffer's RGBA texels, rows from the bottom.
    std::vector<std::uint8_t> ReadPixels() const;
    // The RGBA texels of `target` as last drawn, rows from the bottom (a target not drawn yet reads
    // clear black); empty for a target the device refused.
    std::vector<std::uint8_t> ReadTarget(const render::RenderTarget& target);
    // The stencil and depth values at pixel (x, y) from the bottom-left corner.
    int ReadStencil(int x, int y) const;
    float ReadDepth(int x, int y) const;

    // Compiles and links a program of these sources as the device does its own at start-up, then
    // frees it. Throws WindowError with GL's info log, naming `name`, when it does not compile or link.
    static void CheckProgram(const char* vertex, const char* fragment, const char* name);

    // The seconds the blink reads (default: real seconds since the device was made).
    void SetTime(double seconds) { time_ = seconds; }
    // The largest side a render target may have (default: the card's own limit, which it never
    // exceeds); a larger target is refused, naming it, and draws nothing.
    void SetLargestTarget(int pixels);
    // Brings the glyph atlas pages on the card up to date with the shared atlas: the rows written
    // since the last upload, or with `wholePages` every changed page whole. Drawing text does it
    // once a frame.
    void UploadGlyphAtlas(bool wholePages = false);
    // Atlas rows sent to the card so far.
    std::uint64_t AtlasRowsUploaded() const { return atlasRowsUploaded_; }
    // Skinned displays' vertex buffers sent to the card so far.
    std::uint64_t SkinUploads() const { return skinUploads_; }
    // Frames drawn through EndFrame.
    std::uint64_t FramesDrawn() const { return framesDrawn_; }
    // Mesh draws sent to the card so far (a run of batched draws counts once; UI graphics aside).
    std::uint64_t MeshDrawsSent() const { return meshDrawsSent_; }
    // Whether like draws go to the card as one run (on by default); off, each goes on its own, as a
    // reference for what the runs must show.
    void BatchDraws(bool on) {
        FlushBatch();
        batching_ = on;
    }

private:
    // Keeps the records of the frame's work beside the drawing.
    host::NullRenderDevice record_;
    bool recording_ = false;
    struct GpuMesh {
        std::uint64_t version = 0;
        std::size_t vertices = 0;
        unsigned vao = 0, vbo = 0;
        std::vector<unsigned> ibos;
        std::vector<int> counts;
        // A small mesh's vertices and triangle indices by submesh, kept for batched draws (empty
        // for a mesh over kBatchVertices).
        std::vector<detail::Vertex> batchVertices;
        std::vector<std::vector<std::uint32_t>> batchIndices;
    };
    // The run of batched draws not yet sent: what they share, and their placed vertices.
    struct Batch {
        // The run's first mesh (its vertices are the run's own).
        const render::Mesh* mesh = nullptr;
        const render::Material* material = nullptr;
        const render::ShaderPass* pass = nullptr;
        const render::RenderTarget* target = nullptr;
        const render::Texture* texture = nullptr;
        std::uint64_t textureSerial = 0, textureVersion = 0;
        bool world = false, transparent = false;
        math::Matrix4x4 view = math::Matrix4x4::Identity(), projection = math::Matrix4x4::Identity();
        unsigned textureId = 0;
        int draws = 0;
        std::vector<detail::BatchVertex> vertices;
        std::vector<std::uint32_t> indices;
    };
    static constexpr std::size_t kBatchVertices = 64;
    // A skinned display's own vertex buffer: its deformed positions and normals with its mesh's
    // colours and uv, sent again when the display skinned anew; the mesh's index buffers draw it.
    struct GpuSkin {
        std::uint64_t version = ~std::uint64_t{0};
        std::size_t vertices = 0, bytes = 0;
        unsigned vao = 0, vbo = 0;
        std::uint64_t lastFrame = 0;
        std::vector<detail::Vertex> staging;
    };
    struct GpuTexture {
        std::uint64_t serial = 0, version = 0;
        unsigned id = 0;
        // Its levels were copied on the card (CopyAllLevels): kept until the texture is applied anew.
        bool copied = false;
    };
    struct GpuTarget {
        std::uint64_t creation = 0;
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, levels = 1;
        bool refused = false;
    };
    struct Program {
        unsigned id = 0;
        int mvp = -1, color = -1, tex = -1, blink = -1, blinkOn = -1, blinkFrequency = -1, time = -1,
            outline = -1, outlineColor = -1, splatCount = -1, controlOn = -1, shallowColor = -1, radius = -1, texel = -1;
    };
    // The terrain program's samplers past the main texture, by texture unit from 1: "_Splat",
    // "_Grass", "_Splat0" … "_Splat3".
    static constexpr std::array<const char*, 6> kTerrainSamplers{"uSplat", "uGrass", "uLayer0", "uLayer1", "uLayer2", "uLayer3"};
    // Binds the terrain program's textures past the main one and sets its layer count, leaving
    // texture unit 0 active.
    void SetTerrainInputs(const render::Material* material, const render::PropertyBlock* block);
    void Init();
    static Program Build(const char* vertex, const char* fragment, const char* name);
    void GenerateMips(const render::RenderTarget& target);
    void CopyAllLevels(const render::RenderTarget& source, const render::Texture& destination);
    const GpuMesh* MeshOf(const render::Mesh& mesh);
    // The vertex array of `skin` over `mesh` (its vertices sent when they changed), or 0 when the
    // deformed vertices do not match the mesh's count.
    unsigned SkinOf(const render::Mesh& mesh, const render::DeformedVertices& skin);
    unsigned TextureOf(const render::Texture* texture);
    // The target's framebuffer, made on first use; null when refused (too large, incomplete).
    const GpuTarget* TargetOf(const render::RenderTarget& target);
    void FreeTarget(GpuTarget& gpu);
    // Makes draws go into `target` (null: the window).
    void Bind(const render::RenderTarget* target);
    // Whether draws go anywhere: a target not refused, or a window of some size.
    bool CanDraw() const;
    // The textures a draw of a command list reads are alive; warns once per list when not.
    bool TexturesAlive(const render::Material* material, const render::PropertyBlock* block, const std::string& list);
    void Blit(const render::CommandList::BlitCommand& blit, const render::RenderTarget* cameraTarget, const std::string& list);
    // `batch`: draw that run's placed vertices (with its colour and texture) instead of the mesh.
    void DrawMesh(const render::Mesh& mesh, int subMesh, const render::Material* material,
                  const render::PropertyBlock* block, const std::vector<std::string>* keywords,
                  const render::ShaderPass* pass, const math::Matrix4x4& model, bool world, bool transparent,
                  unsigned mainTexture = 0, const render::DeformedVertices* skin = nullptr, const Batch* batch = nullptr);
    // Adds the draw to the pending run when it can join one (sending the run it cannot join);
    // false when it is not a draw that batches.
    bool AddToBatch(const render::DrawCall& draw, const render::RenderTarget* target, const math::Matrix4x4& view,
                    const math::Matrix4x4& projection, bool transparent);
    // Sends the pending run, if any. Every call of the device but Draw sends it first, so work
    // reaches the card in the order it was given. Const for the read-back calls: sending the
    // run is not a change that callers see.
    void FlushBatch() const;
    void SetScissor(const std::optional<math::Rect>& clip);
    void SetStencil(const render::ShaderPass* pass, const render::Material* material, const render::PropertyBlock* block);
    void Clear(bool color, bool depth, bool stencil, math::Color colorValue, float depthValue, int stencilValue);
    bool Drawable() const;

    // The GL state last set, so a run of like draws sets it once (reset at each frame's start and
    // wherever GL state is set outside DrawMesh).
    struct State {
        unsigned program = 0, texture = 0, vao = 0;
        int blend = -1, depth = -1, depthWrite = -1, cull = -1, scissor = -1, stencil = -1;
    };
    void ForgetState() { state_ = {}; }
    // The scissor box last set (valid while state_.scissor is 1).
    std::array<int, 4> scissorBox_{};

    // Null on a surfaceless context.
    WindowPlatform* window_;
    // A command list's scissor (pixels of its target), in force for its draws, clears and copies
    // until it is switched off or the list sets another target.
    std::optional<math::Rect> listScissor_;
    // A framebuffer for copying between levels.
    unsigned copyFbo_ = 0;
    State state_;
    Program unlit_, outline_, ui_, text_, terrain_, water_;
    // The UI graphics whose material's shader is "UI/Blur": blurred by its "_Radius" in texels.
    Program uiBlur_;
    // The UI program of graphics whose material names a "_MaskTex": "_MainTex" fading into
    // "_UnderTex" by the mask's alpha (texture units 0, 1 and 2).
    Program maskUi_;
    // The UI meshes' stream buffers, grown as needed.
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    std::size_t uiVboBytes_ = 0, uiIboBytes_ = 0;
    std::vector<unsigned char> uiVertices_;
    // The glyph atlas pages as one R8 array texture of atlasCapacity_ layers, atlasPages_ of them
    // up to date as of atlasGeneration_ and atlasFrame_.
    unsigned atlas_ = 0;
    std::size_t atlasCapacity_ = 0, atlasPages_ = 0;
    std::uint64_t atlasGeneration_ = 0, atlasFrame_ = ~std::uint64_t{0}, frame_ = 0;
    std::uint64_t atlasRowsUploaded_ = 0;
    std::unordered_map<const render::RenderTarget*, GpuTarget> targets_;
    // Where draws go (null: the window), and whether that target was refused.
    const render::RenderTarget* bound_ = nullptr;
    bool boundRefused_ = false;
    // Whether GL's framebuffer and viewport are bound_'s (forgotten at each frame's start).
    bool bindKnown_ = false;
    const render::RenderTarget* cameraTarget_ = nullptr;
    int largestTarget_ = 0;
    // Command lists already warned about destroyed textures.
    std::vector<std::string> warnedLists_;
    std::unordered_map<const render::Mesh*, GpuMesh> meshes_;
    std::unordered_map<const render::DeformedVertices*, GpuSkin> skins_;
    std::unordered_map<const render::Texture*, GpuTexture> textures_;
    math::Matrix4x4 view_ = math::Matrix4x4::Identity(), projection_ = math::Matrix4x4::Identity();
    std::optional<double> time_;
    double start_ = 0;
    bool drewFrame_ = false;
    std::uint64_t framesDrawn_ = 0;
    std::uint64_t skinUploads_ = 0;
    static constexpr std::uint64_t kSkinSweepFrames = 600;
    // The pending run of batched draws and its stream buffers.
    mutable Batch batch_;
    bool batching_ = true;
    std::uint64_t meshDrawsSent_ = 0;
    unsigned batchVao_ = 0, batchVbo_ = 0, batchIbo_ = 0;
};

}  // namespace engine::window
