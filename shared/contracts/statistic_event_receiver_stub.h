#pragma once

#include <memory>
#include <vector>

#include "shared/contracts/event_data_models.h"
#include "shared/contracts/event_data_service.h"

// The local receiver of flat-format statistics events: it logs each event instead of sending it.
namespace quarnel::ulmo {

class StatisticEventReceiverStub final : public NullUlmoEventReceiver<IProjectEvent> {
public:
    // Serializes the event into a fresh memory stream, reads the bytes back as UTF-8 text and logs
    // "Statistics event: " followed by the text (information level). An absent event is dropped.
    void AddEvent(Priority priority, std::shared_ptr<IProjectEvent> event) override;
    // AddEvent for each event, in order.
    void AddEvents(Priority priority, const std::vector<std::shared_ptr<IProjectEvent>>& events) override;
    void Dispose() {}
};

}  // namespace quarnel::ulmo
