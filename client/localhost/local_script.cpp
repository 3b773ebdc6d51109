#include "client/localhost/local_script.h"

#include "shared/profile/status_requests.h"

namespace tamrows::client {

std::vector<ScriptCommand> LocalScript(const std::string& deviceId) {
    std::vector<ScriptCommand> script;

    Status::AuthRequest login;
    login.auth = AuthData::Device(deviceId);
    login.platform = "Standalone";
    login.lastId = deviceId;
    script.push_back(ScriptCommand::Of("login", login));
    script.back().login = true;

    Status::UpdateSettings settings;
    settings.lang = "English";
    script.push_back(ScriptCommand::Of("choose the language", settings));

    Status::SetMediaSource source;
    source.source = "local-host";
    script.push_back(ScriptCommand::Of("record the media source", source));

    return script;
}

}  // namespace tamrows::client
