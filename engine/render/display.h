#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include "engine/content/asset_reference.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "engine/core/enabled_set.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/shapes.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/rig.h"
#include "engine/render/sprite.h"

namespace engine::view {
class Camera;
}

namespace engine::render {

// A component told when a display on its object becomes visible to some camera (culled in by one
// in a frame's rendering) or stops being (culled out by every camera, disabled, or destroyed).
class VisibilityReceiver {
public:
    virtual ~VisibilityReceiver() = default;
    virtual void OnVisibleChanged(bool visible) = 0;
};

// Displays under a sorting group sort as one: the group's sorting layer and order, then, among
// themselves, their own.
class SortingGroup : public core::Component {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;
    std::uint64_t CreationNumber() const { return order_.Value(); }
    // Whether any sorting group is enabled (culling looks for groups only then).
    static bool AnyEnabled() { return !core::EnabledSet<SortingGroup>::Members().empty(); }

    void OnEnabled() override { member_.Join(*this); }
    void OnDisabled() override { member_.Leave(); }

private:
    core::CreationOrder order_;
    core::EnabledSet<SortingGroup>::Member member_;
};

struct DeformedVertices;

// Something drawn in the world: a mesh over its object's pose with one material per submesh (a
// missing entry reuses the last one; none at all: the fallback), a sorting layer (an id of
// SortingLayers) and order, and an optional property block laid over its materials. Cameras
// draw it while it is enabled on an active object of a scene they see. Main thread.
class Display : public core::Component {
public:
    // Shared materials, one per submesh; they must outlive their use by the display.
    std::vector<const Material*> materials;
    int sortingLayer = 0;
    int sortingOrder = 0;

    // The mesh it draws, or null (then nothing is drawn).
    virtual const Mesh* DrawnMesh() const = 0;
    // The box, in its object's space, that culling and WorldBounds use for `mesh` (the one
    // DrawnMesh gave): the mesh's bounds unless the display kind keeps its own.
    virtual math::Box CullBounds(const Mesh& mesh) const { return mesh.Bounds(); }
    // Called by a camera's culling before DrawnMesh for displays that set facesCamera_, so a display
    // whose mesh depends on the camera (camera-facing quads) can rebuild it.
    virtual void PrepareFor(const view::Camera& /*camera*/) {}
    // The material of submesh `subMesh`: its entry, else the last entry, else the fallback shader's.
    const Material& MaterialOf(int subMesh) const;

    // Replaces its property block with a copy of `block` (an empty block clears it).
    void SetPropertyBlock(const PropertyBlock& block);
    // Copies its property block into `block` (an empty one when it has none).
    void GetPropertyBlock(PropertyBlock& block) const;
    // The block it draws with (its own values, then the display kind's defaults where it has none).
    virtual void DrawnBlock(PropertyBlock& block) const { GetPropertyBlock(block); }
    bool HasPropertyBlock() const { return !block_.IsEmpty(); }
    // The display's own deformed vertices that replace the mesh's positions and normals when drawn
    // (null: the mesh's own).
    virtual const DeformedVertices* DrawnSkin() const { return nullptr; }

    // Whether some camera culled it in at the last rendering (false while disabled).
    bool IsVisible() const { return visible_; }
    // The box of its mesh in world space (the mesh's bounds through its object's pose); an empty
    // box at the object's position without a mesh.
    math::Box WorldBounds() const;
    std::uint64_t CreationNumber() const { return order_.Value(); }

    void OnEnabled() override { member_.Join(*this); }
    void OnDisabled() override;
    void OnDestroying() override;

protected:
    // Culling calls PrepareFor for each camera first.
    bool facesCamera_ = false;

private:
    friend class RenderContext;
    friend class Rendering;
    // Sets the visibility and tells the receivers on the object when it changed.
    void SetVisible(bool visible);

    PropertyBlock block_;
    bool visible_ = false;
    // The rendering pass (Rendering's count of frames) that last culled it in.
    std::uint64_t seenIn_ = 0;
    core::CreationOrder order_;
    core::EnabledSet<Display>::Member member_;
};

// A display of a mesh (the mesh must outlive its use by the display).
class MeshDisplay : public Display {
public:
    const Mesh* mesh = nullptr;
    const Mesh* DrawnMesh() const override { return mesh; }
};

// The vertices of a skinned display as its bones place them, in the display's space: one position
// (and one normal when the mesh has normals) per vertex of its mesh, their box, and a number that
// changes each time they are computed (never the same for two computations in the process).
struct DeformedVertices {
    std::vector<math::Vector3> positions;
    std::vector<math::Vector3> normals;
    math::Box bounds{};
    std::uint64_t version = 0;
};

// A display of a skinned mesh: `sharedMesh` with a material per submesh, culled by `localBounds`
// (its own box in the object's space, not the mesh's), skinned by the bones of `rig` found under
// `rootBone` (none: under its own object). The skinning step (SkinAll, run by the rendering before
// culling) blends each vertex by up to four bones into the display's own deformed vertices, which
// it draws; the shared mesh is never written. Bind pose i of the mesh follows rig bone i modulo the
// rig's bone count (a combined body and accessories repeat the rig's poses per entry); a mesh
// without bind poses uses the rig's. A bone missing under the root, or destroyed, leaves its
// vertices in bind pose (logged once per display and bone). A changed `sharedMesh` or `rig`
// rebinds at the next step. The mesh must outlive its use by the display. Main thread.
//
// Its file form (content type "SkinnedMeshDisplay"): {"mesh": {"guid", "sub"} (a "render.mesh"
// asset), "rig": {"guid", "sub"} (a "render.rig" asset; none: the animation player's above gives
// it one), "rootBone": {"ref": id}, "localBounds": {"centre", "extents"}, "sortingLayer",
// "sortingOrder"}. Read in a scene load, the mesh and the rig are loaded from the open bundles and
// kept by the display (`loadedMesh`); the references stay as named (`meshAsset`, `rigAsset`).
class SkinnedMeshDisplay : public Display {
public:
    const Mesh* sharedMesh = nullptr;
    std::shared_ptr<const Rig> rig;
    // The mesh read from content that `sharedMesh` points at (none for a mesh made in code), and
    // the assets the file named.
    std::shared_ptr<const Mesh> loadedMesh;
    content::AssetReference meshAsset;
    content::AssetReference rigAsset;
    math::Box localBounds{};
    // The bone objects, one per rig bone (none where it is missing), as the last binding found them.
    std::vector<core::ObjectRef<core::SceneObject>> bones;
    core::ObjectRef<core::SceneObject> rootBone;

    // Finds the rig's bones by name under the root (the first match, depth first, the root
    // included) and skins anew at the next step.
    void Rebind();
    // Skins the display now when its bones moved, or its mesh or rig changed, since the last
    // step; true when the vertices were computed again.
    bool Skin();
    // The skinning step: Skin for every enabled skinned display.
    static void SkinAll();
    // The deformed vertices, or null while it does not skin (no mesh, no rig or no bone weights).
    const DeformedVertices* Deformed() const { return skinning_ ? &deformed_ : nullptr; }

    const Mesh* DrawnMesh() const override { return sharedMesh; }
    math::Box CullBounds(const Mesh& /*mesh*/) const override { return localBounds; }
    const DeformedVertices* DrawnSkin() const override { return Deformed(); }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroying() override;

private:
    struct WatchedPose {
        const core::SceneObject* object;
        math::Vector3 position;
        math::Quaternion rotation;
        math::Vector3 scale;
    };
    // A skin matrix: the affine rows of (display world)^-1 x bone world x bind pose.
    struct SkinMatrix {
        float m[12];
        friend bool operator==(const SkinMatrix&, const SkinMatrix&) = default;
    };
    void Resolve();
    void Warn(const std::string& bone, const std::string& why);
    bool PosesMoved();
    void ComputeMatrices();
    void Deform();

    // What the last binding was made for (a copied display binds anew).
    std::uint64_t boundFor_ = 0;
    const Mesh* boundMesh_ = nullptr;
    const Rig* boundRig_ = nullptr;
    std::uint64_t boundUpload_ = 0;
    std::size_t boundVertices_ = 0;
    std::uint64_t resolvedTree_ = 0;
    bool resolved_ = false;
    bool skinning_ = false;
    bool dirty_ = true;
    std::vector<const core::SceneObject*> boneObjects_;
    // The lowest object above both the display's object and every bone (null: they share no root);
    // the skin matrices depend only on the poses below it.
    const core::SceneObject* common_ = nullptr;
    // Whether the binding found each bone (a bone found and gone since was destroyed).
    std::vector<char> found_;
    std::vector<WatchedPose> watched_;
    std::vector<SkinMatrix> matrices_;
    DeformedVertices deformed_;
    std::set<std::string> warned_;
    core::EnabledSet<SkinnedMeshDisplay>::Member skinMember_;

public:
    // The settings a copy keeps (Instantiate of a display read from a file copies these; its
    // binding is made anew).
    BOOST_DESCRIBE_CLASS(SkinnedMeshDisplay, (), (sharedMesh, rig, loadedMesh, meshAsset, rigAsset, localBounds, rootBone,
                                                  materials, sortingLayer, sortingOrder), (), ())
};

// A display of a sprite: a quad over the sprite's rect in its units (pixels per unit), the pivot at
// the object's origin, tinted by `color`. Without materials it draws with Material::SpriteDefault();
// its block gives "_MainTex" the sprite's texture and "_Color" the colour unless its own block sets them.
class SpriteDisplay : public Display {
public:
    const Sprite* sprite = nullptr;
    math::Color color{1, 1, 1, 1};

    SpriteDisplay() { materials = {&Material::SpriteDefault()}; }
    SpriteDisplay(const SpriteDisplay& other) : Display(other), sprite(other.sprite), color(other.color) {}

    const Mesh* DrawnMesh() const override;
    void DrawnBlock(PropertyBlock& block) const override;

    // Files set the tint; the sprite is code's (a behaviour picks it for what the display shows).
    BOOST_DESCRIBE_CLASS(SpriteDisplay, (), (color), (), ())

private:
    // The quad of the sprite last drawn, rebuilt when the sprite or its rect changes.
    mutable std::unique_ptr<Mesh> quad_;
    mutable const Sprite* quadSprite_ = nullptr;
    mutable math::Rect quadRect_{};
};

}  // namespace engine::render

namespace engine::content {
template <>
struct FieldCodec<render::SkinnedMeshDisplay> {
    static void Read(const boost::json::value& json, render::SkinnedMeshDisplay& out, ReadContext& context);
};
}  // namespace engine::content
