// The queue of an event screen's UI flows: queue order, a task queued while another runs, a failed
// task, and a clear.
#include "client/features/events/core/task_sequence.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/features/events/core/common_game_event_widget.h"
#include "client/world/tests/support/world.h"

namespace tamrows::client {
namespace {

// Tasks that note their start and end in `log` and end when the test finishes them.
struct HeldTasks {
    // The body runs when the sequence starts the task, not when Held is called, so gates are
    // numbered in start order. Finishing index 1 while only "a" has started throws
    // std::out_of_range from `at`. The name is taken by value because the coroutine still reads it
    // after the wait.
    DelayedTask Held(std::string name) {
        log.push_back("start " + name);
        auto& gate = gates.emplace_back();
        co_await gate.GetTask();
        log.push_back("end " + name);
    }
    // The co_return is never reached, but it makes this a coroutine: the exception then belongs to
    // the task and is not thrown at the caller of Failing.
    DelayedTask Failing(std::string name) {
        log.push_back("start " + name);
        throw std::runtime_error(name + " broke");
        co_return;
    }
    void Finish(std::size_t index) { gates.at(index).SetResult(); }

    std::vector<std::string> log;
    // A deque, because a suspended task holds a reference to its gate while later tasks append
    // theirs; a growing vector would move the gates and leave that reference dangling.
    std::deque<korv::TaskCompletionSource<void>> gates;
};

TEST(TaskSequence, TasksRunOneAfterAnotherInQueueOrder) {
    testing::World world;
    HeldTasks t;
    // Declared after `t`, so it is destroyed first, while the log and gates its tasks refer to
    // still exist.
    TaskSequence sequence;
    sequence.RunTask(t.Held("a"));
    sequence.RunTask(t.Held("b"));
    sequence.RunTask(t.Held("c"));
    EXPECT_EQ(t.log, (std::vector<std::string>{"start a"})) << "the others wait for the head";
    EXPECT_EQ(sequence.size(), 3u);
    t.Finish(0);
    // Finishing the gate is followed by a frame before the log is read, which gives the head time
    // to end and the next task to start.
    world.Frames(1);
    EXPECT_EQ(t.log, (std::vector<std::string>{"start a", "end a", "start b"}));
    t.Finish(1);
    world.Frames(1);
    t.Finish(2);
    world.Frames(1);
    EXPECT_EQ(t.log, (std::vector<std::string>{"start a", "end a", "start b", "end b", "start c", "end c"}));
    EXPECT_EQ(sequence.size(), 0u);
    EXPECT_FALSE(sequence.running());
}

TEST(TaskSequence, ATaskQueuedWhileAnotherRunsStartsWhenItHasFinished) {
    testing::World world;
    HeldTasks t;
    TaskSequence sequence;
    sequence.RunTask(t.Held("a"));
    // Frames alone do not end the head: "a" still waits at its gate when "b" is queued.
    world.Frames(2);
    sequence.RunTask(t.Held("b"));
    EXPECT_EQ(t.log, (std::vector<std::string>{"start a"}));
    t.Finish(0);
    world.Frames(1);
    EXPECT_EQ(t.log, (std::vector<std::string>{"start a", "end a", "start b"}));
    t.Finish(1);
    world.Frames(1);
    // Once idle, a new task starts at once.
    sequence.RunTask(t.Held("c"));
    EXPECT_EQ(t.log.back(), "start c");
    t.Finish(2);
    world.Frames(1);
}

TEST(TaskSequence, AFailingHeadIsLoggedAndTheNextRuns) {
    testing::World world;
    HeldTasks t;
    TaskSequence sequence;
    sequence.RunTask(t.Failing("a"));
    sequence.RunTask(t.Held("b"));
    world.Frames(1);
    EXPECT_TRUE(world.Logged("[TaskSequence] A task failed: a broke"));
    EXPECT_EQ(t.log, (std::vector<std::string>{"start a", "start b"}));
    // Index 0 is the gate of "b": the failing task threw without adding one.
    t.Finish(0);
    world.Frames(1);
    EXPECT_EQ(t.log.back(), "end b");
    EXPECT_EQ(sequence.size(), 0u);
}

TEST(TaskSequence, AClearLetsTheRunningTaskFinishAndDropsTheRest) {
    testing::World world;
    HeldTasks t;
    TaskSequence sequence;
    sequence.RunTask(t.Held("a"));
    sequence.RunTask(t.Held("b"));
    sequence.Clear();
    // The size drops to 0 at once although "a" is still suspended at its gate, so an empty queue
    // does not mean that nothing runs.
    EXPECT_EQ(sequence.size(), 0u);
    t.Finish(0);
    // A second frame gives a dropped task the chance to show itself; "start b" must still be
    // missing from the log.
    world.Frames(2);
    EXPECT_EQ(t.log, (std::vector<std::string>{"start a", "end a"}));
    EXPECT_FALSE(sequence.running());
}

TEST(TaskSequence, AWidgetOutsideAnEventScreenStartsItsTaskAtOnce) {
    testing::World world;
    HeldTasks t;
    engine::core::SceneObject& object = world.table().Create("Loose widget");
    class LooseWidget final : public CommonGameEventWidget {};
    auto& widget = object.Add<LooseWidget>();
    widget.RunTask(t.Held("a"));
    widget.RunTask(t.Held("b"));
    EXPECT_EQ(t.log, (std::vector<std::string>{"start a", "start b"}));
    // Both gates exist before any frame has run, since neither task waited for the other.
    t.Finish(0);
    t.Finish(1);
    world.Frames(1);
}

}  // namespace
}  // namespace tamrows::client
