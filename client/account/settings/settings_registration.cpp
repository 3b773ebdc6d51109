#include "client/account/settings/settings_registration.h"

namespace tamrows::client {

void RegisterAccountSettingsTypes(engine::content::ContentTypes& /*types*/) {}

}  // namespace tamrows::client
