#include "client/features/retention/common/retention_registration.h"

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
}
}  // namespace

void RegisterRetentionTypes(engine::content::ContentTypes& types) {
    types.Component<PartyScreen>("PartyScreen");
    types.Invokable<PartyScreen>("DisplayRewards", &PartyScreen::DisplayRewards);
    types.Component<PartyMinigameDot>("PartyMinigameDot");
    types.Component<CanvasLineView>("CanvasLineView");
    types.Component<PartyRewardTooltip>("PartyRewardTooltip");
}

void RegisterRetentionLibrary() {
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Retention", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterRetentionReflection);
        return true;
    }();
    (void)registered;
}

void InstallRetentionServices() {}

}  // namespace tamrows::client
