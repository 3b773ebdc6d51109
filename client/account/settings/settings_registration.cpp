#include "client/account/settings/settings_registration.h"

#include "client/account/settings/community_link_button.h"
#include "client/account/settings/language_select_screen.h"
#include "client/account/settings/migration_screens.h"

namespace tamrows::client {

void RegisterAccountSettingsTypes(engine::content::ContentTypes& types) {
    RegisterLanguageSelectTypes(types);
    RegisterCommunityLinkTypes(types);
    RegisterMigrationScreenTypes(types);
}

}  // namespace tamrows::client
