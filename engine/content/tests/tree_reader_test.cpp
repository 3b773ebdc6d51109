/*
 * Runs ReadTree over JSON written in the tests and checks the scene objects, references, hooks and
 * warnings that result. The fixture registers the shared Widget type and owns the object table, so
 * each test starts with an empty table. Refs are file-local ids that are looked up after the tree
 * has been read, which lets a parent point at a child further down. Later tests cover the cleanup
 * after a failed read, copies made with Instantiate, and template instances with overrides.
 */
#include "engine/content/tree_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/content_error.h"
#include "engine/content/placeholder_component.h"
#include "engine/content/tests/support/content_fixtures.h"
#include "engine/content/tests/support/expect_content_error.h"

namespace engine::content {
namespace {

using test_support::LogCapture;
using test_support::Widget;
using ::testing::ElementsAre;

// A widget that logs to a sink the test sets, from its first hook on.
struct Logged : Widget {
    // The sink is set before the base hook runs, since that hook already writes to log; the reader
    // creates the component itself, so the test has no earlier chance to set it.
    void OnAfterRead() override {
        log = Sink();
        Widget::OnAfterRead();
    }
    static std::vector<std::string>*& Sink() {
        static std::vector<std::string>* sink = nullptr;
        return sink;
    }
    BOOST_DESCRIBE_CLASS(Logged, (Widget), (), (), ())
};

struct TreeTest : ::testing::Test {
    TreeTest() { test_support::RegisterFixtures(types); }
    TreeReadResult Read(const std::string& json) { return ReadTree(types, json, "door.tree", table); }
    ContentTypes types;
    core::ObjectTable table;
};

// A root with a widget pointing at its child's widget, at the child object and at an id no one has.
constexpr const char* kDoor = R"({"objects":[
  {"id":1,"name":"Door","layer":5,"tag":"Finish","position":{"x":1,"y":2,"z":3},
   "components":[{"type":"Widget","id":10,"fields":{
       "offset":{"x":4,"y":5,"z":6},"turn":{"x":0,"y":0,"z":0.70710677,"w":0.70710677},"tint":{"r":0.5,"g":0.25,"b":0,"a":1},
       "hits":2147483649,"icon":{"guid":"5f1c0e2a9b7d4e61a3c8f0b2d4e6a8c0","sub":"Open"},
       "fade":{"keys":[{"time":1,"value":0},{"time":0,"value":2,"outSlope":1}]},
       "glow":{"colorKeys":[{"color":{"r":1,"g":0,"b":0,"a":1},"time":0.5}],"alphaKeys":[{"alpha":0.5,"time":1}]},
       "other":{"ref":2},"peer":{"ref":20},"secret":"read",
       "clicked":{"calls":[{"target":{"ref":20},"method":"Press"},{"target":{"ref":20},"method":"Say","text":"hi"}]}}}],
   "children":[{"id":2,"name":"Handle","active":false,
       "components":[{"type":"Widget","id":20,"fields":{"peer":{"ref":99}}},{"type":"Hinge","fields":{"angle":90}}]}]}]})";

TEST_F(TreeTest, ReadsEveryComponentKindAndResolvesRefsInsideTheTree) {
    LogCapture log(core::LogType::Warning);
    const TreeReadResult result = Read(kDoor);
    ASSERT_EQ(result.roots.size(), 1u);
    core::SceneObject& door = *result.roots[0];
    EXPECT_EQ(door.Layer(), 5);
    EXPECT_EQ(door.tag, "Finish");
    EXPECT_EQ(door.localPosition, (math::Vector3{1, 2, 3}));
    auto* widget = door.Get<Widget>();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->offset, (math::Vector3{4, 5, 6}));
    EXPECT_EQ(widget->turn.z, 0.70710677f);
    EXPECT_EQ(widget->tint, (math::Color{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(widget->Secret(), "read");
    // The file gives the keys at time 1 and then 0; they come back sorted by time, and a slope
    // left out reads as 0.
    EXPECT_EQ(widget->fade.keys(), (std::vector<math::CurveKey>{{0, 2, 0, 1}, {1, 0, 0, 0}}));
    // 2147483649 is 2^31 + 2^0, so bits 31 and 0 are set and those two layers are in the set.
    EXPECT_TRUE(widget->hits.Contains(31) && widget->hits.Contains(0) && !widget->hits.Contains(1));
    EXPECT_EQ(widget->icon, (AssetReference{"5f1c0e2a9b7d4e61a3c8f0b2d4e6a8c0", "Open"}));
    ASSERT_EQ(widget->glow.colorKeys().size(), 1u);
    EXPECT_EQ(widget->glow.colorKeys()[0].color, (math::Color{1, 0, 0, 1}));
    EXPECT_EQ(widget->glow.alphaKeys().at(0).alpha, 0.5f);
    core::SceneObject& handle = *door.Children().at(0);
    EXPECT_FALSE(handle.ActiveSelf());
    EXPECT_EQ(widget->other.Get(), &handle);
    EXPECT_EQ(widget->peer.Get(), handle.Get<Widget>());
    ASSERT_EQ(widget->clicked.persistentCount(), 2u);
    EXPECT_EQ(widget->clicked.StoredCalls()[1].target.Get(), handle.Get<Widget>());
    EXPECT_EQ(widget->clicked.StoredCalls()[1].text, std::optional<std::string>("hi"));
    // The dangling ref is none; the unknown type is a placeholder holding its fields.
    EXPECT_EQ(handle.Get<Widget>()->peer, nullptr);
    auto* hinge = handle.Get<PlaceholderComponent>();
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->typeName, "Hinge");
    EXPECT_EQ(hinge->fields.at("angle").as_int64(), 90);
    // The placeholder warning comes first although the dangling ref stands earlier in the file:
    // unknown types are reported while reading, refs only once the whole tree is read.
    EXPECT_THAT(result.warnings, ElementsAre("door.tree: Door/Handle.Hinge: unknown component type \"Hinge\"; kept as a placeholder",
                                             "door.tree: Door/Handle.Widget.peer: no object or component with id 99"));
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(TreeTest, RunsEveryAfterReadHookBeforeAnyCreatedHook) {
    std::vector<std::string> hooks;
    types.Component<Logged>("Logged");
    Logged::Sink() = &hooks;
    Read(R"({"objects":[{"name":"A","components":[{"type":"Logged"}],"children":[{"name":"B","components":[{"type":"Logged"}]}]},
                        {"name":"C","components":[{"type":"Logged"}]},{"name":"D","active":false,"components":[{"type":"Logged"}]}]})");
    // hooks is a local, and the static sink would outlive it.
    Logged::Sink() = nullptr;
    // After-read hooks run in file order, parents before children, and for inactive objects too. D
    // is inactive, so it gets no created hook.
    EXPECT_THAT(hooks, ElementsAre("A.AfterRead", "B.AfterRead", "C.AfterRead", "D.AfterRead", "A.Created", "B.Created",
                                   "C.Created"));
}

TEST_F(TreeTest, RefusesABrokenFileAndLeavesNothingLoaded) {
    std::string manyObjects = R"({"objects":[)";
    // The loop runs to kMaxObjects inclusive, which gives 100001 objects, one over the limit.
    for (std::size_t i = 0; i <= kMaxObjects; ++i) manyObjects += i == 0 ? "{}" : ",{}";
    manyObjects += "]}";
    std::string closing;
    for (int i = 0; i < 40; ++i) closing += "]}";
    std::string deep = R"({"objects":[)";
    // Each step adds an object and an array, so 40 steps and the outer pair give 82 levels, over
    // the limit of 64.
    for (int i = 0; i < 40; ++i) deep += R"({"children":[)";
    deep += closing + "]}";
    struct Case {
        std::string json;
        const char* message;
    };
    // In the cases with a bad name, objects already exist when the error comes, so they exercise
    // the cleanup. The \xff byte is appended as an ordinary literal because a raw string does not
    // read escapes.
    const Case cases[] = {
        {manyObjects, "door.tree: more objects than the limit of 100000"},
        {deep, "door.tree: nesting is deeper than the limit of 64 levels"},
        {std::string(R"({"objects":[{"name":"ok","components":[{"type":"Widget"}]},{"name":"bad)") + "\xff\"}]}",
         "door.tree: name: invalid UTF-8 in a text"},
        // The instance's own name fails after its template's objects were built.
        {std::string(R"({"objects":[{"template":"door.tree","name":"a)") + "\xff\"}]}", "door.tree: name: invalid UTF-8 in a text"},
        {R"({"objects":{}})", "door.tree: a tree file is an object with an \"objects\" array"},
        {R"([1,2])", "door.tree: a tree file is an object with an \"objects\" array"},
    };
    for (const Case& c : cases) {
        test_support::ExpectContentError(
            [&] { ReadTree(types, c.json, "door.tree", table, nullptr, [](std::string_view) { return std::string(kDoor); }); },
            c.message);
        // The table is shared by the cases, so an object left over from one would also fail the
        // ones after it.
        EXPECT_TRUE(table.Roots(core::ObjectTable::DefaultScene()).empty()) << c.message;
        EXPECT_EQ(table.LiveCount(), 0u) << c.message;
    }
}

TEST_F(TreeTest, CopiesReadTemplatesByTheirDescribedFields) {
    core::SceneObject& outside = table.Create("Outside");
    // T's widget points at the child object, at itself and, through its event, at the child's
    // widget, so a copy has three kinds of inner reference to redirect.
    const TreeReadResult result = Read(R"({"objects":[{"name":"T","components":[{"type":"Widget","id":5,"enabled":false,
        "fields":{"other":{"ref":2},"peer":{"ref":5},"clicked":{"calls":[{"target":{"ref":6},"method":"Press"}]}}}],
        "children":[{"id":2,"name":"Child","components":[{"type":"Widget","id":6}]}]}]})");
    core::SceneObject& source = *result.roots[0];
    auto& widget = *source.Get<Widget>();
    widget.runtimeOnly = 5;
    core::SceneObject& copy = core::Instantiate(source);
    auto& copied = *copy.Get<Widget>();
    core::SceneObject& child = *copy.Children().at(0);
    EXPECT_EQ(copied.other.Get(), &child);
    EXPECT_EQ(copied.peer.Get(), &copied);
    EXPECT_EQ(copied.clicked.StoredCalls().at(0).target.Get(), child.Get<Widget>());
    // runtimeOnly is not in the described list, so the 5 set above stays behind; enabled is
    // carried over though it is not in that list either.
    EXPECT_EQ(copied.runtimeOnly, 0);
    EXPECT_FALSE(copied.enabled());
    // A reference to an object outside the copied tree is kept.
    widget.other = &outside;
    EXPECT_EQ(core::Instantiate(source).Get<Widget>()->other.Get(), &outside);
}

TEST_F(TreeTest, ReadsTemplateInstancesWithOneLevelOverrides) {
    // A name with no template gives nullopt, which the reader turns into a warning and a left-out
    // instance, not an error.
    const TemplateSource templates = [](std::string_view name) -> std::optional<std::string> {
        if (name == "nested.template") return R"({"objects":[{"template":"lamp.template"}]})";
        if (name != "lamp.template") return std::nullopt;
        return R"({"objects":[{"id":1,"name":"Lamp","components":[{"type":"Widget","fields":{"other":{"ref":2},
            "clicked":{"calls":[{"target":{"ref":2},"method":"Say"},{"method":"Say"}]}}}],
            "children":[{"id":2,"name":"Bulb","components":[{"type":"Widget"}]}]}]})";
    };
    // Ids 1 and 2 belong to lamp.template and 7 to the room, and the refs inside the overrides are
    // looked up among the room's ids.
    const TreeReadResult result = ReadTree(types, R"({"objects":[{"id":7,"name":"Room","children":[
        {"template":"lamp.template","name":"Left","position":{"x":2,"y":0,"z":0},
         "overrides":{"Widget.offset":{"x":9,"y":9,"z":9},"Widget.peer":{"ref":7},
                      "Widget.clicked":{"calls":[{"target":{"ref":7},"method":"Press"}]},"Widget.tint.r":0,"Bulb/Widget.offset":{}}},
        {"template":"missing.template"},{"template":"nested.template"}]}]})", "room.scene", table, nullptr, templates);
    core::SceneObject& left = *result.roots.at(0)->Children().at(0);
    EXPECT_EQ(left.name, "Left");
    EXPECT_EQ(left.localPosition, (math::Vector3{2, 0, 0}));
    auto& widget = *left.Get<Widget>();
    EXPECT_EQ(widget.offset, (math::Vector3{9, 9, 9}));
    EXPECT_EQ(widget.tint, (math::Color{1, 1, 1, 1}));
    // The template's own ids name its objects; the instance file's ids name the file's.
    EXPECT_EQ(widget.other.Get(), left.Children().at(0));
    // A ref to the wrong kind resolves to null and adds no warning to the list below.
    EXPECT_EQ(widget.peer.Get(), nullptr) << "7 is an object, not a widget";
    // An overridden event holds the override's listeners only.
    ASSERT_EQ(widget.clicked.persistentCount(), 1u);
    EXPECT_EQ(widget.clicked.StoredCalls()[0].method, "Press");
    // Of the three entries under Room only Left is built: the missing template is left out and the
    // nested one gives no object.
    EXPECT_EQ(result.roots.at(0)->Children().size(), 1u);
    // A template is read with a context of its own, so the last warning stands under the
    // template's name and not under room.scene.
    EXPECT_THAT(result.warnings,
                ElementsAre("room.scene: Room/Left.Widget.tint.r: an override names a component type and one of its "
                            "fields; a deeper one is refused",
                            "room.scene: Room/Left.Bulb/Widget.offset: an override names a component type and one of "
                            "its fields; a deeper one is refused",
                            "room.scene: Room: no template \"missing.template\"; the instance is left out",
                            "nested.template: a template instance inside a template is not read"));
    // A root is kept inactive while the file is read and gets its own flag at the end, so the
    // instance below Room is active once ReadTree returns.
    EXPECT_TRUE(widget.Owner().ActiveInHierarchy());
}

}  // namespace
}  // namespace engine::content
