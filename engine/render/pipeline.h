#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/content/asset_reference.h"
#include "engine/core/signal.h"
#include "engine/core/subscription.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/shapes.h"
#include "engine/render/command_list.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/view/camera.h"

namespace engine::render {

// How culled objects are ordered: opaque (sorting layer, sorting order, render queue, then coarse
// front-to-back view depth) or transparent (the same with back-to-front view depth).
enum class Sorting { Opaque, Transparent };
const char* SortingName(Sorting sorting);

// The keywords a draw of `material` carries: its own and the global ones that are on, sorted.
std::vector<std::string> DrawnKeywords(const Material& material);

// One graphic of a UI canvas as the drawing side gets it: the canvas and the graphic's object (their
// paths), its rect in world space (screen pixels for an overlay canvas), its colour, the text it
// shows ("" for none), its material and texture, and how it sorts among the camera's objects.
struct UiDrawCall {
    // One vertex of the graphic's mesh: in world space (an overlay canvas's world is in screen
    // pixels), its colour with the groups' alpha in, its texture coordinate (a label's carries its
    // glyph atlas page in the integer part of u).
    struct Vertex {
        math::Vector3 position;
        math::Color32 color;
        math::Vector2 uv;
    };
    const view::Camera* camera = nullptr;
    std::string canvas;
    std::string object;
    math::Rect rect;
    math::Color color{1, 1, 1, 1};
    std::string text;
    const Material* material = nullptr;
    const Texture* texture = nullptr;
    int layer = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    float depth = 0;
    // The mesh (triangles: three vertex indices each); empty for a graphic that draws nothing.
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> triangles;
    // The graphic draws glyphs: `texture` stands for the glyph atlas, whose pages u names.
    bool glyphs = false;
    // The rectangular clips over it, intersected, in pixels of what it draws into from the
    // bottom-left corner (none: not clipped, as a non-maskable graphic).
    std::optional<math::Rect> clip;
};

// One draw as the drawing side gets it.
struct DrawCall {
    const view::Camera* camera = nullptr;
    // The draw's render target (null: the camera's, or the display).
    const RenderTarget* target = nullptr;
    std::string_view pass;
    // "opaque" or "transparent" for culled draws, "" for a command list's.
    std::string_view sorting;
    // The display drawn (null for a draw of Draw or a command list).
    const Display* display = nullptr;
    const Mesh* mesh = nullptr;
    // A skinned display's deformed vertices, drawn instead of the mesh's positions and normals
    // (null: the mesh's own).
    const DeformedVertices* skin = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const Shader* shader = nullptr;
    const ShaderPass* passState = nullptr;
    // The material's keywords and the global ones that are on, sorted.
    std::vector<std::string> keywords;
    PropertyBlock block;
    math::Matrix4x4 matrix;
    int instances = 1;
    int queue = 0;
    int layer = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
};

// Where the drawing goes: a graphics device, or a recorder of what would be drawn. The rendering
// calls it in frame order: BeginFrame, then per camera BeginCamera, what the pipeline submitted
// (lists, draws, UI graphics), Submit for each submission and EndCamera, then the overlay UI and
// EndFrame. Main thread.
class Device {
public:
    virtual ~Device() = default;
    virtual void BeginFrame(std::uint64_t /*frame*/) {}
    virtual void BeginCamera(const view::Camera& /*camera*/) {}
    virtual void Execute(const CommandList& list, const view::Camera* camera) = 0;
    virtual void Draw(const DrawCall& draw) = 0;
    virtual void DrawUi(const UiDrawCall& draw) = 0;
    virtual void Submit(const view::Camera* /*camera*/) {}
    virtual void EndCamera(const view::Camera& /*camera*/) {}
    virtual void EndFrame() {}
    // Reads `rect` (pixels from the bottom-left corner, inside the target) of `target` as last
    // drawn into `rgba`: 4 bytes a pixel, rows from the bottom. False when the device has no pixels
    // (a recorder, or no GL context), which is the default.
    virtual bool ReadPixels(const RenderTarget& /*target*/, math::RectInt /*rect*/, std::vector<std::uint8_t>& /*rgba*/) {
        return false;
    }
};

// One object a camera's culling let through: a submesh of a display, an immediate draw or a UI graphic.
struct CulledItem {
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    const Display* display = nullptr;
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    int layer = 0;
    int queue = 0;
    // The sorting layer (its rank) and order it sorts by: its sorting group's when it has one.
    int sortingLayer = 0;
    int sortingRank = 0;
    int sortingOrder = 0;
    // Under a sorting group: the group's creation number and its own rank and order inside it.
    std::uint64_t group = 0;
    int innerRank = 0;
    int innerOrder = 0;
    // The view depth it sorts by (its sorting group's position under one).
    float depth = 0;
    std::uint64_t creation = 0;
    int instances = 1;
    // An immediate draw's or a UI graphic's index in the results' lists.
    std::uint32_t immediate = kNone;
    std::uint32_t ui = kNone;
};

// What a camera's culling found: the objects of the scenes it sees, on layers of its culling mask,
// whose bounds meet its view, as of the culling.
struct CullResults {
    const view::Camera* camera = nullptr;
    std::vector<CulledItem> items;
    std::vector<UiDrawCall> ui;
};

// What DrawCulled draws: the culled objects whose shader has a pass tagged `passTag`, whose queue
// is in `queues` and whose layer is in `layerMask` and the camera's culling mask, in `sorting` order.
struct DrawSettings {
    std::string passTag = "SRPDefaultUnlit";
    Sorting sorting = Sorting::Opaque;
    QueueRange queues = QueueRange::All();
    content::LayerSet layerMask{0xFFFFFFFFu};
};

class Rendering;

// What a pipeline draws a frame through: signals of frames and cameras, culling, drawing the culled
// objects and executing command lists. Work is queued and reaches the device at Submit; what is not
// submitted when the frame ends is dropped. Main thread.
class RenderContext {
public:
    explicit RenderContext(Rendering& rendering) : rendering_(rendering) {}

    void BeginFrame(const std::vector<view::Camera*>& cameras);
    void EndFrame(const std::vector<view::Camera*>& cameras);
    void BeginCamera(const view::Camera& camera);
    void EndCamera(const view::Camera& camera);

    // The camera's culling; none for a camera that is disabled (or on an inactive object) or has no pixels.
    std::optional<CullResults> Cull(const view::Camera& camera);
    // The camera whose view and target the following work uses.
    void SetCamera(const view::Camera& camera);
    // Queues the draws of `results` that `settings` lets through, in its order.
    void DrawCulled(const CullResults& results, const DrawSettings& settings);
    // The indices into results.items of what DrawCulled would draw, in order.
    std::vector<std::uint32_t> Sort(const CullResults& results, const DrawSettings& settings) const;
    // Queues a copy of `list`.
    void Execute(const CommandList& list);
    // Hands the queued work to the device.
    void Submit();

    // The camera of the latest SetCamera, BeginCamera or Cull (null before any).
    const view::Camera* CurrentCamera() const { return camera_; }

private:
    friend class Rendering;
    // Queued work: a list, a draw or a UI graphic.
    struct Work {
        std::variant<CommandList, DrawCall, UiDrawCall> what;
    };
    void Drop();

    Rendering& rendering_;
    const view::Camera* camera_ = nullptr;
    std::vector<Work> queued_;
};

// A pipeline: draws every frame's cameras (given in drawing order) through the context.
class Pipeline {
public:
    virtual ~Pipeline() = default;
    virtual void Render(RenderContext& context, const std::vector<view::Camera*>& cameras) = 0;
    // Frees what the pipeline holds; called once before it is destroyed.
    virtual void Dispose() {}
};

// The settings a pipeline is made from; "project.json" "pipeline" names the registered settings the
// host uses (none: the default pipeline).
class PipelineSettings {
public:
    virtual ~PipelineSettings() = default;
    virtual std::unique_ptr<Pipeline> CreatePipeline() = 0;

    using Factory = std::function<std::unique_ptr<PipelineSettings>()>;
    // Registers `factory` under `name` (a later registration of the name replaces it).
    static void Register(std::string name, Factory factory);
    // New settings of the type registered as `name`, or null.
    static std::unique_ptr<PipelineSettings> Create(std::string_view name);
};

// The pipeline used without settings: each camera culled, cleared as its clear mode says, then its
// "SRPDefaultUnlit" pass drawn, opaque queues in opaque order then transparent ones in transparent order.
class DefaultPipeline final : public Pipeline {
public:
    void Render(RenderContext& context, const std::vector<view::Camera*>& cameras) override;
};

// Immediate draws: drawn by the cameras of the next rendering only (culled like displays, with the
// mesh's bounds through the matrix), then forgotten. The mesh, material and block are read when drawn.
class Draw {
public:
    // Draws submesh `subMesh` of `mesh` at `matrix` on layer `layer`, for `camera` only (null: all cameras).
    static void Mesh(const render::Mesh& mesh, const math::Matrix4x4& matrix, const Material& material, int layer,
                     const view::Camera* camera = nullptr, int subMesh = 0, const PropertyBlock* block = nullptr);
    // One draw of `matrices.size()` instances of the submesh.
    static void MeshInstanced(const render::Mesh& mesh, int subMesh, const Material& material,
                              std::span<const math::Matrix4x4> matrices, const PropertyBlock* block = nullptr,
                              int layer = 0, const view::Camera* camera = nullptr);
    // The immediate draws waiting for the next rendering.
    static std::size_t Pending();
    // Draws `texture` at once into the current render target (RenderTarget::Current) under the
    // current projection (Projection::Current): over `rect` (x, y, width, height in the
    // projection's units; under a pixel projection its top-left corner and size in pixels), showing
    // the texture's `source` rect (0 to 1 over the texture) upright, its top row at the rect's top;
    // `borders` (left, right, top, bottom in texels) keep their size at the rect's edges while the
    // middle stretches; vertex colour `color`; through `material`'s passes with the texture as
    // "_MainTex" (null: Material::SpriteDefault()). Throws RenderError when no rendering runs.
    struct Borders {
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    static void TexturePixels(const math::Rect& rect, const Texture& texture, const math::Rect& source,
                              Borders borders, math::Color color, const Material* material);
};

// Command lists run at once, outside the pipeline, on the current rendering's device.
class Graphics {
public:
    // Throws RenderError when no rendering is running (no host).
    static void Execute(const CommandList& list);
};

// The frame's rendering: phase 13 calls RenderFrame with the enabled cameras. It skins the skinned
// displays (SkinnedMeshDisplay::SkinAll, so culling and drawing see this frame's bones), runs the pipeline
// (made from the settings given, else the default one), then draws the overlay canvases, updates
// which displays are visible and forgets the frame's immediate draws. A pipeline that throws is
// logged with the camera it was drawing and the frame goes on. Main thread; the latest rendering
// made is the current one.
class Rendering {
public:
    // Lists the UI graphics of the canvases shown by `camera` (null: the overlay canvases).
    using UiSource = std::function<void(const view::Camera* camera, std::vector<UiDrawCall>& out)>;

    explicit Rendering(Device& device);
    ~Rendering();
    Rendering(const Rendering&) = delete;
    Rendering& operator=(const Rendering&) = delete;

    // Uses `settings` from the next frame on (null: the default pipeline); the current pipeline is disposed.
    void UseSettings(std::unique_ptr<PipelineSettings> settings);
    PipelineSettings* Settings() const { return settings_.get(); }
    void SetUiSource(UiSource source) { ui_ = std::move(source); }
    Device& device() const { return device_; }

    // Draws a frame; false when it had nothing to draw (no camera and no overlay canvas), so the
    // phase may sleep until something wakes it.
    bool RenderFrame(const std::vector<view::Camera*>& cameras);
    // What wakes the phase that calls RenderFrame: an enabled camera, canvas or immediate draw
    // calls it (through WakeCurrent).
    void SetWake(std::function<void()> wake) { wake_ = std::move(wake); }
    static void WakeCurrent();
    // How many frames it rendered.
    std::uint64_t Frames() const { return pass_; }

    core::Signal<const std::vector<view::Camera*>&> frameBegan, frameEnded;
    core::Signal<const view::Camera&> cameraBegan, cameraEnded;

    static Rendering* Current();

private:
    friend class RenderContext;
    Device& device_;
    std::unique_ptr<PipelineSettings> settings_;
    std::unique_ptr<Pipeline> pipeline_;
    DefaultPipeline defaultPipeline_;
    UiSource ui_;
    std::function<void()> wake_;
    core::Subscription cameraEnabled_;
    std::uint64_t pass_ = 0;
    Rendering* previous_ = nullptr;
};

}  // namespace engine::render
