#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object_ref.h"
#include "engine/core/object_table.h"

namespace engine::core {
namespace {

// Records every hook as "Hook@frame" into a shared log; optional actions run inside hooks.
struct Probe : Component {
    std::vector<std::string>* log = nullptr;
    const int* frame = nullptr;
    std::function<void(Probe&)> onFrame;
    std::function<void(Probe&)> onStart;

    void Note(const char* hook) { log->push_back(std::string(hook) + "@" + std::to_string(*frame)); }
    void OnAfterRead() override { Note("AfterRead"); }
    void OnCreated() override { Note("Created"); }
    void OnEnabled() override { Note("Enabled"); }
    void OnDisabled() override { Note("Disabled"); }
    void OnStart() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void OnFrame() override {
        Note("Frame");
        if (onFrame) onFrame(*this);
    }
    void OnFrameEnd() override { Note("FrameEnd"); }
    void OnDestroying() override { Note("Destroying"); }
};

struct World {
    ObjectTable table;
    std::vector<std::string> log;
    int frame = 0;

    Probe& AddProbe(SceneObject& o, bool enabled = true) {
        Probe prototype;
        prototype.log = &log;
        prototype.frame = &frame;
        prototype.SetEnabled(enabled);
        return o.Add<Probe>(prototype);
    }
    void RunFrame() {
        table.RunStartHooks();
        table.RunFrameHooks();
        table.RunFrameEndHooks();
        table.FlushDestroyed();
        ++frame;
    }
};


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
             w.AddProbe(w.table.Create("a"));
             w.RunFrame();
             w.RunFrame();
         },
         {"AfterRead@0", "Created@0", "Enabled@0", "Start@0", "Frame@0", "FrameEnd@0", "Frame@1", "FrameEnd@1"}},
        {"under an inactive parent, then the parent activated",
         [](World& w) {
             SceneObject& parent = w.table.Create("p");
             parent.SetActive(false);
             w.AddProbe(w.table.Create("c", &parent));
             w.RunFrame();
             parent.SetActive(true);
             w.RunFrame();
         },
         {"AfterRead@0", "Created@1", "Enabled@1", "Start@1", "Frame@1", "FrameEnd@1"}},
        {"added disabled, then enabled",
         [](World& w) {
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
             o.SetActive(false);
             w.RunFrame();
             o.SetActive(true);
             w.RunFrame();
         },
         {"AfterRead@0", "Created@0", "Enabled@0", "Start@0", "Frame@0", "FrameEnd@0", "Disabled@1",
          "Enabled@2", "Frame@2", "FrameEnd@2"}},
        {"destroyed during its own frame hook",
         [](World& w) {
             Probe& p = w.AddProbe(w.table.Create("a"));
             p.onFrame = [](Probe& self) { Destroy(&self.Owner()); };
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
             w.log.push_back("returned");
             w.RunFrame();
         },
         {"AfterRead@1", "Created@1", "Enabled@1", "returned", "Start@1", "Frame@1", "Frame@1", "FrameEnd@1",
          "FrameEnd@1"}},
    };
    for (const Case& c : cases) {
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
    SetDeadObjectThrower(previous);

    SceneObject& second = w.table.Create("b");
    SceneObject& third = w.table.Create("c");
    EXPECT_TRUE(second.Slot() == slot || third.Slot() == slot);
    EXPECT_TRUE(object == nullptr) << "a new object in the reused slot does not revive the old ref";
}

}  // namespace
}  // namespace engine::core
