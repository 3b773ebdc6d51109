/*
 * Steps a real frame loop over scenes from a temporary build archive and from bundles, then checks
 * hook order, the active scene and error texts. ScenesWorld writes the files and builds the scene
 * services on top of World. Scene files carry PhaseProbe components, which append to the shared
 * events list; the tests clear that list before the step they want to observe. LoadAsync hands
 * back an op and a scene object at once, and the outcome is known only after the loop has been
 * stepped until the op is done.
 */
#include "engine/assets/scenes.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/assets/bundle.h"
#include "engine/assets/tests/support/assets_world.h"
#include "engine/content/asset_source.h"

namespace engine::assets {
namespace {

// Loads the text asset its field "note" names as it is read.
class NoteReader : public core::Component {
public:
    content::AssetReference note;
    // The tests tell a reference that was not loaded from one that was by this default still being
    // here.
    std::string text = "unread";
    BOOST_DESCRIBE_CLASS(NoteReader, (), (note, text), (), ())
};

}  // namespace
}  // namespace engine::assets

namespace engine::content {
template <>
struct FieldCodec<assets::NoteReader> {
    // The reference is read first, because LoadReferenced looks up the asset by the guid now in
    // out.note. When there is nothing to load, out.text keeps its default.
    static void Read(const boost::json::value& json, assets::NoteReader& out, ReadContext& context) {
        ReadValue(json.at("note"), out.note, context);
        LoadReferenced(out.note, "note", out.text, context);
    }
};
}  // namespace engine::content

namespace engine::assets {
namespace {

using test_support::World;

// Global, so that probes made by the scene loader can reach it. ScenesWorld's constructor clears
// it, so entries from one test do not show up in the next.
std::vector<std::string> events;

// Notes its created and destroying hooks with the phase they ran in.
class PhaseProbe : public core::Component {
public:
    std::string label;
    void OnCreated() override { Note("Created"); }
    void OnDestroying() override { Note("Destroying"); }
    BOOST_DESCRIBE_CLASS(PhaseProbe, (), (label), (), ())

private:
    void Note(const char* hook) const {
        // The label comes from the scene file, so it must be filled in before OnCreated runs.
        // Label "boot", created while the current phase is 0, gives "boot.Created@0".
        events.push_back(label + "." + hook + "@" + std::to_string(Phase()));
    }
    static int Phase();
};

// Points at the loop of the living ScenesWorld. Its destructor body nulls this before members and
// the World base are destroyed, so a hook run during that teardown notes -1 instead of reading a
// loop that is going away.
loop::FrameLoop* current = nullptr;
int PhaseProbe::Phase() { return current != nullptr ? current->CurrentPhase() : -1; }

// The name is pasted into the JSON unescaped, as both the object's name and the probe's label, so
// it must hold no quotes or backslashes.
std::string SceneFile(const std::string& root) {
    return R"({"objects":[{"id":1,"name":")" + root + R"(","components":[{"type":"PhaseProbe","id":2,"fields":{"label":")" +
           root + R"("}}]}]})";
}

constexpr const char* kGuid = "5d2c7a1e9b0f4c3d8e6a2b1c0d9e8f7a";

struct ScenesWorld : World {
    // Declared in the order they build on each other. Destruction runs in reverse, so home and
    // scenes go before builtIn, and all three before World's loop, store and folder.
    std::unique_ptr<BuiltIn> builtIn;
    std::unique_ptr<Scenes> scenes;
    std::shared_ptr<Bundle> home;

    ScenesWorld() {
        events.clear();
        current = &loop;
        types.Component<PhaseProbe>("PhaseProbe");
        // The first list holds assets, the second scenes. The order in project.json sets the build
        // indices: Boot is 0, Town is 1. Broken.scene is in the archive but not in that list, and
        // its JSON stops inside an array.
        WriteBundle(folder / "resources.zip",
                    {{{"project.json", "project", R"({"scenes":["Scenes/Boot.scene","Scenes/Town.scene"]})"}},
                     {{"Scenes/Boot.scene", SceneFile("boot")}, {"Scenes/Town.scene", SceneFile("town")},
                      {"Scenes/Broken.scene", "{\"objects\": ["}}},
                    true, EntryNames::Nested);
        Write("home.b", {{}, {{kGuid, SceneFile("home")}}});
        builtIn = std::make_unique<BuiltIn>(store, folder.path());
        scenes = std::make_unique<Scenes>(loop, store, *builtIn);
        home = Bundle::Open(store, folder / "home.b", 0);
    }
    ~ScenesWorld() { current = nullptr; }

    // For loads that should succeed. It uses EXPECT because gtest's ASSERT macros need a function
    // returning void, so the test goes on after a failure here.
    std::shared_ptr<SceneInfo> Load(SceneLoad load) {
        EXPECT_TRUE(StepUntilDone(*load.op));
        EXPECT_EQ(load.op->error(), "") << load.scene->path();
        return load.scene;
    }
};

// Built from the enum, so the expected events follow the phase's value if the enum is reordered.
const std::string kPhase4 = "@" + std::to_string(static_cast<int>(loop::Phase::SceneActivation));

TEST(ScenesTest, AnAdditiveLoadRisesToOneKeepsTheActiveSceneAndMakesObjectsInTheActivationPhase) {
    ScenesWorld w;
    const auto boot = w.Load(w.scenes->LoadAsync(0, SceneLoadMode::Single));
    EXPECT_EQ(boot->name(), "Boot");
    EXPECT_EQ(boot->path(), "Scenes/Boot.scene");
    EXPECT_EQ(boot->buildIndex(), 0) << "index 0 is the boot scene";
    EXPECT_EQ(w.scenes->active(), boot);

    // The reading thread waits until the first samples are taken.
    std::promise<void> go;
    // Queued before LoadAsync, so the gate stands ahead of the scene's read. The shared future
    // keeps the lambda copyable; a plain std::future would make it move-only.
    w.store.Background([gate = go.get_future().share()] { gate.wait(); });
    const SceneLoad load = w.scenes->LoadAsync(kGuid, SceneLoadMode::Additive);
    EXPECT_TRUE(load.scene->valid());
    EXPECT_FALSE(load.scene->loaded());
    // Sample 0 is taken before any frame and sample 1 after one frame with the gate still shut, so
    // the check on progress[1] does not depend on thread timing.
    std::vector<float> progress{load.op->progress()};
    w.loop.Step({});
    progress.push_back(load.op->progress());
    go.set_value();
    // Stepped by hand rather than with StepUntilDone, to sample the progress after each frame.
    while (!load.op->done()) {
        w.loop.Step({});
        progress.push_back(load.op->progress());
    }
    EXPECT_EQ(load.op->error(), "");
    EXPECT_EQ(progress[1], 0.0f) << "nothing is made before the file is read";
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The list was last cleared in the constructor, so the boot scene's entry is still in front.
    EXPECT_EQ(events, (std::vector<std::string>{"boot.Created" + kPhase4, "home.Created" + kPhase4}));
    EXPECT_EQ(w.scenes->active(), boot);

    const auto home = load.scene;
    EXPECT_TRUE(home->loaded());
    EXPECT_EQ(home->buildIndex(), -1);
    EXPECT_EQ(w.scenes->FindByPath(kGuid), home);
    EXPECT_EQ(w.scenes->FindByName(kGuid), home) << "a bundle scene is named by its GUID";
    ASSERT_EQ(home->Roots().size(), 1u);
    EXPECT_EQ(home->Roots()[0]->name, "home");
    EXPECT_EQ(w.scenes->Loaded(), (std::vector<std::shared_ptr<SceneInfo>>{boot, home}));
    // Home was loaded last, yet the new root lands in boot: an additive load does not change where
    // new objects go.
    EXPECT_EQ(w.table.Create("made later").Scene(), boot->handle()) << "new roots go to the active scene";

    events.clear();
    const auto unload = w.scenes->UnloadAsync(home);
    ASSERT_TRUE(w.StepUntilDone(*unload));
    EXPECT_EQ(unload->error(), "");
    EXPECT_EQ(events, std::vector<std::string>{"home.Destroying" + kPhase4});
    EXPECT_FALSE(home->loaded());
    EXPECT_FALSE(home->valid());
    EXPECT_TRUE(home->Roots().empty());
    EXPECT_EQ(w.scenes->FindByPath(kGuid), nullptr);
    // The SceneInfo outlives its scene through the shared pointer, so it can be passed again. The
    // second unload still yields an op, which ends with an error.
    const auto again = w.scenes->UnloadAsync(home);
    ASSERT_TRUE(w.StepUntilDone(*again));
    EXPECT_EQ(again->error(), "Scene " + std::string(kGuid) + " is not loaded");
}

TEST(ScenesTest, ASingleLoadUnloadsEverySceneButTheKeptOne) {
    ScenesWorld w;
    const auto boot = w.Load(w.scenes->LoadAsync("Scenes/Boot.scene", SceneLoadMode::Single));
    core::SceneObject& global = w.table.Create("Global scripts");
    // Boot is active, so the object starts out as one of its roots and would go with it. Keeping
    // it moves it to KeptScene(), where the last check finds it.
    global.KeepAcrossSceneLoads();
    const auto town = w.Load(w.scenes->LoadAsync(1, SceneLoadMode::Additive));
    events.clear();
    const auto home = w.Load(w.scenes->LoadAsync(kGuid, SceneLoadMode::Single));
    // The old scenes go in the order they were loaded, and both are gone before the first object
    // of the new one is created.
    EXPECT_EQ(events, (std::vector<std::string>{"boot.Destroying" + kPhase4, "town.Destroying" + kPhase4,
                                                "home.Created" + kPhase4}));
    EXPECT_FALSE(boot->loaded());
    EXPECT_FALSE(town->loaded());
    EXPECT_EQ(w.scenes->Loaded(), std::vector<std::shared_ptr<SceneInfo>>{home});
    EXPECT_EQ(w.scenes->active(), home);
    EXPECT_TRUE(global.IsAlive());
    EXPECT_EQ(w.table.Roots(core::ObjectTable::KeptScene()), std::vector<core::SceneObject*>{&global});
}

TEST(ScenesTest, AFailedLoadLeavesNothingAndNamesWhy) {
    ScenesWorld w;
    struct Case {
        SceneLoad load;
        std::string message;
    };
    // Started while the bundle is open and cut off before any frame runs, so it fails midway. The
    // later load of the same GUID starts after the unload and fails because the scene is not
    // found, with a different message.
    const SceneLoad cut = w.scenes->LoadAsync(kGuid, SceneLoadMode::Additive);
    w.home->Unload(true);
    const Case cases[] = {
        {cut, "home.b: unloaded during the load of " + std::string(kGuid)},
        {w.scenes->LoadAsync("Scenes/Nowhere.scene", SceneLoadMode::Additive),
         "Scene Scenes/Nowhere.scene is not in the build or an open bundle"},
        {w.scenes->LoadAsync(kGuid, SceneLoadMode::Additive),
         "Scene " + std::string(kGuid) + " is not in the build or an open bundle"},
        {w.scenes->LoadAsync(7, SceneLoadMode::Single), "Scene #7 is not in the build or an open bundle"},
        {w.scenes->LoadAsync("Scenes/Broken.scene", SceneLoadMode::Additive), "Scenes/Broken.scene"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(w.StepUntilDone(*c.load.op));
        // A substring match, so the text around the expected part is not pinned; for Broken.scene
        // only the path has to appear.
        EXPECT_NE(c.load.op->error().find(c.message), std::string::npos) << c.load.op->error();
        EXPECT_FALSE(c.load.scene->valid());
        EXPECT_FALSE(c.load.scene->loaded());
    }
    EXPECT_TRUE(w.scenes->Loaded().empty());
    EXPECT_EQ(w.scenes->active(), nullptr);
    // Counts live objects in the whole table, so a half-built scene would show up here even if it
    // were missing from Loaded().
    EXPECT_EQ(w.table.LiveCount(), 0u);
}

TEST(ScenesTest, ABundlesSceneIsItsFirstScenePathAndABundleWithoutScenesHasNone) {
    ScenesWorld w;
    const auto home = w.Load(w.scenes->LoadAsync(*w.home, SceneLoadMode::Additive));
    EXPECT_EQ(home->path(), kGuid);
    // One asset and an empty scene list. The load still returns an op and a scene object; the
    // refusal arrives through the op's error.
    w.Write("assets.b", {{{"a", "text", "x"}}, {}});
    const auto assets = Bundle::Open(w.store, w.folder / "assets.b", 0);
    const SceneLoad none = w.scenes->LoadAsync(*assets, SceneLoadMode::Additive);
    ASSERT_TRUE(w.StepUntilDone(*none.op));
    EXPECT_EQ(none.op->error(), "Bundle assets.b is not a scene bundle");
    EXPECT_FALSE(none.scene->valid());
}

TEST(ScenesTest, TheBootSceneIsTheLoopsFirstScene) {
    ScenesWorld w;
    w.scenes->UseBootScene();
    std::vector<std::string> seenAfter;
    // Copies the events at the moment the hook runs, which shows that the boot scene's objects
    // already exist by then. Reading the list after Start() would not prove that order.
    w.loop.startHooks.AfterFirstScene([&] { seenAfter = events; });
    w.loop.Start();
    EXPECT_EQ(seenAfter, std::vector<std::string>{"boot.Created@0"});
    ASSERT_NE(w.scenes->active(), nullptr);
    EXPECT_EQ(w.scenes->active()->name(), "Boot");
}

TEST(ScenesTest, ASceneLoadGivesItsComponentsTheAssetsTheyReferToFromTheOpenBundles) {
    ScenesWorld w;
    // Has to be registered before the scene is loaded, since the file names the type.
    w.types.Component<NoteReader>("NoteReader");
    const std::string notes = "6e1d0c9b8a7f4e3d2c1b0a9f8e7d6c5b";
    w.Write("notes.b", {{{"aa01", "text", "from the notes"}, {"aa02", "counted", "a count"}, {"aa03", "counted", "throw"}}, {}});
    const auto bundle = Bundle::Open(w.store, w.folder / "notes.b", 0);
    std::string objects;
    // The roots keep this order, so text(0) to text(3) below match these guids. "ffff" is in no
    // bundle, and the bytes of "aa03" make the "counted" decoder throw.
    for (const char* guid : {"aa01", "ffff", "aa02", "aa03"}) {
        objects += std::string(objects.empty() ? "" : ",") + R"({"name":")" + guid +
                   R"(","components":[{"type":"NoteReader","fields":{"note":{"guid":")" + guid + R"("}}}]})";
    }
    w.Write("reader.b", {{}, {{notes, R"({"objects":[)" + objects + "]}"}}});
    const auto reader = Bundle::Open(w.store, w.folder / "reader.b", 0);
    // Load expects an empty error, so this also checks that the three references that cannot be
    // filled do not fail the scene.
    const auto scene = w.Load(w.scenes->LoadAsync(notes, SceneLoadMode::Additive));
    ASSERT_EQ(scene->Roots().size(), 4u);
    const auto text = [&](std::size_t i) { return scene->Roots()[i]->Get<NoteReader>()->text; };
    EXPECT_EQ(text(0), "from the notes") << "found in another open bundle";
    // No bundle holds it; it holds another kind; its decoder refuses it: warned, the field kept.
    EXPECT_EQ(text(1), "unread");
    EXPECT_EQ(text(2), "unread");
    EXPECT_EQ(text(3), "unread");

    // The same file read outside a scene load keeps the reference only.
    const auto read = content::ReadTree(w.types, R"({"objects":[)" + objects + "]}", "loose", w.table);
    EXPECT_EQ(read.roots[0]->Get<NoteReader>()->text, "unread");
    EXPECT_EQ(read.roots[0]->Get<NoteReader>()->note.guid, "aa01");
    // Even "ffff" draws no warning here, because no lookup is tried.
    EXPECT_TRUE(read.warnings.empty());
}

}  // namespace
}  // namespace engine::assets
