#pragma once

// A small client game: a counter module with a request that adds (the one the connection's tests
// let run locally first) and one whose rule refuses, registered with the profile library's Status
// module; used by the connection's tests and benchmark.

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "shared/framework/core/profile_data.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/response.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/registration.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {

struct CounterResponse : korv::Response {
    std::int32_t value = 0;
    BOOST_DESCRIBE_CLASS(CounterResponse, (korv::Response), (value), (), ())
};

class Counter : public korv::Module<Counter> {
public:
    std::int32_t value = 0;

    // Adds amount and answers the new value.
    class Add : public korv::Module<Counter>::Request<CounterResponse> {
    public:
        std::int32_t amount = 1;
        void Process(Counter& counter, CounterResponse& response) override {
            counter.value += amount;
            response.value = counter.value;
        }
        BOOST_DESCRIBE_CLASS(Add, (korv::Module<Counter>::Request<CounterResponse>), (amount), (), ())
    };
    // Changes the counter, then refuses.
    class Refuse : public korv::Module<Counter>::Request<> {
    public:
        void Process(Counter& counter) override {
            counter.value += 100;
            korv::RequestBase<>::Fail("refused");
        }
        BOOST_DESCRIBE_CLASS(Refuse, (korv::Module<Counter>::Request<>), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(Counter, (), (value), (), ())
};

}  // namespace tamrows::client::testing

template <>
struct korv::SerializationTraits<tamrows::client::testing::Counter> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::client::testing::Counter::Add> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::client::testing::Counter::Refuse> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::client::testing::CounterResponse> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace tamrows::client::testing {

inline void RegisterConnectionTestTypes(korv::TypeRegistrar& registrar) {
    registrar.Type<korv::RequestBase<void>>("RequestBase", "korv::RequestBase");
    registrar.Type<Counter>("Counter", "tamrows::client::testing::Counter");
    korv::Serialization::RegisterType<Counter>();
    registrar.Type<Counter::Add>("Add", "tamrows::client::testing::Counter::Add")
        .Base<korv::RequestBase<void>>()
        .NestedIn<Counter>()
        .MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<Counter::Add>();
    registrar.Type<Counter::Refuse>("Refuse", "tamrows::client::testing::Counter::Refuse")
        .Base<korv::RequestBase<void>>()
        .NestedIn<Counter>()
        .MapSubTypes<korv::RequestBase<void>>();
    korv::Serialization::RegisterType<Counter::Refuse>();
}

// Registers the profile library and the counter, once per process.
inline void RegisterConnectionWorld() {
    static const bool registered = [] {
        RegisterProfileLibrary();
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.ConnectionTests", {"Korv.Core"},
                                                        RegisterConnectionTestTypes);
        korv::ReflectionInitialization::Initialize();
        return true;
    }();
    (void)registered;
}

// A stored profile of the counter at value and the Status module given.
inline std::shared_ptr<korv::ProfileData> CounterProfile(std::int32_t value, const Status& status = Status()) {
    auto data = std::make_shared<korv::ProfileData>();
    data->Id = "player-1";
    data->Hash = "h0";
    Counter counter;
    counter.value = value;
    data->Set("Counter", korv::Serialization::Serialize(counter));
    data->Set("Status", korv::Serialization::Serialize(status));
    return data;
}

}  // namespace tamrows::client::testing
