/*
 * Checks how ObjectTable's objects are copied, moved between scenes, called each frame and
 * destroyed, including when hooks change or destroy objects in the middle of an operation. Most
 * tests build a World, attach Probe components that log their hooks as "label.Hook@frame", run
 * frames and compare the log. The frame number starts at 0 and grows with each RunFrame, so lines
 * logged between the first and second frames carry @1. The frame-pass tests are tables of scripts,
 * each run in a fresh World with its log filtered before comparing. The last test repeats the main
 * operations on a very deep tree.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/core/object_table.h"
#include "engine/core/tests/support/hook_world.h"
#include "engine/math/matrix4x4.h"

namespace engine::core {
namespace {

using math::Matrix4x4;
using math::Quaternion;
using math::Vector3;
using test_support::Probe;
using test_support::World;

struct Marker : Component {
    int value = 0;
};

// A component without a copy: Instantiate leaves it out of the copy.
struct Unique : Component {
    // unique_ptr makes the struct non-copyable, which is what sets it apart from Marker.
    std::unique_ptr<int> handle = std::make_unique<int>(1);
};

// Compares entry by entry with a tolerance of 1e-5, because composed rotations and scales do not
// come out bit for bit equal. The label names the case in a failure.
void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, const char* what) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual(r, c), expected(r, c), 1e-5) << what << " [" << r << "," << c << "]";
    }
}

TEST(InstantiateTest, UnderARotatedScaledParentKeepsLocalOrWorldPlacement) {
    World w;
    SceneObject& parent = w.table.Create("parent");
    parent.localPosition = {1, 2, 3};
    parent.localRotation = Quaternion::FromEuler(0, 90, 30);
    parent.localScale = {2, 2, 2};
    SceneObject& source = w.table.Create("source");
    source.localPosition = {4, -1, 2};
    source.localRotation = Quaternion::FromEuler(10, 20, 30);
    source.localScale = {1, 2, 1};
    SceneObject& child = w.table.Create("child", &source);
    child.localPosition = {0, 1, -2};
    child.localRotation = Quaternion::FromEuler(45, 0, 0);

    // The source has no parent, so its local matrix is also its world matrix. The local case puts
    // the parent's matrix in front of it; the world case expects it unchanged.
    const Matrix4x4 sourceLocal = Matrix4x4::Compose(source.localPosition, source.localRotation, source.localScale);
    struct Case {
        const char* name;
        bool keepWorldPose;
        Matrix4x4 expected;
    };
    const Case cases[] = {
        {"local placement", false, parent.LocalToWorld() * sourceLocal},
        {"world pose kept", true, source.LocalToWorld()},
    };
    for (const Case& c : cases) {
        // Each pass adds another copy under the same parent, so the checks go through the returned
        // copy and not through the parent's list of children.
        SceneObject& copy = Instantiate(source, &parent, c.keepWorldPose);
        EXPECT_EQ(copy.Parent(), &parent) << c.name;
        ExpectNear(copy.LocalToWorld(), c.expected, c.name);
        ASSERT_EQ(copy.Children().size(), 1u) << c.name;
        // The child keeps its local placement in both cases, so its world matrix is the copy's
        // expected matrix times the child's own. This shows that only the top object of the copy
        // is adjusted to keep a world pose.
        ExpectNear(copy.Children()[0]->LocalToWorld(),
                   c.expected * Matrix4x4::Compose(child.localPosition, child.localRotation, child.localScale), c.name);
        // Only without keepWorldPose are the local fields taken over as they are (x stays 4, scale
        // y stays 2). Keeping the world pose has to change them to cancel out the parent's
        // rotation and scale.
        if (!c.keepWorldPose) {
            EXPECT_EQ(copy.localPosition.x, source.localPosition.x) << c.name;
            EXPECT_EQ(copy.localScale.y, source.localScale.y) << c.name;
        }
    }
}

TEST(InstantiateTest, CopiesNamesFlagsOrderAndCopyableComponents) {
    World w;
    SceneObject& source = w.table.Create("tpl");
    source.tag = "Enemy";
    source.SetLayer(5);
    source.notSaved = true;
    source.Add<Marker>().value = 7;
    source.Add<Unique>();
    // Each child's Marker holds its name's character, so a component copied to the wrong child
    // would show.
    for (const char* name : {"x", "y", "z"}) w.table.Create(name, &source).Add<Marker>().value = name[0];
    // Turns off the middle child, "y", so that a flag copied to the wrong child changes the string
    // compared below.
    source.Children()[1]->SetActive(false);
    source.Get<Marker>()->SetEnabled(false);

    SceneObject& copy = Instantiate(source);
    EXPECT_EQ(copy.name, "tpl");
    EXPECT_EQ(copy.tag, "Enemy");
    EXPECT_EQ(copy.Layer(), 5);
    EXPECT_TRUE(copy.notSaved);
    EXPECT_EQ(copy.Scene(), ObjectTable::DefaultScene());
    // The source has two components, Marker and Unique, and only Marker can be copied.
    ASSERT_EQ(copy.Components().size(), 1u) << "a component without a copy is left out";
    EXPECT_EQ(copy.Get<Marker>()->value, 7);
    EXPECT_FALSE(copy.Get<Marker>()->enabled());
    std::string order;
    // Builds one string from names and own active flags, so order and flags are checked together.
    // ActiveSelf is used because it tells the child's own flag, whatever its parents are.
    for (const SceneObject* o : copy.Children()) order += o->name + (o->ActiveSelf() ? "+" : "-");
    EXPECT_EQ(order, "x+y-z+");
    EXPECT_EQ(copy.Children()[2]->Get<Marker>()->value, 'z');
    EXPECT_NE(copy.Get<Marker>(), source.Get<Marker>());
}

TEST(InstantiateTest, AHookDestroyingTheCopyLeavesItDead) {
    World w;
    SceneObject& parent = w.table.Create("parent");
    SceneObject& source = w.table.Create("tpl");
    w.AddProbe(source, true, [](Probe& self, const char* hook) {
        // The copy's probe carries the same reaction as the template's. The parent test tells them
        // apart: the template is a root, while the copy is made under parent, so only the copy
        // destroys itself.
        if (test_support::Is(hook, "AfterRead") && self.Owner().Parent() != nullptr) DestroyNow(&self.Owner());
    });
    // The copy is already destroyed when Instantiate returns, so its reference may only be used to
    // make an ObjectRef, which then compares equal to null.
    ObjectRef<SceneObject> copy(&Instantiate(source, &parent));
    EXPECT_TRUE(copy == nullptr);
    EXPECT_TRUE(parent.Children().empty());
    w.RunFrame();
    // Components count as live objects too, which is why the template's probe adds one. The frame
    // before lets any work left over from the destroyed copy finish.
    EXPECT_EQ(w.table.LiveCount(), 3u) << "parent, template and its probe";
}

TEST(SceneTest, KeptNotSavedRootSurvivesDestroySceneOfTheDefaultScene) {
    World w;
    SceneObject& global = w.table.Create("Global scripts");
    global.notSaved = true;
    global.KeepAcrossSceneLoads();
    w.AddProbe(global, true, {}, "Global scripts");
    SceneObject& level = w.table.Create("level");
    w.AddProbe(w.table.Create("house", &level), true, {}, "house");
    SceneObject& moved = w.table.Create("moved", &level);
    moved.localPosition = {3, 0, 0};
    level.localPosition = {1, 0, 0};
    // Called after both positions are set, so the world x to keep is 1 + 3 = 4. Leaving level
    // makes moved a root, and its local position must take up the parent's offset.
    moved.KeepAcrossSceneLoads();
    w.RunFrame();
    // Drops the lines of frame 0, leaving what the scene's destruction and the next frame log.
    w.log.clear();

    w.table.DestroyScene(ObjectTable::DefaultScene());
    w.RunFrame();
    // The house lines come first because the scene is destroyed before the frame runs. The kept
    // probe gets no Disabled or Destroying line and goes straight on with its frame hooks.
    EXPECT_EQ(w.log, (std::vector<std::string>{"house.Disabled@1", "house.Destroying@1", "Global scripts.Frame@1",
                                               "Global scripts.FrameEnd@1"}));
    EXPECT_TRUE(w.table.Roots(ObjectTable::DefaultScene()).empty());
    const auto& kept = w.table.Roots(ObjectTable::KeptScene());
    // Roots are listed in the order they were kept: global first, then moved. Only moved needed
    // detaching from a parent.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], &global);
    EXPECT_TRUE(global.notSaved);
    EXPECT_EQ(kept[1], &moved);
    EXPECT_NEAR(moved.Position().x, 4, 1e-6) << "moved out of its scene keeping its world pose";
    EXPECT_EQ(moved.Scene(), ObjectTable::KeptScene());
}

TEST(SceneTest, KeepingAnObjectWhoseHooksDestroyItLeavesNoRoot) {
    World w;
    SceneObject& parent = w.table.Create("parent");
    // With the parent inactive, the child's probe does not get its Enabled hook yet. That hook has
    // to wait for the move below, or the child would be gone before the test begins.
    parent.SetActive(false);
    SceneObject& child = w.table.Create("child", &parent);
    w.AddProbe(child, true, [](Probe& self, const char* hook) {
        if (test_support::Is(hook, "Enabled")) DestroyNow(&self.Owner());
    });
    // Moving the child out from under the inactive parent makes it active, which runs Enabled, and
    // the hook destroys the child while the move is still under way. The child must not be used
    // after this call.
    child.KeepAcrossSceneLoads();
    EXPECT_TRUE(w.table.Roots(ObjectTable::KeptScene()).empty());
    EXPECT_EQ(w.table.Roots(ObjectTable::DefaultScene()), std::vector<SceneObject*>{&parent});
    // Only the parent is left; the child and its probe are both gone.
    EXPECT_EQ(w.table.LiveCount(), 1u);
}

TEST(SceneTest, MadeScenesTakeNewRootsAndDestroyApart) {
    World w;
    const SceneHandle level = w.table.CreateScene();
    EXPECT_NE(level, ObjectTable::KeptScene());
    // The root scene decides where objects made without a parent go, both from Create and from
    // Instantiate. It is set back below, before "other" is made.
    w.table.SetRootScene(level);
    SceneObject& house = w.table.Create("house");
    w.AddProbe(house, true, {}, "house");
    SceneObject& copy = Instantiate(house);
    w.table.SetRootScene(ObjectTable::DefaultScene());
    SceneObject& other = w.table.Create("other");
    w.AddProbe(other, true, {}, "other");
    EXPECT_EQ(house.Scene(), level);
    EXPECT_EQ(copy.Scene(), level) << "a copy without a parent goes to the root scene";
    EXPECT_EQ(w.table.Roots(level), (std::vector<SceneObject*>{&house, &copy}));
    EXPECT_EQ(other.Scene(), ObjectTable::DefaultScene());

    SceneObject& moved = w.table.Create("moved", &other);
    moved.localPosition = {2, 0, 0};
    other.localPosition = {1, 0, 0};
    // Its parent is in another scene, so the move has to detach it. World x stays 2 + 1 = 3.
    w.table.MoveToScene(moved, level);
    EXPECT_EQ(moved.Scene(), level);
    EXPECT_NEAR(moved.Position().x, 3, 1e-6) << "becomes a root keeping its world pose";
    w.RunFrame();
    w.log.clear();

    w.table.DestroyScene(level);
    // The copied probe has the same label, so the two pairs of lines stand for house and its copy;
    // moved has no probe and logs nothing. No frame runs in between, so DestroyScene has done its
    // work by the time it returns.
    EXPECT_EQ(w.log, (std::vector<std::string>{"house.Disabled@1", "house.Destroying@1", "house.Disabled@1",
                                               "house.Destroying@1"}));
    EXPECT_TRUE(w.table.Roots(level).empty());
    EXPECT_EQ(w.table.Roots(ObjectTable::DefaultScene()), std::vector<SceneObject*>{&other});
    // The emptied scene still counts, beside the default and the kept one.
    EXPECT_EQ(w.table.Scenes().size(), 3u);
}

// Frame hooks defined publicly, privately, by a base class, or not at all.
struct Counts : Component {
    // Not owned. Copying the component copies the pointer, so an object and its copy count into
    // the same int. A derived type with hooks needs both pointers set before the first frame,
    // since the hooks follow them unchecked.
    int* frames = nullptr;
    int* ends = nullptr;
};
struct PublicHooks : Counts {
    void OnFrame() override { ++*frames; }
    void OnFrameEnd() override { ++*ends; }
};
// The overrides are private here. C++ checks access against the type a call is made through, so a
// call through the base class still reaches them.
class PrivateHooks : public Counts {
    void OnFrame() override { ++*frames; }
    void OnFrameEnd() override { ++*ends; }
};
// Declares no hook itself, so finding its hooks means looking beyond the members of the most
// derived type.
struct InheritedHooks : PublicHooks {};
struct NoHooks : Counts {};

TEST(FramePassTest, EveryDefinedFrameHookIsCalledHoweverItIsDeclared) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each returns the
        // new component as Counts&, so the loop can set the pointers whatever the type.
        Counts& (*add)(SceneObject&);
        int expected;
    };
    const Case cases[] = {
        {"public", [](SceneObject& o) -> Counts& { return o.Add<PublicHooks>(); }, 2},
        {"private", [](SceneObject& o) -> Counts& { return o.Add<PrivateHooks>(); }, 2},
        {"inherited", [](SceneObject& o) -> Counts& { return o.Add<InheritedHooks>(); }, 2},
        {"none", [](SceneObject& o) -> Counts& { return o.Add<NoHooks>(); }, 0},
    };
    for (const Case& c : cases) {
        World w;
        int frames = 0;
        int ends = 0;
        SceneObject& source = w.table.Create(c.name);
        Counts& counts = c.add(source);
        // Must be set before Instantiate, so that the copy points to the same counters.
        counts.frames = &frames;
        counts.ends = &ends;
        SceneObject& copy = Instantiate(source);
        w.RunFrame();
        EXPECT_EQ(frames, c.expected) << c.name << ": the object and its copy";
        EXPECT_EQ(ends, c.expected) << c.name;
        DestroyNow(&copy);
        w.RunFrame();
        // With hooks, the first frame counts 2 and the second adds 1 for the object left, giving 2
        // + 2 / 2 = 3. Without hooks it stays at 0.
        EXPECT_EQ(frames, c.expected + c.expected / 2) << c.name << ": a destroyed copy gets no more";
    }
}

// A case of the frame-pass tables: a script that sets up probes and runs frames, and the lines of
// the log it should leave (as the test filters them).
struct FramePassCase {
    const char* name;
    // The second argument starts empty and is filled by the script. Reactions reach other probes
    // through it by index, so it must be the runner's vector and not a copy.
    std::function<void(World&, std::vector<Probe*>&)> script;
    std::vector<std::string> expected;
};

// Runs each case in a world of its own and compares the filtered log.
void RunFramePassCases(const std::vector<FramePassCase>& cases,
                       const std::function<std::vector<std::string>(const std::vector<std::string>&)>& filter) {
    for (const FramePassCase& c : cases) {
        World w;
        // Declared after the world, so it is gone before the world is torn down. A reaction must
        // therefore check which hook is running before it touches the vector, which is also still
        // being filled while probes are attached.
        std::vector<Probe*> probes;
        c.script(w, probes);
        EXPECT_EQ(filter(w.log), c.expected) << c.name;
    }
}

// Which frame hooks a frame pass calls, and in which order, when components start out of their
// attachment order or change state during the pass. Only the frame hooks are logged, after the
// script last cleared the log.
TEST(FramePassTest, CallsTheLiveHooksInAttachmentOrderAsTheyStandAtTheirTurn) {
    using test_support::Is;
    // Three probes a, b, c attached in that order to one object; `enabled` says which start enabled.
    auto three = [](World& w, std::vector<Probe*>& p, std::vector<bool> enabled,
                    std::function<void(Probe&, const char*)> reactOfA = {}) {
        SceneObject& o = w.table.Create("o");
        const char* labels[] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i) {
            // Only "a" gets the reaction; the others get an empty function. Since "a" has the
            // first place, its hook runs before b and c have had their turn.
            p.push_back(&w.AddProbe(o, enabled[static_cast<std::size_t>(i)], i == 0 ? reactOfA : nullptr, labels[i]));
        }
    };
    auto framesOnly = [](const std::vector<std::string>& log) {
        std::vector<std::string> frames;
        for (const auto& line : log) {
            // The '@' right after the name keeps FrameEnd lines out: ".FrameEnd@1" does not
            // contain ".Frame@".
            if (line.find(".Frame@") != std::string::npos) frames.push_back(line);
        }
        return frames;
    };
    const std::vector<FramePassCase> cases = {
        {"started later than the one attached after it: still called before it",
         [&](World& w, std::vector<Probe*>& p) {
             // Only b runs in frame 0, c joins in frame 1 and a in frame 2, so the starting order
             // is b, c, a. Frame 2 must still call a, b, c.
             three(w, p, {false, true, false});
             w.RunFrame();
             p[2]->SetEnabled(true);
             w.RunFrame();
             p[0]->SetEnabled(true);
             w.log.clear();
             w.RunFrame();
         },
         {"a.Frame@2", "b.Frame@2", "c.Frame@2"}},
        {"disabled by an earlier hook of the pass: skipped; disabled and enabled again: called in its turn",
         [&](World& w, std::vector<Probe*>& p) {
             // The reaction runs in frame 0 and again in frame 1, the one that is logged. By then
             // b is already off, while c is switched off and on again within the pass and must be
             // called exactly once.
             three(w, p, {true, true, true}, [&p](Probe&, const char* hook) {
                 if (!Is(hook, "Frame")) return;
                 p[1]->SetEnabled(false);
                 p[2]->SetEnabled(false);
                 p[2]->SetEnabled(true);
             });
             w.RunFrame();
             w.log.clear();
             w.RunFrame();
         },
         {"a.Frame@1", "c.Frame@1"}},
        {"disabled for a frame, then enabled again: keeps its place",
         [&](World& w, std::vector<Probe*>& p) {
             three(w, p, {true, true, true});
             w.RunFrame();
             p[0]->SetEnabled(false);
             w.RunFrame();
             p[0]->SetEnabled(true);
             w.log.clear();
             w.RunFrame();
         },
         {"a.Frame@2", "b.Frame@2", "c.Frame@2"}},
        {"destroyed at once by an earlier hook, or marked for the frame's end: not called",
         [&](World& w, std::vector<Probe*>& p) {
             three(w, p, {true, true, true}, [&p](Probe&, const char* hook) {
                 // The size test makes this act once, in frame 0. After that the vector is cut to
                 // one entry, so frame 1 cannot reach the destroyed probes.
                 if (!Is(hook, "Frame") || p.size() < 3) return;
                 DestroyNow(p[1]);
                 Destroy(p[2]);
                 p.resize(1);
             });
             w.RunFrame();
             w.log.clear();
             w.RunFrame();
         },
         {"a.Frame@1"}},
        {"started while others were destroyed in the same frame: joins in its place",
         [&](World& w, std::vector<Probe*>& p) {
             three(w, p, {false, true, true});
             w.RunFrame();
             p[0]->SetEnabled(true);
             // Done between frames, so one pass has to cope with a removed entry and a new one at
             // once. p[1] must not be used from here on.
             DestroyNow(p[1]);
             w.log.clear();
             w.RunFrame();
             w.RunFrame();
         },
         {"a.Frame@1", "c.Frame@1", "a.Frame@2", "c.Frame@2"}},
    };
    RunFramePassCases(cases, framesOnly);
}

// The frame and frame-end passes as components leave their lists (disabled, deactivated with
// their object, destroyed) and come back after the list has dropped them: each comes back in
// attachment order, is called in the running pass when the pass has yet to reach its place, and
// is the one a later change of its state finds. Frames and frame-ends are logged, from frame 2.
TEST(FramePassTest, KeepsTheListOfLiveHooksAsComponentsLeaveAndComeBack) {
    using test_support::Is;
    // Five probes a..e on objects of their own (so one can be deactivated alone), all enabled;
    // `react` runs in every hook of every probe.
    auto five = [](World& w, std::vector<Probe*>& p, std::function<void(Probe&, const char*)> react) {
        const char* labels[] = {"a", "b", "c", "d", "e"};
        // Each label gets an object of its own, so the order checked is the order of attachment
        // across objects.
        for (const char* label : labels) p.push_back(&w.AddProbe(w.table.Create(label), true, react, label));
    };
    auto loopHooksFrom2 = [](const std::vector<std::string>& log) {
        std::vector<std::string> kept;
        for (const auto& line : log) {
            const bool loop = line.find(".Frame@") != std::string::npos || line.find(".FrameEnd@") != std::string::npos;
            // Frame 0 starts the probes and frame 1 lets disabled ones drop out of the lists, so
            // the checks begin at 2. The number is parsed only for loop lines: "c.FrameEnd@3"
            // gives 3.
            if (loop && std::stoi(line.substr(line.find('@') + 1)) >= 2) kept.push_back(line);
        }
        return kept;
    };
    // Whether the hook running now is `name` of the probe labelled `label`, in `frame`.
    auto at = [](const Probe& self, const char* hook, const char* label, const char* name, int frame) {
        // The frame is read through the probe's pointer when the hook runs. Naming one frame makes
        // a reaction fire once and not again in later frames.
        return self.label == label && Is(hook, name) && *self.frame == frame;
    };
    const std::vector<FramePassCase> cases = {
        {"dropped a frame earlier, enabled again by earlier hooks of the pass: called in their turn, and found "
         "by a later disable",
         [&](World& w, std::vector<Probe*>& p) {
             five(w, p, [&](Probe& self, const char* hook) {
                 if (at(self, hook, "a", "Frame", 2)) {
                     // Enabled in reverse order, d before b, so the call order cannot simply
                     // follow the order of enabling. Then c's hook switches d off before its turn,
                     // which works only if d's new entry is found; d is missing from both passes.
                     p[3]->SetEnabled(true);
                     p[1]->SetEnabled(true);
                 }
                 if (at(self, hook, "c", "Frame", 2)) p[3]->SetEnabled(false);
             });
             w.RunFrame();
             p[1]->SetEnabled(false);
             p[3]->SetEnabled(false);
             w.RunFrame();
             w.RunFrame();
         },
         {"a.Frame@2", "b.Frame@2", "c.Frame@2", "e.Frame@2", "a.FrameEnd@2", "b.FrameEnd@2", "c.FrameEnd@2",
          "e.FrameEnd@2"}},
        {"dropped a frame earlier, enabled again by a later hook of the pass: called from the next frame, in "
         "its place",
         [&](World& w, std::vector<Probe*>& p) {
             five(w, p, [&](Probe& self, const char* hook) {
                 // By d's turn the frame pass has gone past b's place, so b has no Frame line in
                 // frame 2. The frame-end pass has yet to start and does include b, and in frame 3
                 // b is back between a and c.
                 if (at(self, hook, "d", "Frame", 2)) p[1]->SetEnabled(true);
             });
             w.RunFrame();
             p[1]->SetEnabled(false);
             w.RunFrame();
             w.RunFrame();
             w.RunFrame();
         },
         {"a.Frame@2", "c.Frame@2", "d.Frame@2", "e.Frame@2", "a.FrameEnd@2", "b.FrameEnd@2", "c.FrameEnd@2",
          "d.FrameEnd@2", "e.FrameEnd@2", "a.Frame@3", "b.Frame@3", "c.Frame@3", "d.Frame@3", "e.Frame@3",
          "a.FrameEnd@3", "b.FrameEnd@3", "c.FrameEnd@3", "d.FrameEnd@3", "e.FrameEnd@3"}},
        {"its object deactivated by an earlier hook: not called in either pass; active again: called in its "
         "place",
         [&](World& w, std::vector<Probe*>& p) {
             five(w, p, [&](Probe& self, const char* hook) {
                 // Deactivates the object and leaves the component's own enabled flag alone. It
                 // happens in frame 2, and the object becomes active again only before frame 3, so
                 // c misses both passes of frame 2.
                 if (at(self, hook, "a", "Frame", 2)) p[2]->Owner().SetActive(false);
             });
             w.RunFrame();
             w.RunFrame();
             w.RunFrame();
             p[2]->Owner().SetActive(true);
             w.RunFrame();
         },
         {"a.Frame@2", "b.Frame@2", "d.Frame@2", "e.Frame@2", "a.FrameEnd@2", "b.FrameEnd@2", "d.FrameEnd@2",
          "e.FrameEnd@2", "a.Frame@3", "b.Frame@3", "c.Frame@3", "d.Frame@3", "e.Frame@3", "a.FrameEnd@3",
          "b.FrameEnd@3", "c.FrameEnd@3", "d.FrameEnd@3", "e.FrameEnd@3"}},
        {"disabled in the frame pass, enabled again by an earlier frame-end hook: its frame-end hook runs",
         [&](World& w, std::vector<Probe*>& p) {
             five(w, p, [&](Probe& self, const char* hook) {
                 if (at(self, hook, "a", "Frame", 2)) p[2]->SetEnabled(false);
                 // Runs at b's turn in the frame-end pass, just before c's place, so c gets
                 // FrameEnd in frame 2 although it had no Frame there.
                 if (at(self, hook, "b", "FrameEnd", 2)) p[2]->SetEnabled(true);
             });
             w.RunFrame();
             w.RunFrame();
             w.RunFrame();
         },
         {"a.Frame@2", "b.Frame@2", "d.Frame@2", "e.Frame@2", "a.FrameEnd@2", "b.FrameEnd@2", "c.FrameEnd@2",
          "d.FrameEnd@2", "e.FrameEnd@2"}},
        {"enabled again ahead of the pass, then destroyed at once by a later hook, with one dropped before it "
         "coming back behind the pass: each called once, in order, from the next frame",
         [&](World& w, std::vector<Probe*>& p) {
             five(w, p, [&](Probe& self, const char* hook) {
                 if (at(self, hook, "b", "Frame", 2)) p[3]->SetEnabled(true);
                 if (at(self, hook, "c", "Frame", 2)) {
                     // Here d is removed ahead of the running place and a comes back behind it.
                     // The pass must neither call c twice nor skip e, and a waits for the
                     // frame-end pass. Later hooks must not use p[3].
                     DestroyNow(p[3]);
                     p[0]->SetEnabled(true);
                 }
             });
             w.RunFrame();
             p[0]->SetEnabled(false);
             p[3]->SetEnabled(false);
             w.RunFrame();
             w.RunFrame();
             w.RunFrame();
         },
         {"b.Frame@2", "c.Frame@2", "e.Frame@2", "a.FrameEnd@2", "b.FrameEnd@2", "c.FrameEnd@2", "e.FrameEnd@2",
          "a.Frame@3", "b.Frame@3", "c.Frame@3", "e.Frame@3", "a.FrameEnd@3", "b.FrameEnd@3", "c.FrameEnd@3",
          "e.FrameEnd@3"}},
    };
    RunFramePassCases(cases, loopHooksFrom2);
}

// A chain of `depth` objects, each with a Marker; the deepest one is returned.
SceneObject& Chain(ObjectTable& table, SceneObject& root, int depth) {
    SceneObject* o = &root;
    // Starts at 1 because root counts as the first object; its Marker is left to the caller. Each
    // value is the object's distance from root, so the last one holds depth - 1.
    for (int i = 1; i < depth; ++i) {
        o = &table.Create("n", o);
        o->Add<Marker>().value = i;
    }
    return *o;
}

TEST(DeepTreeTest, HundredThousandDeepChainForLookupsCopiesAndDestruction) {
    // Deep enough that a walk recursing once per level could use up the call stack.
    constexpr int kDepth = 100'000;
    World w;
    SceneObject& root = w.table.Create("root");
    root.Add<Marker>().value = 0;
    w.AddProbe(root);
    SceneObject& leaf = Chain(w.table, root, kDepth);

    EXPECT_EQ(root.FindAllInChildren<Marker>(true).size(), static_cast<std::size_t>(kDepth));
    EXPECT_EQ(leaf.FindInParents<Marker>()->value, kDepth - 1);
    // The only Probe is on the root, so this search has to climb the whole chain, while the Marker
    // search above ends at the leaf itself.
    EXPECT_EQ(leaf.FindInParents<Probe>(), root.Get<Probe>());
    // "root" gives 4 characters and each of the 99,999 objects below adds 2, a separator and "n":
    // 200,002 in all.
    EXPECT_EQ(leaf.Path().size(), 4 + 2 * static_cast<std::size_t>(kDepth - 1));

    root.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    // Only the root was switched off, yet no Marker is found, because a search without inactive
    // objects goes by the state in the hierarchy.
    EXPECT_TRUE(root.FindAllInChildren<Marker>(false).empty());
    root.SetActive(true);
    EXPECT_TRUE(leaf.ActiveInHierarchy());

    SceneObject& copy = Instantiate(root);
    EXPECT_EQ(copy.FindAllInChildren<Marker>().size(), static_cast<std::size_t>(kDepth));
    // Each chain has 100,000 objects, as many Markers and one Probe, which makes 200,001; the
    // original and its copy make 400,002.
    EXPECT_EQ(w.table.LiveCount(), 2u * (2 * kDepth + 1));
    // Covers both ways of destroying a deep tree: the copy is marked and goes during the next
    // frame, the original goes at once.
    Destroy(&copy);
    w.RunFrame();
    DestroyNow(&root);
    EXPECT_EQ(w.table.LiveCount(), 0u);
    // One more chain is left for the table's own destructor.
    Chain(w.table, w.table.Create("again"), kDepth);
}

}  // namespace
}  // namespace engine::core
