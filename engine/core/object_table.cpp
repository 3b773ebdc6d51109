#include "engine/core/object_table.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/object_ref.h"
#include "engine/core/require.h"

namespace engine::core {
namespace {

// The objects of `root`'s tree in pre-order (explicit stack: deep chains are fine).
std::vector<SceneObject*> PreOrder(SceneObject& root) {
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        const auto& children = o->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return order;
}

}  // namespace

ObjectTable::ObjectTable() = default;

// Objects own no other objects (children are plain pointers), so releasing the slots one by one
// never recurses, however deep the trees are.
ObjectTable::~ObjectTable() {
    // Every slot is emptied before any memory goes: a destructor that resolves a reference to
    // another object (one freed before it, in a lower slot) finds nothing rather than freed memory.
    for (auto& slot : slots_) {
        slot.entry = nullptr;
        ++slot.generation;
    }
    for (auto& slot : slots_) slot.owned.reset();
}

void ObjectTable::Register(TableEntry& entry) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].entry = &entry;
    entry.table_ = this;
    entry.slot_ = index;
    entry.generation_ = slots_[index].generation;
    ++live_;
}

// Frees the slot; its generation moves on so old references stay dead. An entry already released
// (a hook destroyed an ancestor while its tree was being destroyed) is left alone.
void ObjectTable::Release(TableEntry& entry) {
    Slot& slot = slots_[entry.slot_];
    if (slot.entry != &entry) return;
    entry.destroying_ = true;
    slot.entry = nullptr;
    ++slot.generation;
    SceneObject::TreeChanged();
    freeSlots_.push_back(entry.slot_);
    --live_;
}

TableEntry* ObjectTable::Resolve(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
    return slots_[slot].entry;
}

SceneObject& ObjectTable::Create(std::string name, SceneObject* parent) {
    if (parent != nullptr && !parent->IsAlive()) ThrowDeadObject();
    auto owned = std::unique_ptr<SceneObject>(new SceneObject());
    SceneObject& object = *owned;
    Register(object);
    slots_[object.slot_].owned = std::move(owned);
    object.name = std::move(name);
    object.parent_ = parent;
    SceneObject::TreeChanged();
    if (parent != nullptr) {
        parent->children_.push_back(&object);
        object.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        object.scene_ = rootScene_.id;
        roots_[rootScene_.id].push_back(&object);
    }
    return object;
}

const std::vector<SceneObject*>& ObjectTable::Roots(SceneHandle scene) const {
    Require(HasScene(scene), "Roots of a scene this table did not make");
    return roots_[scene.id];
}

SceneHandle ObjectTable::CreateScene() {
    roots_.emplace_back();
    return {static_cast<int>(roots_.size() - 1)};
}

std::vector<SceneHandle> ObjectTable::Scenes() const {
    std::vector<SceneHandle> scenes;
    for (std::size_t i = 0; i < roots_.size(); ++i) scenes.push_back({static_cast<int>(i)});
    return scenes;
}

void ObjectTable::MoveToScene(SceneObject& object, SceneHandle scene) {
    if (!object.IsAlive() || object.IsBeingDestroyed()) ThrowDeadObject();
    Require(HasScene(scene), "MoveToScene to a scene this table did not make");
    if (object.parent_ != nullptr) object.SetParent(nullptr, true);
    // Becoming a root may have run hooks that destroyed it.
    if (!object.IsAlive() || object.scene_ == scene.id) return;
    std::erase(object.Siblings(), &object);
    object.scene_ = scene.id;
    object.Siblings().push_back(&object);
    SceneObject::TreeChanged();
}

void ObjectTable::SetRootScene(SceneHandle scene) {
    Require(HasScene(scene), "SetRootScene to a scene this table did not make");
    rootScene_ = scene;
}

// Runs one hook; while any hook runs, destroyed entries keep their memory (see FreeReleased).
template <class Hook>
void ObjectTable::Call(Component& c, Hook hook, const char* name) {
    ++hookDepth_;
    const Component* outer = running_.load(std::memory_order_relaxed);
    const char* outerHook = runningHook_.load(std::memory_order_relaxed);
    running_.store(&c, std::memory_order_relaxed);
    runningHook_.store(name, std::memory_order_relaxed);
    RunLogged([&] { (c.*hook)(); }, [&] { return c.Owner().Path() + ": " + name; });
    running_.store(outer, std::memory_order_relaxed);
    runningHook_.store(outerHook, std::memory_order_relaxed);
    --hookDepth_;
}

// Frees the memory of destroyed entries at the end of a phase, unless the phase was started from
// inside a hook whose object may be among them.
void ObjectTable::FreeReleased() {
    if (hookDepth_ > 0 || released_.empty()) return;
    Settle(0);
    Settle(1);
    // Destructors of the freed entries may destroy more; those wait for the next phase.
    const std::vector<std::unique_ptr<TableEntry>> freed = std::exchange(released_, {});
}

Component& ObjectTable::AttachQuietly(SceneObject& owner, std::unique_ptr<Component> component,
                                      Component::Copier copier) {
    if (!owner.IsAlive()) ThrowDeadObject();
    Component& c = *component;
    Register(c);
    c.owner_ = &owner;
    c.copier_ = copier;
    c.marked_ = owner.marked_;
    c.attachOrder_ = ++attached_;
    owner.components_.push_back(std::move(component));
    SceneObject::TreeChanged();
    return c;
}

Component& ObjectTable::Attach(SceneObject& owner, std::unique_ptr<Component> component, Component::Copier copier) {
    Component& c = AttachQuietly(owner, std::move(component), copier);
    const Ref ref{c.slot_, c.generation_};
    Call(c, &Component::OnAfterRead, "OnAfterRead");
    c.read_ = true;
    if (Resolve(ref.slot, ref.generation) != nullptr && owner.activeInHierarchy_) Activate(c);
    return c;
}

std::vector<ObjectTable::Ref> ObjectTable::ComponentRefs(const SceneObject& object) const {
    std::vector<Ref> refs;
    refs.reserve(object.components_.size());
    for (const auto& c : object.components_) refs.push_back({c->slot_, c->generation_});
    return refs;
}

void ObjectTable::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back({c.slot_, c.generation_});
}

// The component's object is active in the hierarchy: created once, then enabled if it is.
void ObjectTable::Activate(Component& c) {
    // A tree being destroyed only goes down; a copy's component waits for its after-read hook.
    if (c.destroying_ || c.owner_->destroying_ || !c.read_) return;
    const Ref ref{c.slot_, c.generation_};
    if (!c.created_) {
        c.created_ = true;
        Call(c, &Component::OnCreated, "OnCreated");
        if (Resolve(ref.slot, ref.generation) == nullptr) return;
    }
    if (c.enabled_ && c.owner_->activeInHierarchy_ && !c.enabledNotified_) {
        c.enabledNotified_ = true;
        SyncHookLists(c);
        Call(c, &Component::OnEnabled, "OnEnabled");
        if (Resolve(ref.slot, ref.generation) == nullptr) return;
        QueueStart(c);
    }
}

void ObjectTable::Deactivate(Component& c) {
    if (!c.enabledNotified_) return;
    c.enabledNotified_ = false;
    SyncHookLists(c);
    Call(c, &Component::OnDisabled, "OnDisabled");
}

// Recomputes the hierarchy activity of `root`'s tree, pre-order, and runs the hooks of the
// components whose activity changed. A subtree whose activity does not change is skipped.
void ObjectTable::RefreshActivity(SceneObject& root) {
    std::vector<Ref> stack{{root.slot_, root.generation_}};
    while (!stack.empty()) {
        const Ref ref = stack.back();
        stack.pop_back();
        auto* o = static_cast<SceneObject*>(Resolve(ref.slot, ref.generation));
        if (o == nullptr) continue;
        const bool active = o->activeSelf_ && (o->parent_ == nullptr || o->parent_->activeInHierarchy_);
        if (active == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = active;
        SceneObject::TreeChanged();
        for (const Ref cref : ComponentRefs(*o)) {
            Component* c = ResolveComponent(cref);
            if (c == nullptr) continue;
            if (active) {
                Activate(*c);
            } else {
                Deactivate(*c);
                if (ResolveComponent(cref) != nullptr) leftHierarchy.Emit(*c);
            }
            // A hook that destroyed the object or flipped its activity again has refreshed it itself.
            if (Resolve(ref.slot, ref.generation) == nullptr || o->activeInHierarchy_ != active) break;
        }
        if (Resolve(ref.slot, ref.generation) == nullptr) continue;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
            stack.push_back({(*it)->slot_, (*it)->generation_});
        }
    }
}

void ObjectTable::RunStartHooks() {
    const std::vector<Ref> queue = std::exchange(startQueue_, {});
    for (const Ref ref : queue) {
        auto* c = ResolveComponent(ref);
        if (c == nullptr) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->ActiveAndEnabled() || c->marked_) continue;
        c->started_ = true;
        JoinHookLists(*c);
        Call(*c, &Component::OnStart, "OnStart");
    }
    FreeReleased();
}

bool ObjectTable::HookLive(const Component& c) {
    return c.enabledNotified_ && !c.marked_ && !c.destroying_;
}

namespace {

Component* HookComponent(std::uintptr_t entry) { return reinterpret_cast<Component*>(entry & ~std::uintptr_t{1}); }

}  // namespace

void ObjectTable::JoinHookLists(Component& c) {
    for (int k = 0; k < 2; ++k) {
        if ((c.loopHooks_ & (k == 0 ? Component::kFrameHook : Component::kFrameEndHook)) == 0) continue;
        HookList& list = hookLists_[k];
        // Components mostly start in the order they were attached: then the entry goes last, past
        // the end of any running pass (a component never runs a loop hook in the pass it started in).
        const bool inOrder = list.entries.empty() || HookComponent(list.entries.back())->attachOrder_ < c.attachOrder_;
        if (inOrder) {
            c.hookIndex_[k] = static_cast<std::uint32_t>(list.entries.size());
            list.entries.push_back(reinterpret_cast<std::uintptr_t>(&c) | (HookLive(c) ? 0 : kHookLeft));
            ++list.changes;
            if (!HookLive(c)) list.stale = true;
        } else {
            c.hookIndex_[k] = Component::kJoining;
            list.joining.push_back(&c);
        }
    }
}

void ObjectTable::SyncHookLists(Component& c) {
    if (!c.started_) return;
    const bool live = HookLive(c);
    for (int k = 0; k < 2; ++k) {
        const std::uint32_t index = c.hookIndex_[k];
        // A joining component's entry is made, or left out, when it is merged in.
        if (index == Component::kJoining) continue;
        HookList& list = hookLists_[k];
        if (index == Component::kNotListed) {
            if (live && (c.loopHooks_ & (k == 0 ? Component::kFrameHook : Component::kFrameEndHook)) != 0) Rejoin(c, k);
            continue;
        }
        const std::uintptr_t entry = reinterpret_cast<std::uintptr_t>(&c) | (live ? 0 : kHookLeft);
        list.entries[ListedIndex(c, k)] = entry;
        if (!live) list.stale = true;
    }
}

std::size_t ObjectTable::ListedIndex(Component& c, int k) {
    const std::vector<std::uintptr_t>& entries = hookLists_[k].entries;
    const std::uint32_t hint = c.hookIndex_[k];
    if (hint < entries.size() && HookComponent(entries[hint]) == &c) return hint;
    // Moved up by entries put in before it since the list was settled: found by its order.
    const auto at = std::lower_bound(entries.begin(), entries.end(), c.attachOrder_,
                                     [](std::uintptr_t entry, std::uint64_t order) { return HookComponent(entry)->attachOrder_ < order; });
    const auto index = static_cast<std::uint32_t>(at - entries.begin());
    Require(at != entries.end() && HookComponent(*at) == &c, "a listed component missing from its hook list");
    c.hookIndex_[k] = index;
    return index;
}

void ObjectTable::Rejoin(Component& c, int k) {
    HookList& list = hookLists_[k];
    const auto at = std::lower_bound(list.entries.begin(), list.entries.end(), c.attachOrder_,
                                     [](std::uintptr_t entry, std::uint64_t order) { return HookComponent(entry)->attachOrder_ < order; });
    const auto place = static_cast<std::size_t>(at - list.entries.begin());
    bool ahead = false;
    for (const HookPass* pass = list.passes; pass != nullptr; pass = pass->outer) ahead = ahead || place >= pass->next;
    if (!ahead) {
        c.hookIndex_[k] = Component::kJoining;
        list.joining.push_back(&c);
        return;
    }
    // A running pass has yet to reach its place: it goes in now. The later entries move up; their
    // components' indexes are left as they were (ListedIndex finds them), so putting one in moves
    // the list's addresses and touches no other component.
    list.entries.insert(at, reinterpret_cast<std::uintptr_t>(&c));
    c.hookIndex_[k] = static_cast<std::uint32_t>(place);
    list.shiftedFrom = std::min(list.shiftedFrom, place + 1);
    for (HookPass* pass = list.passes; pass != nullptr; pass = pass->outer) {
        if (place < pass->next) ++pass->next;
        if (place <= pass->end) ++pass->end;
    }
    ++list.changes;
}

void ObjectTable::Settle(int k) {
    HookList& list = hookLists_[k];
    if (list.joining.empty() && !list.stale && list.shiftedFrom == kNoShift) return;
    list.stale = false;
    const std::size_t shiftedFrom = std::exchange(list.shiftedFrom, kNoShift);
    std::erase_if(list.joining, [k](Component* c) {
        if (HookLive(*c)) return false;
        c->hookIndex_[k] = Component::kNotListed;
        return true;
    });
    std::sort(list.joining.begin(), list.joining.end(),
              [](const Component* a, const Component* b) { return a->attachOrder_ < b->attachOrder_; });
    std::vector<std::uintptr_t> merged;
    merged.reserve(list.entries.size() + list.joining.size());
    auto next = list.joining.begin();
    // Entries before the first drop or insertion keep their index, so their components are not touched.
    bool moved = false;
    auto put = [&](Component& c) {
        if (moved) c.hookIndex_[k] = static_cast<std::uint32_t>(merged.size());
        merged.push_back(reinterpret_cast<std::uintptr_t>(&c));
    };
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const std::uintptr_t entry = list.entries[i];
        Component* c = HookComponent(entry);
        // Entries Rejoin moved up hold an index that is one short.
        if (i >= shiftedFrom) moved = true;
        if ((entry & kHookLeft) != 0) {
            c->hookIndex_[k] = Component::kNotListed;
            moved = true;
            continue;
        }
        while (next != list.joining.end() && (*next)->attachOrder_ < c->attachOrder_) {
            moved = true;
            put(**next);
            ++next;
        }
        put(*c);
    }
    moved = true;
    for (; next != list.joining.end(); ++next) put(**next);
    list.entries = std::move(merged);
    list.joining.clear();
}

// How many entries ahead a frame pass asks for their components' memory.
constexpr std::size_t kHookPrefetchAhead = 8;

template <void (Component::*Hook)()>
void ObjectTable::RunLoopHooks(int index, const char* name) {
    if (hookDepth_ == 0) Settle(index);
    HookList& list = hookLists_[index];
    // The pass runs the entries it began with and those put in ahead of it meanwhile (Rejoin);
    // components started by the hooks go past its end. Nothing is removed while a hook runs
    // (Settle waits), so the indexes hold. The running hook is named once for the pass and its
    // component stored per call (a nested Call restores it), so a frame pass pays one relaxed
    // store a hook for the watchdog's text; the failure text reads them back.
    const Component* outer = running_.load(std::memory_order_relaxed);
    const char* outerHook = runningHook_.load(std::memory_order_relaxed);
    runningHook_.store(name, std::memory_order_relaxed);
    HookPass pass{0, list.entries.size(), list.passes};
    list.passes = &pass;
    ++hookDepth_;
    const auto failure = [this] {
        return running_.load(std::memory_order_relaxed)->Owner().Path() + ": " + runningHook_.load(std::memory_order_relaxed);
    };
    // The cursor and the entries' address live in registers: a hook that grows the list (Rejoin,
    // a start) or puts an entry in ahead of the pass moves the pass's fields and counts the change
    // in `changes`, which the loop checks after each call.
    std::size_t next = 0;
    std::size_t end = pass.end;
    const std::uintptr_t* entries = list.entries.data();
    std::uint64_t changes = list.changes;
    while (next < end) {
        const std::size_t i = next++;
        // The components lie wherever their pools put them: fetching a few ahead hides most of
        // the wait for their memory when consecutive entries are of different kinds.
        if (i + kHookPrefetchAhead < end) {
            const auto* ahead = reinterpret_cast<const char*>(entries[i + kHookPrefetchAhead] & ~kHookLeft);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        // The entry is re-read each time: a hook may have flipped it.
        const std::uintptr_t entry = entries[i];
        if ((entry & kHookLeft) != 0) continue;
        auto* c = reinterpret_cast<Component*>(entry);
        running_.store(c, std::memory_order_relaxed);
        pass.next = next;
        RunLogged([c] { (c->*Hook)(); }, failure);
        if (list.changes != changes) [[unlikely]] {
            changes = list.changes;
            entries = list.entries.data();
            next = pass.next;
            end = pass.end;
        }
    }
    list.passes = pass.outer;
    --hookDepth_;
    running_.store(outer, std::memory_order_relaxed);
    runningHook_.store(outerHook, std::memory_order_relaxed);
    FreeReleased();
}

void ObjectTable::RunFrameHooks() { RunLoopHooks<&Component::OnFrame>(0, "OnFrame"); }
void ObjectTable::RunFrameEndHooks() { RunLoopHooks<&Component::OnFrameEnd>(1, "OnFrameEnd"); }

void ObjectTable::FlushDestroyed() {
    while (!pendingDestroy_.empty()) {
        const std::vector<Ref> pending = std::exchange(pendingDestroy_, {});
        for (const Ref ref : pending) DestroyNow(Resolve(ref.slot, ref.generation));
    }
    FreeReleased();
}

void ObjectTable::DestroyScene(SceneHandle scene) {
    Require(HasScene(scene), "DestroyScene of a scene this table did not make");
    const std::vector<SceneObject*> roots = roots_[scene.id];
    std::vector<Ref> refs;
    for (SceneObject* root : roots) refs.push_back({root->slot_, root->generation_});
    for (const Ref ref : refs) DestroyNow(Resolve(ref.slot, ref.generation));
}

void ObjectTable::Destroy(TableEntry* entry) {
    if (entry == nullptr || entry->marked_ || entry->destroying_) return;
    pendingDestroy_.push_back({entry->slot_, entry->generation_});
    if (auto* object = dynamic_cast<SceneObject*>(entry)) {
        for (SceneObject* o : PreOrder(*object)) {
            o->marked_ = true;
            for (auto& c : o->components_) {
                c->marked_ = true;
                SyncHookLists(*c);
            }
        }
    } else {
        entry->marked_ = true;
        SyncHookLists(static_cast<Component&>(*entry));
    }
}

void ObjectTable::DestroyNow(TableEntry* entry) {
    if (entry == nullptr || entry->destroying_) return;
    if (auto* object = dynamic_cast<SceneObject*>(entry)) {
        DestroyObjectNow(*object);
    } else {
        DestroyComponentNow(static_cast<Component&>(*entry));
    }
}

void ObjectTable::DestroyComponentNow(Component& c) {
    c.destroying_ = true;
    SyncHookLists(c);
    Deactivate(c);
    leftHierarchy.Emit(c);
    if (c.created_) Call(c, &Component::OnDestroying, "OnDestroying");
    Release(c);
    auto& list = c.owner_->components_;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        released_.push_back(std::move(*it));
        list.erase(it);
    }
}

void ObjectTable::DestroyObjectNow(SceneObject& object) {
    const std::vector<SceneObject*> order = PreOrder(object);
    for (SceneObject* o : order) o->destroying_ = true;
    for (SceneObject* o : order) {
        for (const Ref ref : ComponentRefs(*o)) {
            if (Component* c = ResolveComponent(ref)) Deactivate(*c);
            if (Component* c = ResolveComponent(ref)) leftHierarchy.Emit(*c);
        }
    }
    for (SceneObject* o : order) {
        for (const Ref ref : ComponentRefs(*o)) {
            Component* c = ResolveComponent(ref);
            if (c == nullptr || c->destroying_) continue;
            c->destroying_ = true;
            SyncHookLists(*c);
            if (c->created_) Call(*c, &Component::OnDestroying, "OnDestroying");
        }
    }
    std::erase(object.Siblings(), &object);
    // Hooks may have added objects or components to the tree; they go with it, without hooks.
    for (SceneObject* o : PreOrder(object)) {
        for (auto& c : o->components_) {
            Release(*c);
            SyncHookLists(*c);
        }
        Release(*o);
        if (auto& owned = slots_[o->slot_].owned; owned.get() == o) released_.push_back(std::move(owned));
    }
}

SceneObject& ObjectTable::Instantiate(const SceneObject& source, SceneObject* parent, bool keepWorldPose) {
    if (parent != nullptr && (!parent->IsAlive() || parent->IsBeingDestroyed())) ThrowDeadObject();
    const bool sourceActive = source.activeSelf_;
    const math::Vector3 worldPosition = source.Position();
    const math::Quaternion worldRotation = source.Rotation();
    const math::Vector3 worldScale = source.LossyScale();
    SceneObject& copy = Create(source.name, nullptr);
    copy.activeSelf_ = false;
    copy.activeInHierarchy_ = false;
    // The whole tree is built and placed, inactive and without hooks, before any hook can change
    // the source, the copy or the parent.
    std::vector<Ref> copied;
    // Each source entry beside its copy, for the components' reference remapping.
    std::vector<std::pair<const TableEntry*, TableEntry*>> copies;
    std::vector<std::pair<const SceneObject*, SceneObject*>> stack{{&source, &copy}};
    while (!stack.empty()) {
        auto [from, to] = stack.back();
        stack.pop_back();
        to->tag = from->tag;
        to->layer_ = from->layer_;
        to->notSaved = from->notSaved;
        to->localPosition = from->localPosition;
        to->localRotation = from->localRotation;
        to->localScale = from->localScale;
        if (to != &copy) to->activeSelf_ = from->activeSelf_;
        copies.emplace_back(from, to);
        for (const auto& c : from->components_) {
            if (c->copier_ == nullptr) continue;
            std::unique_ptr<Component> made = c->copier_(*c);
            made->loopHooks_ = c->loopHooks_;
            made->enabled_ = c->enabled_;
            made->remapper_ = c->remapper_;
            Component& added = AttachQuietly(*to, std::move(made), c->copier_);
            copied.push_back({added.slot_, added.generation_});
            copies.emplace_back(c.get(), &added);
        }
        for (auto it = from->children_.rbegin(); it != from->children_.rend(); ++it) {
            stack.push_back({*it, nullptr});
        }
        // Children are created in order so they keep the source's child order.
        const std::size_t first = stack.size() - from->children_.size();
        for (std::size_t i = stack.size(); i > first; --i) {
            stack[i - 1].second = &Create(stack[i - 1].first->name, to);
        }
    }
    std::sort(copies.begin(), copies.end(),
              [](const auto& a, const auto& b) { return std::less<const TableEntry*>()(a.first, b.first); });
    const Component::CopyMap map = [&copies](const TableEntry* from) -> TableEntry* {
        auto it = std::lower_bound(copies.begin(), copies.end(), from, [](const auto& p, const TableEntry* e) {
            return std::less<const TableEntry*>()(p.first, e);
        });
        return it != copies.end() && it->first == from ? it->second : nullptr;
    };
    for (const Ref ref : copied) {
        Component* c = ResolveComponent(ref);
        if (c->remapper_ != nullptr) c->remapper_(*c, map);
    }
    copy.SetParent(parent, false);
    if (keepWorldPose) copy.PlaceInWorld(worldPosition, worldRotation, worldScale);
    FinishRead(copy, sourceActive, copied);
    return copy;
}

void ObjectTable::FinishRead(SceneObject& root, bool active, const std::vector<Component*>& components) {
    std::vector<Ref> refs;
    refs.reserve(components.size());
    for (const Component* c : components) refs.push_back({c->slot_, c->generation_});
    FinishRead(root, active, refs);
}

void ObjectTable::FinishRead(SceneObject& root, bool active, const std::vector<Ref>& components) {
    const Ref rootRef{root.slot_, root.generation_};
    for (const Ref ref : components) {
        if (auto* c = ResolveComponent(ref); c != nullptr && !c->read_) {
            Call(*c, &Component::OnAfterRead, "OnAfterRead");
            c->read_ = true;
        }
    }
    // A hook may have destroyed the root (or its parent); its memory lasts until the phase ends.
    if (Resolve(rootRef.slot, rootRef.generation) == nullptr) return;
    root.SetActive(active);
    // When an after-read hook activated the root early, the components read after it still wait.
    for (const Ref ref : components) {
        auto* c = ResolveComponent(ref);
        if (c != nullptr && c->owner_->activeInHierarchy_) Activate(*c);
    }
}

void Destroy(TableEntry* entry) {
    if (entry != nullptr) entry->Table().Destroy(entry);
}

void DestroyNow(TableEntry* entry) {
    if (entry != nullptr) entry->Table().DestroyNow(entry);
}

SceneObject& Instantiate(const SceneObject& source, SceneObject* parent, bool keepWorldPose) {
    return source.Table().Instantiate(source, parent, keepWorldPose);
}

}  // namespace engine::core
