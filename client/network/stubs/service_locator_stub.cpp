#include "client/network/stubs/service_locator_stub.h"

#include <mutex>
#include <unordered_map>

#include "client/network/stubs/fake_rids_generator_stub.h"
#include "client/network/stubs/global_data_stub.h"
#include "client/network/stubs/host_service_stubs.h"
#include "client/network/stubs/id_mapper_stub.h"
#include "client/network/stubs/local_billing_service.h"
#include "client/network/stubs/pmb_instance_stub.h"
#include "client/network/stubs/promocode_service_stub.h"
#include "client/network/stubs/tle_service_stub.h"
#include "shared/contracts/billing_service.h"
#include "shared/contracts/event_data_models.h"
#include "shared/contracts/event_data_service.h"
#include "shared/contracts/statistic_event_receiver_stub.h"
#include "shared/framework/core/logger.h"

namespace quarnel::zeph {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<ServiceLocatorStub::Entry> entries;
    std::unordered_map<std::type_index, std::size_t> index;
};

Registry& Container() {
    static Registry registry;
    return registry;
}

}  // namespace

void ServiceLocatorStub::EnsureFilled() {
    static const bool filled = (RegisterDefaultStubs(), true);
    (void)filled;
}

template <class T>
void ServiceLocatorStub::AddNullReceiver() {
    Add<ulmo::NullUlmoEventReceiver<T>, ulmo::IUlmoEventReceiver<T>, ulmo::NullUlmoEventReceiver<T>>(
        ulmo::NullUlmoEventReceiver<T>::Instance());
}

template <class T>
void ServiceLocatorStub::AddNullService() {
    Add<ulmo::NullUlmoEventsService<T>, ulmo::IUlmoEventsService<T>, ulmo::NullUlmoEventsService<T>>(
        ulmo::NullUlmoEventsService<T>::Instance());
}

void ServiceLocatorStub::RegisterDefaultStubs() {
    using Telemetry = ulmo::client_telemetry::v2::TelemetryEvent;
    Add<IdMapperStub, idmapper::v3::IHistoryService, idmapper::v3::IProfileService,
                                     idmapper::v3::IProfilesService, IdMapperStub>(std::make_shared<IdMapperStub>());
    Add<PMBInstanceStub, pmb::IPlayerMessageBoxRecipient, pmb::IPlayerMessageBoxSender,
                                     pmb::IZEPHMessageSerializer, PMBInstanceStub>(std::make_shared<PMBInstanceStub>());
    // The engine log's stand-in: standard output and standard error.
    Add<korv::ConsoleLoggerStub, korv::ILogger, korv::ConsoleLoggerStub>(
        std::make_shared<korv::ConsoleLoggerStub>());
    Add<ulmo::StatisticEventReceiverStub, ulmo::IUlmoEventReceiver<ulmo::IProjectEvent>,
                                     ulmo::StatisticEventReceiverStub, ulmo::NullUlmoEventReceiver<ulmo::IProjectEvent>>(
        std::make_shared<ulmo::StatisticEventReceiverStub>());
    // Registered after the logging receiver, so the flat-record receiver interface drops events.
    AddNullReceiver<ulmo::UlmoAnalyticEventModel>();
    AddNullReceiver<ulmo::IProjectEvent>();
    AddNullReceiver<Telemetry>();
    AddNullService<ulmo::UlmoAnalyticEventModel>();
    AddNullService<ulmo::IProjectEvent>();
    AddNullService<Telemetry>();
    Add<TLEServiceStub, tle::ITLEScheduler, tle::ITLEInstance, tle::ITLELeaderboard,
                                     TLEServiceStub, detail::TLEInstanceIdentity, detail::TLELeaderboardIdentity>(
        std::make_shared<TLEServiceStub>());
    Add<ProfileReadonlyRepositoryStub, korv::IPlayerProfileReadonlyRepository,
                                     ProfileReadonlyRepositoryStub>(std::make_shared<ProfileReadonlyRepositoryStub>());
    Add<GlobalDataStub, korv::ISlGlobalDataReader, korv::ISlGlobalDataWriter, GlobalDataStub>(
        std::make_shared<GlobalDataStub>());
    Add<SessionDataStub, korv::ISessionData, SessionDataStub>(std::make_shared<SessionDataStub>());
    Add<FakeRidsGeneratorStub, lorvane::IFakeRidsGeneratorClient, FakeRidsGeneratorStub>(
        std::make_shared<FakeRidsGeneratorStub>());
    Add<TokenGeneratorStub, korv::ITokenGenerator, TokenGeneratorStub>(
        std::make_shared<TokenGeneratorStub>());
    Add<PromocodeServiceStub, promocodes::IPromoCodeService, PromocodeServiceStub,
                                     promocodes::PromoCodeServiceStub>(std::make_shared<PromocodeServiceStub>());
    // Payments in local play are accepted and completed; the other billing calls answer empty
    // records rather than failing for a missing service.
    Add<LocalBillingService, billing::IBillingService, billing::ICurrency, billing::IPayment, billing::IStat,
                                     billing::ITax, billing::ITransaction, billing::ISubscription,
                                     billing::StubBillingService, LocalBillingService>(std::make_shared<LocalBillingService>());
}

void ServiceLocatorStub::UseProfileFolder(const std::filesystem::path& folder, std::weak_ptr<korv::IGameContext> game) {
    RegisterStub<IdMapperStub, idmapper::v3::IHistoryService, idmapper::v3::IProfileService, idmapper::v3::IProfilesService,
                 IdMapperStub>(std::make_shared<IdMapperStub>(folder));
    RegisterStub<ProfileReadonlyRepositoryStub, korv::IPlayerProfileReadonlyRepository, ProfileReadonlyRepositoryStub>(
        std::make_shared<ProfileReadonlyRepositoryStub>(folder, std::move(game)));
}

void ServiceLocatorStub::Put(std::type_index type, std::shared_ptr<void> object) {
    Registry& registry = Container();
    std::lock_guard lock(registry.mutex);
    const auto [it, added] = registry.index.emplace(type, registry.entries.size());
    if (added) {
        registry.entries.emplace_back(type, std::move(object));
    } else {
        registry.entries[it->second].second = std::move(object);
    }
}

void ServiceLocatorStub::Remove(std::type_index type) {
    Registry& registry = Container();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.index.find(type);
    if (it == registry.index.end()) return;
    registry.entries.erase(registry.entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    registry.index.clear();
    for (std::size_t i = 0; i < registry.entries.size(); ++i) registry.index.emplace(registry.entries[i].first, i);
}

std::shared_ptr<void> ServiceLocatorStub::GetService(std::type_index type) const {
    EnsureFilled();
    Registry& registry = Container();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.index.find(type);
    return it == registry.index.end() ? nullptr : registry.entries[it->second].second;
}

std::vector<ServiceLocatorStub::Entry> ServiceLocatorStub::Entries() const {
    EnsureFilled();
    Registry& registry = Container();
    std::lock_guard lock(registry.mutex);
    return registry.entries;
}

}  // namespace quarnel::zeph
