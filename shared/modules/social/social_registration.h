#pragma once

namespace korv {
class TypeRegistrar;
}

namespace tamrows::modules {

// Registers the avatar and social modules (Roleplaying, Friends, Notifications), their requests and
// the avatar's static keys, and installs Roleplaying as the source of the player's nick
// (PlayerNick). Start-up thread, once, before any request.
void RegisterSocialTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::modules
