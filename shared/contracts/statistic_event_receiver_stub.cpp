/*
 * Turns each statistics event into one log line through the current logger, with batches taking
 * the same path as single events.
 */
#include "shared/contracts/statistic_event_receiver_stub.h"

#include <string>

#include "shared/framework/core/logger.h"

namespace quarnel::ulmo {

void StatisticEventReceiverStub::AddEvent(Priority, std::shared_ptr<IProjectEvent> event) {
    if (!event) return;
    MemoryStream stream;
    event->Serialize(stream);
    const auto bytes = stream.ToArray();
    korv::Logger::Current().Log("Statistics event: " + std::string(bytes.begin(), bytes.end()));
}

void StatisticEventReceiverStub::AddEvents(Priority priority, const std::vector<std::shared_ptr<IProjectEvent>>& events) {
    // Null entries need no check here, since AddEvent returns before touching them.
    for (const auto& event : events) AddEvent(priority, event);
}

}  // namespace quarnel::ulmo
