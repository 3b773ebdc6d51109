/*
 * Records rendering work as plain data instead of drawing it. BeginFrame empties `draws_`, the
 * camera, list, draw, UI and submit calls append to it in the order they arrive, and TakeFrame
 * copies the result into the frame's record. Objects are written down as names, paths and numbers,
 * so a record holds no pointer into the scene. The helpers at the top do that conversion and
 * mostly turn a null pointer into an empty string.
 */
#include "engine/host/render_device.h"

#include <algorithm>
#include <variant>

#include "engine/render/sorting_layers.h"

namespace engine::host {

namespace {

const char* CompareName(render::CompareFunction compare) {
    switch (compare) {
        case render::CompareFunction::Always: return "always";
        case render::CompareFunction::Never: return "never";
        case render::CompareFunction::Less: return "less";
        case render::CompareFunction::Equal: return "equal";
        case render::CompareFunction::LessEqual: return "lessEqual";
        case render::CompareFunction::Greater: return "greater";
        case render::CompareFunction::NotEqual: return "notEqual";
        case render::CompareFunction::GreaterEqual: return "greaterEqual";
    }
    // Reached only by a value outside the cases above, such as a number cast to the enum. With no
    // default label in the switch, a compiler can still warn when a new enumerator lacks a name.
    return "always";
}

const char* OpName(render::StencilOp op) {
    switch (op) {
        case render::StencilOp::Keep: return "keep";
        case render::StencilOp::Zero: return "zero";
        case render::StencilOp::Replace: return "replace";
        case render::StencilOp::IncrementSaturate: return "incrementSaturate";
        case render::StencilOp::DecrementSaturate: return "decrementSaturate";
        case render::StencilOp::Invert: return "invert";
    }
    return "keep";
}

// Empty when there is no pass or its stencil is off, so text here means the stencil is in use.
// Reference 1 with Equal and Keep gives "ref 1 equal keep".
std::string StencilText(const render::ShaderPass* pass) {
    if (pass == nullptr || !pass->stencil.enabled) return {};
    const render::StencilState& s = pass->stencil;
    return "ref " + std::to_string(s.reference) + " " + CompareName(s.compare) + " " + OpName(s.pass);
}

std::string PathOf(const view::Camera* camera) { return camera == nullptr ? std::string() : camera->Owner().Path(); }

std::string TargetOf(const view::CameraTarget* target) { return target == nullptr ? std::string() : target->TargetName(); }

// The values are copied flat in the matrix's own storage order, without transposing.
std::vector<float> MatrixOf(const math::Matrix4x4& m) { return {m.values.begin(), m.values.end()}; }

// Turns each entry into its name plus a flat list of numbers, keeping the order of the block's
// entries. Numbers alone do not tell a color from a vector, as both give four.
std::vector<RecordedProperty> BlockOf(const render::PropertyBlock& block) {
    std::vector<RecordedProperty> values;
    for (const render::PropertyValues::Entry& entry : block.Values().Entries()) {
        RecordedProperty p;
        p.name = render::PropertyName(entry.id);
        std::visit(
            [&p](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The branch is picked at compile time for each type the variant can hold, so only
                // fields that type really has are compiled.
                if constexpr (std::is_same_v<T, float>) {
                    p.numbers = {v};
                } else if constexpr (std::is_same_v<T, math::Color>) {
                    p.numbers = {v.r, v.g, v.b, v.a};
                } else if constexpr (std::is_same_v<T, math::Vector4>) {
                    p.numbers = {v.x, v.y, v.z, v.w};
                } else if constexpr (std::is_same_v<T, std::vector<math::Vector4>>) {
                    // Arrays are flattened four numbers to a vector, so two vectors give eight
                    // numbers and the element count is the size divided by 4.
                    for (const math::Vector4& e : v) p.numbers.insert(p.numbers.end(), {e.x, e.y, e.z, e.w});
                } else {
                    // What is left must have a texture, a scale and an offset; a new variant type
                    // without them fails to compile here until it gets its own branch. A null
                    // texture leaves the name empty, but scale and offset are still recorded.
                    p.texture = v.texture != nullptr ? v.texture->name : std::string();
                    p.numbers = {v.scale.x, v.scale.y, v.offset.x, v.offset.y};
                }
            },
            entry.value);
        values.push_back(std::move(p));
    }
    return values;
}

// The range test comes first, so TopologyOf is never asked about a submesh the mesh lacks; such an
// index reads as "triangles", like every topology other than quads.
const char* TopologyName(const render::Mesh& mesh, int subMesh) {
    return subMesh >= 0 && subMesh < mesh.SubMeshCount() && mesh.TopologyOf(subMesh) == render::Topology::Quads ? "quads"
                                                                                                                 : "triangles";
}

}  // namespace

void NullRenderDevice::BeginFrame(std::uint64_t) { draws_.clear(); }

void NullRenderDevice::BeginCamera(const view::Camera& camera) {
    // Marks where the camera's work starts; the records that follow carry its path as well.
    RecordedDraw d;
    d.kind = "camera";
    d.camera = PathOf(&camera);
    d.depth = camera.depth;
    d.pixelWidth = camera.PixelWidth();
    d.pixelHeight = camera.PixelHeight();
    d.target = TargetOf(camera.target);
    draws_.push_back(std::move(d));
}

// Writes one "list" record and then one for each command, so even an empty list leaves a trace. A
// null camera gives an empty path. The fields of RecordedDraw are shared between kinds, so `kind`
// must be read first to know what the others mean.
void NullRenderDevice::Execute(const render::CommandList& list, const view::Camera* camera) {
    const std::string cameraPath = PathOf(camera);
    RecordedDraw head;
    head.kind = "list";
    head.name = list.name;
    head.camera = cameraPath;
    draws_.push_back(std::move(head));
    for (const render::CommandList::Command& command : list.Commands()) {
        RecordedDraw d;
        d.camera = cameraPath;
        d.name = list.name;
        if (const auto* target = std::get_if<render::CommandList::SetTargetCommand>(&command)) {
            d.kind = "target";
            d.target = target->target != nullptr ? target->target->name : std::string();
        } else if (const auto* clear = std::get_if<render::CommandList::ClearCommand>(&command)) {
            d.kind = "clear";
            d.clearColor = clear->color;
            // The three flags say what is cleared. The values below are copied whether or not
            // their flag is set, so they count only together with it.
            d.clearDepth = clear->depth;
            d.clearStencil = clear->stencil;
            d.color = clear->colorValue;
            d.depthValue = clear->depthValue;
            d.stencilValue = clear->stencilValue;
        } else if (const auto* vp = std::get_if<render::CommandList::ViewProjectionCommand>(&command)) {
            d.kind = "viewProjection";
            // Projection stands on the left, so the one recorded matrix applies the view first and
            // the projection after it.
            d.matrix = MatrixOf(vp->projection * vp->view);
        } else if (const auto* draw = std::get_if<render::CommandList::DrawMeshCommand>(&command)) {
            const render::Shader& shader = draw->material->DrawnShader();
            // A negative index means no single pass was chosen: the record says "all" and its
            // stencil text stays empty. Any other index must lie within the passes of the drawn
            // shader.
            const render::ShaderPass* pass =
                draw->pass >= 0 ? &shader.passes[static_cast<std::size_t>(draw->pass)] : nullptr;
            d.kind = "draw";
            d.pass = pass != nullptr ? pass->tag : std::string("all");
            d.mesh = draw->mesh->name;
            d.subMesh = draw->subMesh;
            d.topology = TopologyName(*draw->mesh, draw->subMesh);
            d.material = draw->material->name;
            d.shader = shader.name;
            d.keywords = render::DrawnKeywords(*draw->material);
            d.block = BlockOf(draw->block);
            d.queue = draw->material->RenderQueue();
            d.matrix = MatrixOf(draw->matrix);
            d.stencil = StencilText(pass);
        } else if (const auto* blit = std::get_if<render::CommandList::BlitCommand>(&command)) {
            d.kind = "blit";
            // The source takes the place of the list's name set above. A source target wins over a
            // source texture, and with neither the name is empty.
            d.name = blit->sourceTarget != nullptr ? blit->sourceTarget->name
                     : blit->sourceTexture != nullptr ? blit->sourceTexture->name
                                                      : std::string();
            d.target = blit->target != nullptr ? blit->target->name : std::string();
            d.material = blit->material != nullptr ? blit->material->name : std::string();
            // Holds the blit's offset and scale in the rect's four fields, not an area on screen.
            d.rect = {blit->offset.x, blit->offset.y, blit->scale.x, blit->scale.y};
        } else if (const auto* scissor = std::get_if<render::CommandList::ScissorCommand>(&command)) {
            d.kind = "scissor";
            // A command without a rect turns the scissor off. `clearColor` is borrowed as the on
            // flag, which tells that case from a scissor whose rect equals the default one.
            d.rect = scissor->rect.value_or(math::Rect{});
            d.clearColor = scissor->rect.has_value();
        } else if (const auto* mips = std::get_if<render::CommandList::GenerateMipsCommand>(&command)) {
            d.kind = "mips";
            d.target = mips->target->name;
        } else if (const auto* copy = std::get_if<render::CommandList::CopyAllLevelsCommand>(&command)) {
            d.kind = "copy";
            // `name` is the source and `texture` the destination.
            d.name = copy->source->name;
            d.texture = copy->destination->name;
        }
        draws_.push_back(std::move(d));
    }
}

// Records a draw made outside a command list. Display, mesh, material, shader and target may each
// be null here and then leave an empty name, with "triangles" as the topology of a missing mesh.
void NullRenderDevice::Draw(const render::DrawCall& draw) {
    RecordedDraw d;
    d.kind = "draw";
    d.camera = PathOf(draw.camera);
    d.target = draw.target != nullptr ? draw.target->name : std::string();
    d.pass = std::string(draw.pass);
    d.sorting = std::string(draw.sorting);
    d.object = draw.display != nullptr ? draw.display->Owner().Path() : std::string();
    d.mesh = draw.mesh != nullptr ? draw.mesh->name : std::string();
    d.subMesh = draw.subMesh;
    d.topology = draw.mesh != nullptr ? TopologyName(*draw.mesh, draw.subMesh) : "triangles";
    d.material = draw.material != nullptr ? draw.material->name : std::string();
    d.shader = draw.shader != nullptr ? draw.shader->name : std::string();
    d.keywords = draw.keywords;
    d.block = BlockOf(draw.block);
    d.queue = draw.queue;
    // The layer is resolved to its name while recording, through the table current at that moment.
    d.sortingLayer = render::SortingLayers::Current().NameOf(draw.sortingLayer);
    d.sortingOrder = draw.sortingOrder;
    d.matrix = MatrixOf(draw.matrix);
    d.instances = draw.instances;
    d.stencil = StencilText(draw.passState);
    // Only skinned draws carry bounds; for others the field keeps its default.
    if (draw.skin != nullptr) d.bounds = draw.skin->bounds;
    draws_.push_back(std::move(d));
}

void NullRenderDevice::DrawUi(const render::UiDrawCall& draw) {
    RecordedDraw d;
    d.kind = "ui";
    d.camera = PathOf(draw.camera);
    d.name = draw.canvas;
    d.object = draw.object;
    d.rect = draw.rect;
    d.color = draw.color;
    d.text = draw.text;
    // A graphic without a material is recorded under the name of the default UI material, so this
    // field does not show whether one was set.
    d.material = (draw.material != nullptr ? *draw.material : render::Material::UiDefault()).name;
    d.texture = draw.texture != nullptr ? draw.texture->name : std::string();
    d.sortingLayer = render::SortingLayers::Current().NameOf(draw.sortingLayer);
    d.sortingOrder = draw.sortingOrder;
    draws_.push_back(std::move(d));
}

void NullRenderDevice::Submit(const view::Camera* camera) {
    RecordedDraw d;
    d.kind = "submit";
    d.camera = PathOf(camera);
    draws_.push_back(std::move(d));
}

// Copies rather than moves, so Draws still returns the frame's records until the next BeginFrame.
// Whatever `record.draws` held is replaced.
void NullRenderDevice::TakeFrame(FrameRecord& record) { record.draws = draws_; }

}  // namespace engine::host
