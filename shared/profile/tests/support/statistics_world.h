/*
 * Gives a statistics or telemetry test its whole surroundings in one object. The constructor puts
 * the recorders into one service collection, and Server opens a profile over that collection, so a
 * profile's events end up in events, stats and telemetry. What the shared-logic object reports
 * itself goes to globalFlat and globalAnalytics, which needs InitSharedLogic first. The flow
 * context, logger, current profile and shared-logic object are process-wide, so the destructor
 * resets them and two worlds must not be alive at once.
 */
#pragma once

// A profile world for the statistics and telemetry tests: the modules the player facts read, a
// server profile over recording receivers, and the game's shared-logic object over recording
// global services.

#include <memory>
#include <string>
#include <vector>

#include "shared/contracts/event_data_models.h"
#include "shared/contracts/event_data_service.h"
#include "shared/framework/core/flow_context.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/service_provider.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/profile_updating_scope.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/server_profile.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/game_events.h"
#include "shared/profile/tests/support/inventory_stand_in.h"
#include "shared/profile/payments.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/scenes.h"
#include "shared/profile/status.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows::testing {

// A receiver that keeps what it is given and counts flushes; `log` records the calls in order.
template <class T>
class RecordingReceiver final : public quarnel::ulmo::IUlmoEventReceiver<T> {
public:
    // The priority is dropped. Single and batch adds append to the same list, so its order is the
    // order of arrival.
    void AddEvent(quarnel::ulmo::Priority, std::shared_ptr<T> event) override { received.push_back(std::move(event)); }
    // Copies the pointers and not the events, so a recorded event is the very object the sender
    // passed in. An empty batch leaves the list as it was.
    void AddEvents(quarnel::ulmo::Priority, const std::vector<std::shared_ptr<T>>& events) override {
        received.insert(received.end(), events.begin(), events.end());
    }
    // Leaves the flush count alone, so a test can empty the list and still see earlier flushes.
    void Clear() override { received.clear(); }
    // Keeps the received events, so they can still be inspected after a flush.
    void Flush() override { ++flushes; }
    std::vector<std::shared_ptr<T>> received;
    int flushes = 0;
};

// A process-wide event service that keeps what it is given.
template <class T>
class RecordingService final : public quarnel::ulmo::IUlmoEventsService<T> {
public:
    using typename quarnel::ulmo::IUlmoEventsService<T>::AfterSendingAction;
    void AddEvent(quarnel::ulmo::Priority, std::shared_ptr<T> event) override { received.push_back(std::move(event)); }
    void AddEvents(quarnel::ulmo::Priority, const std::vector<std::shared_ptr<T>>& events) override {
        received.insert(received.end(), events.begin(), events.end());
    }
    // The callback is left unnamed and is not run, so code that waits for it gets no answer from
    // this recorder. Forwarding to the shorter overload keeps a single list for both ways of
    // adding.
    void AddEvent(quarnel::ulmo::Priority priority, std::shared_ptr<T> event, AfterSendingAction) override {
        AddEvent(priority, std::move(event));
    }
    void AddEvents(quarnel::ulmo::Priority priority, const std::vector<std::shared_ptr<T>>& events,
                   AfterSendingAction) override {
        AddEvents(priority, events);
    }
    std::vector<std::shared_ptr<T>> received;
};

// Each module type is registered twice: with the registrar under the name that Server uses as its
// storage key, and with the serializer. A module added to Server needs both lines here.
inline void RegisterStatisticsTestTypes(korv::TypeRegistrar& registrar) {
    registrar.Type<Status>("Status", "tamrows::Status");
    registrar.Type<Inventory>("Inventory", "tamrows::testing::Inventory");
    registrar.Type<Scenes>("Scenes", "tamrows::Scenes");
    registrar.Type<GameEvents>("GameEvents", "tamrows::GameEvents");
    registrar.Type<Payments>("Payments", "tamrows::Payments");
    registrar.Type<ProfileExtra>("ProfileExtra", "tamrows::ProfileExtra");
    // Server serializes a value of each of these six types, so the serializer has to know them
    // before the first profile is opened.
    korv::Serialization::RegisterType<Status>();
    korv::Serialization::RegisterType<Inventory>();
    korv::Serialization::RegisterType<Scenes>();
    korv::Serialization::RegisterType<GameEvents>();
    korv::Serialization::RegisterType<Payments>();
    korv::Serialization::RegisterType<ProfileExtra>();
}

using FlatEvent = quarnel::ulmo::IProjectEvent;
using AnalyticEvent = quarnel::ulmo::UlmoAnalyticEventModel;
using TelemetryRecord = quarnel::ulmo::client_telemetry::v2::TelemetryEvent;

// The members have their own initialisers, so the recorders and the service collection already
// exist when the constructor body starts to use them.
class StatisticsWorld {
public:
    StatisticsWorld() {
        // Starts from an empty flow context, so nothing an earlier test left there reaches this
        // one.
        korv::FlowContext::Current() = korv::FlowContext();
        korv::Logger::SetCurrent(logger);
        // The library is handed over before Initialize so that the pass can take in the types
        // above.
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.StatisticsTests", {"Korv.Core"},
                                                        RegisterStatisticsTestTypes);
        korv::ReflectionInitialization::Initialize();
        services->Add<korv::ServerProfile::EventReceiver>(events);
        services->Add<korv::ServerProfile::StatReceiver>(stats);
        // The profiles' telemetry receiver is the host's telemetry service itself.
        services->Add<korv::ServerProfile::TelemetryReceiver>(telemetry);
        // These carry the same event types as events and stats but are filed under other service
        // types. That lets a test tell a global event from one sent through a profile.
        services->Add<SharedLogicGlobalStatistics::FlatService>(globalFlat);
        services->Add<SharedLogicGlobalStatistics::AnalyticsService>(globalAnalytics);
        services->Add<quarnel::pmb::IZEPHMessageSerializer>(std::make_shared<quarnel::pmb::ZEPHMessageSerializerStub>());
        // Only makes sure the object exists. Init is left to InitSharedLogic so that a test can
        // also look at the state before it.
        TamrowsSharedLogic::Instance();
    }
    ~StatisticsWorld() {
        korv::FlowContext::Current() = korv::FlowContext();
        // The current profile is set from a raw pointer, while the profile member is destroyed
        // after this body. Clearing it here keeps the pointer from outliving its object.
        korv::Profile::SetCurrent(nullptr);
        TamrowsSharedLogic::Instance().Dispose();
        // The logger goes last, so the steps above still have one to write to.
        korv::Logger::SetCurrent(nullptr);
    }

    // Initialises the game's shared-logic object over the world's services.
    void InitSharedLogic() { TamrowsSharedLogic::Instance().Init(services).GetResult(); }

    // A current server profile over a stored profile holding every module the player facts read,
    // activated at time 100.
    korv::ServerProfile& Server(const Status& status = Status(), bool readOnly = false) {
        auto data = std::make_shared<korv::ProfileData>();
        data->Id = "player-1";
        data->Hash = "h0";
        data->Set("Status", korv::Serialization::Serialize(status));
        // The modules other than Status are stored with their default values, so a test varies the
        // player through the status argument alone.
        data->Set("Inventory", korv::Serialization::Serialize(Inventory()));
        data->Set("Scenes", korv::Serialization::Serialize(Scenes()));
        data->Set("GameEvents", korv::Serialization::Serialize(GameEvents()));
        data->Set("Payments", korv::Serialization::Serialize(Payments()));
        data->Set("ProfileExtra", korv::Serialization::Serialize(ProfileExtra()));
        // A second call replaces the world's reference to the earlier profile, so a reference
        // returned before should no longer be used.
        profile = std::make_shared<korv::ServerProfile>(std::move(data), services, readOnly, std::nullopt);
        // The profile becomes current before it is activated, so code that runs during activation
        // and asks for the current profile finds this one.
        korv::Profile::SetCurrent(profile.get());
        profile->Activated(korv::Timestamp(100));
        return *profile;
    }

    // A message with a post-hash, for scopes that save.
    static std::shared_ptr<korv::SharedMessage> Command() {
        // The post-hash "h1" differs from the "h0" that Server stores, so a changed hash is
        // visible, and the session time equals the activation time of 100.
        auto command = std::make_shared<korv::SharedMessage>();
        command->Id = 7;
        command->PostHash = "h1";
        command->GameSessionTime = 100;
        return command;
    }

    // The JSON text of a queued flat record.
    static std::string Text(const FlatEvent& event) {
        // Uses the event's own Serialize, so tests compare the real output. The bytes are copied
        // by range and need no terminator.
        quarnel::MemoryStream stream;
        event.Serialize(stream);
        const auto bytes = stream.ToArray();
        return std::string(bytes.begin(), bytes.end());
    }

    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    std::shared_ptr<korv::ServiceCollection> services = std::make_shared<korv::ServiceCollection>();
    std::shared_ptr<RecordingReceiver<FlatEvent>> events = std::make_shared<RecordingReceiver<FlatEvent>>();
    std::shared_ptr<RecordingReceiver<AnalyticEvent>> stats = std::make_shared<RecordingReceiver<AnalyticEvent>>();
    std::shared_ptr<RecordingService<TelemetryRecord>> telemetry = std::make_shared<RecordingService<TelemetryRecord>>();
    std::shared_ptr<RecordingService<FlatEvent>> globalFlat = std::make_shared<RecordingService<FlatEvent>>();
    std::shared_ptr<RecordingService<AnalyticEvent>> globalAnalytics = std::make_shared<RecordingService<AnalyticEvent>>();
    // Null until Server is called. This is the owning reference behind the raw current-profile
    // pointer.
    std::shared_ptr<korv::ServerProfile> profile;
};

}  // namespace tamrows::testing
