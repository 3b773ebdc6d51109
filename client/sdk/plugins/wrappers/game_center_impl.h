#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/sdk/plugins/plugin_types.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The identity-verification signature of the platform's game service: where its public key lies,
// the signature and salt bytes, the timestamp, and the error text (empty when it was made).
struct GameCenterSignature {
    std::string publicKeyUrl;
    std::vector<std::uint8_t> signature;
    std::vector<std::uint8_t> salt;
    std::uint64_t timestamp = 0;
    std::string error;

    // The text of the answer outside iOS.
    static constexpr const char* kOnlyOnIos = "GameCenter authentication is only available for iOS";

    // Requests the signature. This client is built for no iOS device, so the answer is always
    // at once: no key, signature or salt, timestamp 0 and the error kOnlyOnIos.
    static korv::Task<GameCenterSignature> Generate();
};

// The GameCenter plug-in over the platform's social service (GameCenterImpl::Sdk): a sign-in
// that only records in the profile whether the game service is connected (ProfileExtra's
// GameCenterEnabled), decided by the signature's error alone. Registered wherever an Sdk is
// installed. Main thread; the service answers there.
class GameCenterImpl : public GameCenter {
public:
    // The calls the wrapper makes of the platform's social service.
    class Sdk {
    public:
        virtual ~Sdk() = default;
        // Authenticates the local user; `answer` gets the ok flag and the service's message.
        virtual void AuthenticateLocalUser(std::function<void(bool isOk, const std::string& message)> answer) = 0;
    };

    static std::string ClassName() { return "GameCenterImpl"; }
    // The service the wrapper calls (none installed by this build: then RegisterSdkWrappers
    // leaves the wrapper out).
    static void InstallSdk(std::shared_ptr<Sdk> sdk);
    static const std::shared_ptr<Sdk>& InstalledSdk();
    // The callback of the latest ActivateGameCenter call (or none); process-wide.
    static std::function<void()>& callback();

    GameCenterImpl();

    // Stores `done` as the callback (replacing the earlier one) and authenticates the local user. On the
    // answer logs "Game center Authenticate: isOk <True|False> message <message>", generates the
    // signature and sends ProfileExtra's SetFlag GameCenterEnabled: true when the signature has no
    // error (after "Game center login Succeeded: " and its key address), else false; the ok flag
    // plays no part. Once the request is answered calls the stored callback; a refused request is
    // logged and calls nothing.
    void ActivateGameCenter(std::function<void()> done) override;

private:
    static korv::Task<void> RecordAuthentication(bool isOk, std::string message);

    std::shared_ptr<Sdk> sdk_;
};

}  // namespace tamrows::client
