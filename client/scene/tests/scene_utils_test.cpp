/*
 * Checks small helpers for switching objects on and off, adding components, blocking a button for
 * a time, reading drag state and waiting for the end of a frame. Several tests hand over null or
 * destroyed objects to show that these are skipped without changing the result for the rest. Case
 * tables run against the same objects, so the state left by one case can matter to the next. The
 * last test drives the frame loop itself, with a probe component that starts a routine late in a
 * frame.
 */
#include "client/scene/scene_utils.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/scene/tests/support/scene_world.h"
#include "engine/loop/routine_task.h"

namespace tamrows::client {
namespace {

using engine::core::ObjectRef;
using engine::core::SceneObject;

class SceneUtilsTest : public testing::SceneWorldTest {};

struct Marker final : engine::core::Component {};

TEST_F(SceneUtilsTest, SetActiveIfShowsOneSideAndSkipsMissingOrDestroyedObjects) {
    SceneObject& obj = Create("Obj");
    SceneObject& other = Create("Other");
    SceneObject& dead = Create("Dead");
    table().DestroyNow(&dead);
    struct Case {
        SceneObject* obj;
        bool condition;
        SceneObject* other;
        bool objActive, otherActive;
    };
    // The order matters, since a skipped side keeps its earlier state. In the last case other is
    // missing, so it stays off as the case before left it, while obj is switched off.
    const Case cases[] = {
        {&obj, false, &other, false, true},
        {&obj, true, &other, true, false},
        {nullptr, false, &other, true, true},  // obj stays as the last case left it
        {&dead, true, &other, true, false},
        {&obj, false, nullptr, false, false},
    };
    for (const Case& c : cases) {
        // The return value is the condition itself, even when one side is null or destroyed.
        EXPECT_EQ(SceneUtils::SetActiveIf(c.obj, c.condition, c.other), c.condition);
        EXPECT_EQ(obj.ActiveSelf(), c.objActive);
        EXPECT_EQ(other.ActiveSelf(), c.otherActive);
    }

    Marker& marker = other.Add<Marker>();
    EXPECT_TRUE(SceneUtils::SetActiveIf(static_cast<engine::core::Component*>(nullptr), true, &marker));
    EXPECT_FALSE(other.ActiveSelf());

    // The destroyed and null entries sit beside a live one to show that they do not stop the rest
    // of the list; obj was off and must come back on.
    const std::vector<ObjectRef<SceneObject>> shown{&obj, &dead, nullptr};
    const std::vector<ObjectRef<SceneObject>> hidden{&other};
    EXPECT_TRUE(SceneUtils::SetActiveIf(shown, true, hidden));
    EXPECT_TRUE(obj.ActiveSelf());
    EXPECT_FALSE(other.ActiveSelf());
}

TEST_F(SceneUtilsTest, GetOrAddComponentAddsOnlyWhenMissing) {
    SceneObject& node = Create("Node");
    Marker& added = SceneUtils::GetOrAddComponent<Marker>(node);
    // Equal addresses show that the second call returned the existing component, and the count of
    // 1 that it added no other.
    EXPECT_EQ(&SceneUtils::GetOrAddComponent<Marker>(node), &added);
    EXPECT_EQ(node.ComponentCount(), 1u);
}

TEST_F(SceneUtilsTest, DisposingTheScopeLeavesTheButtonInteractableWhateverItWasBefore) {
    for (const bool before : {true, false}) {
        auto& button = Create("Button").Add<engine::ui::Button>();
        // Starting from false as well shows that the scope does not restore the old value: ending
        // it sets true in both cases.
        button.interactable = before;
        {
            ButtonInteractableScope scope = SceneUtils::NotInteractableScope(button);
            EXPECT_FALSE(button.interactable);
            // The move hands over the duty to re-enable the button. Disposing the old scope
            // therefore changes nothing, and the button comes back only when the new one leaves
            // the block.
            ButtonInteractableScope moved = std::move(scope);
            scope.Dispose();  // the moved-from scope holds nothing
            EXPECT_FALSE(button.interactable);
        }
        EXPECT_TRUE(button.interactable);
    }
    auto& gone = Create("Gone").Add<engine::ui::Button>();
    ButtonInteractableScope scope(gone);
    table().DestroyNow(&gone.Owner());
    scope.Dispose();  // a destroyed button is left alone
}

TEST_F(SceneUtilsTest, IsDraggingIsFalseAndNullWhenThePointerDragsNothing) {
    SceneObject& dragged = Create("Dragged");
    Marker& marker = dragged.Add<Marker>();
    SceneObject& plain = Create("Plain");
    struct Case {
        SceneObject* dragObject;
        bool dragging;
        Marker* expected;
    };
    // The drag object and the dragging flag are both needed, and the object must carry a Marker;
    // only the last case meets all three.
    const Case cases[] = {{nullptr, false, nullptr}, {&dragged, false, nullptr}, {&plain, true, nullptr}, {&dragged, true, &marker}};
    for (const Case& c : cases) {
        engine::ui::PointerData data;
        data.dragObject = c.dragObject;
        data.dragging = c.dragging;
        // Starts out non-null, so a null result proves that the call wrote it.
        Marker* found = &marker;
        EXPECT_EQ(SceneUtils::IsDragging(data, found), c.expected != nullptr);
        EXPECT_EQ(found, c.expected);
    }
}

// Records the frame counter when a routine started in the frame-end phase resumes after its wait.
struct EndOfFrameProbe final : engine::core::Component {
    // The test must set the runner and the clock before the first step, because OnFrameEnd uses
    // both without a check.
    engine::loop::RoutineRunner* runner = nullptr;
    bool started = false;
    std::uint64_t startedIn = 0;
    std::vector<std::uint64_t> resumedIn;
    const engine::loop::FrameClock* clock = nullptr;
    void OnFrameEnd() override {
        // Starts a single routine, although the callback comes again in later frames; the test
        // expects exactly one resume.
        if (started) return;
        started = true;
        startedIn = clock->frameCounter;
        runner->Start(*this, Wait());
    }
    engine::loop::RoutineTask Wait() {
        // The routine is suspended here, and the line below runs only when the runner resumes it,
        // so it records the frame in which the wait ended.
        co_yield SceneUtils::EndOfFrameWait();
        resumedIn.push_back(clock->frameCounter);
    }
};

TEST_F(SceneUtilsTest, EndOfFrameWaitResumesAfterDrawingWithGraphicsAndNextFrameInBatchMode) {
    for (const bool batch : {false, true}) {
        // Set before any frame runs, because the wait is created only when the routine reaches its
        // yield.
        Engine::SetBatchMode(batch);
        auto& probe = Create("Probe").Add<EndOfFrameProbe>();
        probe.runner = &host().Loop().routines;
        probe.clock = &host().Loop().clock;
        // Three frames leave room for the start in one frame and a resume in the next.
        host().Step(3);
        ASSERT_TRUE(probe.started);
        ASSERT_EQ(probe.resumedIn.size(), 1u);
        // If the routine starts in frame 1, it must resume in frame 1 with graphics and in frame 2
        // in batch mode.
        EXPECT_EQ(probe.resumedIn[0], probe.startedIn + (batch ? 1 : 0)) << "batch " << batch;
    }
}

}  // namespace
}  // namespace tamrows::client
