/*
 * Implements the object tree on top of the table. An object sits in one ordered sibling list, its
 * parent's children or a root list held by the table, and moves edit that list in place. Poses are
 * stored relative to the parent, so world values are worked out by walking up the parents on each
 * call. Changes to flags or parents are stored first and then passed to the table, which brings
 * activity and hooks in line.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/require.h"
#include "engine/core/object_ref.h"
#include "engine/core/object_table.h"

namespace engine::core {
namespace {

// A destroyed object must not be linked into a live tree (its memory is freed when the phase
// ends), nor one being destroyed moved in or out of its dying tree.
void RequireAlive(const SceneObject* object) {
    // Null passes, because SetParent takes a null parent to mean a root.
    if (object != nullptr && (!object->IsAlive() || object->IsBeingDestroyed())) ThrowDeadObject();
}

}  // namespace

// A destroyed entry's memory can outlive its slot, so the slot must still resolve to this very
// entry.
bool TableEntry::IsAlive() const { return table_ != nullptr && table_->Resolve(slot_, generation_) == this; }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    SceneObject::TreeChanged();
    // Without an owner, or in an inactive object, the flag is only stored.
    if (owner_ == nullptr || !owner_->activeInHierarchy_) return;
    if (value) {
        Table().Activate(*this);
    } else {
        Table().Deactivate(*this);
    }
}

bool Component::ActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy_; }

void SceneObject::SetLayer(int layer) {
    Require(layer >= 0 && layer <= 31, "layer must be 0 to 31");
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Table().RefreshActivity(*this);
}

// Only the root's scene_ counts: SetParent updates it on the moved object alone, so descendants
// may hold an older value.
SceneHandle SceneObject::Scene() const {
    const SceneObject* root = this;
    while (root->parent_ != nullptr) root = root->parent_;
    return {root->scene_};
}

std::string SceneObject::Path() const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) chain.push_back(o);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // The separator depends on the text so far, so a root with an empty name adds no leading
        // slash.
        if (!path.empty()) path += '/';
        path += (*it)->name;
    }
    return path;
}

std::vector<SceneObject*>& SceneObject::Siblings() const {
    return parent_ != nullptr ? parent_->children_ : Table().RootList(scene_);
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = Siblings();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void SceneObject::SetChildIndex(int index) {
    if (!IsAlive()) return;
    auto& siblings = Siblings();
    const int from = SiblingIndex();
    // The index is the final place, after removal: moving A to 2 in A B C D leaves B C D, then
    // gives B C A D.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, this);
    TreeChanged();
}

void SceneObject::MoveToLast() { SetChildIndex(static_cast<int>(Siblings().size()) - 1); }

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    RequireAlive(this);
    RequireAlive(parent);
    for (const SceneObject* o = parent; o != nullptr; o = o->parent_) {
        Require(o != this, "SetParent onto the object itself or one of its descendants");
    }
    // World pose and scene are read through the old parents, so this must come before parent_
    // changes.
    const math::Vector3 worldPosition = Position();
    const math::Quaternion worldRotation = Rotation();
    const math::Vector3 worldScale = LossyScale();
    const int scene = Scene().id;
    // Siblings() follows parent_ and scene_, so the same call names the old list here and the new
    // one after the assignments.
    std::erase(Siblings(), this);
    parent_ = parent;
    scene_ = scene;
    Siblings().push_back(this);
    TreeChanged();
    if (keepWorldPose) PlaceInWorld(worldPosition, worldRotation, worldScale);
    // Comes last, so hooks run by the change of activity see the finished links and pose.
    Table().RefreshActivity(*this);
}

void SceneObject::KeepAcrossSceneLoads() { Table().MoveToScene(*this, ObjectTable::KeptScene()); }

math::Matrix4x4 SceneObject::LocalToWorld() const {
    math::Matrix4x4 m = math::Matrix4x4::Compose(localPosition, localRotation, localScale);
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) {
        m = math::Matrix4x4::Compose(p->localPosition, p->localRotation, p->localScale) * m;
    }
    return m;
}

math::Vector3 SceneObject::Position() const {
    const math::Matrix4x4 m = LocalToWorld();
    return {m(0, 3), m(1, 3), m(2, 3)};
}

void SceneObject::SetPosition(math::Vector3 position) {
    localPosition = parent_ != nullptr ? parent_->ToLocalPoint(position) : position;
}

math::Quaternion SceneObject::Rotation() const {
    math::Quaternion q = localRotation;
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) q = p->localRotation * q;
    return q;
}

void SceneObject::SetRotation(math::Quaternion rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation = parent_ != nullptr ? parent_->Rotation().Inverse() * rotation : rotation;
}

// Multiplies scales per axis and ignores rotation: a child turned 90 degrees about z under a
// parent scaled (2, 1, 1) still reports x as 2.
math::Vector3 SceneObject::LossyScale() const {
    math::Vector3 s = localScale;
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) {
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    }
    return s;
}

void SceneObject::PlaceInWorld(math::Vector3 position, math::Quaternion rotation, math::Vector3 scale) {
    SetPosition(position);
    SetRotation(rotation);
    const math::Vector3 parentScale = parent_ != nullptr ? parent_->LossyScale() : math::Vector3{1, 1, 1};
    // World scale 6 under parent scale 2 gives 3; a parent scale of zero gives 0 instead of
    // infinity or NaN.
    auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localScale = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)};
}

std::vector<Component*> SceneObject::Components() const {
    std::vector<Component*> list;
    for (const auto& c : components_) list.push_back(c.get());
    return list;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, Component::Copier copier) {
    return Table().Attach(*this, std::move(component), copier);
}

Component& SceneObject::AttachQuietly(std::unique_ptr<Component> component, Component::Copier copier) {
    return Table().AttachQuietly(*this, std::move(component), copier);
}

}  // namespace engine::core
