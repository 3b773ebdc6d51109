#pragma once

#include <memory>

#include "shared/framework/extended/shared_logic_base.h"
#include "shared/profile/shared_logic_global_statistics.h"

namespace tamrows {

class StatEvent;

// The game's shared-logic object, one per process. Minimal for now: initialisation of the
// framework base with the global statistics sender, and global statistics. The leaderboards and
// server-fed global data of Init, the authorization context and the failure reports come with the
// shared-logic entry-object work.
class TamrowsSharedLogic final : public korv::SharedLogicBase {
public:
    // The one object, created on first use; it registers itself as SharedLogicBase::Instance
    // whenever no shared-logic object is registered (first use, or after a Dispose).
    static TamrowsSharedLogic& Instance();

    // The base Init (request map, services), then the global statistics sender over the services.
    korv::Task<void> Init(std::shared_ptr<korv::IServiceProvider> serviceLocator) override;
    // Not yet provided: completes with null.
    korv::Task<std::shared_ptr<korv::IAuthorizationContext>> GetAuthorizationContext() override;
    // The game offers no per-player administration context: null.
    korv::Task<std::shared_ptr<korv::IPlayerAdminContext>> GetPlayerAdminContext(
        std::shared_ptr<korv::IPlayerContext> playerContext) override;
    // Drops the global statistics sender, then the base Dispose.
    void Dispose() override;

    // True once Init has run (and until Dispose): global statistics are sent only then.
    bool initialized() const noexcept { return statistics != nullptr; }

    // Builds the event into its two records and, once initialised, hands both to the global
    // statistics sender; before Init the event is dropped without a report.
    void SendGlobalStat(StatEvent& event);

    // The global statistics sender; null until Init.
    std::shared_ptr<SharedLogicGlobalStatistics> statistics;
};

}  // namespace tamrows
