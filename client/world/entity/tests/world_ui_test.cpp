/*
 * Checks how holders manage world UI containers: which content instance they keep, where a
 * container shows, how containers are ordered, where clicks go and when a container disappears. A
 * test sets up targets with a chosen pivot and spawn state, and their holders make containers
 * under the world UI canvas. For screen positions, the pivot is placed on the camera's ray through
 * a screen point, so the expected result is known in advance. Targets are declared before their
 * holders and so outlive them.
 */
#include "client/world/entity/world_ui.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/gui/core/ui_object.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"

namespace tamrows::client {
namespace {

using testing::EntityWorld;
using testing::LogBehaviour;

// A target at a settable anchor.
class PointTarget : public IWorldUiTarget {
public:
    engine::math::Vector3 pivot{};
    ObjectSpawnState state = ObjectSpawnState::Spawned;
    engine::math::Vector3 uiPivot() const override { return pivot; }
    ObjectSpawnState spawnType() const override { return state; }
};

// A world tool that records its UI taps.
class RecordingTool : public IWorldTool {
public:
    std::vector<std::string> calls;
    void StopTool() override {}
    std::shared_ptr<IGestureControl> Tap(engine::math::Vector2) override { return nullptr; }
    // Only the kind of tap is kept. The target and the pointer data are ignored, which is why the
    // tests can click with a null pointer.
    void UiTap(IWorldUiTarget*, engine::ui::PointerData*, bool isLongTap) override { calls.push_back(isLongTap ? "long" : "tap"); }
};

// Makes a template object that is itself inactive, so that the copies are the live content and the
// template does not run its behaviour.
const LogBehaviour& Template(EntityWorld& w, const std::string& name) {
    engine::core::SceneObject& object = w.world.table().Create(name);
    object.SetActive(false);
    return object.Add<LogBehaviour>();
}

TEST(WorldUi, SetContentKeepsTheSameTemplatesInstanceAndRefusesWithoutOverwrite) {
    EntityWorld w;
    PointTarget target;
    WorldUIHolder holder(target);
    const LogBehaviour& icon = Template(w, "Icon");
    const LogBehaviour& timer = Template(w, "Timer");

    LogBehaviour* first = holder.SetContent(&icon, false, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(holder.contentVersion(), 1);
    EXPECT_EQ(holder.SetContent(&icon, false, false), first);
    EXPECT_EQ(holder.contentVersion(), 2) << "the version advances even when nothing changes";
    EXPECT_EQ(holder.SetContent(&timer, false, false), nullptr) << "without overwrite";
    EXPECT_EQ(holder.content(), first);
    EXPECT_EQ(holder.contentVersion(), 3);
    LogBehaviour* second = holder.SetContent(&timer, true, false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Content sits directly under its container: the parent of the new instance carries the root
    // that the holder reports.
    EXPECT_EQ(&second->Owner().Parent()->Get<WorldUIRoot>()->Owner(), &holder.GetContainerIfExists()->Owner());
    holder.ClearContent();
    EXPECT_EQ(holder.content(), nullptr);
    // Four SetContent calls, including the refused one, and one ClearContent have each added one.
    EXPECT_EQ(holder.contentVersion(), 5);
}

// UI content whose close takes until the test ends it.
class SlowClosing : public UIObject {
public:
    // While this is set, the close waits for the test to give the result. An instance without it
    // does not hold up its close.
    std::optional<korv::TaskCompletionSource<void>> holdClose;
    korv::Task<void> OnClose() override { return holdClose ? holdClose->GetTask() : korv::Task<void>(); }
};

// Content that is closing counts as gone: the same template again gets a new instance (not the
// one about to die), other content needs no overwrite, and the closing one still dies.
TEST(WorldUi, ClosingContentIsReplacedByANewInstance) {
    for (const bool sameTemplate : {true, false}) {
        SCOPED_TRACE(sameTemplate ? "same template" : "another template");
        EntityWorld w;
        PointTarget target;
        WorldUIHolder holder(target);
        engine::core::SceneObject& textObject = w.world.table().Create("Text");
        textObject.SetActive(false);
        const SlowClosing& text = textObject.Add<SlowClosing>();
        const LogBehaviour& icon = Template(w, "Icon");

        auto* first = holder.SetContent(&text, false, false);
        ASSERT_NE(first, nullptr);
        // Set on the instance and not on the template, so a second instance of the same template
        // does not inherit the wait.
        first->holdClose.emplace();
        first->Close();
        ASSERT_TRUE(first->closing);
        // Taken while the instance lives, since the check after its end needs something that can
        // tell a dead object.
        const engine::core::ObjectRef<SlowClosing> closing(first);
        // The two calls return different component types, so one is cast to the common base to
        // give the conditional a single type.
        engine::core::Component* next = sameTemplate ? static_cast<engine::core::Component*>(holder.SetContent(&text, false, false))
                                                     : holder.SetContent(&icon, false, false);
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, static_cast<engine::core::Component*>(first));
        EXPECT_EQ(holder.content(), next);
        // The first instance is still alive at this point because its close was pending. Ending
        // the close and running a frame lets it die.
        first->holdClose->SetResult();
        w.world.Frames(1);
        EXPECT_FALSE(closing) << "the closing one still dies";
        // The late end of the old content must not clear the holder's newer content.
        EXPECT_EQ(holder.content(), next);
    }
}

// A 1000 x 500 display for the cameras while it lives.
struct SmallDisplay {
    engine::platform::DisplayFacts facts;
    // Read by the member initializer, before the constructor's body puts the new display in place,
    // so the destructor can restore the earlier one.
    const engine::platform::DisplayFacts* before = engine::view::Cameras::Display();
    SmallDisplay() {
        facts.width = 1000;
        facts.height = 500;
        engine::view::Cameras::UseDisplay(&facts);
    }
    ~SmallDisplay() { engine::view::Cameras::UseDisplay(before); }
    // The cameras hold the address of this object's facts, and a copy would restore the display a
    // second time, so copying is ruled out.
    SmallDisplay(const SmallDisplay&) = delete;
    SmallDisplay& operator=(const SmallDisplay&) = delete;
};

TEST(WorldUi, TheCanvasIsOnOnlyNearTheScreen) {
    EntityWorld w;
    const SmallDisplay display;
    struct Case {
        float x, y;
        bool on;
    };
    // On the 1000 x 500 display the canvas stays on for x from -200 to 1200 and for y from -250 to
    // 500. Each of the four edges is tried one pixel inside and one pixel outside, with the other
    // coordinate held at the middle of the screen.
    const Case cases[] = {
        {500, 250, true},  {-199, 250, true}, {-201, 250, false}, {1199, 250, true}, {1201, 250, false},
        {500, -249, true}, {500, -251, false}, {500, 499, true},  {500, 501, false},
    };
    for (const Case& c : cases) {
        PointTarget target;
        // A point on the main camera's ray through the screen point shows at that point.
        target.pivot = w.world.controller->ScreenToRay({c.x, c.y}).PointAt(100);
        WorldUIHolder holder(target);
        WorldUIRoot* container = holder.GetContainer(false);
        ASSERT_NE(container, nullptr);
        // Called directly, so the state is updated for this pivot without running a frame.
        container->Refresh();
        ASSERT_NE(container->canvas(), nullptr);
        EXPECT_EQ(container->canvas()->enabled(), c.on) << c.x << ", " << c.y;
    }
}

// A container under the world UI's canvas shows at its anchor's screen point, with or without a
// rect of its own, and keeps it through the layout (the canvas is centred on the screen).
TEST(WorldUi, AContainerShowsAtItsAnchorsScreenPoint) {
    for (const bool withRect : {false, true}) {
        SCOPED_TRACE(withRect ? "with a rect" : "without a rect");
        EntityWorld w;
        const SmallDisplay display;
        PointTarget target;
        target.pivot = w.world.controller->ScreenToRay({300, 120}).PointAt(100);
        WorldUIHolder holder(target);
        WorldUIRoot* container = holder.GetContainer(false);
        ASSERT_NE(container, nullptr);
        // Added only where the container has none, so the case with a rect holds whichever way the
        // container was made.
        if (withRect && container->Owner().Get<engine::ui::UiRect>() == nullptr) container->Owner().Add<engine::ui::UiRect>();
        container->Refresh();
        // Runs the canvas after the container has placed itself, as the layout could otherwise
        // move it away from the anchor unnoticed.
        w.worldUiCanvas->Get<engine::ui::Canvas>()->Refresh();
        // The overlay canvas maps one unit to a screen pixel.
        EXPECT_NEAR(container->Owner().Position().x, 300, 0.5f);
        EXPECT_NEAR(container->Owner().Position().y, 120, 0.5f);
    }
}

TEST(WorldUi, ContainersStayOrderedByDescendingPivotDepth) {
    EntityWorld w;
    PointTarget near, far, same;
    near.pivot = {0, 0, 1};
    far.pivot = {0, 0, 9};
    same.pivot = {0, 0, 9};
    WorldUIHolder nearHolder(near), farHolder(far), sameHolder(same);
    // Made in the order near, far, same, with depths 1, 9 and 9. The far one goes in front of the
    // near one, and the same one goes between them, which gives b, c, a.
    WorldUIRoot* a = nearHolder.GetContainer(false);
    WorldUIRoot* b = farHolder.GetContainer(false);
    WorldUIRoot* c = sameHolder.GetContainer(false);
    std::vector<WorldUIRoot*> order;
    for (engine::core::SceneObject* child : w.worldUiCanvas->Children()) order.push_back(child->Get<WorldUIRoot>());
    EXPECT_EQ(order, (std::vector<WorldUIRoot*>{b, c, a})) << "deeper first; an equal depth after the earlier one";
}

TEST(WorldUi, AClickReachesTheWorldToolOnlyForASpawnedTarget) {
    EntityWorld w;
    // The tool is started on a scene loaded through the controller, not on the scene that the
    // fixture built, and clicks on the containers reach it there.
    auto [scene, raw] = w.world.Run(w.world.controller->LoadScene(testing::World::Scene(testing::World::kHomeGuid), nullptr, nullptr, ""));
    ASSERT_NE(scene, nullptr);
    RecordingTool tool;
    scene->StartWorldTool(&tool);
    struct Case {
        ObjectSpawnState state;
        std::vector<std::string> calls;
    };
    const Case cases[] = {{ObjectSpawnState::Spawned, {"tap", "long"}}, {ObjectSpawnState::NonInteractable, {}}};
    for (const Case& c : cases) {
        tool.calls.clear();
        PointTarget target;
        target.state = c.state;
        WorldUIHolder holder(target);
        // Both states get a container, so the click is accepted in either case; the target's state
        // decides whether it is passed on to the tool.
        holder.GetContainer(false)->OnClick(nullptr, false);
        holder.GetContainer(false)->OnClick(nullptr, true);
        EXPECT_EQ(tool.calls, c.calls);
    }
    // The tool is a local variable, so the scene has to let go of it before the test returns.
    scene->StopWorldTool(&tool);
}

// Containers made after objects were destroyed take their freed slots, below the slots of the
// entities they serve; the world then frees them first, and each entity's holder, going after
// them, must find its container dead rather than read freed memory.
TEST(WorldUi, EntitiesWhoseContainersTookFreedSlotsLeaveTheWorldCleanly) {
    EntityWorld w;
    const LogBehaviour& icon = Template(w, "Icon");
    std::vector<engine::core::SceneObject*> spare;
    // Created before the entities, so that their slots are lower than the entities' slots.
    for (int i = 0; i < 8; ++i) spare.push_back(&w.world.table().Create("Spare"));
    std::vector<EntityController*> entities;
    for (const char* name : {"First", "Second"}) {
        entities.push_back(&w.Entity(name, SceneId{static_cast<std::int32_t>(entities.size()) + 3}));
        w.Attach(*entities.back());
    }
    // Destroyed only after the entities exist, so the entities cannot take the freed slots. The
    // frame that follows completes the destruction, and the containers made next can move in.
    for (engine::core::SceneObject* object : spare) w.world.table().Destroy(object);
    w.world.Frames(1);
    for (EntityController* entity : entities) {
        ASSERT_NE(entity->ui().SetContent(&icon, false, false), nullptr);
        // Confirms the order that this test is about. With containers in higher slots than their
        // entities, the teardown would run the other way round and prove nothing.
        EXPECT_LT(entity->ui().GetContainerIfExists()->Owner().Slot(), entity->Owner().Slot());
    }
    // The decisive part comes after this frame, when the world is destroyed at the end of the
    // scope.
    w.world.Frames(1);
}

TEST(WorldUi, AnEmptyContainerOrOneOfADespawnedTargetGoesAtTheFrameEnd) {
    EntityWorld w;
    const LogBehaviour& icon = Template(w, "Icon");
    PointTarget kept, empty, gone;
    gone.state = ObjectSpawnState::Despawned;
    WorldUIHolder keptHolder(kept), emptyHolder(empty), goneHolder(gone);
    keptHolder.SetContent(&icon, false, false);
    emptyHolder.GetContainer(false);
    goneHolder.SetContent(&icon, false, false);
    // The three holders differ in one point each: content with a spawned target, no content, and
    // content with a despawned target. Only the first container may survive the frames.
    w.world.Frames(2);
    EXPECT_NE(keptHolder.GetContainerIfExists(), nullptr);
    EXPECT_EQ(emptyHolder.GetContainerIfExists(), nullptr);
    EXPECT_EQ(goneHolder.GetContainerIfExists(), nullptr);
    // A call on a holder without a container neither fails nor makes one.
    emptyHolder.SetNotInteractable();
    EXPECT_EQ(emptyHolder.containerGroup(), nullptr) << "nothing without a container";
    // The container made afterwards has no group, so the earlier call was not remembered and
    // applied late.
    EXPECT_EQ(emptyHolder.GetContainer(false)->Owner().Get<engine::ui::UiGroup>(), nullptr);
}

}  // namespace
}  // namespace tamrows::client
