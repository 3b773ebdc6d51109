/*
 * Draws frames: RenderFrame lets a pipeline cull, sort and queue each camera's work through a
 * RenderContext, then draws the overlay UI and updates display visibility. Cull gathers displays,
 * immediate draws and UI graphics into one item list, Sort orders it by packed keys, and
 * DrawCulled queues the result until Submit hands it to the device. The immediate draws, the
 * current rendering and the registered settings are statics shared by all renderings. Items name
 * immediate draws by index, so that list is emptied only at the end of RenderFrame. Cull stamps
 * the pass number on displays it keeps, and RenderFrame compares that stamp afterwards.
 */
#include "engine/render/pipeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <variant>

#include "engine/core/log.h"
#include "engine/render/sorting_layers.h"

namespace engine::render {

namespace {

// A draw of Draw, waiting for the next rendering.
struct Immediate {
    // The mesh, material and camera are held by address, so they must stay alive until the
    // rendering that draws them has ended.
    const Mesh* mesh;
    math::Matrix4x4 matrix;
    const Material* material;
    int layer;
    const view::Camera* camera;
    int subMesh;
    // Copied when the draw is made; a default block when the caller gave none.
    PropertyBlock block;
    // The instances' matrices for an instanced draw; empty for a single one.
    std::vector<math::Matrix4x4> instances;
};

// There is one list for all renderings: whichever renders next takes the waiting draws and clears
// them.
std::vector<Immediate>& Immediates() {
    static std::vector<Immediate> draws;
    return draws;
}

Rendering*& CurrentRendering() {
    static Rendering* current = nullptr;
    return current;
}

// Built on first use, so a Register call made during static initialisation finds a ready map.
// std::less<> lets Create look up a string_view without building a string.
std::map<std::string, PipelineSettings::Factory, std::less<>>& Factories() {
    static std::map<std::string, PipelineSettings::Factory, std::less<>> factories;
    return factories;
}

// The six planes of a view-projection (clip space −w to w), as (normal, distance) with the inside positive.
class Frustum {
public:
    // Clip space keeps a point when -w <= x <= w, and likewise for y and z. Each bound is row 3
    // plus or minus the axis's row: for axis 0 the planes are w + x >= 0 and w - x >= 0. They are
    // left unnormalised, because Meets compares two values that carry the same scale.
    explicit Frustum(const math::Matrix4x4& m) {
        for (int axis = 0; axis < 3; ++axis) {
            for (int sign = 0; sign < 2; ++sign) {
                math::Vector4& p = planes_[axis * 2 + sign];
                const float s = sign == 0 ? 1.0f : -1.0f;
                p = {m(3, 0) + s * m(axis, 0), m(3, 1) + s * m(axis, 1), m(3, 2) + s * m(axis, 2), m(3, 3) + s * m(axis, 3)};
            }
        }
    }
    // Whether the box lies at least partly inside.
    bool Meets(math::Vector3 c, math::Vector3 e) const {
        for (const math::Vector4& p : planes_) {
            // How far the box extends along the plane's normal. With plane (1, 0, 0, 1) and e.x =
            // 1, a centre at x = -3 gives -2, below -1, so the box is outside; a centre at x =
            // -1.5 gives -0.5 and it is kept.
            const float reach = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -reach) return false;
        }
        // A box that is not wholly behind any single plane is kept, even if it misses the view
        // near a corner, so the test errs towards drawing.
        return true;
    }

private:
    math::Vector4 planes_[6];
};

// The world box of `local` through `pose`.
void WorldBox(const math::Matrix4x4& pose, const math::Box& local, math::Vector3& centre, math::Vector3& extents) {
    centre = pose.MapPoint(local.centre);
    const math::Vector3 e = local.extents;
    // Absolute values make every local axis add to the reach, so the box still encloses the
    // rotated one. Turned 45 degrees about z, extents (1, 1, 0) become about 0.707 + 0.707 = 1.414
    // in x and y.
    extents = {std::abs(pose(0, 0)) * e.x + std::abs(pose(0, 1)) * e.y + std::abs(pose(0, 2)) * e.z,
               std::abs(pose(1, 0)) * e.x + std::abs(pose(1, 1)) * e.y + std::abs(pose(1, 2)) * e.z,
               std::abs(pose(2, 0)) * e.x + std::abs(pose(2, 1)) * e.y + std::abs(pose(2, 2)) * e.z};
}

// Shifts a signed order into 0 to 65535 so that it compares correctly as unsigned bits: -32768
// gives 0, 0 gives 32768. Orders beyond the range tie with its ends.
std::uint64_t Order16(int order) {
    return static_cast<std::uint64_t>(std::clamp(order, -32768, 32767) + 32768);
}

// A depth's place in 27 bits: the float's bits keep their order for non-negative values, so the
// top bits are a coarse and the lower ones a finer order.
std::uint64_t DepthBits(float depth, Sorting sorting) {
    // Depths behind the eye become 0 too; a set sign bit would break the ordering of the raw bits.
    const float d = depth > 0 ? depth : 0.0f;  // NaN fails the test
    std::uint32_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    // Keeps 14 of the 23 mantissa bits, so depths that differ by less than about one part in 16384
    // can tie and fall through to TieBreak. Nearer sorts first: 1.0 gives 0x1FC000 and 2.0 gives
    // 0x200000.
    if (sorting == Sorting::Opaque) return bits >> 9;
    // Keeps 18 mantissa bits and reverses the order, so farther sorts first: 1.0 gives 0x603FFFF
    // and 2.0 gives 0x5FFFFFF. The sign bit is clear, so the shifted value fits in 26 bits and the
    // subtraction cannot wrap.
    return ((std::uint64_t{1} << 27) - 1) - (bits >> 5);
}

// The first word of an item's order and the item; equal words are ordered by TieBreak.
struct Key {
    std::uint64_t a;
    std::uint32_t index;
};

// The rest of an item's order: its place in its sorting group, then its creation and submesh.
std::pair<std::uint64_t, std::uint64_t> TieBreak(const CulledItem& item) {
    // Ungrouped items get 0 and so precede grouped ones with an equal key. For grouped ones the
    // group number occupies the high bits, which keeps a group's items together before their own
    // rank and order are compared.
    const std::uint64_t b = item.group == 0 ? 0
                                            : ((item.group & 0xFFFFFFFFFFull) << 24) |
                                                  (static_cast<std::uint64_t>(std::clamp(item.innerRank, 0, 255)) << 16) |
                                                  Order16(item.innerOrder);
    // Creation order decides last, then the submesh in the low 8 bits, so the submeshes of one
    // display keep their order.
    return {b, (item.creation << 8) | static_cast<std::uint64_t>(item.subMesh & 0xFF)};
}

// The shader `material` draws with under `camera`: the camera's replacement shader for a material
// whose shader carries the replacement tag (every material without a tag), null when the tag is
// missing; else the material's shader, or the fallback.
const Shader* ShaderUnder(const Material& material, const view::Camera& camera) {
    if (camera.replacementShader == nullptr) return &material.DrawnShader();
    if (camera.replacementTag.empty() || !material.DrawnShader().Tag(camera.replacementTag).empty())
        return camera.replacementShader;
    // Null makes Sort leave the item out, so under a tagged replacement, materials without the tag
    // are not drawn.
    return nullptr;
}

std::string CameraName(const view::Camera* camera) {
    return camera == nullptr ? std::string("no camera") : "camera " + camera->Owner().Path();
}

}  // namespace

const char* SortingName(Sorting sorting) { return sorting == Sorting::Opaque ? "opaque" : "transparent"; }

std::vector<std::string> DrawnKeywords(const Material& material) {
    const std::vector<std::string>& own = material.Keywords();
    const std::vector<std::string>& global = Shader::GlobalKeywords();
    std::vector<std::string> merged;
    merged.reserve(own.size() + global.size());
    // set_union needs both lists sorted and gives a sorted result; a keyword that is on in both
    // appears once.
    std::set_union(own.begin(), own.end(), global.begin(), global.end(), std::back_inserter(merged));
    return merged;
}

void RenderContext::BeginFrame(const std::vector<view::Camera*>& cameras) { rendering_.frameBegan.Emit(cameras); }

void RenderContext::EndFrame(const std::vector<view::Camera*>& cameras) { rendering_.frameEnded.Emit(cameras); }

void RenderContext::BeginCamera(const view::Camera& camera) {
    // Set before the signal, so if a receiver throws, RenderFrame logs this camera.
    camera_ = &camera;
    rendering_.cameraBegan.Emit(camera);
    rendering_.device_.BeginCamera(camera);
}

void RenderContext::EndCamera(const view::Camera& camera) {
    // The reverse of BeginCamera: the device closes the camera before receivers hear of it.
    rendering_.device_.EndCamera(camera);
    rendering_.cameraEnded.Emit(camera);
}

void RenderContext::SetCamera(const view::Camera& camera) { camera_ = &camera; }

std::optional<CullResults> RenderContext::Cull(const view::Camera& camera) {
    camera_ = &camera;
    if (!camera.ActiveAndEnabled() || camera.PixelWidth() <= 0 || camera.PixelHeight() <= 0) return std::nullopt;
    CullResults results;
    results.camera = &camera;
    const Frustum frustum(camera.Projection() * camera.WorldToView());
    const math::Vector3 eye = camera.Owner().Position();
    const math::Vector3 forward = camera.Owner().Rotation() * math::Vector3{0, 0, 1};
    // Depth is measured along the view direction, not as distance from the eye, so points on a
    // plane facing the camera share one depth.
    const auto depthOf = [&](math::Vector3 p) { return Dot(forward, p - eye); };
    const SortingLayers& layers = SortingLayers::Current();
    const content::LayerSet mask = camera.cullingMask;
    const bool allScenes = camera.scenes.empty();
    const std::uint64_t pass = rendering_.pass_;
    const bool groups = SortingGroup::AnyEnabled();

    const auto members = core::EnabledSet<Display>::Members();
    results.items.reserve(members.size());
    for (const auto& entry : members) {
        Display& display = *entry.item;
        const core::SceneObject& object = display.Owner();
        if (!mask.Contains(object.Layer())) continue;
        if (!allScenes && !camera.SeesScene(object.Scene())) continue;
        // Runs before the mesh, pose and bounds are read below, so they reflect what it prepared
        // for this camera.
        if (display.facesCamera_) display.PrepareFor(camera);
        const Mesh* mesh = display.DrawnMesh();
        if (mesh == nullptr) continue;
        const math::Matrix4x4 pose = object.LocalToWorld();
        math::Vector3 centre, extents;
        WorldBox(pose, display.CullBounds(*mesh), centre, extents);
        if (!frustum.Meets(centre, extents)) continue;
        // One camera that meets the display is enough for RenderFrame to count it visible, whether
        // or not a pass later draws it.
        display.seenIn_ = pass;
        CulledItem item;
        item.display = &display;
        item.mesh = mesh;
        item.layer = object.Layer();
        item.creation = display.CreationNumber();
        item.depth = depthOf(centre);
        item.sortingLayer = display.sortingLayer;
        item.sortingRank = layers.Rank(display.sortingLayer);
        item.sortingOrder = display.sortingOrder;
        // The display's own rank and order move to the inner fields before the group's replace
        // them. Reversing these steps would lose the order inside the group.
        if (const SortingGroup* group = groups ? display.FindInParents<SortingGroup>() : nullptr) {
            item.group = group->CreationNumber();
            item.innerRank = item.sortingRank;
            item.innerOrder = item.sortingOrder;
            item.sortingLayer = group->sortingLayer;
            item.sortingRank = layers.Rank(group->sortingLayer);
            item.sortingOrder = group->sortingOrder;
            // All members take the group's depth, so those with the same queue get equal keys and
            // TieBreak orders them. Members with different queues are still separated by queue.
            item.depth = depthOf(group->Owner().Position());
        }
        const int subMeshes = mesh->SubMeshCount();
        for (int sub = 0; sub < subMeshes; ++sub) {
            if (mesh->IndexCount(sub) == 0) continue;
            item.subMesh = sub;
            item.material = &display.MaterialOf(sub);
            item.queue = item.material->RenderQueue();
            results.items.push_back(item);
        }
    }

    const std::vector<Immediate>& immediates = Immediates();
    for (std::size_t i = 0; i < immediates.size(); ++i) {
        const Immediate& draw = immediates[i];
        if (draw.camera != nullptr && draw.camera != &camera) continue;
        if (!mask.Contains(draw.layer)) continue;
        math::Vector3 centre, extents;
        if (draw.instances.empty()) {
            WorldBox(draw.matrix, draw.mesh->Bounds(), centre, extents);
            if (!frustum.Meets(centre, extents)) continue;
        } else {
            // An instanced draw is kept or dropped whole: one instance in view keeps them all.
            bool meets = false;
            for (const math::Matrix4x4& m : draw.instances) {
                WorldBox(m, draw.mesh->Bounds(), centre, extents);
                if (frustum.Meets(centre, extents)) {
                    meets = true;
                    break;
                }
            }
            if (!meets) continue;
            // The loop left the bounds of the instance that met the view. The first instance's are
            // restored so the sort depth does not depend on which one was found.
            WorldBox(draw.instances.front(), draw.mesh->Bounds(), centre, extents);
        }
        CulledItem item;
        item.mesh = draw.mesh;
        item.subMesh = draw.subMesh;
        item.material = draw.material;
        item.layer = draw.layer;
        item.queue = draw.material->RenderQueue();
        item.sortingRank = layers.Rank(0);
        item.depth = depthOf(centre);
        item.instances = draw.instances.empty() ? 1 : static_cast<int>(draw.instances.size());
        item.immediate = static_cast<std::uint32_t>(i);
        // Immediate draws follow the displays they tie with, in the order they were made.
        item.creation = ~std::uint64_t{0} - immediates.size() + i;
        results.items.push_back(item);
    }

    if (rendering_.ui_) {
        rendering_.ui_(&camera, results.ui);
        // A graphic on a masked layer gets no item but stays in results.ui, so the indices in
        // item.ui remain valid. Graphics are not tested against the frustum.
        for (std::size_t i = 0; i < results.ui.size(); ++i) {
            UiDrawCall& ui = results.ui[i];
            ui.camera = &camera;
            if (!mask.Contains(ui.layer)) continue;
            CulledItem item;
            item.material = ui.material != nullptr ? ui.material : &Material::UiDefault();
            item.layer = ui.layer;
            item.queue = item.material->RenderQueue();
            item.sortingLayer = ui.sortingLayer;
            item.sortingRank = layers.Rank(ui.sortingLayer);
            item.sortingOrder = ui.sortingOrder;
            item.depth = ui.depth;
            item.ui = static_cast<std::uint32_t>(i);
            // Graphics of a canvas keep their list order among equals.
            item.creation = i;
            results.items.push_back(item);
        }
    }
    return results;
}

std::vector<std::uint32_t> RenderContext::Sort(const CullResults& results, const DrawSettings& settings) const {
    std::vector<std::uint32_t> order;
    if (results.camera == nullptr) return order;
    const view::Camera& camera = *results.camera;
    // The camera's mask is read again here, so a change since culling can remove items but not
    // bring back ones already culled.
    const content::LayerSet mask{settings.layerMask.bits & camera.cullingMask.bits};
    std::vector<Key> keys;
    keys.reserve(results.items.size());
    // Consecutive items mostly share a material: its shader's pass is looked up once per run.
    const Material* lastMaterial = nullptr;
    bool lastHasPass = false;
    for (std::size_t i = 0; i < results.items.size(); ++i) {
        const CulledItem& item = results.items[i];
        if (!mask.Contains(item.layer) || !settings.queues.Contains(item.queue)) continue;
        if (item.material != lastMaterial) {
            lastMaterial = item.material;
            const Shader* shader = ShaderUnder(*item.material, camera);
            lastHasPass = shader != nullptr && shader->FindPass(settings.passTag) != nullptr;
        }
        if (!lastHasPass) continue;
        Key key;
        // From the top: 8 bits of layer rank, 16 of order, 13 of queue and 27 of depth. A higher
        // field outweighs everything below it: rank 2 with order -5 sorts after rank 1 with order
        // 30000. The clamps stop a value from spilling into its neighbour; ranks above 255 tie.
        key.a = (static_cast<std::uint64_t>(std::clamp(item.sortingRank, 0, 255)) << 56) |
                (Order16(item.sortingOrder) << 40) |
                (static_cast<std::uint64_t>(std::clamp(item.queue, 0, 0x1FFF)) << 27) | DepthBits(item.depth, settings.sorting);
        key.index = static_cast<std::uint32_t>(i);
        keys.push_back(key);
    }
    // One word decides nearly every comparison; the few runs of equal words are then put in order
    // by the rest of the order.
    std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) { return x.a < y.a; });
    for (std::size_t begin = 0; begin < keys.size();) {
        std::size_t end = begin + 1;
        while (end < keys.size() && keys[end].a == keys[begin].a) ++end;
        if (end - begin > 1) {
            std::sort(keys.begin() + static_cast<std::ptrdiff_t>(begin), keys.begin() + static_cast<std::ptrdiff_t>(end),
                      [&](const Key& x, const Key& y) {
                          // std::sort does not keep the order of equal elements, so ties need this
                          // explicit order to come out the same each frame.
                          return TieBreak(results.items[x.index]) < TieBreak(results.items[y.index]);
                      });
        }
        begin = end;
    }
    order.reserve(keys.size());
    for (const Key& key : keys) order.push_back(key.index);
    return order;
}

void RenderContext::DrawCulled(const CullResults& results, const DrawSettings& settings) {
    if (results.camera == nullptr) return;
    const view::Camera& camera = *results.camera;
    const auto* target = dynamic_cast<const RenderTarget*>(camera.target);
    const std::vector<Immediate>& immediates = Immediates();
    for (const std::uint32_t index : Sort(results, settings)) {
        const CulledItem& item = results.items[index];
        if (item.ui != CulledItem::kNone) {
            // The graphic is copied into the queue, so it no longer depends on `results`.
            queued_.push_back({results.ui[item.ui]});
            continue;
        }
        const Material& material = *item.material;
        if (material.shader == nullptr && !material.fallbackWarned_) {
            material.fallbackWarned_ = true;
            core::Log::Warning("[Render] Material '" + material.name + "' has no shader; it draws with " +
                               Shader::Fallback().name);
        }
        DrawCall draw;
        draw.camera = &camera;
        draw.target = target;
        draw.shader = ShaderUnder(material, camera);
        // Neither pointer is null here: Sort has just dropped the items whose shader is missing or
        // lacks this pass.
        draw.passState = draw.shader->FindPass(settings.passTag);
        // A view of the pass's own tag, so the shader must live until Submit has handed over the
        // draw.
        draw.pass = draw.passState->tag;
        draw.sorting = SortingName(settings.sorting);
        draw.display = item.display;
        draw.mesh = item.mesh;
        draw.subMesh = item.subMesh;
        draw.material = &material;
        draw.keywords = DrawnKeywords(material);
        if (item.display != nullptr) {
            item.display->DrawnBlock(draw.block);
            // The pose is read when the draw is queued, not when it was culled, so a move in
            // between shows in the drawing but not in the depth it sorted by.
            draw.matrix = item.display->Owner().LocalToWorld();
            draw.skin = item.display->DrawnSkin();
        }
        if (item.immediate != CulledItem::kNone) {
            const Immediate& immediate = immediates[item.immediate];
            draw.block = immediate.block;
            draw.matrix = immediate.instances.empty() ? immediate.matrix : immediate.instances.front();
        }
        draw.instances = item.instances;
        draw.queue = item.queue;
        draw.layer = item.layer;
        draw.sortingLayer = item.sortingLayer;
        draw.sortingOrder = item.sortingOrder;
        queued_.push_back({std::move(draw)});
    }
}

void RenderContext::Execute(const CommandList& list) { queued_.push_back({list}); }

void RenderContext::Submit() {
    Device& device = rendering_.device_;
    // The device may call back into the context; the queue is taken first.
    std::vector<Work> work = std::exchange(queued_, {});
    for (const Work& w : work) {
        if (const auto* list = std::get_if<CommandList>(&w.what)) {
            // Lists run with the camera current at Submit, while draws carry the camera they were
            // culled for. Submit before switching cameras, or queued lists run with the next one.
            device.Execute(*list, camera_);
        } else if (const auto* draw = std::get_if<DrawCall>(&w.what)) {
            device.Draw(*draw);
        } else {
            device.DrawUi(std::get<UiDrawCall>(w.what));
        }
    }
    device.Submit(camera_);
}

void RenderContext::Drop() { queued_.clear(); }

void PipelineSettings::Register(std::string name, Factory factory) { Factories().insert_or_assign(std::move(name), std::move(factory)); }

std::unique_ptr<PipelineSettings> PipelineSettings::Create(std::string_view name) {
    // An unknown name gives null; a known one calls its factory anew, so each call makes separate
    // settings.
    const auto found = Factories().find(name);
    return found == Factories().end() ? nullptr : found->second();
}

void DefaultPipeline::Render(RenderContext& context, const std::vector<view::Camera*>& cameras) {
    context.BeginFrame(cameras);
    for (view::Camera* camera : cameras) {
        context.BeginCamera(*camera);
        // A camera without results still gets its begin and end signals, but no clear, draws or
        // Submit.
        if (std::optional<CullResults> culled = context.Cull(*camera)) {
            context.SetCamera(*camera);
            CommandList clear("Clear");
            switch (camera->clearMode) {
                case view::ClearMode::ColorAndDepth: clear.Clear(true, true, true, camera->clearColor, 1, 0); break;
                case view::ClearMode::DepthOnly: clear.Clear(false, true, true, camera->clearColor, 1, 0); break;
                case view::ClearMode::Nothing: break;
            }
            // ClearMode::Nothing leaves the list empty, and then nothing is queued for it.
            if (!clear.Commands().empty()) context.Execute(clear);
            context.DrawCulled(*culled, {"SRPDefaultUnlit", Sorting::Opaque, QueueRange::Opaque(), {0xFFFFFFFFu}});
            context.DrawCulled(*culled, {"SRPDefaultUnlit", Sorting::Transparent, QueueRange::Transparent(), {0xFFFFFFFFu}});
            // Submitted inside the loop, so the clear runs with this camera and ahead of its
            // draws.
            context.Submit();
        }
        context.EndCamera(*camera);
    }
    context.EndFrame(cameras);
}

void Draw::Mesh(const render::Mesh& mesh, const math::Matrix4x4& matrix, const Material& material, int layer,
                const view::Camera* camera, int subMesh, const PropertyBlock* block) {
    // Checked before queueing, so a throw leaves the waiting draws as they were.
    if (subMesh < 0 || subMesh >= mesh.SubMeshCount())
        throw RenderError("Draw::Mesh: mesh '" + mesh.name + "' has no submesh " + std::to_string(subMesh));
    Immediates().push_back({&mesh, matrix, &material, layer, camera, subMesh, block != nullptr ? *block : PropertyBlock{}, {}});
    Rendering::WakeCurrent();
}

void Draw::MeshInstanced(const render::Mesh& mesh, int subMesh, const Material& material,
                         std::span<const math::Matrix4x4> matrices, const PropertyBlock* block, int layer,
                         const view::Camera* camera) {
    if (subMesh < 0 || subMesh >= mesh.SubMeshCount())
        throw RenderError("Draw::MeshInstanced: mesh '" + mesh.name + "' has no submesh " + std::to_string(subMesh));
    // An empty instance list marks a single draw in Immediate, so a call with no matrices must
    // stop here. The submesh is checked first, so a bad one throws even with no matrices.
    if (matrices.empty()) return;
    Immediates().push_back({&mesh, matrices.front(), &material, layer, camera, subMesh,
                            block != nullptr ? *block : PropertyBlock{}, {matrices.begin(), matrices.end()}});
    Rendering::WakeCurrent();
}

std::size_t Draw::Pending() { return Immediates().size(); }

void Graphics::Execute(const CommandList& list) {
    Rendering* rendering = Rendering::Current();
    if (rendering == nullptr) throw RenderError("Graphics::Execute: no rendering runs to execute '" + list.name + "'");
    // Goes straight to the device without the context's queue, so it runs ahead of work still
    // waiting for Submit, and with no camera.
    rendering->device().Execute(list, nullptr);
}

Rendering::Rendering(Device& device) : device_(device) {
    // Remembered so the destructor can make it current again. Nested renderings must therefore be
    // destroyed in reverse order of their making.
    previous_ = CurrentRendering();
    CurrentRendering() = this;
    cameraEnabled_ = view::Cameras::CameraEnabled().Subscribe([this] {
        if (wake_) wake_();
    });
}

void Rendering::WakeCurrent() {
    Rendering* current = CurrentRendering();
    if (current != nullptr && current->wake_) current->wake_();
}

Rendering::~Rendering() {
    if (pipeline_ != nullptr) pipeline_->Dispose();
    if (CurrentRendering() == this) CurrentRendering() = previous_;
}

Rendering* Rendering::Current() { return CurrentRendering(); }

void Rendering::UseSettings(std::unique_ptr<PipelineSettings> settings) {
    // The old pipeline is disposed and destroyed before the settings that made it are replaced.
    // The new one is made in the next RenderFrame.
    if (pipeline_ != nullptr) pipeline_->Dispose();
    pipeline_.reset();
    settings_ = std::move(settings);
}

bool Rendering::RenderFrame(const std::vector<view::Camera*>& cameras) {
    // Raised before culling, so stamps left by earlier frames no longer match.
    ++pass_;
    SkinnedMeshDisplay::SkinAll();
    device_.BeginFrame(pass_);
    RenderContext context(*this);
    try {
        // Made inside the try, so a failure is logged like a drawing error. The pipeline then
        // stays null and its creation is tried again next frame.
        if (settings_ != nullptr && pipeline_ == nullptr) pipeline_ = settings_->CreatePipeline();
        Pipeline& pipeline = pipeline_ != nullptr ? *pipeline_ : static_cast<Pipeline&>(defaultPipeline_);
        pipeline.Render(context, cameras);
    } catch (const std::exception& error) {
        core::Log::Write(core::LogType::Exception, "[Render] The pipeline failed while drawing " +
                                                       CameraName(context.CurrentCamera()) + ": " + error.what());
    } catch (...) {
        core::Log::Write(core::LogType::Exception,
                         "[Render] The pipeline failed while drawing " + CameraName(context.CurrentCamera()));
    }
    // Runs after a throw as well as a normal return, so half-built work does not reach the device.
    // The overlay, EndFrame and the visibility update still follow.
    context.Drop();
    std::vector<UiDrawCall> overlay;
    if (ui_) {
        ui_(nullptr, overlay);
        for (const UiDrawCall& draw : overlay) device_.DrawUi(draw);
    }
    device_.EndFrame();
    // A receiver may enable or disable displays: the set is read first.
    std::vector<Display*> displays;
    const auto members = core::EnabledSet<Display>::Members();
    displays.reserve(members.size());
    for (const auto& entry : members) displays.push_back(entry.item);
    for (Display* display : displays) {
        // Displays no camera kept this frame become invisible, including those skipped for their
        // layer or scene.
        if (display->IsAlive()) display->SetVisible(display->seenIn_ == pass_);
    }
    Immediates().clear();
    // Counts the cameras passed in, even ones Cull turned away, so a frame with such a camera
    // still returns true.
    return !cameras.empty() || !overlay.empty();
}

}  // namespace engine::render
