/*
 * Implements the do-nothing statistics classes, whose one real duty is to release the streams of
 * serialized events. In two of them AddEvent and AddEvents hand such events to DisposeData. Each
 * Instance() returns one shared object that is created on first use.
 */
#include "shared/contracts/statistic_service.h"

namespace quarnel::statistic {
namespace {

// An absent event or stream is skipped: there is nothing to release.
void DisposeData(const StatisticEventPtr& event) {
    if (event && event->Data()) event->Data()->Dispose();
}

}  // namespace

const std::shared_ptr<NullStatisticService>& NullStatisticService::Instance() {
    // C++ makes the initialization of a function-local static thread-safe, so concurrent first
    // callers get the same object.
    static const auto instance = std::make_shared<NullStatisticService>();
    return instance;
}

void NullStatisticService::AddEvent(StatisticEventPtr event) { DisposeData(event); }

void NullStatisticService::AddEvents(const std::vector<StatisticEventPtr>& events) {
    // A null entry does not stop the loop; the events after it are still disposed.
    for (const auto& event : events) DisposeData(event);
}

korv::Task<void> NullStatisticService::Flush(CancellationToken) { return korv::Task<void>::Completed(); }

const std::shared_ptr<NullStatisticEventReceiver>& NullStatisticEventReceiver::Instance() {
    static const auto instance = std::make_shared<NullStatisticEventReceiver>();
    return instance;
}

void NullStatisticEventReceiver::AddEvent(StatisticEventPtr event) { DisposeData(event); }

void NullStatisticEventReceiver::AddEvents(const std::vector<StatisticEventPtr>& events) {
    for (const auto& event : events) DisposeData(event);
}

const std::shared_ptr<NullStatisticsEventReceiver>& NullStatisticsEventReceiver::Instance() {
    static const auto instance = std::make_shared<NullStatisticsEventReceiver>();
    return instance;
}

}  // namespace quarnel::statistic
