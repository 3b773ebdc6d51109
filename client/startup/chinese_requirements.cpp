/*
 * Carries the identity and account steps of the partner edition as tasks that a screen completes
 * later. DoRealIdCheck and CheckDeleteUserAccount each store a completion source and may open the
 * identity screen; the screen's button then comes back through InputUserRealId or ValidateAccount,
 * which check the entry and complete the matching source. StopWithError ends a pending pre-start
 * check with an exception or, when that does not apply, passes the error to GlobalErrors. The
 * instance and the preferences live in process-wide slots.
 */
#include "client/startup/chinese_requirements.h"

#include <cstdint>

#include "client/startup/detail/key_text.h"
#include "client/startup/global_errors.h"
#include "client/startup/initialization.h"
#include "client/startup/startup_services.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/utf16_length.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client {

namespace {

std::shared_ptr<ChineseRequirements>& InstalledInstance() {
    static std::shared_ptr<ChineseRequirements> instance;
    return instance;
}

// Never null: it starts with a memory store, and SetPreferences puts a new one in place of null,
// so Preferences() can dereference it without a check.
std::shared_ptr<IPreferences>& InstalledPreferences() {
    static std::shared_ptr<IPreferences> preferences = std::make_shared<MemoryPreferences>();
    return preferences;
}

// The current profile's player id; empty without a profile.
std::string CurrentPlayerId() {
    const korv::Profile* profile = korv::Profile::current();
    return profile ? profile->id() : std::string();
}

}  // namespace

// The base class is initialised first, so it reads the message's text before localizedMessage
// takes the pointer over. A null message gives an empty what().
ChineseAccountException::ChineseAccountException(korv::localization::LStringPtr message)
    : korv::SharedLogicException(korv::ErrorType::AccountInvalid, message ? message->ToString() : std::string()),
      localizedHeader(detail::KeyText(ChineseRequirements::ErrorHeader)),
      localizedMessage(std::move(message)),
      localizedButton(detail::KeyText(GlobalErrors::Reload)) {}

ChineseRequirements& ChineseRequirements::Instance() {
    auto& instance = InstalledInstance();
    if (!instance) {
        if (!korv::BuildVersion::Debug) throw NotSupportedException("Production versions should install ChineseRequirements Instance");
        // The instance created here stays in the slot, so later calls return the same object until
        // SetInstance replaces it.
        instance = std::make_shared<ChineseRequirements>();
    }
    return *instance;
}

void ChineseRequirements::SetInstance(std::shared_ptr<ChineseRequirements> instance) { InstalledInstance() = std::move(instance); }

void ChineseRequirements::SetPreferences(std::shared_ptr<IPreferences> preferences) {
    InstalledPreferences() = preferences ? std::move(preferences) : std::make_shared<MemoryPreferences>();
}

IPreferences& ChineseRequirements::Preferences() { return *InstalledPreferences(); }

void ChineseRequirements::NotifyCompletedPurchase(const std::string&) {}

void ChineseRequirements::InputUserRealId(const std::string& name, const std::string& govId, IRealIdScreen& screen) {
    // An implausible entry leaves the screen open and the check pending, so the player can correct
    // it and confirm again.
    if (!MockupReadlIdCheck(name, govId, screen)) return;
    screen.Close();
    BeforeEnterGamePrompts();
    Preferences().SetString(LastConfirmedPlayerKey, CurrentPlayerId());
    PreStartChecksStartGame();
}

bool ChineseRequirements::IsAdult() { return true; }

void ChineseRequirements::DoPreStartChecks(const std::string& playerId) {
    if (Preferences().GetString(LastConfirmedPlayerKey) == playerId) {
        PreStartChecksStartGame();
        return;
    }
    Initialization::Services().ShowRealIdScreen(false);
}

korv::Task<bool> ChineseRequirements::InitiatePurchase(const std::string& product) {
    Initialization::Services().StartStorePurchase(product);
    // True means that the purchase was started; it says nothing about its outcome.
    return korv::Task<bool>::FromResult(true);
}

void ChineseRequirements::DeleteUserAccount() {}

void ChineseRequirements::ValidateAccount(const std::string& name, const std::string& realId, IRealIdScreen& screen) {
    // After a failed check currentValidation is untouched, so the deletion check goes on waiting
    // for another entry.
    if (!MockupReadlIdCheck(name, realId, screen)) return;
    screen.Close();
    SetValidationResult(true);
}

korv::Task<void> ChineseRequirements::ChineseLogin() {
    StartupServices& services = Initialization::Services();
    if (!services.PartnerSignedIn()) co_await services.ShowPartnerLoginScreen();
}

korv::Task<bool> ChineseRequirements::DoRealIdCheck() {
    realIdCheckTcs = std::make_shared<korv::TaskCompletionSource<bool>>();
    // The local copy is needed because DoPreStartChecks can finish within the call: for a player
    // already confirmed, PreStartChecksStartGame empties realIdCheckTcs before GetTask is reached.
    // The copy then returns a task that is already complete.
    const auto pending = realIdCheckTcs;
    DoPreStartChecks(CurrentPlayerId());
    return pending->GetTask();
}

korv::Task<bool> ChineseRequirements::CheckDeleteUserAccount() {
    currentValidation = std::make_shared<korv::TaskCompletionSource<bool>>();
    // Held locally for the same reason: SetValidationResult clears the member, and the task must
    // still be obtainable if the screen answers during the next call.
    const auto pending = currentValidation;
    Initialization::Services().ShowRealIdScreen(true);
    return pending->GetTask();
}

void ChineseRequirements::SetValidationResult(bool validationResult) {
    // The member is emptied before the result is set, so code resumed by the result can start a
    // new confirmation without having it cleared here. A second call finds nothing pending and
    // does nothing.
    const auto pending = std::move(currentValidation);
    currentValidation.reset();
    if (pending) pending->SetResult(validationResult);
}

bool ChineseRequirements::MockupReadlIdCheck(const std::string& name, const std::string& govId, IRealIdScreen& screen) {
    // Counted in UTF-16 units, not bytes: a name of two common Chinese characters takes 6 bytes in
    // UTF-8 but counts as 2 and passes the lower limit.
    const std::size_t nameLength = korv::Utf16Length(name);
    bool plausible = nameLength >= 2 && nameLength <= 20 && govId.size() == 18;
    // One bad character makes the whole entry fail: 17 digits and "X" pass, while 17 digits and a
    // lower-case "x" do not.
    for (const char c : govId) plausible = plausible && ((c >= '0' && c <= '9') || c == 'X');
    if (!plausible) screen.ShowError(RidCheckFails);
    return plausible;
}

bool ChineseRequirements::BeforeEnterGamePrompts() {
    if (!IsAdult()) StopWithError(MustBeAdultToPlay, "non_adult");
    return true;
}

void ChineseRequirements::PreStartChecksStartGame() {
    // Taken out of the member before completion, as in SetValidationResult. Without a pending
    // check the call has no effect.
    const auto pending = std::move(realIdCheckTcs);
    realIdCheckTcs.reset();
    if (pending) pending->SetResult(true);
}

void ChineseRequirements::StopWithError(const Lkey<>& message, const std::string& errorType) {
    StopWithError(std::make_exception_ptr(ChineseAccountException(detail::KeyText(message))), errorType);
}

void ChineseRequirements::StopWithError(const LorvaneSdkPrompt& prompt, const std::string& errorType) {
    // The constructor fills in the general header and the reload button; the prompt's own texts
    // then replace both, while its body also becomes what().
    ChineseAccountException exception(prompt.LBody());
    exception.localizedHeader = prompt.LHeader();
    exception.localizedButton = prompt.LButton();
    StopWithError(std::make_exception_ptr(std::move(exception)), errorType);
}

// The exception must not be null, because it is rethrown to read its text. One that does not
// derive from std::exception is still passed on, but logs an empty message.
void ChineseRequirements::StopWithError(std::exception_ptr exception, const std::string& errorType) {
    AnalyticsLoginError(errorType);
    std::string message;
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
    }
    korv::Logger::Current().Log("Stopping game with error: " + message);
    // Both conditions are needed: an error during start-up but outside the identity check has no
    // source to fail, so it goes to GlobalErrors as it would during play.
    if (!Initialization::initializationCompleted() && realIdCheckTcs) {
        const auto pending = std::move(realIdCheckTcs);
        realIdCheckTcs.reset();
        pending->SetException(std::move(exception));
        return;
    }
    GlobalErrors::CriticalError(std::move(exception));
}

korv::Task<bool> ChineseRequirements::ShowMessageBoxPrompt(const LorvaneSdkPrompt& prompt) {
    return Initialization::Services().ShowMessageBox(StartupMessageBox{prompt.LBody(), prompt.LHeader(), prompt.LButton(), nullptr, false});
}

void ChineseRequirements::AnalyticsLoginEvent(const std::string& type, const std::string& detail) {
    auto request = std::make_shared<Status::SendEvent>();
    request->action = type;
    request->detail = detail;
    korv::RequestClientExtensions::Run(*request);
}

void ChineseRequirements::AnalyticsLoginError(const std::string& errorType) { AnalyticsLoginEvent("ChineseStartError", errorType); }

korv::localization::StaticKeyClass ChineseRequirements::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "ChineseRequirements";
    // RidCheckFails is not listed, since it is a plain text and not a localisation key.
    type.fields = {
        StaticKeyField::Key("SdkError", SdkError),
        StaticKeyField::Key("ErrorHeader", ErrorHeader),
        StaticKeyField::Key("MustBeAdultToPlay", MustBeAdultToPlay),
    };
    return type;
}

}  // namespace tamrows::client
