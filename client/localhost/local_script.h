#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/framework/core/profile_data.h"
#include "shared/framework/extended/request_base.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client {

// One command of the host's script: its route, its BSON body and when it applies.
struct ScriptCommand {
    std::string name;
    std::string service, module, method;
    korv::Bytes body;
    // The session's first command, sent without a profile hash.
    bool login = false;
    // Whether the command applies to the profile as it stands (null: always). A command that does
    // not apply is skipped, so a continued profile never repeats what may happen only once.
    std::function<bool(const korv::ProfileData&)> applies;
    // A new request object of the command, with the serialized fields, for sending through the
    // client's connection.
    std::function<std::shared_ptr<korv::RequestBase<void>>()> make;

    // The route as "<service>/<module>/<method>".
    std::string Route() const { return service + "/" + module + "/" + method; }

    // The command of a request object: its route parts and its serialized fields.
    template <class TRequest>
    static ScriptCommand Of(std::string name, const TRequest& request) {
        ScriptCommand command;
        command.name = std::move(name);
        command.service = request.service();
        command.module = request.module().value_or("");
        command.method = request.name();
        command.body = korv::Serialization::Serialize(request);
        command.make = [body = command.body]() -> std::shared_ptr<korv::RequestBase<void>> {
            auto made = std::make_shared<TRequest>();
            korv::Serialization::Deserialize(body, *made);
            return made;
        };
        return command;
    }
};

// The scripted session of a player logging in with the device id: the Status login first, then
// valid requests of the core modules in order: settings, a profile flag, the log-in one-time award
// while it is not collected, a purchase for soft currency while the player can afford it, the
// sample expedition (start, travel to its scene, clear until its clearing node completes, complete
// the rest and the expedition, move the clock past its shut-down timer where cheats are allowed,
// close it) as far as the stored profile has not played it, and a
// level up while the experience allows one. Reads the sample configs: call after start-up.
std::vector<ScriptCommand> LocalScript(const std::string& deviceId);

}  // namespace tamrows::client
