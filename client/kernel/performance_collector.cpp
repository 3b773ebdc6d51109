/*
 * Samples the engine clock once per frame through an action that schedules itself again after each
 * run. Start clears the totals, Update adds to them, and the report is computed from them after
 * stopping.
 */
#include "client/kernel/performance_collector.h"

#include <algorithm>

#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"

namespace tamrows::client {

PerformanceCollector::PerformanceCollector() : frameAction(Action::Of<&PerformanceCollector::Update>(this)) {}

PerformanceCollector::~PerformanceCollector() {
    // The action points at this object, so it must leave the schedule before the object is gone.
    if (FrameSchedule* schedule = FrameSchedule::Existing()) schedule->UnscheduleNextFrame(frameAction);
}

void PerformanceCollector::Start() {
    // Withdraws the action still pending from the earlier run before it is scheduled anew.
    if (running_) Stop();
    running_ = true;
    // Both start equal, so the first update measures from Start, and a run without updates has
    // time 0.
    firstFrameTime = lastFrameTime = Engine::Clock().unscaledTime();
    FrameSchedule::Get().ScheduleNextFrame(frameAction);
    maxFrameTime = 0;
    maxMemory = 0;
    sumMemory = 0;
    frames = 0;
}

void PerformanceCollector::Stop() {
    if (!running_) return;
    running_ = false;
    FrameSchedule::Get().UnscheduleNextFrame(frameAction);
}

void PerformanceCollector::Update() {
    if (!running_) return;
    ++frames;
    const double now = Engine::Clock().unscaledTime();
    maxFrameTime = std::max(maxFrameTime, static_cast<float>(now - lastFrameTime));
    lastFrameTime = now;
    const std::int64_t memory = Engine::Clock().allocatedMemory();
    maxMemory = std::max(maxMemory, memory);
    sumMemory += memory;
    FrameSchedule::Get().ScheduleNextFrame(frameAction);
}

PerformanceReport PerformanceCollector::StopAndGetReport() {
    Stop();
    PerformanceReport report;
    report.time = static_cast<float>(lastFrameTime - firstFrameTime);
    report.maxMemory = maxMemory;
    report.avgMemory = frames > 0 ? sumMemory / frames : Engine::Clock().allocatedMemory();
    report.maxFrameTime = maxFrameTime;
    // 120 frames over 2 s give 60; the zero test avoids a division by zero.
    report.avgFps = report.time == 0 ? -1.0f : static_cast<float>(frames) / report.time;
    return report;
}

}  // namespace tamrows::client
