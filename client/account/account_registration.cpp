/*
 * Makes the account screens known to the reflection system. RegisterAccountLibrary hands over the
 * library's name, the libraries it depends on and a callback, and the callback records each type
 * with its localization keys through AccountKeysOf.
 */
#include "client/account/account_registration.h"

#include "client/account/loading_screen.h"
#include "client/account/partner_screens.h"
#include "client/account/profile_conflict_screen.h"
#include "client/account/social_login_screen.h"
#include "client/account/tos_screen.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {
namespace {

// T must have a KeyClass member that PassOver accepts; a type without one fails to compile here.
// The two names are plain strings the compiler does not compare with T, so renaming a class means
// changing them by hand.
template <class T>
void AccountKeysOf(korv::TypeRegistrar& registrar, const char* name, const char* fullName) {
    registrar.Type<T>(name, fullName).StaticKeys(korv::localization::StaticLocalization::PassOver(&T::KeyClass));
}

void RegisterAccountReflection(korv::TypeRegistrar& registrar) {
    AccountKeysOf<LoadingScreen>(registrar, "LoadingScreen", "tamrows::client::LoadingScreen");
    AccountKeysOf<ProfileConflictScreen>(registrar, "ProfileConflictScreen", "tamrows::client::ProfileConflictScreen");
    AccountKeysOf<ProfileConflictProfileInfo>(registrar, "ProfileConflictProfileInfo",
                                              "tamrows::client::ProfileConflictProfileInfo");
    AccountKeysOf<SocialLoginScreen>(registrar, "SocialLoginScreen", "tamrows::client::SocialLoginScreen");
    AccountKeysOf<SocialLoginButton>(registrar, "SocialLoginButton", "tamrows::client::SocialLoginButton");
    AccountKeysOf<PlayServiceButton>(registrar, "PlayServiceButton", "tamrows::client::PlayServiceButton");
    AccountKeysOf<TosScreen>(registrar, "TosScreen", "tamrows::client::TosScreen");
    AccountKeysOf<ChinaRealIdScreen>(registrar, "ChinaRealIdScreen", "tamrows::client::ChinaRealIdScreen");
}

}  // namespace

void RegisterAccountLibrary() {
    // The initializer of a local static runs once, even with concurrent first calls, so repeated
    // calls register nothing twice. If it throws, the next call tries again.
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Account", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterAccountReflection);
        return true;
    }();
    (void)registered;
}

}  // namespace tamrows::client
