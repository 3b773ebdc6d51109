#include "client/localhost/local_script.h"

#include "shared/profile/profile_extra.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client {

namespace {

// The profile's stored module of that class, or a new one when it has none yet.
template <class TModule>
TModule ReadModule(const korv::ProfileData& profile, const char* name) {
    TModule module{};
    if (const korv::Bytes* bytes = profile[name]) korv::Serialization::Deserialize(*bytes, module);
    return module;
}

}  // namespace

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

    ProfileExtra::SetFlagRequest flag;
    flag.flag = ProfileFlag::MusicDisabled;
    flag.value = true;
    script.push_back(ScriptCommand::Of("turn the music off", flag));

    ProfileExtra::CollectOneTimeAward award;
    award.award = OneTimeAward::LogIn;
    script.push_back(ScriptCommand::Of("collect the log-in award", award));
    script.back().applies = [](const korv::ProfileData& profile) {
        return !ReadModule<ProfileExtra>(profile, "ProfileExtra").OneTimeAwardCollected(OneTimeAward::LogIn);
    };

    return script;
}

}  // namespace tamrows::client
