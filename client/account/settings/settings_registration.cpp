/*
 * Connects the settings code to the rest of the client through two entry points.
 * RegisterAccountSettingsTypes adds the component types and fills the HomeServices slots, through
 * which the home screen opens settings, news and invitations; RegisterAccountSettingsLibrary adds
 * the reflection entry for the classes with static keys. Neither calls the other, so a program
 * that needs both has to call both.
 */
#include "client/account/settings/settings_registration.h"

#include "client/account/settings/community_link_button.h"
#include "client/account/settings/friends_system.h"
#include "client/account/settings/invite_friend_screen.h"
#include "client/account/settings/language_select_screen.h"
#include "client/account/settings/migration_screens.h"
#include "client/account/settings/news_element.h"
#include "client/account/settings/settings_screen.h"
#include "client/screens/home/common/home_services.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {
namespace {

// Passed as a callback to RegisterLibrary below. A further class with static keys needs its own
// entry here, pointing to its KeyClass function.
void RegisterAccountSettingsReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<SettingsScreen>("SettingsScreen", "tamrows::client::SettingsScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&SettingsScreen::KeyClass));
    registrar.Type<PromoCodeMessages>("PromoCodeMessages", "tamrows::client::PromoCodeMessages")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&PromoCodeMessages::KeyClass));
    registrar.Type<InviteFriendScreen>("InviteFriendScreen", "tamrows::client::InviteFriendScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&InviteFriendScreen::KeyClass));
    RegisterFriendsSystemTypes(registrar);
}

}  // namespace

void RegisterAccountSettingsTypes(engine::content::ContentTypes& types) {
    RegisterLanguageSelectTypes(types);
    RegisterCommunityLinkTypes(types);
    RegisterMigrationScreenTypes(types);
    RegisterSettingsScreenTypes(types);
    RegisterNewsElementTypes(types);
    RegisterInviteFriendScreenTypes(types);
    // The HUD's settings and news buttons open the screen on tab 0 (settings) or 1 (news).
    HomeServices::Current().showSettings = [](std::int32_t tab) { (void)SettingsScreen::Show(tab == 1); };
    HomeServices::Current().hasNewNews = [] { return SettingsScreen::HasNewNews(); };
    // The energy fox screen's invitation button.
    HomeServices::Current().openInvites = [] { SettingsScreen::DoOpenInvites(); };
}

void RegisterAccountSettingsLibrary() {
    // The initialiser of a local static runs once, even with several threads, so later calls
    // register nothing more. Had it thrown, the next call would try again.
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Account.Settings", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterAccountSettingsReflection);
        return true;
    }();
    (void)registered;
}

}  // namespace tamrows::client
