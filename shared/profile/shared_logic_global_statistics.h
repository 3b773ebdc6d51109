#pragma once

#include <memory>

#include "shared/contracts/event_data_models.h"
#include "shared/contracts/event_data_service.h"
#include "shared/framework/core/service_provider.h"

namespace tamrows {

// The sender of statistics outside a player's request: the host's process-wide event services
// for flat records, event-service records and telemetry records. Its services accept concurrent
// additions, so any request of the process may send through it.
class SharedLogicGlobalStatistics {
public:
    using FlatService = quarnel::ulmo::IUlmoEventsService<quarnel::ulmo::IProjectEvent>;
    using AnalyticsService = quarnel::ulmo::IUlmoEventsService<quarnel::ulmo::UlmoAnalyticEventModel>;
    using TelemetryService = quarnel::ulmo::IUlmoEventsService<quarnel::ulmo::client_telemetry::v2::TelemetryEvent>;

    // Resolves the three services; an unregistered one throws InvalidOperationException "No
    // service for type '<name>' has been registered.", a null provider ArgumentNullException.
    explicit SharedLogicGlobalStatistics(const korv::IServiceProvider* services);

    // Adds the flat record to globalStatistics and the event-service record to
    // globalStatisticsNew, each at priority Normal.
    void SendGlobalStat(std::shared_ptr<quarnel::ulmo::IProjectEvent> oldFormat,
                        std::shared_ptr<quarnel::ulmo::UlmoAnalyticEventModel> newFormat);

    std::shared_ptr<FlatService> globalStatistics;
    std::shared_ptr<AnalyticsService> globalStatisticsNew;
    std::shared_ptr<TelemetryService> telemetry;
};

}  // namespace tamrows
