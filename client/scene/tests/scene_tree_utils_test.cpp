/*
 * Checks the helpers that list, destroy, reset and search scene objects, using small trees built
 * for each test. Destroy requests made through the helpers are completed by an explicit flush, so
 * the tests flush before they look at what is left. The search test also watches log output: the
 * fixture installs a logger that keeps its entries in memory and takes it out again afterwards.
 * Expected results are ordered lists, so the order of the walk is checked along with its contents.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/scene/scene_node_utils.h"
#include "client/scene/scene_utils.h"
#include "client/scene/tests/support/scene_world.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"

namespace tamrows::client {
namespace {

using engine::core::SceneObject;

// Two empty component types, so that a search by type has something to find and something to pass
// over.
struct Marker final : engine::core::Component {};
struct OtherMarker final : engine::core::Component {};

class SceneTreeUtilsTest : public testing::SceneWorldTest {
protected:
    void SetUp() override {
        SceneWorldTest::SetUp();
        korv::Logger::SetCurrent(logger);
    }
    void TearDown() override {
        // The current logger is shared by all code in the process, so it is cleared here;
        // otherwise later tests would go on writing into this test's logger. The steps undo SetUp
        // in reverse order.
        korv::Logger::SetCurrent(nullptr);
        SceneWorldTest::TearDown();
    }
    // A root with children named C0 ... C<count - 1>.
    SceneObject& Tree(int count) {
        SceneObject& root = Create("Root");
        // Children are created in index order, so at first C3 is the child at index 3. The filter
        // test relies on this.
        for (int index = 0; index < count; ++index) Create("C" + std::to_string(index), &root);
        return root;
    }
    static std::vector<std::string> Names(const std::vector<SceneObject*>& nodes) {
        std::vector<std::string> names;
        for (const SceneObject* node : nodes) names.push_back(node->name);
        return names;
    }
    // Ends the frame's destruction.
    void Flush() { table().FlushDestroyed(); }

    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
};

TEST_F(SceneTreeUtilsTest, DestroyAllChildWalksFromTheLastChildAndKeepsWhatTheFilterRefuses) {
    struct Case {
        const char* name;
        bool withFilter;
        std::vector<std::string> kept;
    };
    // Of the indexes 0 to 4 the filter accepts 0, 2 and 4, which leaves C1 and C3. Without a
    // filter nothing is kept.
    const Case cases[] = {
        {"even indexes only", true, {"C1", "C3"}},
        {"no filter", false, {}},
    };
    for (const Case& c : cases) {
        SceneObject& root = Tree(5);
        std::vector<int> asked;
        std::vector<std::string> askedNames;
        if (c.withFilter) {
            // The filter returns true to destroy a child and false to keep it. It also records its
            // arguments, so the order of the calls can be checked after the walk.
            SceneNodeUtils::DestroyAllChild(root, [&](SceneObject& child, int index) {
                asked.push_back(index);
                askedNames.push_back(child.name);
                return index % 2 == 0;
            });
            EXPECT_EQ(asked, (std::vector<int>{4, 3, 2, 1, 0})) << c.name;
            // Each index still names the child it named before the walk began.
            EXPECT_EQ(askedNames, (std::vector<std::string>{"C4", "C3", "C2", "C1", "C0"})) << c.name;
        } else {
            SceneNodeUtils::DestroyAllChild(root);
        }
        Flush();
        EXPECT_EQ(Names(SceneUtils::GetAllChildren(root)), c.kept) << c.name;
        SceneUtils::Destroy(&root);
        Flush();
    }
}

TEST_F(SceneTreeUtilsTest, GetAllChildrenIsASnapshotThatDestroyCanWalk) {
    SceneObject& root = Tree(3);
    // The grandchild hangs under C1. The list of the root's children must not contain it, since
    // only direct children are returned.
    SceneObject& grandchild = Create("G", root.Children()[1]);
    Marker& onGrandchild = grandchild.Add<Marker>();
    EXPECT_EQ(Names(SceneUtils::GetAllChildren(root)), (std::vector<std::string>{"C0", "C1", "C2"}));
    EXPECT_TRUE(SceneUtils::GetAllChildren(grandchild).empty());

    // Destroying a component takes its whole scene object; null and dead entries are left alone.
    SceneUtils::Destroy(&onGrandchild);
    // The casts choose between the overload for objects and the one for components.
    SceneUtils::Destroy(static_cast<SceneObject*>(nullptr));
    SceneUtils::Destroy(static_cast<engine::core::Component*>(nullptr));
    Flush();
    EXPECT_TRUE(SceneUtils::GetAllChildren(*root.Children()[1]).empty());

    // The loop runs over a returned vector, not over the root's own child list, so destroying
    // children cannot upset the iteration.
    for (SceneObject* child : SceneUtils::GetAllChildren(root)) SceneUtils::Destroy(child);
    Flush();
    EXPECT_TRUE(root.Children().empty());
}

TEST_F(SceneTreeUtilsTest, SetIdentityPinsTheRectToTheParentsBottomLeftCorner) {
    SceneObject& parent = Create("Parent");
    parent.Add<engine::ui::UiRect>();
    engine::ui::UiRect& rect = AddRect(parent, "Child", {40, 40}, {7, 9});
    // Anchors, pivot, scale and rotation all start away from their expected end values, so a field
    // that SetIdentity failed to reset would show up below.
    rect.anchorMin = {0.5f, 0.2f};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.3f, 0.7f};
    rect.Owner().localScale = {2, 3, 4};
    rect.Owner().localRotation = engine::math::Quaternion::FromEuler(0, 0, 45);
    SceneUtils::SetIdentity(rect, {120, 80});
    EXPECT_EQ(rect.anchorMin, (engine::math::Vector2{0, 0}));
    EXPECT_EQ(rect.anchorMax, (engine::math::Vector2{0, 0}));
    EXPECT_EQ(rect.pivot, (engine::math::Vector2{0, 0}));
    EXPECT_EQ(rect.anchoredPosition, (engine::math::Vector2{0, 0}));
    EXPECT_EQ(rect.sizeDelta, (engine::math::Vector2{120, 80}));
    EXPECT_EQ(rect.Owner().localPosition, (engine::math::Vector3{0, 0, 0}));
    EXPECT_EQ(rect.Owner().localScale, (engine::math::Vector3{1, 1, 1}));
    const engine::math::Quaternion rotation = rect.Owner().localRotation;
    // The rotation is compared part by part with the identity (0, 0, 0, 1), exactly and without a
    // tolerance.
    EXPECT_EQ((std::vector<float>{rotation.x, rotation.y, rotation.z, rotation.w}), (std::vector<float>{0, 0, 0, 1}));
}

TEST_F(SceneTreeUtilsTest, FindComponentsWalksRootsInOrderAndHonoursInactiveObjects) {
    // Roots: A (active, with an inactive child), B (inactive itself), C (active).
    SceneObject& a = Create("A");
    Marker& onA = a.Add<Marker>();
    SceneObject& hidden = Create("Hidden", &a);
    Marker& onHidden = hidden.Add<Marker>();
    hidden.SetActive(false);
    SceneObject& b = Create("B");
    Marker& onB = b.Add<Marker>();
    b.SetActive(false);
    SceneObject& c = Create("C");
    c.Add<OtherMarker>();
    Marker& onC = c.Add<Marker>();
    // The roots are passed in by hand with a path and a loaded flag; the results follow the order
    // of this list.
    const SceneRoots scene{"Scenes/Home.scene", true, {&a, &b, &c}};

    // Without inactive objects both Hidden, below an active root, and B, itself a root, drop out.
    EXPECT_EQ(SceneUtils::FindComponents<Marker>(scene, false), (std::vector<Marker*>{&onA, &onC}));
    // A root's descendants come before the next root, so Hidden's marker precedes B's.
    EXPECT_EQ(SceneUtils::FindComponents<Marker>(scene, true), (std::vector<Marker*>{&onA, &onHidden, &onB, &onC}));
    EXPECT_EQ(SceneUtils::FindComponent<Marker>(scene), &onA);
    // B is inactive and is still found: the form that returns a single component takes no flag and
    // includes inactive objects.
    EXPECT_EQ(SceneUtils::FindComponent<Marker>(SceneRoots{"Scenes/Home.scene", true, {&b}}), &onB);
    EXPECT_EQ(SceneUtils::FindComponent<Marker>(SceneRoots{}), nullptr);

    const auto typed = SceneUtils::FindComponents(scene, typeid(Marker), false);
    EXPECT_EQ(typed, (std::vector<engine::core::Component*>{&onA, &onC}));
    // The four are the markers on A, Hidden, B and C; the OtherMarker on C is of another type and
    // is not counted.
    EXPECT_EQ(SceneUtils::FindComponents(scene, typeid(Marker), true).size(), 4u);
    EXPECT_TRUE(logger->Entries().empty());  // a loaded scene logs nothing

    // A scene that is not loaded is warned about and still walked.
    const SceneRoots unloaded{"Scenes/Away.scene", false, {&c}};
    // The loaded flag affects only the warning here: C's marker is returned just as it would be
    // from a loaded scene.
    EXPECT_EQ(SceneUtils::FindComponents(unloaded, typeid(Marker), false), (std::vector<engine::core::Component*>{&onC}));
    EXPECT_TRUE(logger->Contains("Scene Scenes/Away.scene is not loaded"));
    // Clearing the warning first lets the last check speak for the generic form alone.
    logger->Clear();
    EXPECT_EQ(SceneUtils::FindComponents<Marker>(unloaded, false).size(), 1u);
    EXPECT_TRUE(logger->Entries().empty());  // the generic form logs nothing
}

}  // namespace
}  // namespace tamrows::client
