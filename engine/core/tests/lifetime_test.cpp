/*
 * Checks the lifetime rules of scene objects and components, from attachment to the destruction of
 * the table itself. Except for the teardown test, each test builds a World and attaches probes
 * that append every hook they get to `w.log` as hook@frame, prefixed with the probe's name if it
 * has one. A callback given to a probe runs inside the hook, after the entry is logged, so a test
 * can destroy, reactivate or throw in the middle of a phase. RunFrame goes through a whole frame
 * and then the number rises by one; a test that looks between phases calls the table's phase
 * functions itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object_ref.h"
#include "engine/core/object_table.h"
#include "engine/core/tests/support/hook_world.h"

namespace engine::core {
namespace {

using test_support::Is;
using test_support::Probe;
using test_support::World;

using Log_ = std::vector<std::string>;

TEST(LifetimeTest, HooksRunInOrderWithFrameNumbers) {
    struct Case {
        const char* name;
        std::function<void(World&)> script;
        Log_ expected;
    };
    const Case cases[] = {
        {"added to an active object",
         [](World& w) {
             // The object is already active, so AfterRead, Created and Enabled run inside
             // AddProbe, before any frame. Start waits for the next start phase, which comes ahead
             // of that frame's Frame hook.
             w.AddProbe(w.table.Create("a"));
             w.RunFrame();
             w.RunFrame();
         },
         {"AfterRead@0", "Created@0", "Enabled@0", "Start@0", "Frame@0", "FrameEnd@0", "Frame@1", "FrameEnd@1"}},
        {"under an inactive parent, then the parent activated",
         [](World& w) {
             SceneObject& parent = w.table.Create("p");
             parent.SetActive(false);
             // The child's own flag is on but its hierarchy is inactive, so only AfterRead runs
             // and frame 0 leaves no entry. Created and Enabled come from the parent's
             // SetActive(true), by then at frame 1.
             w.AddProbe(w.table.Create("c", &parent));
             w.RunFrame();
             parent.SetActive(true);
             w.RunFrame();
         },
         {"AfterRead@0", "Created@1", "Enabled@1", "Start@1", "Frame@1", "FrameEnd@1"}},
        {"added disabled, then enabled",
         [](World& w) {
             // Created depends on the object being active, not on the component's own flag, so it
             // runs at frame 0 even for a disabled probe. Enabled and Start wait for SetEnabled.
             Probe& p = w.AddProbe(w.table.Create("a"), false);
             w.RunFrame();
             p.SetEnabled(true);
             w.RunFrame();
         },
         {"AfterRead@0", "Created@0", "Enabled@1", "Start@1", "Frame@1", "FrameEnd@1"}},
        {"deactivated and reactivated",
         [](World& w) {
             SceneObject& o = w.table.Create("a");
             w.AddProbe(o);
             w.RunFrame();
             // One frame has passed, hence Disabled@1, and frame 1 itself logs nothing. The
             // reactivation gives Enabled@2 without a second Created or Start, since those run
             // once in a component's life.
             o.SetActive(false);
             w.RunFrame();
             o.SetActive(true);
             w.RunFrame();
         },
         {"AfterRead@0", "Created@0", "Enabled@0", "Start@0", "Frame@0", "FrameEnd@0", "Disabled@1",
          "Enabled@2", "Frame@2", "FrameEnd@2"}},
        {"destroyed during its own frame hook",
         [](World& w) {
             w.AddProbe(w.table.Create("a"), true, [](Probe& self, const char* hook) {
                 // Destroy only marks the object, so the hook returns normally. The mark already
                 // suppresses FrameEnd@0, and Disabled and Destroying follow before the frame
                 // number rises.
                 if (Is(hook, "Frame")) Destroy(&self.Owner());
             });
             w.RunFrame();
             w.RunFrame();
         },
         {"AfterRead@0", "Created@0", "Enabled@0", "Start@0", "Frame@0", "Disabled@0", "Destroying@0"}},
        {"instantiated from an active template",
         [](World& w) {
             SceneObject& source = w.table.Create("t");
             w.AddProbe(source);
             w.RunFrame();
             w.log.clear();
             Instantiate(source);
             // This marker separates what Instantiate does before returning from what the next
             // frame does. Afterwards source and copy share one log name, so Frame@1 and
             // FrameEnd@1 appear twice, but Start@1 once because the source started in frame 0.
             w.log.push_back("returned");
             w.RunFrame();
         },
         {"AfterRead@1", "Created@1", "Enabled@1", "returned", "Start@1", "Frame@1", "Frame@1", "FrameEnd@1",
          "FrameEnd@1"}},
        {"reactivated by its own disabled hook while deactivating",
         [](World& w) {
             SceneObject& o = w.table.Create("a");
             w.AddProbe(o, true, [](Probe& self, const char* hook) {
                 // The own flag is already off when Disabled runs, so this call nests a
                 // reactivation inside the deactivation under way. x is enabled again at once; y,
                 // not yet told of the change, is active by its turn and gets neither Disabled nor
                 // Enabled.
                 if (Is(hook, "Disabled") && !self.Owner().ActiveSelf()) self.Owner().SetActive(true);
             }, "x");
             w.AddProbe(o, true, {}, "y");
             w.RunFrame();
             w.log.clear();
             o.SetActive(false);
             w.RunFrame();
         },
         {"x.Disabled@1", "x.Enabled@1", "x.Frame@1", "y.Frame@1", "x.FrameEnd@1", "y.FrameEnd@1"}},
        {"destroying itself in its disabled hook, the next one is still disabled",
         [](World& w) {
             SceneObject& o = w.table.Create("a");
             w.AddProbe(o, true, [](Probe& self, const char* hook) {
                 // Destroying an enabled component also calls for Disabled, but that hook is
                 // already running, so it is logged once. Removing x in the middle of the walk
                 // over the object's components must not make the walk pass over y.
                 if (Is(hook, "Disabled")) DestroyNow(&self);
             }, "x");
             w.AddProbe(o, true, {}, "y");
             w.log.clear();
             o.SetActive(false);
         },
         {"x.Disabled@0", "x.Destroying@0", "y.Disabled@0"}},
        {"a copy activated by its first after-read hook: every one is read before any is created",
         [](World& w) {
             SceneObject& source = w.table.Create("t");
             w.AddProbe(source, true, [](Probe& self, const char* hook) {
                 // The source is active when x is attached, so the condition holds only for a
                 // copy, whose own flag is still off while it is read. Activating it there must
                 // not bring x.Created ahead of y.AfterRead.
                 if (Is(hook, "AfterRead") && !self.Owner().ActiveSelf()) self.Owner().SetActive(true);
             }, "x");
             w.AddProbe(source, true, {}, "y");
             w.log.clear();
             Instantiate(source);
         },
         {"x.AfterRead@0", "y.AfterRead@0", "x.Created@0", "x.Enabled@0", "y.Created@0", "y.Enabled@0"}},
    };
    for (const Case& c : cases) {
        // A fresh world for each case starts the frame number at 0 and keeps probes of earlier
        // cases out of the log.
        World w;
        c.script(w);
        EXPECT_EQ(w.log, c.expected) << c.name;
    }
}

TEST(LifetimeTest, DestroyedRefsStayLiveToFrameEndAndNeverRevive) {
    World w;
    SceneObject& o = w.table.Create("a");
    Probe& probe = w.AddProbe(o);
    ObjectRef<SceneObject> object(&o);
    ObjectRef<Probe> component(&probe);
    const std::uint32_t slot = o.Slot();
    // The phases are called one by one, because RunFrame would also flush and leave no moment at
    // which the object is marked but still readable.
    w.table.RunStartHooks();
    Destroy(&o);
    Destroy(&o);
    Destroy(nullptr);
    EXPECT_TRUE(object) << "still readable until the frame ends";
    EXPECT_EQ(object->name, "a");
    w.table.RunFrameHooks();
    w.table.RunFrameEndHooks();
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "Frame@0"), 0) << "a marked object gets no frame hooks";
    w.table.FlushDestroyed();
    EXPECT_TRUE(object == nullptr);
    EXPECT_TRUE(component == nullptr);
    EXPECT_EQ(w.table.LiveCount(), 0u);
    EXPECT_THROW(object->name, DeadObjectError);

    struct ClientNullReference {};
    const auto previous = SetDeadObjectThrower([] { throw ClientNullReference{}; });
    EXPECT_THROW(component->enabled(), ClientNullReference);
    // The thrower is shared beyond this world, so leaving the replacement in place would break
    // later tests that expect DeadObjectError.
    SetDeadObjectThrower(previous);

    // The object and its probe freed two slots, so two new objects are made and either may get the
    // old object's slot. The generation tells the old ref apart from the new occupant.
    SceneObject& second = w.table.Create("b");
    SceneObject& third = w.table.Create("c");
    EXPECT_TRUE(second.Slot() == slot || third.Slot() == slot);
    EXPECT_TRUE(object == nullptr) << "a new object in the reused slot does not revive the old ref";
}

TEST(LifetimeTest, ComponentDestroyingItselfOnStartKeepsItsObject) {
    struct Case {
        const char* name;
        void (*destroy)(TableEntry*);
    };
    const Case cases[] = {{"Destroy", &Destroy}, {"DestroyNow", &DestroyNow}};
    for (const Case& c : cases) {
        World w;
        SceneObject& o = w.table.Create("billboard");
        // With DestroyNow, Disabled and Destroying run nested inside this Start hook; the check
        // for Start keeps the callback from destroying again in them. Both ways of destroying must
        // give the same log, with no Frame entry.
        Probe& self = w.AddProbe(o, true, [&c](Probe& p, const char* hook) {
            if (Is(hook, "Start")) {
                p.Owner().localScale = {1, 2, 3};
                c.destroy(&p);
                // The memory lasts until the phase ends, so the hook may still read its object.
                p.Owner().localScale.x = 4;
            }
        });
        ObjectRef<Probe> ref(&self);
        w.RunFrame();
        w.RunFrame();
        EXPECT_EQ(w.log, (Log_{"AfterRead@0", "Created@0", "Enabled@0", "Start@0", "Disabled@0", "Destroying@0"}))
            << c.name;
        EXPECT_TRUE(ref == nullptr) << c.name;
        EXPECT_TRUE(o.Components().empty()) << c.name;
        EXPECT_EQ(o.localScale.x, 4) << c.name;
        EXPECT_EQ(w.table.LiveCount(), 1u) << c.name;
    }
}

TEST(LifetimeTest, DestroyOfNoneOrTwiceDoesNothing) {
    World w;
    SceneObject& o = w.table.Create("a");
    w.AddProbe(o);
    ObjectRef<SceneObject> ref(&o);
    Destroy(nullptr);
    DestroyNow(nullptr);
    w.table.Destroy(nullptr);
    Destroy(&o);
    Destroy(&o);
    // The component's object is already marked, so this request overlaps the object's own
    // destruction and must not lead to a second Destroying.
    Destroy(o.Components()[0]);
    w.RunFrame();
    // The flush has run, so the ref gives nullptr and both calls take the null path instead of
    // touching freed memory.
    DestroyNow(ref.Get());
    Destroy(ref.Get());
    w.RunFrame();
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "Destroying@0"), 1);
    EXPECT_EQ(w.table.LiveCount(), 0u);
}

TEST(LifetimeTest, HookDestroyingAnAncestorDuringTheTreesDestructionFreesEachSlotOnce) {
    World w;
    SceneObject& parent = w.table.Create("p");
    SceneObject& child = w.table.Create("c", &parent);
    // The child's destruction is still under way when this destroys its parent, whose tree
    // contains the child. The nested call must finish the parent without destroying the child a
    // second time.
    w.AddProbe(child, true, [&parent](Probe&, const char* hook) {
        if (Is(hook, "Destroying")) DestroyNow(&parent);
    }, "c");
    w.AddProbe(parent, true, {}, "p");
    DestroyNow(&child);
    EXPECT_EQ(w.table.LiveCount(), 0u);
    EXPECT_EQ(w.log.back(), "p.Destroying@0");
    SceneObject& a = w.table.Create("a");
    SceneObject& b = w.table.Create("b");
    SceneObject& c = w.table.Create("c");
    SceneObject& d = w.table.Create("d");
    // Four slots were released, for two objects and two probes, and five entries are now made. A
    // slot released twice could be handed to two of them, and the set would then hold fewer than
    // five values.
    const std::vector<std::uint32_t> slots{a.Slot(), b.Slot(), c.Slot(), d.Slot(), w.AddProbe(a).Slot()};
    EXPECT_EQ(std::set<std::uint32_t>(slots.begin(), slots.end()).size(), slots.size());
    EXPECT_EQ(w.table.LiveCount(), 5u);
}

// A component whose destructor asks a reference to another object for it.
struct AsksOnDestruction final : Component {
    ObjectRef<SceneObject> other;
    // Must be set before the component is destroyed, since the destructor writes through it
    // unchecked, and the vector must outlive the table.
    std::vector<const SceneObject*>* seen = nullptr;
    ~AsksOnDestruction() override { seen->push_back(other.Get()); }
};

// The table goes object by object in slot order: an object asked for from a destructor is dead
// from the start, whether its slot comes before the asker's (its memory is gone) or after it.
TEST(LifetimeTest, ReferencesResolvedWhileTheTableGoesFindNothing) {
    std::vector<const SceneObject*> seen;
    {
        ObjectTable table;
        SceneObject& before = table.Create("before");
        SceneObject& asker = table.Create("asker");
        SceneObject& after = table.Create("after");
        for (SceneObject* other : {&before, &after}) {
            AsksOnDestruction& c = asker.Add<AsksOnDestruction>();
            c.other = other;
            c.seen = &seen;
        }
    }
    EXPECT_EQ(seen, (std::vector<const SceneObject*>{nullptr, nullptr}));
}

TEST(LifetimeTest, ADestroyedObjectIsNotLinkedIntoTheTree) {
    World w;
    SceneObject& live = w.table.Create("live");
    SceneObject& dead = w.table.Create("dead");
    w.table.Create("child", &dead);
    DestroyNow(&dead);
    // Its memory lasts until the next phase ends, so these calls are safe and refused.
    EXPECT_FALSE(dead.IsAlive());
    // No phase may run between DestroyNow and these calls, because the end of one releases the
    // memory `dead` refers to.
    EXPECT_THROW(w.table.Create("x", &dead), DeadObjectError);
    EXPECT_THROW(w.AddProbe(dead), DeadObjectError);
    EXPECT_THROW(live.SetParent(&dead), DeadObjectError);
    EXPECT_THROW(dead.SetParent(&live), DeadObjectError);
    EXPECT_THROW(dead.KeepAcrossSceneLoads(), DeadObjectError);
    EXPECT_THROW(Instantiate(live, &dead), DeadObjectError);
    dead.MoveToFirst();
    dead.SetChildIndex(3);
    EXPECT_EQ(w.table.Roots(ObjectTable::DefaultScene()), std::vector<SceneObject*>{&live});
    EXPECT_TRUE(live.Children().empty());
    // Only `live` is left: the child went with its parent, and the refused Create, AddProbe and
    // Instantiate left no entry behind.
    EXPECT_EQ(w.table.LiveCount(), 1u);
    w.RunFrame();
}

TEST(LifetimeTest, ThrowingHookIsLoggedWithItsPathAndTheOthersRun) {
    World w;
    std::vector<std::string> logged;
    // Declared after `logged`, which it captures by reference, so the listener is removed before
    // the vector goes.
    Subscription listening = Log::Listen([&](LogType type, const std::string& text, const std::string&) {
        if (type == LogType::Exception) logged.push_back(text);
    });
    SceneObject& root = w.table.Create("root");
    w.AddProbe(w.table.Create("thrower", &root), true, [](Probe&, const char* hook) {
        if (Is(hook, "Frame")) throw std::runtime_error("boom");
        // An int carries no message, so the log says "unknown exception". The failed Start still
        // counts as done: it is not repeated in frame 1, and Frame runs in both frames.
        if (Is(hook, "Start")) throw 42;
    }, "thrower");
    w.AddProbe(w.table.Create("other", &root), true, {}, "other");
    w.RunFrame();
    w.RunFrame();
    EXPECT_EQ(logged, (Log_{"root/thrower: OnStart: unknown exception", "root/thrower: OnFrame: boom",
                            "root/thrower: OnFrame: boom"}));
    for (const char* entry : {"other.Frame@0", "other.FrameEnd@0", "other.Frame@1", "thrower.FrameEnd@1"}) {
        EXPECT_EQ(std::count(w.log.begin(), w.log.end(), entry), 1) << entry;
    }
}

}  // namespace
}  // namespace engine::core
