#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/signal.h"

namespace engine::core {

// Owns every scene object (and, through them, their components), the root lists of its scenes
// (the default one, the kept one and those made with CreateScene), and the hook phases of the frame loop: RunStartHooks, RunFrameHooks,
// RunFrameEndHooks, FlushDestroyed, called in that order once per frame. One thread.
class ObjectTable {
public:
    ObjectTable();
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    // The scene new roots go to until SetRootScene names another.
    static constexpr SceneHandle DefaultScene() { return {0}; }
    // The scene of objects kept across scene loads.
    static constexpr SceneHandle KeptScene() { return {1}; }

    // A new empty scene; handles are never reused.
    SceneHandle CreateScene();
    // Whether `scene` is a scene of this table.
    bool HasScene(SceneHandle scene) const { return scene.id >= 0 && static_cast<std::size_t>(scene.id) < roots_.size(); }
    // Every scene, in the order made (default, kept, then CreateScene's).
    std::vector<SceneHandle> Scenes() const;
    // The scene new roots (Create and Instantiate without a parent) go to; asserts it exists.
    void SetRootScene(SceneHandle scene);
    SceneHandle RootScene() const { return rootScene_; }
    // Moves the tree of `root` (a root, or made one keeping its world pose) to the end of
    // `scene`'s roots. Calls the dead-object thrower on a destroyed object; asserts the scene exists.
    void MoveToScene(SceneObject& object, SceneHandle scene);

    // A new active object, last child of `parent` or last root of the root scene. Calls the
    // dead-object thrower when `parent` is destroyed.
    SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    // The roots of `scene` in order; asserts it exists.
    const std::vector<SceneObject*>& Roots(SceneHandle scene) const;
    // The entry in `slot` when its generation is still `generation`, else nullptr.
    TableEntry* Resolve(std::uint32_t slot, std::uint32_t generation) const;
    // The number of live objects and components.
    std::size_t LiveCount() const { return live_; }

    // Raised for each component whose object stops being active in the hierarchy, and for each
    // component being destroyed, after its disabled hook (routine runners stop its routines).
    Signal<Component&> leftHierarchy;

    // The component whose hook runs now on the main thread and the hook's name ("OnFrame"), or
    // null and empty outside hooks. Any thread: a watchdog reads them while the main thread is
    // blocked inside the hook (the component's memory stays until the phase ends).
    const Component* RunningComponent() const { return running_.load(std::memory_order_relaxed); }
    const char* RunningHook() const { return runningHook_.load(std::memory_order_relaxed); }

    // Start hooks of components that became active and enabled since the last start phase.
    void RunStartHooks();
    // Frame hooks of started, active and enabled components not marked for destruction.
    void RunFrameHooks();
    // Frame-end hooks, under the same rule as the frame hooks.
    void RunFrameEndHooks();
    // Destroys what Destroy marked, in marking order.
    void FlushDestroyed();
    // Destroys every root of `scene` at once.
    void DestroyScene(SceneHandle scene);

    // Marks an object (with its tree) or a component for FlushDestroyed; no further frame hooks.
    // Null or an already marked entry does nothing.
    void Destroy(TableEntry* entry);
    // Destroys at once: disabled, then destroying, pre-order; then its references are dead. The
    // memory stays until the end of the current phase (or the next one when called outside the
    // phases), so a hook may destroy its own object or itself and return normally.
    void DestroyNow(TableEntry* entry);
    // A copy of `source`'s tree (names, flags, poses, components) under `parent`; keeps the local
    // pose, or with keepWorldPose the source's world pose. The copy's hooks run before it returns:
    // after-read once the whole tree is built and placed, then created and enabled. When those
    // hooks destroy the copy (or its parent), the returned object is already dead (its refs equal none).
    // Calls the dead-object thrower, before copying anything, when `parent` is destroyed or being destroyed.
    SceneObject& Instantiate(const SceneObject& source, SceneObject* parent = nullptr, bool keepWorldPose = false);

    // Finishes a tree built inactive with SceneObject::AttachUnread: runs the after-read hooks of
    // `components` in order, then sets `root`'s own flag to `active`, which gives created and
    // enabled as the tree's activity calls for. When a hook destroys `root`, nothing more runs.
    void FinishRead(SceneObject& root, bool active, const std::vector<Component*>& components);

private:
    friend class SceneObject;
    friend class Component;
    struct Slot {
        TableEntry* entry = nullptr;
        std::unique_ptr<SceneObject> owned;
        std::uint32_t generation = 0;
    };
    struct Ref {
        std::uint32_t slot;
        std::uint32_t generation;
    };

    void Register(TableEntry& entry);
    void Release(TableEntry& entry);
    Component& Attach(SceneObject& owner, std::unique_ptr<Component> component, Component::Copier copier);
    Component& AttachQuietly(SceneObject& owner, std::unique_ptr<Component> component, Component::Copier copier);
    void FreeReleased();
    void FinishRead(SceneObject& root, bool active, const std::vector<Ref>& components);
    // The components of `object` as references, so hooks may add or remove components meanwhile.
    std::vector<Ref> ComponentRefs(const SceneObject& object) const;
    Component* ResolveComponent(Ref ref) const { return static_cast<Component*>(Resolve(ref.slot, ref.generation)); }
    void RefreshActivity(SceneObject& root);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void QueueStart(Component& c);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    template <class Hook> void Call(Component& c, Hook hook, const char* name);
    template <void (Component::*Hook)()> void RunLoopHooks(int list, const char* name);

    // The live components whose type defines one loop hook (frame or frame-end): started, enabled
    // in an active object, neither marked nor being destroyed; in attachment order, each entry a
    // component's address. A pass walks the entries alone and touches only the components it calls.
    // One that leaves (disabled, deactivated, marked, destroyed) has kHookLeft set in its entry and
    // keeps its place until Settle drops it, so the indexes of a running pass hold and one enabled
    // again before then comes back in place. One enabled again after Settle dropped it goes back in
    // attachment order: at once when a running pass has yet to reach its place (so the pass calls
    // it in its turn, as it would have called it had it kept its place), else in `joining` until
    // Settle merges it in; so do components started out of attachment order.
    struct HookPass;
    struct HookList {
        std::vector<std::uintptr_t> entries;
        std::vector<Component*> joining;
        // Some entry has kHookLeft set, waiting for Settle.
        bool stale = false;
        // The passes walking the list now, innermost first (a hook may run a pass of its own).
        HookPass* passes = nullptr;
        // Counts the entries put in or added, so a running pass reloads its cursor and the entries.
        std::uint64_t changes = 0;
        // The first index whose entry Rejoin moved up since the list was settled (kNoShift: none).
        std::size_t shiftedFrom = kNoShift;
    };
    static constexpr std::size_t kNoShift = static_cast<std::size_t>(-1);
    // One walk over a hook list: the next index it runs and the end it stops at (the count it
    // began with, moved on by the entries put in before it).
    struct HookPass {
        std::size_t next;
        std::size_t end;
        HookPass* outer;
    };
    static constexpr std::uintptr_t kHookLeft = 1;
    // Whether the component's loop hooks may run now (see HookList).
    static bool HookLive(const Component& c);
    // Lists a component that has just started in the lists of the hooks its type defines.
    void JoinHookLists(Component& c);
    // Brings the component's entries in line with its flags after one of them changed: marks a
    // listed one that left, restores one that came back, lists again one that was dropped.
    void SyncHookLists(Component& c);
    // Where a listed component's entry is in hookLists_[list]: Component::hookIndex_ when it still
    // holds (it is exact once the list is settled), else found by attachment order and remembered.
    std::size_t ListedIndex(Component& c, int list);
    // Puts a dropped component that came back into hookLists_[list] in attachment order.
    void Rejoin(Component& c, int list);
    // Merges the waiting components into hookLists_[list] and drops the entries that left; only
    // while no pass walks it (no hook runs).
    void Settle(int list);
    std::vector<SceneObject*>& RootList(int scene) { return roots_[scene]; }
    void PlaceRoot(SceneObject& object);

    std::atomic<const Component*> running_{nullptr};
    std::atomic<const char*> runningHook_{""};
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t live_ = 0;
    // One root list per scene; a deque, so adding a scene keeps the references to the others.
    std::deque<std::vector<SceneObject*>> roots_{2};
    SceneHandle rootScene_ = DefaultScene();
    // The frame hooks' list and the frame-end hooks' list (Component::hookIndex_ follows this order).
    HookList hookLists_[2];
    // How many components were ever attached (the last one's Component::attachOrder_).
    std::uint64_t attached_ = 0;
    std::vector<Ref> startQueue_;
    std::vector<Ref> pendingDestroy_;
    // Destroyed objects and components whose memory is freed by FreeReleased once no hook runs.
    std::vector<std::unique_ptr<TableEntry>> released_;
    int hookDepth_ = 0;
};

// Marks `entry` for destruction at the end of the frame (see ObjectTable::Destroy).
void Destroy(TableEntry* entry);
// Destroys `entry` at once (see ObjectTable::DestroyNow).
void DestroyNow(TableEntry* entry);
// Copies `source`'s tree into its table (see ObjectTable::Instantiate).
SceneObject& Instantiate(const SceneObject& source, SceneObject* parent = nullptr, bool keepWorldPose = false);

}  // namespace engine::core
