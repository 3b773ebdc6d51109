#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>

#include <variant>

#include "client/kernel/client_telemetry.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "shared/profile/telemetry_parameters.h"

namespace tamrows::client::testing {

// The kernel with ClientTelemetry set up over a client that is never started (its queue is
// inspected) and a UTC clock the test moves; the process started 4 seconds before the setup.
class ClientTelemetryTest : public KernelTest {
protected:
    using Time = ClientTelemetry::TimePoint;
    using Entries = std::vector<quarnel::StringDictionary::Entry>;

    void SetUp() override {
        KernelTest::SetUp();
        client = std::make_shared<TelemetryClient>(
            ClientTelemetry::AppName,
            [](const std::string&, const std::string&, const std::pair<std::string, std::string>&, bool) -> korv::Task<bool> {
                co_return false;
            });
        ClientTelemetry::Setup(Env(), client);
    }
    void TearDown() override {
        // A neutral environment: this one's clocks read the fixture, which the next test outlives.
        ClientTelemetry::Setup(ClientTelemetry::Environment(), nullptr);
        KernelTest::TearDown();
    }
    ClientTelemetry::Environment Env() {
        ClientTelemetry::Environment env;
        env.utcNow = [this] { return now; };
        env.engineRealtime = [this] { return engineSeconds; };
        env.deviceName = "Phone";
        return env;
    }
    // Sets the telemetry up again over the same client with a changed environment.
    template <class Change>
    void SetUpWith(Change&& change) {
        auto env = Env();
        change(env);
        ClientTelemetry::Setup(std::move(env), client);
    }
    // The queued events named name, their text details as (key, value) pairs.
    std::vector<Entries> Sent(const std::string& name) const {
        std::vector<Entries> out;
        for (const auto& record : client->QueueSnapshot()) {
            if (record.EventName != name) continue;
            auto* detail = dynamic_cast<const quarnel::StringDictionary*>(record.EventDetail.get());
            out.push_back(detail ? detail->Entries() : Entries{});
        }
        return out;
    }
    // The parameters of the queued shared-builder events named name.
    std::vector<std::shared_ptr<const TelemetryParameters>> SentParameters(const std::string& name) const {
        std::vector<std::shared_ptr<const TelemetryParameters>> out;
        for (const auto& record : client->QueueSnapshot()) {
            if (record.EventName == name) out.push_back(std::dynamic_pointer_cast<const TelemetryParameters>(record.EventDetail));
        }
        return out;
    }
    static std::string Value(const Entries& detail, const std::string& key) {
        for (const auto& [k, v] : detail) {
            if (k == key) return v.value_or("<null>");
        }
        return "<absent>";
    }
    static std::vector<std::string> Keys(const Entries& detail) {
        std::vector<std::string> keys;
        for (const auto& entry : detail) keys.push_back(entry.first);
        return keys;
    }

    // A shared-builder event's parameter names in order, and one text parameter.
    static std::vector<std::string> Keys(const TelemetryParameters& parameters) {
        boost::json::value json;
        parameters.WriteJson(json);
        std::vector<std::string> keys;
        for (const auto& entry : json.as_object()) keys.emplace_back(entry.key());
        return keys;
    }
    static std::string Text(const TelemetryParameters& parameters, const std::string& key) {
        const TelemetryValue* value = parameters.Find(key);
        if (!value) return "<absent>";
        const auto* text = std::get_if<std::string>(value);
        return text ? *text : "<not text>";
    }

    std::shared_ptr<TelemetryClient> client;
    Time now = Time(std::chrono::seconds(1'700'000'000));
    double engineSeconds = 4.0;
};

}  // namespace tamrows::client::testing
