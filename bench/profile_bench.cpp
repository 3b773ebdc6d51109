// Handles one small request on a server profile of 21 modules (the status module, the module the
// request changes and 19 others), next to the floor of the same work: serializing only the changed
// module and building the patch and the answer from it.
#include <benchmark/benchmark.h>

#include <boost/describe/class.hpp>

#include <array>
#include <string>
#include <vector>

#include "shared/contracts/event_data_models.h"
#include "shared/contracts/event_data_service.h"
#include "shared/contracts/message_box.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/service_provider.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/server_profile.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/framework/serialization/serialization.h"

namespace bench {

using namespace korv;

// A status module reduced to a version number. Its clock stands still at 5000, and time
// validation, disconnects and log resets do nothing, so none of them adds work to the request
// being timed.
class Status : public Module<Status>, public IStatusModule {
public:
    std::int32_t version = 0;
    Timestamp GetRealtime() const override { return Timestamp(5000); }
    std::int32_t GetServerVersion() const override { return version; }
    void SetServerVersion(std::int32_t value) override { version = value; }
    void ValidateTime(Timestamp&) override {}
    void Disconnected(Timestamp) override {}
    void ResetLog() override {}
    bool hasBan() const override { return false; }
    BOOST_DESCRIBE_CLASS(Status, (), (version), (), ())
};

struct BumpResponse : Response {
    std::int32_t value = 0;
    BOOST_DESCRIBE_CLASS(BumpResponse, (Response), (value), (), ())
};

// The module the request changes: a typical small module of a dozen values.
class Counter : public Module<Counter> {
public:
    std::int32_t value = 0;
    std::int32_t best = 0;
    std::int64_t lastTime = 0;
    std::string label = "counter";
    std::vector<std::int32_t> history = std::vector<std::int32_t>(8, 1);
    struct Bump : Request<BumpResponse> {
        std::int32_t by = 1;
        // With the default by of 1, the first request takes value and best from 0 to 1 and writes
        // 1 into history[1]; the ninth wraps round to the same slot (9 % 8 = 1). Every slot
        // already holds 1, so from one request to the next only value and best change in the
        // module's serialized form. The history must not be empty, because its size is the
        // divisor.
        void Process(Counter& counter, BumpResponse& response) override {
            counter.value += by;
            counter.best = std::max(counter.best, counter.value);
            counter.history[static_cast<std::size_t>(counter.value) % counter.history.size()] = by;
            response.value = counter.value;
        }
        BOOST_DESCRIBE_CLASS(Bump, (), (by), (), ())
    };
    BOOST_DESCRIBE_CLASS(Counter, (), (value, best, lastTime, label, history), (), ())
};

// One name for each filler module, picked by the template argument. The count has to agree with
// the integer sequence in RegisterFillers' call: a larger sequence would index past the array, a
// smaller one would leave names without a module.
constexpr std::array<const char*, 19> kFillerNames{"F0", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9",
                                                   "F10", "F11", "F12", "F13", "F14", "F15", "F16", "F17", "F18"};

// Every N gives a separate type and so a separate module: Filler<3> is called F3 and starts with a
// = 3 and b = 6.
template <int N>
class Filler : public Module<Filler<N>> {
public:
    static constexpr const char* kModuleName = kFillerNames[N];
    std::int32_t a = N;
    std::int32_t b = 2 * N;
    std::string text = "filler";
    BOOST_DESCRIBE_CLASS(Filler, (), (a, b, text), (), ())
};

}  // namespace bench

// These specializations stand outside namespace bench because a template can only be specialized
// from a namespace that encloses it. They also have to come before any code that would instantiate
// the general template for these types, so the registration functions follow them.
template <>
struct korv::SerializationTraits<bench::Status> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<bench::Counter> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<bench::Counter::Bump> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <int N>
struct korv::SerializationTraits<bench::Filler<N>> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace bench {

class BenchLogic final : public SharedLogicBase {
public:
    // Both overrides hand out a null context. Bump uses neither, but a request that dereferenced
    // one would fail in this bench.
    Task<std::shared_ptr<IAuthorizationContext>> GetAuthorizationContext() override {
        return Task<std::shared_ptr<IAuthorizationContext>>::FromResult(nullptr);
    }
    Task<std::shared_ptr<IPlayerAdminContext>> GetPlayerAdminContext(std::shared_ptr<IPlayerContext>) override {
        return Task<std::shared_ptr<IPlayerAdminContext>>::FromResult(nullptr);
    }
};

// The fold runs left to right over the sequence, and the inner comma joins the two registrations
// of one type into a single step: for N = 3 the registrar gets "F3" and "bench::F3", then the
// serializer registers Filler<3>.
template <int... N>
void RegisterFillers(TypeRegistrar& registrar, std::integer_sequence<int, N...>) {
    ((registrar.Type<Filler<N>>(kFillerNames[N], std::string("bench::") + kFillerNames[N]),
      Serialization::RegisterType<Filler<N>>()),
     ...);
}

void RegisterBenchTypes(TypeRegistrar& registrar) {
    registrar.Type<RequestBase<void>>("RequestBase", "korv::RequestBase");
    registrar.Type<Status>("Status", "bench::Status");
    registrar.Type<Counter>("Counter", "bench::Counter");
    Serialization::RegisterType<Status>();
    Serialization::RegisterType<Counter>();
    RegisterFillers(registrar, std::make_integer_sequence<int, 19>());
    // Registered last because its description refers to two types registered above:
    // RequestBase<void> as its base and Counter as the type it is nested in.
    registrar.Type<Counter::Bump>("Bump", "bench::Counter::Bump")
        .Base<RequestBase<void>>()
        .NestedIn<Counter>()
        .MapSubTypes<RequestBase<void>>();
    Serialization::RegisterType<Counter::Bump>();
}

struct World {
    // The bench types are handed to reflection before it is initialized, and the message
    // serializer is in the collection before Init receives it. GetResult keeps the constructor
    // from going on until Init has finished. The three receivers are null implementations, so
    // delivering events, statistics and telemetry adds nothing to the measured request.
    World() {
        ReflectionInitialization::RegisterLibrary("Bench.Profile", {"Korv.Core"}, RegisterBenchTypes);
        ReflectionInitialization::Initialize();
        SharedLogicBase::Start(logic);
        services->Add<quarnel::pmb::IZEPHMessageSerializer>(std::make_shared<quarnel::pmb::ZEPHMessageSerializerStub>());
        logic->Init(services).GetResult();
        services->Add<ServerProfile::EventReceiver>(quarnel::ulmo::NullUlmoEventReceiver<quarnel::ulmo::IProjectEvent>::Instance());
        services->Add<ServerProfile::StatReceiver>(
            quarnel::ulmo::NullUlmoEventReceiver<quarnel::ulmo::UlmoAnalyticEventModel>::Instance());
        services->Add<ServerProfile::TelemetryReceiver>(
            quarnel::ulmo::NullUlmoEventsService<quarnel::ulmo::client_telemetry::v2::TelemetryEvent>::Instance());
    }
    std::shared_ptr<ProfileData> Stored() const {
        auto data = std::make_shared<ProfileData>();
        data->Id = "player";
        Status status;
        // The stored profile carries the running build's number instead of the default 0.
        status.version = BuildVersion::Parameters().build;
        data->Set("Status", Serialization::Serialize(status));
        data->Set("Counter", Serialization::Serialize(Counter()));
        for (const ModuleTypeInfo& info : ModuleBase::allModules()) {
            // Status and Counter are already present and are skipped; without the test, a
            // factory-made Status would replace the version set above with 0. The other modules
            // are stored with their default values.
            if (!(*data)[info.name]) data->Set(info.name, detail_bytes(info));
        }
        return data;
    }
    // Serializes a default instance of a module whose type is known only at run time, through the
    // serializer looked up by that type.
    static Bytes detail_bytes(const ModuleTypeInfo& info) {
        auto module = info.factory();
        const ISerializer* serializer = Serialization::GetSerializer(typeid(*module), true);
        BsonWriter writer;
        // The untyped serializer needs the address of the whole object. Casting to const void*
        // yields the start of the most derived object, while a base pointer may point inside it
        // when a module has several bases, as Status does.
        serializer->SerializeUntyped(writer, dynamic_cast<const void*>(module.get()));
        return writer.ToBytes();
    }
    // Builds the message a client would send for a default Bump; the route's last two parts name
    // the module and the request.
    std::shared_ptr<SharedMessage> Command() const {
        auto command = std::make_shared<SharedMessage>();
        command->Id = 1;
        command->Route = std::make_shared<MessageRoute>("1", "SharedLogic", "Counter", "Bump");
        command->Data = Serialization::Serialize(Counter::Bump());
        command->GameSessionTime = 1000;
        command->PostHash = "0123456789abcdef01234567";
        return command;
    }
    std::shared_ptr<BenchLogic> logic = std::make_shared<BenchLogic>();
    std::shared_ptr<ServiceCollection> services = std::make_shared<ServiceCollection>();
};

World& TheWorld() {
    // Built on the first call and shared by both benchmarks, since the reflection set up by the
    // constructor is process-wide.
    static World world;
    return world;
}

void BM_ServerProfileHandle(benchmark::State& state) {
    World& world = TheWorld();
    // The profile lives through the whole benchmark, so each request works on the state the
    // previous one left and the counter really changes every time.
    ServerProfile profile(world.Stored(), world.services, false, std::nullopt);
    auto command = world.Command();
    // One request before the loop keeps first-use costs out of the measurement.
    profile.Handle(command, 0).GetResult();
    for (auto _ : state) {
        SharedLogicResult result = profile.Handle(command, 0).GetResult();
        benchmark::DoNotOptimize(result.Message()->ProfileData);
    }
    state.counters["modules"] = static_cast<double>(ModuleBase::allModules().size());
    state.counters["requests/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ServerProfileHandle);

// The floor: the changed module serialized once, compared with its stored bytes, and the patch and
// answer built from it, with the response serialized.
void BM_SerializeChangedModuleAndPatch(benchmark::State& state) {
    // Called only for its constructor, which registers the serializers used below.
    TheWorld();
    Counter counter;
    ProfileData stored;
    stored.Set("Counter", Serialization::Serialize(counter));
    for (auto _ : state) {
        // A new value in each pass makes the bytes differ from the stored ones, so the patch is
        // built every time.
        counter.value += 1;
        Bytes bytes = Serialization::Serialize(counter);
        auto patch = std::make_shared<ProfileData>();
        patch->Id = "player";
        patch->Hash = "0123456789abcdef01234567";
        Bytes& previous = stored.Data["Counter"];
        if (bytes != previous) {
            // The patch must take its copy first, because the move on the next line empties bytes
            // into the stored entry. previous is a reference, so that move updates what the next
            // pass compares with.
            patch->Data.try_emplace("Counter", bytes);
            previous = std::move(bytes);
        }
        BumpResponse response;
        response.value = counter.value;
        auto answer = std::make_shared<SharedMessage>();
        answer->Data = Serialization::Serialize(response);
        answer->ProfileData = std::move(patch);
        benchmark::DoNotOptimize(answer);
    }
    state.counters["requests/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SerializeChangedModuleAndPatch);

}  // namespace bench

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: profile_handle BM_ServerProfileHandle BM_SerializeChangedModuleAndPatch 1.5
