#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/sdk/plugins/plugin_types.h"
#include "client/sdk/plugins/wrappers/google_sign_in_helper.h"

namespace tamrows::client {

// The GoogleSignIn plug-in: forwards to GoogleSignInHelper and keeps nothing of its own.
// Registered wherever the helper's Sdk is installed. Main thread.
class GoogleSignInImpl : public GoogleSignIn {
public:
    using Sdk = GoogleSignInHelper::Sdk;

    static std::string ClassName() { return "GoogleSignInImpl"; }
    // The helper's SDK (none installed by this build: then RegisterSdkWrappers leaves the wrapper
    // out).
    static void InstallSdk(std::shared_ptr<Sdk> sdk) { GoogleSignInHelper::InstallSdk(std::move(sdk)); }
    static const std::shared_ptr<Sdk>& InstalledSdk() { return GoogleSignInHelper::InstalledSdk(); }

    // googleId is set and not empty.
    bool IsLoggedIn() const override;
    std::optional<std::string> googleId() const override { return GoogleSignInHelper::googleId(); }
    // GoogleSignInHelper::LogIn: completes after the result is handled, never fails; the caller
    // reads the outcome from IsLoggedIn.
    korv::Task<void> LogIn() override { return GoogleSignInHelper::LogIn(); }
    void LogOut() override { GoogleSignInHelper::LogOut(); }
};

}  // namespace tamrows::client
