#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "client/kernel/preferences.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// An operation this build does not support.
class NotSupportedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The partner edition's steps before and during play: the platform sign-in, the confirmation of
// name and identity-card number, the age rule, the identity confirmation of an account deletion,
// and purchases through the partner's channel. The operations are virtual: a partner build derives
// its own implementation and installs it as the instance; this class is a complete stand-alone
// implementation for debug builds, with a local plausibility check of the identity data. Other
// editions never call it. Main thread.
class ChineseRequirements {
public:
    template <class... T>
    using Lkey = korv::localization::Lkey<T...>;
    using LStringPtr = korv::localization::LStringPtr;

    // A message of the partner's services: three plain texts, each also as a text shown as it is.
    struct LorvaneSdkPrompt {
        std::string header;
        std::string body;
        std::string button;

        LorvaneSdkPrompt(std::string header, std::string body, std::string button)
            : header(std::move(header)), body(std::move(body)), button(std::move(button)) {}
        LStringPtr LHeader() const { return korv::localization::LString::FromText(header); }
        LStringPtr LBody() const { return korv::localization::LString::FromText(body); }
        LStringPtr LButton() const { return korv::localization::LString::FromText(button); }
    };

    static inline Lkey<> SdkError = "Game start failed";
    static inline Lkey<> ErrorHeader = "Account error";
    static inline Lkey<> MustBeAdultToPlay = "Yo must be 18 or older to play";
    // Shown as it stands in every language.
    static constexpr const char* RidCheckFails =
        "实名认证失败。 请您确认您输入的信息是否正确。 请确认您连到网络。";
    // The preference key of the last player whose identity was confirmed.
    static constexpr const char* LastConfirmedPlayerKey = "ChineseRequirements_LastConfirmedPlayer";

    // What the identity screen shows and closes; the screen is the partner UI's.
    class IRealIdScreen {
    public:
        virtual ~IRealIdScreen() = default;
        virtual void ShowError(const std::string& text) = 0;
        virtual void Close() = 0;
    };

    virtual ~ChineseRequirements() = default;

    // The installed instance. None installed: a Debug build installs a base instance; any other
    // raises NotSupportedException "Production versions should install ChineseRequirements
    // Instance".
    static ChineseRequirements& Instance();
    // Installs an implementation (null: none).
    static void SetInstance(std::shared_ptr<ChineseRequirements> instance);
    // Where the last confirmed player id is kept (null: preferences in memory).
    static void SetPreferences(std::shared_ptr<IPreferences> preferences);
    static IPreferences& Preferences();

    // 1. A completed store purchase (base: nothing).
    virtual void NotifyCompletedPurchase(const std::string& product);
    // 2. The identity screen's confirming button in pre-start mode: a plausible entry closes the
    // screen, runs the age rule, stores the player as confirmed and lets the player in.
    virtual void InputUserRealId(const std::string& name, const std::string& govId, IRealIdScreen& screen);
    // 3. Base: true.
    virtual bool IsAdult();
    // 4. The stored confirmed player lets the player in at once; otherwise the identity screen.
    virtual void DoPreStartChecks(const std::string& playerId);
    // 5. Starts the product's store purchase and answers true at once.
    virtual korv::Task<bool> InitiatePurchase(const std::string& product);
    // 6. The account is being deleted (base: nothing).
    virtual void DeleteUserAccount();
    // 7. The identity screen's confirming button in confirmation mode.
    virtual void ValidateAccount(const std::string& name, const std::string& realId, IRealIdScreen& screen);

    // The sign-in step of start-up: the sign-in screen unless already signed in.
    korv::Task<void> ChineseLogin();
    // The identity step of start-up: completes when the current profile's player may play, fails
    // with ChineseAccountException when not.
    korv::Task<bool> DoRealIdCheck();
    // Shows the identity screen in confirmation mode; true when confirmed.
    korv::Task<bool> CheckDeleteUserAccount();
    // Completes the pending confirmation (when there is one) and clears it.
    void SetValidationResult(bool validationResult);
    // Name of 2 to 20 characters and 18 characters each a decimal digit or "X"; otherwise the
    // screen shows RidCheckFails and the check fails.
    bool MockupReadlIdCheck(const std::string& name, const std::string& govId, IRealIdScreen& screen);
    // The age rule: a minor stops with MustBeAdultToPlay ("non_adult"). Always true.
    bool BeforeEnterGamePrompts();
    // Completes the pending pre-start check with true and clears it.
    void PreStartChecksStartGame();
    // Stops start-up or play with an account error: the analytics event, the log line, then the
    // pending pre-start check fails (before start-up completed) or GlobalErrors takes the error.
    void StopWithError(const Lkey<>& message, const std::string& errorType);
    void StopWithError(std::exception_ptr exception, const std::string& errorType);
    void StopWithError(const LorvaneSdkPrompt& prompt, const std::string& errorType);
    // Shows the prompt as a message box (body, header, confirming button); true when confirmed.
    korv::Task<bool> ShowMessageBoxPrompt(const LorvaneSdkPrompt& prompt);
    // The sign-in analytics: a Status.SendEvent of the type and detail, not awaited.
    void AnalyticsLoginEvent(const std::string& type, const std::string& detail);
    void AnalyticsLoginError(const std::string& errorType);

    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

protected:
    std::shared_ptr<korv::TaskCompletionSource<bool>> realIdCheckTcs;
    std::shared_ptr<korv::TaskCompletionSource<bool>> currentValidation;
};

// An account error of the partner edition (AccountInvalid) whose dialog texts are its own: the
// message is localizedMessage's text; GlobalErrors shows the three texts in a message box and then
// re-initialises.
class ChineseAccountException : public korv::SharedLogicException {
public:
    explicit ChineseAccountException(korv::localization::LStringPtr message);

    korv::localization::LStringPtr localizedHeader;
    korv::localization::LStringPtr localizedMessage;
    korv::localization::LStringPtr localizedButton;
};

}  // namespace tamrows::client
