/*
 * Ends an error by picking a dialog flow, mainly from the error's type, and starting it without
 * waiting for its end. An exception is first wrapped in a SharedError; camera control, tutorial
 * and screen locks are cleared next, and then one switch branch chooses the flow. The flows go
 * through Detach into the start-up driver's detached list, which lets a reset end a dialog that
 * still waits. An error with no branch, or an account error without its texts, falls out of the
 * switch to the generic prompt. The buttons of the final dialogs come back here to open the
 * support chat or a store page.
 */
#include "client/startup/global_errors.h"

#include <array>
#include <optional>
#include <utility>

#include "client/kernel/connection.h"
#include "client/startup/chinese_requirements.h"
#include "client/startup/detail/initialization_state.h"
#include "client/startup/detail/key_text.h"
#include "client/startup/initialization.h"
#include "client/startup/startup_services.h"
#include "shared/framework/core/enum_utils.h"
#include "shared/runtime/build_version.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

using korv::localization::LStringPtr;
using detail::KeyText;

// Starts an outcome nobody awaits: its failure is logged, and a reset of the start-up driver ends
// it when it still waits (a dialog never answered).
void Detach(korv::Task<void> task) { AwaitableExtensions::Eat(detail::KeepDetached(std::move(task))); }

// The prompt of a row of the outcome table: a re-initialisation with the error type's name.
void Prompt(korv::ErrorType type, LStringPtr header, LStringPtr description, LStringPtr button, bool messagebox) {
    // The type's name is the reason given for the re-initialisation, in the place where
    // GenericError passes "generic".
    Detach(Initialization::PromptAndReInitialize(std::move(header), std::move(description), std::move(button),
                                                 korv::EnumUtils<korv::ErrorType>::ToString(type), messagebox));
}

void NativePrompt(korv::ErrorType type, const korv::localization::Lkey<>& header, const korv::localization::Lkey<>& description) {
    // KeyText makes shared handles, so the prompt can still hold its texts after CriticalError has
    // returned.
    Prompt(type, KeyText(header), KeyText(description), KeyText(GlobalErrors::Reload), false);
}

// The account error's three texts, read while its handler holds the exception (a rethrown
// exception may be a copy that lives only as long as the handler); none for another error.
std::optional<std::array<LStringPtr, 3>> AccountErrorTexts(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined, so an error record without an exception has to
    // leave here.
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const ChineseAccountException& account) {
        // The array copies the three handles out before the handler ends. The order header,
        // message, button is the one CriticalError relies on when it reads indices 0, 1 and 2.
        return std::array<LStringPtr, 3>{account.localizedHeader, account.localizedMessage, account.localizedButton};
    } catch (...) {
        // Swallows the rethrown exception: the caller only needs to know that there are no account
        // texts.
        return std::nullopt;
    }
}

}  // namespace

// The record is a temporary that ends with this call, so a flow started from it must be given its
// own copies or handles, not references into the record.
void GlobalErrors::CriticalError(std::exception_ptr error) { CriticalError(korv::SharedError(std::move(error))); }

void GlobalErrors::CriticalError(const korv::SharedError& error) {
    StartupServices& services = Initialization::Services();
    // These three calls come before the switch, so they apply to every error type, the generic
    // outcome included.
    services.StopWorldCameraControl();
    services.SkipTutorial();
    services.UnlockAllScreens();

    using korv::ErrorType;
    switch (error.Type) {
        case ErrorType::Disconnected:
        case ErrorType::AuthDesync:
            // Both types share one prompt on screen, but the reason passed on still differs, since
            // it is made from error.Type.
            NativePrompt(error.Type, DisconnectHeader, DisconnectMessage);
            return;
        case ErrorType::NoConnection:
            // Only the header differs from the disconnect prompt; the message is shared.
            NativePrompt(error.Type, NoConnectionHeader, DisconnectMessage);
            return;
        case ErrorType::DemandReconnect:
            NativePrompt(error.Type, ReloadHeader, ReloadMessage);
            return;
        case ErrorType::DataUpdate:
            NativePrompt(error.Type, ReloadHeader, ReloadDataUpdate);
            return;
        case ErrorType::Maintenance:
            Prompt(error.Type, KeyText(MaintenanceHeader), KeyText(MaintenanceMessage), KeyText(Reload), true);
            return;
        case ErrorType::AccountInvalid:
            // The type alone is not enough here: the texts come from a ChineseAccountException.
            // With a null or different exception the break below leads to the generic prompt.
            if (auto texts = AccountErrorTexts(error.Exception)) {
                // The handles can be moved out because texts is local to this branch and is not
                // read again.
                Prompt(error.Type, std::move((*texts)[0]), std::move((*texts)[1]), std::move((*texts)[2]), true);
                return;
            }
            break;
        case ErrorType::UserBanned:
            // The Chinese build offers a reload after a ban; other builds end in a final dialog
            // whose button opens the support chat with the ban tag.
            if (korv::BuildVersion::Chinese) {
                Prompt(error.Type, KeyText(BanHeader), BanText(), KeyText(Reload), false);
            } else {
                Detach(Initialization::DieWithMessageBox(KeyText(BanHeader), BanText(), KeyText(ContactSupport),
                                                                           &ContactSupportAboutBan));
            }
            return;
        case ErrorType::UpdateRequired:
            // Two buttons, each label followed by its action: the store page first, then the
            // support chat without a tag.
            Detach(Initialization::DieWithMessageBox(KeyText(UpdateHeader), KeyText(UpdateMessage), KeyText(GoToStore),
                                                                       &OpenStorePage, KeyText(ContactSupport), &ContactSupportClick));
            return;
        case ErrorType::ConcurrentConnection:
            Detach(Initialization::ConcurrentConnectionWarning());
            return;
        default:
            break;
    }
    // Reached only by a break; the branches that started a flow have returned, so one error never
    // starts two dialogs.
    GenericError();
}

void GlobalErrors::GenericError() {
    Detach(Initialization::PromptAndReInitialize(KeyText(OopsHeader), KeyText(OopsMessage), KeyText(Reload), "generic", false));
}

korv::localization::LStringPtr GlobalErrors::BanText() {
    const auto connection = Connection::Instance();
    // The conditional yields a temporary, whose life the const reference extends to the end of the
    // function. It is null without a connection, and the test below covers that as well as an
    // absent answer.
    const auto& answer = connection ? connection->lastAuthResponse : nullptr;
    if (answer && answer->banInfo) {
        const korv::Timestamp expiration = answer->banInfo->expiration;
        // The latest end that still shows a time: now plus 300 * 86400 = 25,920,000 seconds. The
        // widening to 64 bits keeps the sum in the type of the Unix time.
        const std::int64_t latest = korv::Timestamp::Now().ToUnixTimeSeconds() + std::int64_t{BanTimerMaxDays} * 86400;
        // Both bounds matter: a ban that has already ended has no time left to show, and one
        // ending exactly 300 days ahead or later gets the plain text, as the comparison is strict.
        if (!expiration.Passed() && latest > expiration.ToUnixTimeSeconds()) {
            return BanMessageTimer[korv::localization::LString::FromText(Initialization::Services().TimeLeftText(expiration))];
        }
    }
    return KeyText(BanMessage);
}

void GlobalErrors::ContactSupportAboutBan() { Initialization::Services().ShowSupportChat(std::nullopt, std::string(BanSupportTag)); }

void GlobalErrors::ContactSupportClick() { Initialization::Services().ShowSupportChat(std::nullopt, std::nullopt); }

void GlobalErrors::OpenStorePage() {
    const StorePageAddresses& stores = storeAddresses;
    // Google Play is the fallback when none of the platform checks below matches. The pointer
    // refers into the static storeAddresses, so no address is copied until the call needs it.
    const std::string* address = &stores.googlePlay;
    if (korv::BuildVersion::IsHuawei()) {
        address = &stores.appGallery;
    } else if (korv::BuildVersion::IsAmazon()) {
        address = &stores.amazon;
    } else if (korv::BuildVersion::IsIosBuild()) {
        // Only the iOS branch distinguishes the Chinese build, which has its own App Store page.
        address = korv::BuildVersion::Chinese ? &stores.appStorePartner : &stores.appStore;
    } else if (korv::BuildVersion::IsWsa()) {
        address = &stores.microsoftStore;
    }
    Initialization::Services().OpenUrl(*address);
}

korv::localization::StaticKeyClass GlobalErrors::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "GlobalErrors";
    // Pairs each key with its field name, in the order the class declares them. A key added to the
    // class needs a row here as well, or the key pass does not get it from this description.
    type.fields = {
        StaticKeyField::Key("OopsHeader", OopsHeader),
        StaticKeyField::Key("OopsMessage", OopsMessage),
        StaticKeyField::Key("MegaOopsMessage", MegaOopsMessage),
        StaticKeyField::Key("Reload", Reload),
        StaticKeyField::Key("ContactSupport", ContactSupport),
        StaticKeyField::Key("GoToStore", GoToStore),
        StaticKeyField::Key("BanHeader", BanHeader),
        StaticKeyField::Key("BanMessage", BanMessage),
        StaticKeyField::Key("BanMessageTimer", BanMessageTimer),
        StaticKeyField::Key("ConcurrentHeader", ConcurrentHeader),
        StaticKeyField::Key("ConcurrentMessage", ConcurrentMessage),
        StaticKeyField::Key("UpdateHeader", UpdateHeader),
        StaticKeyField::Key("UpdateMessage", UpdateMessage),
        StaticKeyField::Key("MaintenanceHeader", MaintenanceHeader),
        StaticKeyField::Key("MaintenanceMessage", MaintenanceMessage),
        StaticKeyField::Key("ReloadHeader", ReloadHeader),
        StaticKeyField::Key("ReloadMessage", ReloadMessage),
        StaticKeyField::Key("ReloadDataUpdate", ReloadDataUpdate),
        StaticKeyField::Key("DisconnectHeader", DisconnectHeader),
        StaticKeyField::Key("NoConnectionHeader", NoConnectionHeader),
        StaticKeyField::Key("DisconnectMessage", DisconnectMessage),
        StaticKeyField::Key("TryAgain", TryAgain),
    };
    return type;
}

}  // namespace tamrows::client
