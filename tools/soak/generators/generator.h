#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/localhost/local_script.h"
#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/random.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/request_base.h"

namespace tamrows::soak {

// One request of the soak stream: its route, its BSON body and how to make the request object the
// client runs.
struct SoakRequest {
    std::string service = "SharedLogic";
    std::string module, method;
    korv::Bytes body;
    // A new request object holding the body's fields.
    std::function<std::shared_ptr<korv::RequestBase<void>>()> make;
    // A Module<T>::AsyncRequest: handled by the server only.
    bool async = false;
    // Built from a state the request does not fit, so it is expected to fail.
    bool builtToFail = false;

    // "<module>.<method>".
    std::string Route() const { return module + "." + method; }

    // The request of a script command (its route, body, maker and kind).
    static SoakRequest FromCommand(const client::ScriptCommand& command, bool builtToFail = false);
    // The request of a request object: its route and its serialized fields.
    template <class TRequest>
    static SoakRequest Of(const TRequest& request) {
        return FromCommand(client::ScriptCommand::Of(std::string(), request));
    }
};

// What a generator reads: the server's stored profile (the bytes of the last save), the run's
// generator and the time the request will run at.
struct GeneratorContext {
    const korv::ProfileData& profile;
    korv::Random& random;
    korv::Timestamp now;
    // Chance in 100 that a generator sends a request built to fail instead of one that fits (the
    // run's share, drawn per seed).
    std::int32_t failShare = 5;
    // The stored modules the step's generators have read, by module name (the profile does not
    // change within a step).
    mutable std::map<std::string, std::shared_ptr<void>, std::less<>> decoded;

    // [0, count); 0 for a count below 2.
    std::int32_t Pick(std::int32_t count) { return count < 2 ? 0 : random.Next(count); }
    // True with the chance percent / 100.
    bool Chance(std::int32_t percent) { return random.Next(100) < percent; }
};

// The requests of one module. Next builds a request that should succeed on the profile as it
// stands (an existing, accessible target, an amount held, a timer run out), now and then one built
// to fail; none when nothing of the module fits. Deterministic for the same context.
class ModuleGenerator {
public:
    virtual ~ModuleGenerator() = default;
    virtual const std::string& module() const = 0;
    // The module's share of the stream, relative to the others.
    virtual std::int32_t weight() const = 0;
    virtual std::optional<SoakRequest> Next(GeneratorContext& context) = 0;
};

// Every generator for a player logging in with the device id, reading the loaded configs (call
// after start-up), in a fixed order: one per module with requests (the registration table of
// generators.cpp), then local play's script commands by module.
std::vector<std::unique_ptr<ModuleGenerator>> MakeGenerators(const std::string& deviceId);

// The top-up of energy, soft currency, the catalogue's items and now and then a map object to
// place (Cheat.Award), amounts drawn.
SoakRequest TopUp(GeneratorContext& context);

}  // namespace tamrows::soak
