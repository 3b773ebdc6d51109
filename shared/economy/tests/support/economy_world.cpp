/*
 * Builds a small server-side game around one player and lets tests run code inside request scopes
 * of that player's profile. Construction goes in a fixed order: type registration, configs, shared
 * logic and services, and last the profile, which is made from the prepared data and services. The
 * logger, balance, shared logic and profile are installed as current through static calls, so two
 * worlds alive at once would replace each other's, and the destructor has to take them out again.
 */
#include "shared/economy/tests/support/economy_world.h"

#include "shared/contracts/event_data_service.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/core/flow_context.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/profile_updating_scope.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/economy/registration.h"
#include "shared/profile/game_events.h"
#include "shared/profile/payments.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/scenes.h"
#include "shared/profile/status.h"

namespace tamrows::testing {

namespace {

// The base class leaves these two lookups to its subclass. Both answer null through a ready
// result, so requests in the tests run with no authorization or admin context.
class TestSharedLogic final : public korv::SharedLogicBase {
public:
    korv::Task<std::shared_ptr<korv::IAuthorizationContext>> GetAuthorizationContext() override {
        return korv::Task<std::shared_ptr<korv::IAuthorizationContext>>::FromResult(nullptr);
    }
    korv::Task<std::shared_ptr<korv::IPlayerAdminContext>> GetPlayerAdminContext(std::shared_ptr<korv::IPlayerContext>) override {
        return korv::Task<std::shared_ptr<korv::IPlayerAdminContext>>::FromResult(nullptr);
    }
};

// The modules every statistics event reads besides the inventory.
void RegisterFactModules(korv::TypeRegistrar& registrar) {
    // The request base the server finds requests under (the host registers it in a real program).
    registrar.Type<korv::RequestBase<void>>("RequestBase", "korv::RequestBase");
    // Each module is registered in two places, here under its type name and below with the
    // serializer. The constructor relies on the second when it serializes a Status.
    registrar.Type<Status>("Status", "tamrows::Status");
    registrar.Type<Scenes>("Scenes", "tamrows::Scenes");
    registrar.Type<GameEvents>("GameEvents", "tamrows::GameEvents");
    registrar.Type<Payments>("Payments", "tamrows::Payments");
    registrar.Type<ProfileExtra>("ProfileExtra", "tamrows::ProfileExtra");
    korv::Serialization::RegisterType<Status>();
    korv::Serialization::RegisterType<Scenes>();
    korv::Serialization::RegisterType<GameEvents>();
    korv::Serialization::RegisterType<Payments>();
    korv::Serialization::RegisterType<ProfileExtra>();
}

// Sets just the id and asset name. The caller fills in the other fields before the list is loaded
// into the configs.
template <class T>
std::shared_ptr<T> Make(std::int32_t id, const char* name) {
    korv::ConfigType::Of<T>();
    auto item = std::make_shared<T>();
    item->itemId = static_cast<korv::ItemId>(id);
    item->assetName = name;
    return item;
}

}  // namespace

EconomyWorld::EconomyWorld() {
    // Drops any request context that earlier code left current.
    korv::FlowContext::Current() = korv::FlowContext();
    korv::Logger::SetCurrent(logger);
    RegisterEconomyLibrary();
    // Only hands the callback over. Both libraries have to be registered before Initialize is
    // called.
    korv::ReflectionInitialization::RegisterLibrary("Tamrows.EconomyTests", {"Korv.Core"}, RegisterFactModules);
    korv::ReflectionInitialization::Initialize();

    itemA = Make<configs::ItemData>(1, "A");
    itemA->cashCost = 1.5f;
    itemA->sellCost = 3;
    itemB = Make<configs::ItemData>(2, "B");
    chest = Make<configs::FixedChest>(10, "chest");
    // The stack is given item A as a raw pointer. The world declares itemA before the chest and
    // the package, so it is destroyed after them.
    chest->rewards = {configs::ItemStack::Item(itemA.get(), 2)};
    package = Make<configs::PackageItem>(11, "package");
    package->contents = configs::ItemStack::Item(itemA.get(), 3);

    shared = std::make_shared<TestSharedLogic>();
    korv::SharedLogicBase::Start(shared);
    // The configs are in place before Init runs, and the shared pointers stay in the world so
    // tests can name the same items.
    shared->configs.LoadConfigsFromFixedList({itemA, itemB, chest, package});
    services->Add<quarnel::pmb::IZEPHMessageSerializer>(std::make_shared<quarnel::pmb::ZEPHMessageSerializerStub>());
    // GetResult finishes the initialization here, so nothing below runs against half-prepared
    // logic.
    shared->Init(services).GetResult();
    IEconomyBalance::SetCurrent(balance);

    using quarnel::ulmo::NullUlmoEventReceiver;
    // The profile is given these receivers through the services, so they are added before it is
    // built. They discard what they get; tests read statistics from the request scope instead.
    services->Add<korv::ServerProfile::EventReceiver>(NullUlmoEventReceiver<quarnel::ulmo::IProjectEvent>::Instance());
    services->Add<korv::ServerProfile::StatReceiver>(NullUlmoEventReceiver<quarnel::ulmo::UlmoAnalyticEventModel>::Instance());
    services->Add<korv::ServerProfile::TelemetryReceiver>(
        quarnel::ulmo::NullUlmoEventsService<quarnel::ulmo::client_telemetry::v2::TelemetryEvent>::Instance());
    auto data = std::make_shared<korv::ProfileData>();
    data->Id = "player-1";
    data->Hash = "h0";
    // A cheater's clock is not pulled to the device clock, so the tests choose the game time.
    Status status;
    status.cheater = true;
    // The flag reaches the profile only as stored bytes, so it must be serialized into the data
    // before the profile is created from it. No other module has stored data here.
    data->Set("Status", korv::Serialization::Serialize(status));
    profile = std::make_shared<korv::ServerProfile>(std::move(data), services, false, std::nullopt);
    // A raw pointer is installed, so the world keeps ownership and must clear it before the
    // profile goes away.
    korv::Profile::SetCurrent(profile.get());
    // The starting game time is 1000, and tests pass times from there on to InScope or in their
    // requests.
    profile->Activated(korv::Timestamp(1000));
}

// Runs before the members are destroyed, so the current profile pointer is cleared while the
// profile still exists. The shared logic is disposed before it stops being the started one, and
// the logger goes last so the steps before it can still log.
EconomyWorld::~EconomyWorld() {
    korv::FlowContext::Current() = korv::FlowContext();
    korv::Profile::SetCurrent(nullptr);
    IEconomyBalance::SetCurrent(nullptr);
    shared->Dispose();
    korv::SharedLogicBase::Start(nullptr);
    korv::Logger::SetCurrent(nullptr);
}

// Opens a scope directly, without routing a request to a module, runs the body and then collects
// what it queued. The body is called once, before this function returns, so it may capture locals
// by reference.
std::vector<std::shared_ptr<const StatEventOld>> EconomyWorld::InScope(std::int32_t time, const std::function<void()>& body) {
    auto command = std::make_shared<korv::SharedMessage>();
    // Every call uses the same id and hash; only the game time differs between scopes.
    command->Id = 1;
    command->PostHash = "h1";
    command->GameSessionTime = time;
    auto scope = korv::ProfileUpdatingScope::Begin(*profile, command, 1, korv::Timestamp(time), false);
    body();
    std::vector<std::shared_ptr<const StatEventOld>> events;
    // The queue can be unset, in which case the returned list is empty.
    if (const auto& queued = scope->accumulatedStatistics()) {
        // The cast is unchecked, so this relies on the queue holding nothing but StatEventOld
        // records.
        for (const auto& event : *queued) events.push_back(std::static_pointer_cast<const StatEventOld>(event));
    }
    // Cleared even when nothing new was queued, or records of the previous call would look like
    // results of this one.
    lastEventRecords.clear();
    if (const auto& queued = scope->accumulatedStatisticsNew()) {
        for (const auto& event : *queued) {
            lastEventRecords.push_back(std::static_pointer_cast<const quarnel::ulmo::UlmoAnalyticEventModel>(event));
        }
    }
    // Done after both queues are copied, so the caller goes on outside any request.
    korv::FlowContext::Current() = korv::FlowContext();
    return events;
}

}  // namespace tamrows::testing
