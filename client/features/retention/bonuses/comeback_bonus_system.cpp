/*
 * Queues the comeback screen at initialisation when a bonus is waiting, and plays the cutscene and
 * the screen in sequence once the queue calls ShowScreen.
 */
#include "client/features/retention/bonuses/comeback_bonus_system.h"

#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/features/retention/bonuses/comeback_bonus_screens.h"
#include "shared/configs/catalog/progression/return_bonuses.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

void ComebackBonusSystem::Init() {
    System<ComebackBonusSystem>::Init();
    // The profile test comes first because the module is read only when a profile is loaded.
    if (korv::Profile::current() == nullptr || !modules::ComebackBonus::InstanceReadonly().CanCollectBonus) return;
    AutoScreens::ShowLater(SharedInstance());
}

korv::Task<void> ComebackBonusSystem::ShowScreen() {
    const configs::ComebackBonusData* data = configs::ComebackBonusData::Instance();
    if (data != nullptr && data->cutscene.IsSet()) co_await CutsceneScreen::Show(data->cutscene, nullptr, true);
    co_await ComebackBonusScreen::Show().CloseTask();
}

}  // namespace tamrows::client
