#include "client/features/retention/common/retention_registration.h"

#include "client/features/retention/bonuses/online_bonus_system.h"
#include "client/features/retention/party/party_minigame_dot.h"
#include "client/features/retention/party/party_screen.h"

namespace tamrows::client {

void RegisterRetentionTypes(engine::content::ContentTypes& types) {
    types.Component<PartyScreen>("PartyScreen");
    types.Component<PartyMinigameDot>("PartyMinigameDot");
    RegisterOnlineBonusSystem();
}

void InstallRetentionServices() {}

}  // namespace tamrows::client
