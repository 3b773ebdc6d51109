#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "client/sdk/plugins/optional_plugin.h"
#include "shared/framework/core/task.h"

// The six plug-in types: what the client needs of each optional SDK, every operation answering a
// harmless default. A wrapper (wrappers/) derives from one and overrides what its SDK does.
// Callers use OptionalPlugin<T>::Instance() and never test whether a wrapper is there.
namespace tamrows::client {

// Social sign-in of the first social network.
class FaceBook : public OptionalPlugin<FaceBook> {
public:
    static std::string ClassName() { return "FaceBook"; }
    virtual bool IsInitialized() const { return false; }
    virtual bool IsLoggedIn() const { return false; }
    virtual void LogOff() {}
    virtual std::string GetUserId() { return {}; }
    // Default: calls back false at once (synchronously).
    virtual void LogIn(std::function<void(bool)> callback) {
        if (callback) callback(false);
    }
};

// Analytics, crash reports and the push token.
class FireBase : public OptionalPlugin<FireBase> {
public:
    static std::string ClassName() { return "FireBase"; }
    virtual void LogException(const std::exception& /*exception*/) {}
    virtual void LogEventAnalytics(const std::string& /*eventName*/) {}
    // The analytics instance id; none by default.
    virtual std::optional<std::string> firebaseId() const { return std::nullopt; }
    virtual void SetConsent(bool /*isGranted*/) {}
    // Default: an already completed task whose result is none.
    virtual korv::Task<std::optional<std::string>> GetFcmTokenAsync() {
        return korv::Task<std::optional<std::string>>::FromResult(std::nullopt);
    }
};

// The platform's game service.
class GameCenter : public OptionalPlugin<GameCenter> {
public:
    static std::string ClassName() { return "GameCenter"; }
    // Default: nothing; the callback is never called.
    virtual void ActivateGameCenter(std::function<void()> /*callback*/) {}
};

// The platform account sign-in.
class GoogleSignIn : public OptionalPlugin<GoogleSignIn> {
public:
    static std::string ClassName() { return "GoogleSignIn"; }
    virtual bool IsLoggedIn() const { return false; }
    virtual std::optional<std::string> googleId() const { return std::nullopt; }
    // Default: an already completed task.
    virtual korv::Task<void> LogIn() { return korv::Task<void>::Completed(); }
    virtual void LogOut() {}
};

// The support chat.
class Helpshift : public OptionalPlugin<Helpshift> {
public:
    static std::string ClassName() { return "Helpshift"; }
    // Default: the support page through MobileNative::OpenURL, both arguments ignored: in the
    // partner edition a mail to the support mailbox with the player id and the build's version,
    // else the web help page with the locale's iso code as "l" (the settings name both).
    virtual void Show(const std::optional<std::string>& prefill, const std::optional<std::string>& tag);
    virtual bool HasNewConversations() { return false; }
};

// Consent management.
class UserCentrics : public OptionalPlugin<UserCentrics> {
public:
    static std::string ClassName() { return "UserCentrics"; }
    virtual bool appliesGdpr() const { return false; }
    virtual bool adPersonalizationEnabled() const { return true; }
    virtual bool adUserDataEnabled() const { return true; }
    // Default: true, so whatever waits for consent goes on at once.
    virtual bool consentInited() const { return true; }
    virtual bool forceShowATT() const { return true; }
    virtual void InitConsent() {}
};

// The partner edition's support mail link: "mailto:" + mailbox + "?subject=" + escaped "支持" +
// "&body=" + escaped body (the player id and the full version), every "+" of the escaped texts
// written "%20".
std::string PartnerSupportMailLink(const std::string& mailbox, const std::string& playerId, const std::string& fullVersion);
// URL escaping of text: letters, digits and "-_.~" kept, a space as "%20" (where form escaping
// writes "+"), every other byte as %XX.
std::string EscapeSupportText(const std::string& text);
// Whether telemetry may send now: GDPR does not apply, or ad user data is enabled (the consent
// plug-in's answers).
bool TelemetryConsentAllows();

}  // namespace tamrows::client
