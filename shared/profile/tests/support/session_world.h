#pragma once

// A server-profile world over the profile library's registration: Status, ProfileExtra and ABTests
// with their requests, an inventory that reports a chosen level, recording statistics receivers and
// the game's shared-logic object. Requests go through ServerProfile::Handle as on the server.

#include <cstdint>
#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/framework/core/flow_context.h"
#include "shared/framework/core/game_clock.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/service_provider.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/server_profile.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/inventory_facts.h"
#include "shared/profile/registration.h"
#include "shared/profile/status.h"
#include "shared/profile/tamrows_shared_logic.h"
#include "shared/profile/tests/support/statistics_world.h"

namespace tamrows::testing {

// The "Inventory" module as the facts readers see it: a level and nothing else.
class LevelInventory : public korv::Module<LevelInventory>, public IInventoryFacts {
public:
    static constexpr const char* kModuleName = "Inventory";
    std::int32_t level = 1;
    std::int32_t Level() const override { return level; }
    std::int32_t cash() const override { return 0; }
    std::int32_t money() const override { return 0; }
    std::int32_t NormalEnergyCount() const override { return 0; }
    std::int32_t ItemCount(korv::ItemId) const override { return 0; }
    BOOST_DESCRIBE_CLASS(LevelInventory, (), (level), (), ())
};

inline void RegisterSessionTestTypes(korv::TypeRegistrar& registrar) {
    // The host registers the request base; the server creates requests through it.
    registrar.Type<korv::RequestBase<void>>("RequestBase", "korv::RequestBase");
    registrar.Type<LevelInventory>("Inventory", "tamrows::testing::LevelInventory");
    korv::Serialization::RegisterType<LevelInventory>();
    // The player facts of every statistics event read these stand-ins.
    registrar.Type<Scenes>("Scenes", "tamrows::Scenes");
    registrar.Type<GameEvents>("GameEvents", "tamrows::GameEvents");
    registrar.Type<Payments>("Payments", "tamrows::Payments");
    korv::Serialization::RegisterType<Scenes>();
    korv::Serialization::RegisterType<GameEvents>();
    korv::Serialization::RegisterType<Payments>();
}

class SessionWorld {
public:
    SessionWorld() {
        korv::FlowContext::Current() = korv::FlowContext();
        korv::Logger::SetCurrent(logger);
        RegisterProfileLibrary();
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.SessionTests", {"Korv.Core"}, RegisterSessionTestTypes);
        korv::ReflectionInitialization::Initialize();
        services->Add<korv::ServerProfile::EventReceiver>(events);
        services->Add<korv::ServerProfile::StatReceiver>(stats);
        services->Add<korv::ServerProfile::TelemetryReceiver>(telemetry);
        services->Add<SharedLogicGlobalStatistics::FlatService>(globalFlat);
        services->Add<SharedLogicGlobalStatistics::AnalyticsService>(globalAnalytics);
        services->Add<quarnel::pmb::IZEPHMessageSerializer>(std::make_shared<quarnel::pmb::ZEPHMessageSerializerStub>());
        TamrowsSharedLogic::Instance().Init(services).GetResult();
        SetRealTime(1000);
    }
    ~SessionWorld() {
        korv::FlowContext::Current() = korv::FlowContext();
        korv::Profile::SetCurrent(nullptr);
        TamrowsSharedLogic::Instance().Dispose();
        korv::GameClock::SetDeviceClock({});
        korv::Logger::SetCurrent(nullptr);
    }

    // The device clock reads `seconds`.
    static void SetRealTime(std::int64_t seconds) {
        korv::GameClock::SetDeviceClock([seconds] { return seconds; });
    }

    // A current server profile holding the Status and an inventory at `level`, activated at 1000.
    korv::ServerProfile& Server(const Status& status = Status(), std::int32_t level = 1,
                                std::optional<korv::PlayerSessionInformation> session = std::nullopt) {
        auto data = std::make_shared<korv::ProfileData>();
        data->Id = "player-1";
        data->Hash = "h0";
        data->Set("Status", korv::Serialization::Serialize(status));
        LevelInventory inventory;
        inventory.level = level;
        data->Set("Inventory", korv::Serialization::Serialize(inventory));
        return Open(std::move(data), std::move(session));
    }

    // A new current server profile (a new session) over the stored profile `data`, activated at 1000,
    // with the player's own services (the world's global ones when none are given).
    korv::ServerProfile& Open(std::shared_ptr<korv::ProfileData> data,
                              std::optional<korv::PlayerSessionInformation> session = std::nullopt,
                              std::shared_ptr<korv::IServiceProvider> playerServices = nullptr) {
        if (!playerServices) playerServices = services;
        profile = std::make_shared<korv::ServerProfile>(std::move(data), std::move(playerServices), false,
                                                        std::move(session));
        korv::Profile::SetCurrent(profile.get());
        profile->Activated(korv::Timestamp(1000));
        return *profile;
    }

    // Handles one request of the module by method; the login goes to the "Auth" service.
    template <class TRequest>
    korv::SharedLogicResult Handle(const std::string& module, const std::string& method, const TRequest& body,
                                   bool login = false) {
        auto command = std::make_shared<korv::SharedMessage>();
        command->Id = ++lastId;
        command->Route = std::make_shared<korv::MessageRoute>("1", login ? "Auth" : "SharedLogic", module, method);
        command->Data = korv::Serialization::Serialize(body);
        command->GameSessionTime = 1000;
        command->PreHash = profile->hash();
        command->PostHash = "h" + std::to_string(lastId);
        return profile->Handle(command, 99).GetResult();
    }

    std::int32_t lastId = 0;
    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    std::shared_ptr<korv::ServiceCollection> services = std::make_shared<korv::ServiceCollection>();
    std::shared_ptr<RecordingReceiver<FlatEvent>> events = std::make_shared<RecordingReceiver<FlatEvent>>();
    std::shared_ptr<RecordingReceiver<AnalyticEvent>> stats = std::make_shared<RecordingReceiver<AnalyticEvent>>();
    std::shared_ptr<RecordingService<TelemetryRecord>> telemetry = std::make_shared<RecordingService<TelemetryRecord>>();
    std::shared_ptr<RecordingService<FlatEvent>> globalFlat = std::make_shared<RecordingService<FlatEvent>>();
    std::shared_ptr<RecordingService<AnalyticEvent>> globalAnalytics = std::make_shared<RecordingService<AnalyticEvent>>();
    std::shared_ptr<korv::ServerProfile> profile;
};

}  // namespace tamrows::testing

template <>
struct korv::SerializationTraits<tamrows::testing::LevelInventory> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
