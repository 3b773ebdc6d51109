#include "client/features/retention/common/retention_registration.h"

#include "client/features/retention/bonuses/gifts_for_online_screen.h"
#include "client/features/retention/bonuses/online_bonus_system.h"
#include "client/features/retention/party/canvas_line_view.h"
#include "client/features/retention/party/party_minigame_dot.h"
#include "client/features/retention/party/party_reward_tooltip.h"
#include "client/features/retention/party/party_screen.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

namespace {
void RegisterRetentionReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<PartyScreen>("PartyScreen", "tamrows::client::PartyScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&PartyScreen::KeyClass));
    RegisterOnlineBonusSystemTypes(registrar);
}
}  // namespace

void RegisterRetentionTypes(engine::content::ContentTypes& types) {
    types.Component<PartyScreen>("PartyScreen");
    types.Invokable<PartyScreen>("DisplayRewards", &PartyScreen::DisplayRewards);
    types.Component<PartyMinigameDot>("PartyMinigameDot");
    types.Component<CanvasLineView>("CanvasLineView");
    types.Component<PartyRewardTooltip>("PartyRewardTooltip");
    types.Component<GiftsForOnlineScreen>("GiftsForOnlineScreen");
    types.Component<OnlineBonusItemView>("OnlineBonusItemView");
}

void RegisterRetentionLibrary() {
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Retention", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterRetentionReflection);
        return true;
    }();
    (void)registered;
}

void InstallRetentionServices() {
    OnlineBonusSystem::showGiftsForOnlineScreen = [](const configs::OnlineBonusStartup& startup) {
        return GiftsForOnlineScreen::Show(startup).CloseTask();
    };
}

}  // namespace tamrows::client
