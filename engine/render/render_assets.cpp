/*
 * Connects the drawing resources to the content system: one function ties asset kind names to
 * decoders, another names the component types, and a field codec reads a skinned display from
 * JSON. The codec takes the root bone straight into the display, passes the other fields through a
 * described form, and then loads the mesh and rig by the references just read. That order matters,
 * since the loading works from the references copied back from the form.
 */
#include "engine/render/render_assets.h"

#include <boost/describe/class.hpp>
#include <boost/json/object.hpp>

#include "engine/content/asset_source.h"
#include "engine/content/field_reader.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"
#include "engine/render/rig.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine::render {

namespace {

struct BoxForm {
    math::Vector3 centre;
    math::Vector3 extents;
};
BOOST_DESCRIBE_STRUCT(BoxForm, (), (centre, extents))

// A skinned display's file form but for its root bone, which is read into the display itself (the
// reference is resolved once the tree is built).
struct SkinnedDisplayForm {
    content::AssetReference mesh;
    content::AssetReference rig;
    BoxForm localBounds;
    int sortingLayer = 0;
    int sortingOrder = 0;
};
BOOST_DESCRIBE_STRUCT(SkinnedDisplayForm, (), (mesh, rig, localBounds, sortingLayer, sortingOrder))

}  // namespace

void RegisterAssetKinds(content::ContentTypes& types) {
    types.Asset<std::shared_ptr<Texture>>("texture", [](std::string_view bytes) { return Texture::FromPng(bytes, "texture"); });
    types.Asset<std::shared_ptr<Sprite>>("sprite", [](std::string_view bytes) { return Sprite::FromPng(bytes, "sprite"); });
    types.Asset<std::shared_ptr<Shader>>("shader", [](std::string_view bytes) { return Shader::FromJson(bytes, "shader"); });
    // Rig::FromJson returns a plain value, so it is moved into a shared const object here. The
    // kind name is passed as the file, so a refusal reads "Rig 'render.rig': ...".
    types.Asset<std::shared_ptr<const Rig>>("render.rig", [](std::string_view bytes) {
        return std::make_shared<const Rig>(Rig::FromJson(bytes, "render.rig"));
    });
    types.Asset<std::shared_ptr<const Mesh>>("render.mesh", [](std::string_view bytes) {
        return std::make_shared<const Mesh>(Mesh::FromJson(bytes, "render.mesh"));
    });
}

void RegisterComponentTypes(content::ContentTypes& types) {
    types.Component<SkinnedMeshDisplay>("SkinnedMeshDisplay");
    types.Component<SpriteDisplay>("SpriteDisplay");
}

}  // namespace engine::render

namespace engine::content {

void FieldCodec<render::SkinnedMeshDisplay>::Read(const boost::json::value& json, render::SkinnedMeshDisplay& out,
                                                  ReadContext& context) {
    if (!json.is_object()) {
        context.Warn("expected an object; keeping the default");
        return;
    }
    // The incoming JSON is const, so a copy is taken from which the root bone can be erased. The
    // form has no such field, and what remains is read as the form alone.
    boost::json::object rest = json.get_object();
    if (const boost::json::value* root = rest.if_contains("rootBone")) {
        context.EnterField("rootBone");
        ReadValue(*root, out.rootBone, context);
        context.Leave();
        rest.erase("rootBone");
    }
    // The form starts from the display's present values, so a field the read leaves untouched is
    // copied back unchanged below. The initialisers follow the member order of SkinnedDisplayForm,
    // and a change to one must be made in both.
    render::SkinnedDisplayForm form{out.meshAsset, out.rigAsset, {out.localBounds.centre, out.localBounds.extents},
                                    out.sortingLayer, out.sortingOrder};
    ReadValue(boost::json::value(std::move(rest)), form, context);
    out.meshAsset = form.mesh;
    out.rigAsset = form.rig;
    out.localBounds = {form.localBounds.centre, form.localBounds.extents};
    out.sortingLayer = form.sortingLayer;
    out.sortingOrder = form.sortingOrder;
    LoadReferenced(out.meshAsset, "mesh", out.loadedMesh, context);
    // sharedMesh only borrows the pointer, and loadedMesh must stay set for as long as it is used.
    // With no loaded mesh, sharedMesh keeps what it had.
    if (out.loadedMesh != nullptr) out.sharedMesh = out.loadedMesh.get();
    LoadReferenced(out.rigAsset, "rig", out.rig, context);
}

}  // namespace engine::content
