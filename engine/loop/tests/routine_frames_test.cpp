#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "engine/loop/routine_task.h"

namespace engine::loop {
namespace {

struct FramesCounted {
    int* ended;
    ~FramesCounted() { ++*ended; }
};

// Records where its local lives (inside its coroutine frame) and counts its local's end.
RoutineTask FramesRecorder(const void** where, int* ended) {
    FramesCounted counted{ended};
    *where = &counted;
    co_yield NextFrame{};
    co_yield NextFrame{};
}

TEST(RoutineFramesTest, ReleasedFramesServeTheNextRoutineAndLocalsStillEnd) {
    int ended = 0;
    const void* first = nullptr;
    const void* second = nullptr;
    const void* third = nullptr;
    {
        RoutineTask a = FramesRecorder(&first, &ended);
        RoutineTask b = FramesRecorder(&second, &ended);
        ASSERT_TRUE(a.Step());
        ASSERT_TRUE(b.Step());
        EXPECT_NE(first, second) << "two live routines never share a frame";
        a.Dispose();
        EXPECT_EQ(ended, 1) << "disposing a suspended routine ends its locals";
        RoutineTask c = FramesRecorder(&third, &ended);
        ASSERT_TRUE(c.Step());
        while (c.Step()) {
        }
        EXPECT_EQ(ended, 2) << "a routine that returns ends its locals";
    }
    EXPECT_EQ(ended, 3) << "destroying a routine ends its locals";
    {
        // A routine made and destroyed unstarted has no locals yet, and still gives its frame back.
        const void* unused = nullptr;
        RoutineTask never = FramesRecorder(&unused, &ended);
        EXPECT_EQ(unused, nullptr);
    }
    EXPECT_EQ(ended, 3);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "frames come from the global allocator under the sanitizers";
#else
    EXPECT_EQ(third, first) << "the released frame serves the next routine of its size";
    std::vector<RoutineTask> many;
    std::vector<const void*> places(3 * RoutineFrames::kKeptPerClass);
    for (const void*& place : places) {
        many.push_back(FramesRecorder(&place, &ended));
        many.back().Step();
    }
    many.clear();
    EXPECT_EQ(ended, 3 + static_cast<int>(places.size()));
    const void* again = nullptr;
    RoutineTask reused = FramesRecorder(&again, &ended);
    reused.Step();
    EXPECT_NE(std::find(places.begin(), places.end(), again), places.end())
        << "after more releases than are kept, a kept frame still serves the next routine";
#endif
}

// Each thread keeps its own blocks: a new thread starts with none, keeps what its routines release,
// and frees them when it ends (under the leak checker of the sanitizer build that would show).
TEST(RoutineFramesTest, EachThreadKeepsItsOwnBlocksAndFreesThemAtItsEnd) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "frames come from the global allocator under the sanitizers";
#else
    const std::size_t size = 64;
    const int keptHere = RoutineFrames::Kept(size);
    int keptThereAtStart = -1;
    int keptThereAfter = -1;
    std::thread([&] {
        keptThereAtStart = RoutineFrames::Kept(size);
        void* frame = RoutineFrames::Take(size);
        RoutineFrames::Give(frame, size);
        keptThereAfter = RoutineFrames::Kept(size);
    }).join();
    EXPECT_EQ(keptThereAtStart, 0) << "a new thread has no blocks of another";
    EXPECT_EQ(keptThereAfter, 1) << "its released block is kept for its next frame";
    EXPECT_EQ(RoutineFrames::Kept(size), keptHere) << "this thread's blocks are untouched";
#endif
}

}  // namespace
}  // namespace engine::loop
