/*
 * Looks up the host's event services once, at construction, and afterwards hands both forms of a
 * statistic to their matching services.
 */
#include "shared/profile/shared_logic_global_statistics.h"

namespace tamrows {

SharedLogicGlobalStatistics::SharedLogicGlobalStatistics(const korv::IServiceProvider* services)
    : globalStatistics(korv::ServiceProviderServiceExtensions::Resolve<FlatService>(services)),
      globalStatisticsNew(korv::ServiceProviderServiceExtensions::Resolve<AnalyticsService>(services)),
      telemetry(korv::ServiceProviderServiceExtensions::Resolve<TelemetryService>(services)) {}

void SharedLogicGlobalStatistics::SendGlobalStat(std::shared_ptr<quarnel::ulmo::IProjectEvent> oldFormat,
                                                 std::shared_ptr<quarnel::ulmo::UlmoAnalyticEventModel> newFormat) {
    // The pointers are moved and the records are not cloned, so a caller that still holds one
    // shares it with the service. The flat record goes first; if adding it throws, the other is
    // not sent.
    globalStatistics->AddEvent(quarnel::ulmo::Priority::Normal, std::move(oldFormat));
    globalStatisticsNew->AddEvent(quarnel::ulmo::Priority::Normal, std::move(newFormat));
}

}  // namespace tamrows
