/*
 * Sets up a complete miniature game around the server profile, so a test can send commands and
 * inspect what they did. A test creates a ProfileWorld, takes bytes from StoredProfile, wraps them
 * with Server and builds messages with Command. The requests then change their modules, and
 * Wallet::Earn also passes an event on to the journal. Results are read from the modules, the
 * recording receivers, the reports and the logger. Some state is static and outlives a test: the
 * constructor sets back only the clock, so a test that uses the reset counter, the gate or the
 * saved callback must prepare it first.
 */
#pragma once

// A small game for the profile tests: a status module, a wallet with requests, a garden that
// validation changes and a journal that observes earnings; their registration and a shared-logic
// object with the request map.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/contracts/event_data_models.h"
#include "shared/contracts/event_data_service.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/service_provider.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/profile_updating_scope.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/server_profile.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/runtime/status_module_interface.h"
#include "shared/framework/serialization/serialization.h"

namespace korv::testing {

// Carries the amount from Wallet::Earn to observers. It has no describe macro or serialization
// traits, as it is only handed over in memory.
struct Earned {
    std::int32_t amount = 0;
};

// Supplies the time, version and ban state that the runtime asks of a status module. The three
// described members are what is stored; the clock and the reset counter are static and so belong
// to no stored profile.
class Status : public Module<Status>, public IStatusModule {
public:
    // Static so that a test can move time without having the module instance at hand.
    static inline std::int32_t clock = 5000;
    // Counts over all instances and tests in the program, so compare it with a value read
    // beforehand and not with a fixed number.
    static inline int resets = 0;
    std::int32_t version = 0;
    bool banned = false;
    std::int32_t lastSeen = 0;

    Timestamp GetRealtime() const override { return Timestamp(clock); }
    std::int32_t GetServerVersion() const override { return version; }
    void SetServerVersion(std::int32_t value) override { version = value; }
    // Leaves the time it is given as it is, so a test's chosen time is not corrected here.
    void ValidateTime(Timestamp&) override {}
    // Keeps the time in a described member, so a test can see the call in the module's stored
    // state.
    void Disconnected(Timestamp lastRequestTime) override { lastSeen = lastRequestTime.value; }
    void ResetLog() override { ++resets; }
    bool hasBan() const override { return banned; }

    // The login: any command of the "Auth" service routed here.
    struct Login : Request<> {
        void Process(Status&) override {}
        BOOST_DESCRIBE_CLASS(Login, (), (), (), ())
    };
    struct Ping : Request<> {
        void Process(Status&) override {}
        BOOST_DESCRIBE_CLASS(Ping, (), (), (), ())
    };
    // Sends one statistic in both record forms and queues `afterSaved` (asking for a forced save).
    struct Report : Request<> {
        // A function cannot travel in a serialized request, so the test leaves it here before
        // sending one.
        static inline std::function<Task<void>()> afterSaved;
        // The body stands further down because it creates a TestProjectEvent, which is declared
        // after this class.
        void Process(Status&) override;
        BOOST_DESCRIBE_CLASS(Report, (), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(Status, (), (version, banned, lastSeen), (), ())
};

// Shows whether validation ran and altered something: a default garden goes from untended to
// tended, while one stored as tended stays equal to its stored form.
class Garden : public Module<Garden> {
public:
    std::int32_t flowers = 0;
    bool tended = false;
    void Validate() override { tended = true; }
    BOOST_DESCRIBE_CLASS(Garden, (), (flowers, tended), (), ())
};

class Journal : public Module<Journal>, public IServerEventObserver<Earned> {
public:
    using ObservedEvents = std::tuple<Earned>;
    std::int32_t entries = 0;
    std::int32_t total = 0;
    // Events of 10 and 5 leave two entries and a total of 15. Setting the flag tells the
    // dispatcher that this module was modified.
    void Event(const Earned& data, bool& changed) override {
        ++entries;
        total += data.amount;
        changed = true;
    }
    BOOST_DESCRIBE_CLASS(Journal, (), (entries, total), (), ())
};

// Brings back the random draw and the balance after the request, so a test can compare two runs of
// the same command by their answers.
struct EarnResponse : Response {
    std::int32_t draw = 0;
    std::int32_t coins = 0;
    BOOST_DESCRIBE_CLASS(EarnResponse, (Response), (draw, coins), (), ())
};

class Wallet : public Module<Wallet> {
public:
    std::int32_t coins = 0;

    // Adds coins, draws from the request's generator, tells the journal, and optionally plants a
    // flower; fails after all that when asked to.
    struct Earn : Request<EarnResponse> {
        std::int32_t amount = 0;
        bool plant = false;
        bool failAtEnd = false;
        // Every change is made before the optional failure, so a refused request leaves a changed
        // wallet, journal and perhaps garden for the caller to deal with. With 100 coins and an
        // amount of 25, the wallet and the response both reach 125 before the failure is raised.
        void Process(Wallet& wallet, EarnResponse& response) override {
            wallet.coins += amount;
            response.draw = RequestScope::AsyncRandom().Next(1000);
            response.coins = wallet.coins;
            ModuleBase::DispatchServerEvent(Earned{amount});
            // The garden is fetched only when asked for, so without the flag this request does not
            // touch that module.
            if (plant) Garden::Instance().flowers += 1;
            if (failAtEnd) RequestBase<>::Fail("Earn refused");
        }
        BOOST_DESCRIBE_CLASS(Earn, (), (amount, plant, failAtEnd), (), ())
    };
    // Adds coins, then waits for the test to open the gate; fails after that when asked to.
    struct EarnLater : AsyncRequest<EarnResponse> {
        // One gate serves every request of this kind, so a test must put it in the state it wants
        // before sending one.
        static inline TaskCompletionSource<> gate;
        std::int32_t amount = 0;
        bool failAtEnd = false;
        // The coins are added before the wait, so the wallet already holds them while the request
        // is suspended, and they are still there if it then fails. The request, the wallet and the
        // response are used again after the wait, so all three must outlive the suspension.
        Task<void> Process(Wallet& wallet, EarnResponse& response) override {
            wallet.coins += amount;
            co_await gate.GetTask();
            if (failAtEnd) RequestBase<>::Fail("Earn refused");
            response.coins = wallet.coins;
        }
        BOOST_DESCRIBE_CLASS(EarnLater, (), (amount, failAtEnd), (), ())
    };
    // Takes the wallet for writing and changes nothing.
    struct Look : Request<> {
        // Separates being taken for writing from being really changed, which a test of change
        // detection needs to tell apart.
        void Process(Wallet&) override {}
        BOOST_DESCRIBE_CLASS(Look, (), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(Wallet, (), (coins), (), ())
};

}  // namespace korv::testing

// These specialisations stand outside the testing namespace because a template of korv can only be
// specialised in a scope that encloses it. They must also come before the registration code below,
// which is the first to use the traits for these types.
template <>
struct korv::SerializationTraits<korv::testing::Status> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<korv::testing::Garden> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<korv::testing::Journal> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<korv::testing::Wallet> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
// Traits are chosen by exact type, so a nested request gets nothing from its module's entry. A new
// request needs its own specialisation here as well as a line in RegisterProfileTestTypes.
template <>
struct korv::SerializationTraits<korv::testing::Wallet::Earn> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<korv::testing::Wallet::EarnLater> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<korv::testing::Wallet::Look> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<korv::testing::Status::Login> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<korv::testing::Status::Report> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<korv::testing::Status::Ping> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace korv::testing {

// Writes no bytes; a test recognises it by its arrival at the receiver.
struct TestProjectEvent final : quarnel::ulmo::IProjectEvent {
    void Serialize(quarnel::MemoryStream&) const override {}
};

// Needs an updating scope to be active, since both the record and the callback belong to the
// profile being updated.
inline void Status::Report::Process(Status&) {
    auto scope = ProfileUpdatingScope::CurrentUpdating();
    std::shared_ptr<quarnel::ulmo::IProjectEvent> flat = std::make_shared<TestProjectEvent>();
    scope->SendStatObject(flat, std::make_shared<quarnel::ulmo::UlmoAnalyticEventModel>());
    // The cast is unchecked, so this request may only run while the current profile is a
    // ServerProfile.
    static_cast<ServerProfile&>(*Profile::current()).AddAfterProfileSaved(afterSaved, true);
}

// Names the base class and the enclosing module by hand, because the describe macros of the
// requests list no bases. It then registers the type for serialization too, so one call covers
// both registries.
template <class T, class Outer>
void DeclareRequest(TypeRegistrar& registrar, const char* name, const char* fullName) {
    registrar.Type<T>(name, fullName).template Base<RequestBase<void>>().template NestedIn<Outer>().template MapSubTypes<RequestBase<void>>();
    Serialization::RegisterType<T>();
}

// The request base and the modules are registered before the requests that refer to them. The
// short module names are also the keys under which StoredProfile saves the modules, so the two
// must stay equal.
inline void RegisterProfileTestTypes(TypeRegistrar& registrar) {
    registrar.Type<RequestBase<void>>("RequestBase", "korv::RequestBase");
    registrar.Type<Status>("Status", "korv::testing::Status");
    registrar.Type<Garden>("Garden", "korv::testing::Garden");
    registrar.Type<Journal>("Journal", "korv::testing::Journal");
    registrar.Type<Wallet>("Wallet", "korv::testing::Wallet");
    Serialization::RegisterType<Status>();
    Serialization::RegisterType<Garden>();
    Serialization::RegisterType<Journal>();
    Serialization::RegisterType<Wallet>();
    DeclareRequest<Status::Login, Status>(registrar, "Login", "korv::testing::Status::Login");
    DeclareRequest<Status::Ping, Status>(registrar, "Ping", "korv::testing::Status::Ping");
    DeclareRequest<Status::Report, Status>(registrar, "Report", "korv::testing::Status::Report");
    DeclareRequest<Wallet::Earn, Wallet>(registrar, "Earn", "korv::testing::Wallet::Earn");
    DeclareRequest<Wallet::Look, Wallet>(registrar, "Look", "korv::testing::Wallet::Look");
    DeclareRequest<Wallet::EarnLater, Wallet>(registrar, "EarnLater", "korv::testing::Wallet::EarnLater");
}

// Counts the failures the server profile reports.
class TestSharedLogic final : public SharedLogicBase {
public:
    Task<std::shared_ptr<IAuthorizationContext>> GetAuthorizationContext() override {
        // Gives a finished task holding null, as does the method below; code that awaits either
        // one goes on at once but has no context to use.
        return Task<std::shared_ptr<IAuthorizationContext>>::FromResult(nullptr);
    }
    Task<std::shared_ptr<IPlayerAdminContext>> GetPlayerAdminContext(std::shared_ptr<IPlayerContext>) override {
        return Task<std::shared_ptr<IPlayerAdminContext>>::FromResult(nullptr);
    }
    void ReportExceptionThreaded(const std::exception& error, const std::string& request, const void*,
                                 const std::string&) override {
        // Joins the request text and the error, so a request "R" failing with "Earn refused" is
        // kept as "R: Earn refused".
        reports.push_back(request + ": " + error.what());
    }
    std::vector<std::string> reports;
};

// A statistics receiver that records batches and flushes.
template <class T>
class RecordingReceiver final : public quarnel::ulmo::IUlmoEventReceiver<T> {
public:
    // A single event is recorded directly, without calling the hook that the batch form calls.
    void AddEvent(quarnel::ulmo::Priority, std::shared_ptr<T> event) override { received.push_back(event); }
    void AddEvents(quarnel::ulmo::Priority, const std::vector<std::shared_ptr<T>>& events) override {
        // Runs before the batch is stored, so the hook sees the earlier events only, and if it
        // throws, nothing of this batch is recorded.
        if (onAdd) onAdd();
        received.insert(received.end(), events.begin(), events.end());
    }
    void Clear() override { received.clear(); }
    // The count is separate from the events: Clear empties the list but leaves this number alone.
    void Flush() override { ++flushes; }
    std::vector<std::shared_ptr<T>> received;
    int flushes = 0;
    std::function<void()> onAdd;
};

// Starts the test game once per test: registry, request map, services and a logger.
class ProfileWorld {
public:
    // The logger comes first so that messages from the later steps land in it. Types are
    // registered before the registry is initialised, and the serializer is in the collection
    // before Init receives it. The receivers join the same collection afterwards, in time for the
    // profiles that Server creates.
    ProfileWorld() {
        Logger::SetCurrent(logger);
        ReflectionInitialization::RegisterLibrary("Korv.ProfileTests", {"Korv.Core"}, RegisterProfileTestTypes);
        ReflectionInitialization::Initialize();
        SharedLogicBase::Start(shared);
        services->Add<quarnel::pmb::IZEPHMessageSerializer>(std::make_shared<quarnel::pmb::ZEPHMessageSerializerStub>());
        shared->Init(services).GetResult();
        services->Add<ServerProfile::EventReceiver>(events);
        services->Add<ServerProfile::StatReceiver>(stats);
        services->Add<ServerProfile::TelemetryReceiver>(
            quarnel::ulmo::NullUlmoEventsService<quarnel::ulmo::client_telemetry::v2::TelemetryEvent>::Instance());
        // The clock is static and may have been moved by an earlier test.
        Status::clock = 5000;
    }
    // Lets go of the current profile before the shared logic is disposed, and removes the logger
    // last so that messages from disposal are still caught.
    ~ProfileWorld() {
        Profile::SetCurrent(nullptr);
        shared->Dispose();
        Logger::SetCurrent(nullptr);
    }

    template <class T>
    static Bytes Stored(const T& module) {
        return Serialization::Serialize(module);
    }
    // A stored profile at the current build with a wallet of `coins`, a tended garden and a journal.
    static std::shared_ptr<ProfileData> StoredProfile(std::int32_t coins, std::int32_t build = BuildVersion::Parameters().build) {
        auto data = std::make_shared<ProfileData>();
        data->Id = "player-1";
        data->Hash = "h0";
        // The build number is stored as the status version, so passing another build gives a
        // profile that looks saved by a different one.
        Status status;
        status.version = build;
        data->Set("Status", Stored(status));
        Wallet wallet;
        wallet.coins = coins;
        data->Set("Wallet", Stored(wallet));
        Garden garden;
        garden.flowers = 2;
        // Already tended, so validation after loading finds nothing to change; the flag left false
        // would make a profile differ just from being loaded.
        garden.tended = true;
        data->Set("Garden", Stored(garden));
        data->Set("Journal", Stored(Journal()));
        return data;
    }
    template <class TRequest>
    static std::shared_ptr<SharedMessage> Command(const std::string& module, const std::string& method, const TRequest& body,
                                                  std::int32_t time, std::optional<std::string> preHash,
                                                  std::optional<std::string> postHash, bool login = false) {
        auto command = std::make_shared<SharedMessage>();
        command->Id = 7;
        // A login keeps its module and method but goes to the "Auth" service in place of
        // "SharedLogic".
        command->Route = std::make_shared<MessageRoute>("1", login ? "Auth" : "SharedLogic", module, method);
        // The body is serialized as its static type, so pass the concrete request and not a
        // reference to a base.
        command->Data = Serialization::Serialize(body);
        command->GameSessionTime = time;
        command->PreHash = std::move(preHash);
        command->PostHash = std::move(postHash);
        return command;
    }
    // Passes the pointer on, so a test that keeps its own copy can look at the same ProfileData
    // afterwards. The receivers come from this world's service collection.
    std::shared_ptr<ServerProfile> Server(std::shared_ptr<ProfileData> source) {
        return std::make_shared<ServerProfile>(std::move(source), services, false, std::nullopt);
    }

    // Members with initialisers are built before the constructor body runs, which is why the body
    // can install the logger at once.
    std::shared_ptr<MemoryLogger> logger = std::make_shared<MemoryLogger>();
    std::shared_ptr<TestSharedLogic> shared = std::make_shared<TestSharedLogic>();
    std::shared_ptr<ServiceCollection> services = std::make_shared<ServiceCollection>();
    std::shared_ptr<RecordingReceiver<quarnel::ulmo::IProjectEvent>> events =
        std::make_shared<RecordingReceiver<quarnel::ulmo::IProjectEvent>>();
    std::shared_ptr<RecordingReceiver<quarnel::ulmo::UlmoAnalyticEventModel>> stats =
        std::make_shared<RecordingReceiver<quarnel::ulmo::UlmoAnalyticEventModel>>();
};

}  // namespace korv::testing
