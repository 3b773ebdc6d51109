// Reads the bytes as a script of object operations (create, add, activate, enable, reparent, reorder,
// destroy, instantiate, keep, destroy a scene, look up, run a phase) on one object table. The
// components act inside their own hooks as the script told them when they were added. After each
// operation the tree is checked: every reachable entry is live and counted once, parents and
// children agree, hierarchy activity follows the own flags, and each component's enabled and
// disabled hooks match its state. A crash, sanitizer report or broken check is a finding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "engine/core/log.h"
#include "engine/core/object_ref.h"
#include "engine/core/object_table.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace engine::core;

// What a component does inside one of its hooks.
enum class Reaction : std::uint8_t {
    None,
    DestroySelf,
    DestroySelfNow,
    DestroyOwner,
    DestroyOwnerNow,
    DeactivateOwner,
    ReactivateOwner,
    DisableSelf,
    AddComponent,
    CreateChild,
    InstantiateOwner,
    Throw,
    // Stays last: Step draws a reaction from 0 to Count - 1, so a value added before it is picked
    // up without changing the draw, while React needs its own case for it.
    Count
};

struct Script;

// A component that checks the order in which its hooks arrive. Each hook first tests and updates
// the flags and calls React last, because a reaction may run more hooks of this same component
// before it returns, or end the component.
struct Actor : Component {
    Script* script = nullptr;
    std::uint8_t hook = 0;  // which hook reacts, 0 to 7
    Reaction reaction = Reaction::None;
    // What the hooks have told this component so far; a copy starts afresh.
    bool enabledNow = false;
    bool created = false;
    bool started = false;
    bool destroyed = false;

    Actor() = default;
    // Copies what the actor is told to do but none of its flags. A clone of an actor already
    // created would otherwise start with created set and fail the check in its own OnCreated.
    Actor(const Actor& other) : Component(other), script(other.script), hook(other.hook), reaction(other.reaction) {}

    void React(std::uint8_t which);
    // Sets no flag of its own; it only has to come before OnCreated and OnDestroying.
    void OnAfterRead() override {
        Check(!destroyed && !created);
        React(0);
    }
    void OnCreated() override {
        Check(!destroyed && !created);
        created = true;
        React(1);
    }
    void OnEnabled() override {
        Check(!destroyed && created && !enabledNow);
        enabledNow = true;
        React(2);
    }
    void OnDisabled() override {
        Check(!destroyed && enabledNow);
        enabledNow = false;
        React(3);
    }
    void OnStart() override {
        Check(!destroyed && enabledNow && !started);
        started = true;
        React(4);
    }
    void OnFrame() override {
        Check(!destroyed && enabledNow && started);
        React(5);
    }
    void OnFrameEnd() override {
        Check(!destroyed && enabledNow && started);
        React(6);
    }
    // An enabled actor must get OnDisabled before this hook, and one that never had OnCreated must
    // not get it at all.
    void OnDestroying() override {
        Check(!destroyed && created && !enabledNow);
        destroyed = true;
        React(7);
    }
};

struct Script {
    ObjectTable table;
    std::vector<ObjectRef<SceneObject>> objects;
    // Bounds the work hooks may start from inside other hooks, per operation.
    int budget = 0;

    // Whether copies may still be made: each one can double the tree.
    bool Roomy() const { return table.LiveCount() < 1024; }

    // Null is a normal result: callers skip the operation or, for a parent, take it to mean a
    // root. The test for an empty list also keeps size() - 1 from wrapping around.
    SceneObject* Pick(FuzzedDataProvider& data) {
        if (objects.empty()) return nullptr;
        return objects[data.ConsumeIntegralInRange<std::size_t>(0, objects.size() - 1)].Get();
    }
    // Keeps at most 64 references. After that the object's slot chooses which one is replaced:
    // slot 130 overwrites entry 130 % 64 = 2. The object that was there is merely forgotten here
    // and may live on in the table, so CheckTree still has to reach it.
    void Remember(SceneObject& object) {
        if (objects.size() < 64) {
            objects.emplace_back(&object);
        } else {
            objects[object.Slot() % objects.size()] = ObjectRef<SceneObject>(&object);
        }
    }
    // The prototype is filled in before Add, so a hook that Add itself runs already finds its
    // script and reaction. Set afterwards, the reaction would still be None and that hook would do
    // nothing.
    Actor& AddActor(SceneObject& object, std::uint8_t hook, Reaction reaction, bool enabled) {
        Actor prototype;
        prototype.script = this;
        prototype.hook = hook;
        prototype.reaction = reaction;
        prototype.SetEnabled(enabled);
        return object.Add<Actor>(prototype);
    }
};

// Runs the reaction each time the chosen hook fires, not just once, as long as budget is left. The
// budget is lowered before acting, so nested hooks see the smaller number and chains of reactions
// come to an end. Nothing of the actor is read after a reaction, since it may have destroyed the
// actor.
void Actor::React(std::uint8_t which) {
    if (which != hook || reaction == Reaction::None || script->budget <= 0) return;
    --script->budget;
    SceneObject& owner = Owner();
    switch (reaction) {
        case Reaction::DestroySelf: Destroy(this); break;
        case Reaction::DestroySelfNow: DestroyNow(this); break;
        case Reaction::DestroyOwner: Destroy(&owner); break;
        case Reaction::DestroyOwnerNow: DestroyNow(&owner); break;
        case Reaction::DeactivateOwner: owner.SetActive(false); break;
        case Reaction::ReactivateOwner: owner.SetActive(true); break;
        case Reaction::DisableSelf: SetEnabled(false); break;
        // The new actor destroys itself in a different hook from this one: hook 6 gives (6 + 3) %
        // 8 = 1, which is OnCreated.
        case Reaction::AddComponent: script->AddActor(owner, (hook + 3) % 8, Reaction::DestroySelf, true); break;
        case Reaction::CreateChild: script->Remember(Table().Create("made", &owner)); break;
        case Reaction::InstantiateOwner:
            // The copy becomes a sibling of the owner, or a root if the owner has no parent. It
            // includes an actor with this same reaction, which may copy again within the budget.
            if (script->Roomy()) script->Remember(Instantiate(owner, owner.Parent(), true));
            break;
        // An int rather than a std::exception. The table has to contain it, because the entry
        // point catches DeadObjectError alone and anything else ends the run.
        case Reaction::Throw: throw 1;
        case Reaction::None:
        case Reaction::Count: break;
    }
}

// An object counts as inside its own tree. A null object is in no tree.
bool IsInTree(const SceneObject* object, const SceneObject* root) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == root) return true;
    }
    return false;
}

// Walks both scenes and checks the tree against the table.
void CheckTree(const ObjectTable& table) {
    // Counts objects and components together, as LiveCount does: one object with two components
    // adds 3.
    std::size_t reached = 0;
    for (SceneHandle scene : {ObjectTable::DefaultScene(), ObjectTable::KeptScene()}) {
        std::vector<const SceneObject*> stack(table.Roots(scene).begin(), table.Roots(scene).end());
        for (const SceneObject* root : stack) Check(root->Parent() == nullptr && root->Scene() == scene);
        while (!stack.empty()) {
            const SceneObject* o = stack.back();
            stack.pop_back();
            ++reached;
            Check(o->IsAlive() && !o->IsBeingDestroyed());
            // A root is treated as having an active parent. A child whose own flag is on under an
            // inactive parent must therefore report inactive.
            const bool parentActive = o->Parent() == nullptr || o->Parent()->ActiveInHierarchy();
            Check(o->ActiveInHierarchy() == (o->ActiveSelf() && parentActive));
            for (const Component* c : o->Components()) {
                ++reached;
                Check(c->IsAlive() && &c->Owner() == o);
                if (const auto* actor = dynamic_cast<const Actor*>(c)) {
                    Check(actor->enabledNow == c->ActiveAndEnabled());
                    // OnCreated may still be outstanding while the owner is inactive in the
                    // hierarchy, but not once it is active.
                    Check(actor->created || !o->ActiveInHierarchy());
                }
            }
            for (const SceneObject* child : o->Children()) {
                Check(child->Parent() == o);
                stack.push_back(child);
            }
        }
    }
    // The sums differ if a live entry is linked from no root, such as a detached branch, or if one
    // is reached twice.
    Check(reached == table.LiveCount());
}

void Step(Script& s, FuzzedDataProvider& data) {
    s.budget = 16;
    // Destroying (6 and 7) and running a phase (12 and 13) each own two of the fourteen values, so
    // they come up twice as often as the others.
    switch (data.ConsumeIntegralInRange(0, 13)) {
        case 0: {
            SceneObject* parent = data.ConsumeBool() ? s.Pick(data) : nullptr;
            s.Remember(s.table.Create("o", parent));
            break;
        }
        case 1:
            if (SceneObject* o = s.Pick(data)) {
                const auto hook = data.ConsumeIntegralInRange<std::uint8_t>(0, 7);
                const auto reaction = static_cast<Reaction>(
                    data.ConsumeIntegralInRange<int>(0, static_cast<int>(Reaction::Count) - 1));
                s.AddActor(*o, hook, reaction, data.ConsumeBool());
            }
            break;
        case 2:
            if (SceneObject* o = s.Pick(data)) o->SetActive(data.ConsumeBool());
            break;
        case 3:
            if (SceneObject* o = s.Pick(data)) {
                const auto components = o->Components();
                if (!components.empty()) {
                    components[data.ConsumeIntegralInRange<std::size_t>(0, components.size() - 1)]->SetEnabled(
                        data.ConsumeBool());
                }
            }
            break;
        case 4: {
            SceneObject* o = s.Pick(data);
            SceneObject* parent = data.ConsumeBool() ? s.Pick(data) : nullptr;
            // Moving an object under itself or a descendant would close a loop, so such a draw is
            // skipped. With A above B above C, moving A under C is skipped because the walk up
            // from C meets A. A null parent passes and makes the object a root.
            if (o != nullptr && !IsInTree(parent, o)) o->SetParent(parent, data.ConsumeBool());
            break;
        }
        case 5:
            if (SceneObject* o = s.Pick(data)) {
                switch (data.ConsumeIntegralInRange(0, 2)) {
                    case 0: o->MoveToFirst(); break;
                    case 1: o->MoveToLast(); break;
                    // The range reaches below zero and can pass the last sibling, so indexes
                    // outside the list are tried too.
                    default: o->SetChildIndex(data.ConsumeIntegralInRange(-2, 8));
                }
            }
            break;
        case 6:
        case 7:
            if (SceneObject* o = s.Pick(data)) {
                TableEntry* entry = o;
                const auto components = o->Components();
                if (!components.empty() && data.ConsumeBool()) {
                    entry = components[data.ConsumeIntegralInRange<std::size_t>(0, components.size() - 1)];
                }
                if (data.ConsumeBool()) {
                    Destroy(entry);
                } else {
                    DestroyNow(entry);
                }
            }
            break;
        case 8:
            if (SceneObject* o = s.Pick(data); o != nullptr && s.Roomy()) {
                // Unlike reparenting, this needs no IsInTree test: the copy is a new object, so
                // placing it below its own original closes no loop.
                SceneObject* parent = data.ConsumeBool() ? s.Pick(data) : nullptr;
                s.Remember(Instantiate(*o, parent, data.ConsumeBool()));
            }
            break;
        case 9:
            if (SceneObject* o = s.Pick(data)) {
                o->localPosition = {data.ConsumeFloatingPointInRange(-100.0f, 100.0f), 1, 2};
                o->localRotation = engine::math::Quaternion::FromEuler(data.ConsumeFloatingPointInRange(0.0f, 360.0f),
                                                                       30, 0);
                o->localScale = {data.ConsumeFloatingPointInRange(0.5f, 2.0f), 1, 1};
                if (data.ConsumeBool()) o->KeepAcrossSceneLoads();
            }
            break;
        case 10:
            s.table.DestroyScene(data.ConsumeBool() ? ObjectTable::DefaultScene() : ObjectTable::KeptScene());
            break;
        case 11:
            if (SceneObject* o = s.Pick(data)) {
                const bool includeInactive = data.ConsumeBool();
                for (Actor* a : o->FindAllInChildren<Actor>(includeInactive)) {
                    Check(IsInTree(&a->Owner(), o) && (includeInactive || a->Owner().ActiveInHierarchy()));
                }
                // The arguments are the other way round from the search above: here o must lie in
                // the tree of the owner found, which is o itself or an ancestor.
                if (Actor* a = o->FindInParents<Actor>(includeInactive)) Check(IsInTree(o, &a->Owner()));
            }
            break;
        default:
            // Phases come in any order, so frame hooks may be run before any start hooks. The
            // started checks in OnFrame and OnFrameEnd then require that an actor not yet started
            // is passed over.
            switch (data.ConsumeIntegralInRange(0, 3)) {
                case 0: s.table.RunStartHooks(); break;
                case 1: s.table.RunFrameHooks(); break;
                case 2: s.table.RunFrameEndHooks(); break;
                default: s.table.FlushDestroyed();
            }
    }
    CheckTree(s.table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    Script script;
    // Hooks that throw are logged; keep the run quiet and make sure logging is exercised.
    Subscription quiet = Log::Listen([](LogType, const std::string&, const std::string&) {});
    // Stops when the input is used up, since the provider would from then on give the lowest value
    // of each range and every step would just create another root. The cap of 512 bounds long
    // inputs.
    for (int steps = 0; steps < 512 && data.remaining_bytes() > 0; ++steps) {
        try {
            Step(script, data);
        } catch (const DeadObjectError&) {
            // Linking into a destroyed object is refused; the tree must still be sound.
            CheckTree(script.table);
        }
    }
    return 0;
}
