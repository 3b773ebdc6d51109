#include "client/account/settings/settings_registration.h"

#include "client/account/settings/settings_screen.h"
#include "client/screens/home/common/home_services.h"

namespace tamrows::client {

void RegisterAccountSettingsTypes(engine::content::ContentTypes& types) {
    RegisterSettingsScreenTypes(types);
    // The HUD's settings and news buttons open the screen on tab 0 (settings) or 1 (news).
    HomeServices::Current().showSettings = [](std::int32_t tab) { (void)SettingsScreen::Show(tab == 1); };
}

}  // namespace tamrows::client
