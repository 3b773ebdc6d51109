#include "client/features/retention/common/retention_registration.h"

#include "client/features/retention/bonuses/gifts_for_online_screen.h"
#include "client/features/retention/bonuses/online_bonus_system.h"
#include "client/features/retention/party/party_minigame_dot.h"
#include "client/features/retention/party/party_screen.h"

namespace tamrows::client {

void RegisterRetentionTypes(engine::content::ContentTypes& types) {
    types.Component<PartyScreen>("PartyScreen");
    types.Component<PartyMinigameDot>("PartyMinigameDot");
    types.Component<GiftsForOnlineScreen>("GiftsForOnlineScreen");
    types.Component<OnlineBonusItemView>("OnlineBonusItemView");
    RegisterOnlineBonusSystem();
}

void InstallRetentionServices() {
    OnlineBonusSystem::showGiftsForOnlineScreen = [](const configs::OnlineBonusStartup& startup) {
        return GiftsForOnlineScreen::Show(startup).CloseTask();
    };
}

}  // namespace tamrows::client
