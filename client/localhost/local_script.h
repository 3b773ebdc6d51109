#pragma once

#include <string>
#include <vector>

#include "shared/framework/core/profile_data.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client {

// One command of the host's script: its route and its BSON body.
struct ScriptCommand {
    std::string name;
    std::string service, module, method;
    korv::Bytes body;
    // The session's first command, sent without a profile hash.
    bool login = false;

    // The command of a request object: its route parts and its serialized fields.
    template <class TRequest>
    static ScriptCommand Of(std::string name, const TRequest& request) {
        ScriptCommand command;
        command.name = std::move(name);
        command.service = request.service();
        command.module = request.module().value_or("");
        command.method = request.name();
        command.body = korv::Serialization::Serialize(request);
        return command;
    }
};

// The scripted session of a player logging in with the device id: the Status login first, then
// valid requests of the core modules in order.
std::vector<ScriptCommand> LocalScript(const std::string& deviceId);

}  // namespace tamrows::client
