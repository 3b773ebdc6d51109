#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shared/framework/core/task.h"

namespace tamrows::client {

// Activates the platform's game service (Play Games) over its SDK (PlayServicesHelper::Sdk) and
// records in the profile whether it is connected (ProfileExtra's GooglePlayGamesEnabled). Called
// by the start-up chores when that flag is set on Android and by the settings screen. Main
// thread; the SDK answers there.
class PlayServicesHelper {
public:
    // The calls the helper makes of the SDK.
    class Sdk {
    public:
        virtual ~Sdk() = default;
        // Initialises the platform with the default client configuration (a deployment setting
        // of the SDK's own).
        virtual void InitializeWithDefaultConfiguration() = 0;
        virtual void SetDebugLogEnabled(bool enabled) = 0;
        // Makes it the active social platform.
        virtual void Activate() = 0;
        virtual bool IsLocalUserAuthenticated() const = 0;
        // Authenticates the local user; `answer` gets the ok flag and the service's message.
        virtual void AuthenticateLocalUser(std::function<void(bool isOk, const std::string& message)> answer) = 0;
    };

    // The SDK (none installed by this build: then ActivateGooglePlayGames does nothing and never
    // calls back, as the default GameCenter plug-in does).
    static void InstallSdk(std::shared_ptr<Sdk> sdk);
    static const std::shared_ptr<Sdk>& InstalledSdk();

    // Initialises and activates the platform with its debug log on. A local user already
    // authenticated ends it there: nothing sent, no callback. Otherwise authenticates; on the
    // answer logs "Play games auth isOK <True|False> message <message>", sends ProfileExtra's
    // SetFlag GooglePlayGamesEnabled with the ok flag and, once it is answered, calls `callback`
    // when one is given; a refused request is logged and calls nothing.
    static void ActivateGooglePlayGames(std::function<void()> callback);

private:
    static korv::Task<void> RecordAuthentication(bool isOk, std::string message, std::function<void()> callback);
};

}  // namespace tamrows::client
