#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/detail/component_memory.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine::core {

class ObjectTable;
class SceneObject;

// A scene handle: which root list of the object table an object tree belongs to.
struct SceneHandle {
    int id = 0;
    friend bool operator==(SceneHandle, SceneHandle) = default;
};

// Something the object table tracks by slot and generation: a scene object or a component.
// Copying one copies nothing of its table identity.
class TableEntry {
public:
    virtual ~TableEntry() = default;
    // The table that owns this entry.
    ObjectTable& Table() const { return *table_; }
    // The table slot and the generation it had when this entry took it.
    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }
    // Whether Destroy has marked this entry (or its object) for the end of the frame.
    bool IsMarkedForDestroy() const { return marked_; }
    // Whether the entry is still in its table (false once destroyed, while its memory lasts).
    bool IsAlive() const;
    // Whether its disabled and destroying hooks are running (DestroyNow or the flush has begun).
    bool IsBeingDestroyed() const { return destroying_; }

protected:
    TableEntry() = default;
    TableEntry(const TableEntry&) {}
    TableEntry& operator=(const TableEntry&) = delete;

private:
    friend class ObjectTable;
    ObjectTable* table_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    bool marked_ = false;
    bool destroying_ = false;
};

// A behaviour attached to a scene object. Its hooks are called by the object table:
// after-read, created, enabled, start, then frame and frame-end each frame; disabled and
// destroying at the end. A hook that throws is logged with the object's path.
class Component : public TableEntry {
public:
    // The object this component is attached to.
    SceneObject& Owner() const { return *owner_; }
    // The component's own enabled flag.
    bool enabled() const { return enabled_; }
    // Sets the enabled flag (before attaching: only the flag); on an object active in the hierarchy this gives enabled or disabled.
    void SetEnabled(bool value);
    // Enabled and on an object active in the hierarchy.
    bool ActiveAndEnabled() const;

    // The first component of type T on the own object, or nullptr.
    template <class T> T* Get() const;
    // The first T in the own object and its descendants, pre-order (see SceneObject).
    template <class T> T* FindInChildren(bool includeInactive = false) const;
    // Every T in the own object and its descendants, pre-order.
    template <class T> std::vector<T*> FindAllInChildren(bool includeInactive = false) const;
    // The first T on the own object or an ancestor, nearest first.
    template <class T> T* FindInParents(bool includeInactive = false) const;

    // Called once when the component is attached or copied, before any other hook.
    virtual void OnAfterRead() {}
    // Called once, when its object is first active in the hierarchy.
    virtual void OnCreated() {}
    // Called each time it becomes active and enabled.
    virtual void OnEnabled() {}
    // Called each time it stops being active and enabled, and before destroying.
    virtual void OnDisabled() {}
    // Called once, in the start phase after it is first active and enabled.
    virtual void OnStart() {}
    // Called each frame while active and enabled, after start.
    virtual void OnFrame() {}
    // Called at each frame's end while active and enabled, after start.
    virtual void OnFrameEnd() {}
    // Called once when it is destroyed, if it was created.
    virtual void OnDestroying() {}

    // Components take their memory from the component pools (detail/component_memory.h), so the
    // components one frame pass calls lie close together; over-aligned types use the global heap.
    static void* operator new(std::size_t size) { return detail::AllocateComponent(size); }
    static void operator delete(void* block, std::size_t size) noexcept { detail::FreeComponent(block, size); }
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    // The unsized global form: clang declares the sized ones only with sized deallocation on.
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }

protected:
    Component() = default;
    // Copies the enabled flag (and which loop hooks the type defines) only; the copy is attached afresh.
    Component(const Component& other)
        : TableEntry(other), loopHooks_(other.loopHooks_), enabled_(other.enabled_) {}

public:
    // Makes Instantiate's copy of a component (its table identity, enabled flag and hooks aside).
    using Copier = std::unique_ptr<Component> (*)(const Component&);
    // Maps an entry of the tree being copied to its copy, or to nullptr when it lies outside.
    using CopyMap = std::function<TableEntry*(const TableEntry*)>;
    // Points a copy's references that name entries of the copied tree at their copies.
    using Remapper = void (*)(Component& copy, const CopyMap& map);

private:
    friend class ObjectTable;
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
    Copier copier_ = nullptr;
    Remapper remapper_ = nullptr;
    // Which of the frame and frame-end hooks the type defines (kFrameHook, kFrameEndHook); the
    // table's frame passes visit only those components.
    std::uint8_t loopHooks_ = kFrameHook | kFrameEndHook;
    static constexpr std::uint8_t kFrameHook = 1;
    static constexpr std::uint8_t kFrameEndHook = 2;
    // Where it stands in the table's list of frame hooks and of frame-end hooks (see
    // ObjectTable::HookList), once started: exact once the list is settled, a hint until then
    // (ObjectTable::ListedIndex); not copied.
    static constexpr std::uint32_t kNotListed = 0xffffffffu;
    static constexpr std::uint32_t kJoining = 0xfffffffeu;
    std::uint32_t hookIndex_[2] = {kNotListed, kNotListed};
    // Its place in the order of attachment to any object of the table, which orders the hook lists.
    std::uint64_t attachOrder_ = 0;
    bool enabled_ = true;
    // Its after-read hook has returned; no other hook runs before.
    bool read_ = false;
    bool created_ = false;
    bool enabledNotified_ = false;
    bool started_ = false;
    bool startQueued_ = false;
};

// An object of the scene tree: name, tag, layer, active flag, place in the tree, local pose and
// components. Created, owned and destroyed by an ObjectTable.
class SceneObject final : public TableEntry {
public:
    std::string name;
    std::string tag;
    // Not written when the scene is saved.
    bool notSaved = false;
    math::Vector3 localPosition{};
    math::Quaternion localRotation = math::Quaternion::Identity();
    math::Vector3 localScale{1, 1, 1};

    // The render layer, 0 to 31.
    int Layer() const { return layer_; }
    // Sets the layer; asserts it is in 0 to 31.
    void SetLayer(int layer);

    // The own active flag.
    bool ActiveSelf() const { return activeSelf_; }
    // Sets the own flag; components whose hierarchy activity changes get their hooks, pre-order.
    void SetActive(bool active);
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }

    // Moves this object's tree (as a root, keeping its world pose) to the kept scene. On a
    // destroyed object it calls the dead-object thrower.
    void KeepAcrossSceneLoads();
    // The scene of this object's root.
    SceneHandle Scene() const;
    // The names from the root down to this object, joined by '/'.
    std::string Path() const;

    // The parent, or nullptr for a root.
    SceneObject* Parent() const { return parent_; }
    // The children in order.
    const std::vector<SceneObject*>& Children() const { return children_; }
    // A number that changes whenever any tree changes shape: an object created, destroyed, moved
    // or reordered, its hierarchy activity changed, or a component attached, removed, enabled or
    // disabled. Caches of what lies under an object compare it to know they still hold.
    static std::uint64_t TreeVersion() { return treeVersion_; }
    // The place among its siblings (or among its scene's roots).
    int SiblingIndex() const;
    // Moves it to `index` among its siblings (clamped to the list); nothing on a destroyed object.
    void SetChildIndex(int index);
    // Moves it to the front of its siblings.
    void MoveToFirst() { SetChildIndex(0); }
    // Moves it to the end of its siblings.
    void MoveToLast();
    // Makes it a child of `parent` (nullptr: a root of its scene), last among the children.
    // With keepWorldPose the world position, rotation and scale stay; otherwise the local ones.
    // Asserts that `parent` is not this object or one of its descendants; calls the dead-object
    // thrower when either is destroyed or being destroyed.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);

    // The local-to-world matrix (the parents' matrices times the own one).
    math::Matrix4x4 LocalToWorld() const;
    // The world position.
    math::Vector3 Position() const;
    // Moves it so its world position is `position`.
    void SetPosition(math::Vector3 position);
    // The world rotation.
    math::Quaternion Rotation() const;
    // Turns it so its world rotation is `rotation`.
    void SetRotation(math::Quaternion rotation);
    // The product of the local scales up to the root.
    math::Vector3 LossyScale() const;
    // A local point in world space.
    math::Vector3 ToWorldPoint(math::Vector3 local) const { return LocalToWorld().MapPoint(local); }
    // A world point in local space.
    math::Vector3 ToLocalPoint(math::Vector3 world) const { return LocalToWorld().Inverse().MapPoint(world); }

    // Attaches a new T built from `args` and runs its hooks as its state calls for. Records a copy
    // of T for Instantiate when T can be copied. On a destroyed object it calls the dead-object thrower.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->loopHooks_ = LoopHooksOf<T>();
        return static_cast<T&>(Attach(std::move(component), CopierOf<T>()));
    }
    // Attaches `component`, already built (say, its fields read from a file), without any hook:
    // its hooks wait until ObjectTable::FinishRead is given it. Records a copy of T like Add. On a
    // destroyed object it calls the dead-object thrower.
    // With `copier` and `remapper`, Instantiate copies it with those (see Component::Copier).
    template <class T>
    T& AttachUnread(std::unique_ptr<T> component, Component::Copier copier = CopierOf<T>(),
                    Component::Remapper remapper = nullptr) {
        static_assert(std::is_base_of_v<Component, T>);
        component->loopHooks_ = LoopHooksOf<T>();
        component->remapper_ = remapper;
        return static_cast<T&>(AttachQuietly(std::move(component), copier));
    }
    // The attached components in order.
    std::vector<Component*> Components() const;
    // The number of attached components, and the one at `index` (below the count), without
    // copying the list: for walks over many objects that may add components as they go.
    std::size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(std::size_t index) const { return components_[index].get(); }

    // The first component of type T (by dynamic type), or nullptr.
    template <class T> T* Get() const {
        for (const auto& c : components_) {
            if constexpr (std::is_final_v<std::remove_const_t<T>> && std::is_base_of_v<Component, std::remove_const_t<T>>) {
                // A type nothing derives from is told by its type alone, without a cast's walk.
                Component& component = *c;
                if (typeid(component) == typeid(T)) return static_cast<T*>(&component);
            } else {
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            }
        }
        return nullptr;
    }
    // The first T in this object and its descendants, pre-order; inactive objects only when asked.
    template <class T> T* FindInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitPreOrder(includeInactive, [&](Component* c) { return (found = dynamic_cast<T*>(c)) == nullptr; });
        return found;
    }
    // Every T in this object and its descendants, pre-order; inactive objects only when asked.
    template <class T> std::vector<T*> FindAllInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitPreOrder(includeInactive, [&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
            return true;
        });
        return found;
    }
    // The first T on this object or an ancestor, nearest first; inactive objects only when asked.
    template <class T> T* FindInParents(bool includeInactive = false) const {
        for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
            if (!includeInactive && !o->activeInHierarchy_) continue;
            if (T* t = o->Get<T>()) return t;
        }
        return nullptr;
    }

    // The copy function Instantiate uses for T by default (its copy constructor), or nullptr when
    // T cannot be copied.
    template <class T> static Component::Copier CopierOf() {
        if constexpr (std::is_copy_constructible_v<T>) {
            return [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        } else {
            return nullptr;
        }
    }

private:
    friend class ObjectTable;
    friend class Component;
    SceneObject() = default;

    Component& Attach(std::unique_ptr<Component> component, Component::Copier copier);
    Component& AttachQuietly(std::unique_ptr<Component> component, Component::Copier copier);
    std::vector<SceneObject*>& Siblings() const;
    // The loop hooks T defines. A hook T overrides where it cannot be named here (privately) counts
    // as defined, so no hook is ever skipped.
    template <class T> static constexpr std::uint8_t LoopHooksOf() {
        std::uint8_t hooks = 0;
        if constexpr (requires { &T::OnFrame; }) {
            if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) hooks |= Component::kFrameHook;
        } else {
            hooks |= Component::kFrameHook;
        }
        if constexpr (requires { &T::OnFrameEnd; }) {
            if constexpr (!std::is_same_v<decltype(&T::OnFrameEnd), void (Component::*)()>) {
                hooks |= Component::kFrameEndHook;
            }
        } else {
            hooks |= Component::kFrameEndHook;
        }
        return hooks;
    }
    // Sets the local pose so the world pose is the one given (scale: the lossy scale).
    void PlaceInWorld(math::Vector3 position, math::Quaternion rotation, math::Vector3 scale);
    // Calls `visit` for each component of this tree pre-order until it returns false.
    template <class F> void VisitPreOrder(bool includeInactive, F&& visit) const {
        std::vector<const SceneObject*> stack{this};
        while (!stack.empty()) {
            const SceneObject* o = stack.back();
            stack.pop_back();
            if (!includeInactive && !o->activeInHierarchy_) continue;
            for (const auto& c : o->components_) {
                if (!visit(c.get())) return;
            }
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
        }
    }

    static void TreeChanged() { ++treeVersion_; }
    static inline std::uint64_t treeVersion_ = 0;

    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    int scene_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
};

template <class T> T* Component::Get() const { return owner_->Get<T>(); }
template <class T> T* Component::FindInChildren(bool includeInactive) const {
    return owner_->FindInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::FindAllInChildren(bool includeInactive) const {
    return owner_->FindAllInChildren<T>(includeInactive);
}
template <class T> T* Component::FindInParents(bool includeInactive) const {
    return owner_->FindInParents<T>(includeInactive);
}

}  // namespace engine::core
