#pragma once

#include <exception>
#include <memory>
#include <string>

#include "shared/framework/core/shared_error.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// The game's store pages, settings of the build (the defaults are placeholders).
struct StorePageAddresses {
    std::string googlePlay = "https://store.invalid/google-play";
    std::string appGallery = "https://store.invalid/app-gallery";
    std::string amazon = "https://store.invalid/amazon";
    std::string appStore = "https://store.invalid/app-store";
    std::string appStorePartner = "https://store.invalid/app-store-partner";
    std::string microsoftStore = "https://store.invalid/microsoft-store";
};

// Where every error the client cannot absorb ends up: a failed start-up or re-initialisation, a
// fatal error of the request loop, a stop of the partner edition's requirements. Turns the error
// type into a prompt followed by re-initialisation, a final dialog offering the store page or
// support, the concurrent-connection warning, or the generic prompt. Holds the dialogs' texts as
// localization keys, created at type initialisation in declared order. Main thread; keeps no state
// beyond the texts.
class GlobalErrors {
public:
    template <class... T>
    using Lkey = korv::localization::Lkey<T...>;

    static inline Lkey<> OopsHeader = "Something went wrong";
    static inline Lkey<> OopsMessage = "Please reload the game";
    static inline Lkey<> MegaOopsMessage = "Please reload the game manually";
    static inline Lkey<> Reload = "Reload game";
    static inline Lkey<> ContactSupport = "Contact support";
    static inline Lkey<> GoToStore = "Go to store page";
    static inline Lkey<> BanHeader = "Account suspended";
    static inline Lkey<> BanMessage = "This account is suspended, please contact support";
    static inline Lkey<korv::localization::LStringPtr> BanMessageTimer =
        "This account is suspended, please contact support.\n\nSuspension ends in [time]";
    static inline Lkey<> ConcurrentHeader = "Concurrent connection";
    static inline Lkey<> ConcurrentMessage = "The game have been launched on another device";
    static inline Lkey<> UpdateHeader = "Update required";
    static inline Lkey<> UpdateMessage = "The game should be updated to the latest version";
    static inline Lkey<> MaintenanceHeader = "Maintenance in progress";
    static inline Lkey<> MaintenanceMessage = "The game is under a maintenance, come back later";
    static inline Lkey<> ReloadHeader = "Reload required";
    static inline Lkey<> ReloadMessage = "The game have to be reloaded";
    static inline Lkey<> ReloadDataUpdate = "The game have to be reloaded to apply updates";
    static inline Lkey<> DisconnectHeader = "Disconnected";
    static inline Lkey<> NoConnectionHeader = "No connection";
    static inline Lkey<> DisconnectMessage = "Check your internet connection and reload the game";
    static inline Lkey<> TryAgain = "Try again";

    // A ban ending further than this many days ahead shows the text without the time.
    static constexpr int BanTimerMaxDays = 300;
    // The support chat's tag of a ban enquiry.
    static constexpr const char* BanSupportTag = "tmwt: req: ban (auto)";

    // The store addresses of the build.
    static inline StorePageAddresses storeAddresses;

    // Builds the error record of any error object and handles it.
    static void CriticalError(std::exception_ptr error);
    // Stops camera control, skips the tutorial, unlocks every screen, then starts the outcome of
    // the error's type. Returns at once; the dialogs run on their own.
    static void CriticalError(const korv::SharedError& error);
    // The generic prompt: OopsHeader, OopsMessage, Reload, reason "generic", native dialog.
    static void GenericError();
    // The ban text: BanMessageTimer with the time left while the last login answer's ban ends
    // within BanTimerMaxDays, BanMessage otherwise.
    static korv::localization::LStringPtr BanText();
    // The final dialogs' button actions: the support chat (with the ban tag, or with nothing) and
    // the game's page in the store of the build's platform.
    static void ContactSupportAboutBan();
    static void ContactSupportClick();
    static void OpenStorePage();

    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();
};

}  // namespace tamrows::client
