#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "shared/runtime/shared_logic_base.h"
#include "shared/profile/shared_logic_global_statistics.h"

namespace tamrows {

class StatEvent;

// The game's shared-logic object, one per process: the host initialises it with its services
// before any login; it sends global statistics, reports request failures as statistics and hands
// out the login's authorization context. It holds no player state.
class TamrowsSharedLogic final : public korv::SharedLogicBase {
public:
    // The one object, created on first use; it registers itself as SharedLogicBase::Instance
    // whenever no shared-logic object is registered (first use, or after a Dispose).
    static TamrowsSharedLogic& Instance();

    // The base Init (request map, services), then the global statistics sender over the services,
    // then the installed steps (the leaderboards, the server-fed global data documents), each
    // awaited in turn; a failing step fails Init and the later steps do not run.
    korv::Task<void> Init(std::shared_ptr<korv::IServiceProvider> serviceLocator) override;
    // A new authorization context over the global services for each call; fails with NotReady
    // before Init, and with the lookup error when a mapping service is not registered.
    korv::Task<std::shared_ptr<korv::IAuthorizationContext>> GetAuthorizationContext() override;
    // The game offers no per-player administration context: null.
    korv::Task<std::shared_ptr<korv::IPlayerAdminContext>> GetPlayerAdminContext(
        std::shared_ptr<korv::IPlayerContext> playerContext) override;
    // Logs the failure, then sends the global event "Service"/"Error" with the request's route,
    // the message, the stack trace, the request body as JSON, the player id and the build's full
    // version. May run on a host thread: it touches no profile state.
    void ReportExceptionThreaded(const std::exception& exception, const std::string& request, const void* requestBody,
                                 const std::string& id) override;
    // Drops the global statistics sender, then the base Dispose.
    void Dispose() override;

    // The steps of Init that libraries above this one provide, in the order Init runs them.
    enum class InitStep : std::int32_t {
        // The time-limited leaderboards the configs need.
        Leaderboards = 0,
        // The server-fed global data documents (news, promo codes, compensations, meta data,
        // administrator offers, each loaded in that order).
        GlobalData,
    };
    using InitOperation = std::function<korv::Task<void>(std::shared_ptr<korv::IServiceProvider> serviceLocator)>;
    // Installs (or with an empty function removes) the operation of one step; the start-up thread,
    // before Init. A step without an operation is skipped.
    static void SetInitStep(InitStep step, InitOperation operation);

    // True once Init has run (and until Dispose): global statistics are sent only then.
    bool initialized() const noexcept { return statistics != nullptr; }

    // Builds the event into its two records and, once initialised, hands both to the global
    // statistics sender; before Init the event is dropped without a report.
    void SendGlobalStat(StatEvent& event);

    // The global statistics sender; null until Init.
    std::shared_ptr<SharedLogicGlobalStatistics> statistics;

private:
    static std::array<InitOperation, 2>& InitSteps();
};

}  // namespace tamrows
