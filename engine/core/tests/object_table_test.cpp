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
    std::unique_ptr<int> handle = std::make_unique<int>(1);
};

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
        SceneObject& copy = Instantiate(source, &parent, c.keepWorldPose);
        EXPECT_EQ(copy.Parent(), &parent) << c.name;
        ExpectNear(copy.LocalToWorld(), c.expected, c.name);
        ASSERT_EQ(copy.Children().size(), 1u) << c.name;
        ExpectNear(copy.Children()[0]->LocalToWorld(),
                   c.expected * Matrix4x4::Compose(child.localPosition, child.localRotation, child.localScale), c.name);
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
    for (const char* name : {"x", "y", "z"}) w.table.Create(name, &source).Add<Marker>().value = name[0];
    source.Children()[1]->SetActive(false);
    source.Get<Marker>()->SetEnabled(false);

    SceneObject& copy = Instantiate(source);
    EXPECT_EQ(copy.name, "tpl");
    EXPECT_EQ(copy.tag, "Enemy");
    EXPECT_EQ(copy.Layer(), 5);
    EXPECT_TRUE(copy.notSaved);
    EXPECT_EQ(copy.Scene(), ObjectTable::DefaultScene());
    ASSERT_EQ(copy.Components().size(), 1u) << "a component without a copy is left out";
    EXPECT_EQ(copy.Get<Marker>()->value, 7);
    EXPECT_FALSE(copy.Get<Marker>()->enabled());
    std::string order;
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
        if (test_support::Is(hook, "AfterRead") && self.Owner().Parent() != nullptr) DestroyNow(&self.Owner());
    });
    ObjectRef<SceneObject> copy(&Instantiate(source, &parent));
    EXPECT_TRUE(copy == nullptr);
    EXPECT_TRUE(parent.Children().empty());
    w.RunFrame();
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
    moved.KeepAcrossSceneLoads();
    w.RunFrame();
    w.log.clear();

    w.table.DestroyScene(ObjectTable::DefaultScene());
    w.RunFrame();
    EXPECT_EQ(w.log, (std::vector<std::string>{"house.Disabled@1", "house.Destroying@1", "Global scripts.Frame@1",
                                               "Global scripts.FrameEnd@1"}));
    EXPECT_TRUE(w.table.Roots(ObjectTable::DefaultScene()).empty());
    const auto& kept = w.table.Roots(ObjectTable::KeptScene());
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
    parent.SetActive(false);
    SceneObject& child = w.table.Create("child", &parent);
    w.AddProbe(child, true, [](Probe& self, const char* hook) {
        if (test_support::Is(hook, "Enabled")) DestroyNow(&self.Owner());
    });
    child.KeepAcrossSceneLoads();
    EXPECT_TRUE(w.table.Roots(ObjectTable::KeptScene()).empty());
    EXPECT_EQ(w.table.Roots(ObjectTable::DefaultScene()), std::vector<SceneObject*>{&parent});
    EXPECT_EQ(w.table.LiveCount(), 1u);
}

TEST(SceneTest, MadeScenesTakeNewRootsAndDestroyApart) {
    World w;
    const SceneHandle level = w.table.CreateScene();
    EXPECT_NE(level, ObjectTable::KeptScene());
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
    w.table.MoveToScene(moved, level);
    EXPECT_EQ(moved.Scene(), level);
    EXPECT_NEAR(moved.Position().x, 3, 1e-6) << "becomes a root keeping its world pose";
    w.RunFrame();
    w.log.clear();

    w.table.DestroyScene(level);
    EXPECT_EQ(w.log, (std::vector<std::string>{"house.Disabled@1", "house.Destroying@1", "house.Disabled@1",
                                               "house.Destroying@1"}));
    EXPECT_TRUE(w.table.Roots(level).empty());
    EXPECT_EQ(w.table.Roots(ObjectTable::DefaultScene()), std::vector<SceneObject*>{&other});
    EXPECT_EQ(w.table.Scenes().size(), 3u);
}

// Frame hooks defined publicly, privately, by a base class, or not at all.
struct Counts : Component {
    int* frames = nullptr;
    int* ends = nullptr;
};
struct PublicHooks : Counts {
    void OnFrame() override { ++*frames; }
    void OnFrameEnd() override { ++*ends; }
};
class PrivateHooks : public Counts {
    void OnFrame() override { ++*frames; }
    void OnFrameEnd() override { ++*ends; }
};
struct InheritedHooks : PublicHooks {};
struct NoHooks : Counts {};

TEST(FramePassTest, EveryDefinedFrameHookIsCalledHoweverItIsDeclared) {
    struct Case {
        const char* name;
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
        counts.frames = &frames;
        counts.ends = &ends;
        SceneObject& copy = Instantiate(source);
        w.RunFrame();
        EXPECT_EQ(frames, c.expected) << c.name << ": the object and its copy";
        EXPECT_EQ(ends, c.expected) << c.name;
        DestroyNow(&copy);
        w.RunFrame();
        EXPECT_EQ(frames, c.expected + c.expected / 2) << c.name << ": a destroyed copy gets no more";
    }
}

// Which frame hooks a frame pass calls, and in which order, when components start out of their
// attachment order or change state during the pass. Only the frame hooks are logged.
TEST(FramePassTest, CallsTheLiveHooksInAttachmentOrderAsTheyStandAtTheirTurn) {
    using test_support::Is;
    struct Case {
        const char* name;
        // Sets up the probes and runs frames; what it logs after clearing the log counts.
        std::function<void(World&, std::vector<Probe*>&)> script;
        std::vector<std::string> expected;
    };
    // Three probes a, b, c attached in that order to one object; `enabled` says which start enabled.
    auto three = [](World& w, std::vector<Probe*>& p, std::vector<bool> enabled,
                    std::function<void(Probe&, const char*)> reactOfA = {}) {
        SceneObject& o = w.table.Create("o");
        const char* labels[] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i) {
            p.push_back(&w.AddProbe(o, enabled[static_cast<std::size_t>(i)], i == 0 ? reactOfA : nullptr, labels[i]));
        }
    };
    auto framesOnly = [](const std::vector<std::string>& log) {
        std::vector<std::string> frames;
        for (const auto& line : log) {
            if (line.find(".Frame@") != std::string::npos) frames.push_back(line);
        }
        return frames;
    };
    const Case cases[] = {
        {"started later than the one attached after it: still called before it",
         [&](World& w, std::vector<Probe*>& p) {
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
             DestroyNow(p[1]);
             w.log.clear();
             w.RunFrame();
             w.RunFrame();
         },
         {"a.Frame@1", "c.Frame@1", "a.Frame@2", "c.Frame@2"}},
    };
    for (const Case& c : cases) {
        World w;
        std::vector<Probe*> probes;
        c.script(w, probes);
        EXPECT_EQ(framesOnly(w.log), c.expected) << c.name;
    }
}

// A chain of `depth` objects, each with a Marker; the deepest one is returned.
SceneObject& Chain(ObjectTable& table, SceneObject& root, int depth) {
    SceneObject* o = &root;
    for (int i = 1; i < depth; ++i) {
        o = &table.Create("n", o);
        o->Add<Marker>().value = i;
    }
    return *o;
}

TEST(DeepTreeTest, HundredThousandDeepChainForLookupsCopiesAndDestruction) {
    constexpr int kDepth = 100'000;
    World w;
    SceneObject& root = w.table.Create("root");
    root.Add<Marker>().value = 0;
    w.AddProbe(root);
    SceneObject& leaf = Chain(w.table, root, kDepth);

    EXPECT_EQ(root.FindAllInChildren<Marker>(true).size(), static_cast<std::size_t>(kDepth));
    EXPECT_EQ(leaf.FindInParents<Marker>()->value, kDepth - 1);
    EXPECT_EQ(leaf.FindInParents<Probe>(), root.Get<Probe>());
    EXPECT_EQ(leaf.Path().size(), 4 + 2 * static_cast<std::size_t>(kDepth - 1));

    root.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_TRUE(root.FindAllInChildren<Marker>(false).empty());
    root.SetActive(true);
    EXPECT_TRUE(leaf.ActiveInHierarchy());

    SceneObject& copy = Instantiate(root);
    EXPECT_EQ(copy.FindAllInChildren<Marker>().size(), static_cast<std::size_t>(kDepth));
    EXPECT_EQ(w.table.LiveCount(), 2u * (2 * kDepth + 1));
    Destroy(&copy);
    w.RunFrame();
    DestroyNow(&root);
    EXPECT_EQ(w.table.LiveCount(), 0u);
    // One more chain is left for the table's own destructor.
    Chain(w.table, w.table.Create("again"), kDepth);
}

}  // namespace
}  // namespace engine::core
