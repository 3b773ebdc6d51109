#include "shared/profile/tamrows_shared_logic.h"

#include "shared/profile/stat_event.h"

namespace tamrows {

TamrowsSharedLogic& TamrowsSharedLogic::Instance() {
    static const std::shared_ptr<TamrowsSharedLogic> instance = std::make_shared<TamrowsSharedLogic>();
    // Registered on first use, and again on the next use after a Dispose unregistered it.
    if (!korv::SharedLogicBase::Instance()) korv::SharedLogicBase::Start(instance);
    return *instance;
}

korv::Task<void> TamrowsSharedLogic::Init(std::shared_ptr<korv::IServiceProvider> serviceLocator) {
    co_await korv::SharedLogicBase::Init(serviceLocator);
    statistics = std::make_shared<SharedLogicGlobalStatistics>(serviceLocator.get());
}

korv::Task<std::shared_ptr<korv::IAuthorizationContext>> TamrowsSharedLogic::GetAuthorizationContext() {
    return korv::Task<std::shared_ptr<korv::IAuthorizationContext>>::FromResult(nullptr);
}

korv::Task<std::shared_ptr<korv::IPlayerAdminContext>> TamrowsSharedLogic::GetPlayerAdminContext(
    std::shared_ptr<korv::IPlayerContext>) {
    return korv::Task<std::shared_ptr<korv::IPlayerAdminContext>>::FromResult(nullptr);
}

void TamrowsSharedLogic::Dispose() {
    statistics.reset();
    korv::SharedLogicBase::Dispose();
}

void TamrowsSharedLogic::SendGlobalStat(StatEvent& event) {
    std::shared_ptr<StatEventOld> oldFormat;
    std::shared_ptr<quarnel::ulmo::UlmoAnalyticEventModel> newFormat;
    event.Build(oldFormat, newFormat);
    if (statistics) statistics->SendGlobalStat(std::move(oldFormat), std::move(newFormat));
}

}  // namespace tamrows
