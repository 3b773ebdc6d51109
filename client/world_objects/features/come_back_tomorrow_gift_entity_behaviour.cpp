/*
 * Drives the gift from its activation to the window that opens at the claim time. The base class
 * calls TryActivate when the level requirement is met; a successful activation shows the window
 * and then schedules its later opening. A gift that is already active on attach takes the shorter
 * path, straight to the scheduling. Both paths meet in ScheduleWindowOpen, whose token keeps the
 * second one from registering another wait.
 */
#include "client/world_objects/features/come_back_tomorrow_gift_entity_behaviour.h"

#include <string>

#include "client/gui/core/auto_screens.h"
#include "client/kernel/game_callbacks.h"
#include "client/world/world_services.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/progression/return_bonuses.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

bool ComeBackTomorrowGiftEntityBehaviour::IsVisible() const {
    const modules::ComebackBonus* module = comebackBonus();
    return module != nullptr && module->IsComeBackTomorrowVisible();
}

Requirement ComeBackTomorrowGiftEntityBehaviour::GetRequirement() const {
    const configs::ComeBackTomorrowData* data = configs::ComeBackTomorrowData::Instance();
    return data != nullptr ? Requirement::Level(data->activateAtLevel) : Requirement::Condition(false);
}

std::shared_ptr<Icon> ComeBackTomorrowGiftEntityBehaviour::GetOverheadIcon() const {
    const configs::ComeBackTomorrowData* data = configs::ComeBackTomorrowData::Instance();
    const modules::ComebackBonus* module = comebackBonus();
    if (data == nullptr) return nullptr;
    // Without the module the gift counts as not claimable, so the waiting icon is chosen.
    return module != nullptr && module->CanClaimComeBackTomorrow() ? data->overheadGiftReadyIcon : data->overheadWaitingIcon;
}

void ComeBackTomorrowGiftEntityBehaviour::OnAttach(GameScene& scene) {
    OptionalInteractiveObject::OnAttach(scene);
    // Covers a gift activated earlier. For one not yet activated this returns without setting the
    // token, which leaves the call at the end of TryActivate free to schedule.
    ScheduleWindowOpen();
}

korv::Task<void> ComeBackTomorrowGiftEntityBehaviour::OpenWindow() {
    WorldObjectServices& services = WorldObjectServices::Current();
    if (services.comeBackTomorrowScreenOnTop()) return korv::Task<void>::Completed();
    return services.showComeBackTomorrowScreen();
}

void ComeBackTomorrowGiftEntityBehaviour::ScheduleWindowOpen() {
    // Only a successful scheduling sets the token, so each early return here and below can be
    // retried by a later call.
    if (openWindowToken.has_value() || !IsVisible()) return;
    const modules::ComebackBonus* module = comebackBonus();
    const korv::Timestamp claimAt = module != nullptr ? module->ComeBackTomorrowCanBeClaimedAt() : korv::Timestamp::Null;
    GameCallbacks* callbacks = GameCallbacks::Instance();
    if (claimAt.IsNull() || callbacks == nullptr) return;
    const engine::core::ObjectRef<ComeBackTomorrowGiftEntityBehaviour> self(this);
    // The token is set before the wait may run at once, so that the window is scheduled once.
    openWindowToken.emplace();
    *openWindowToken = callbacks->WaitForTime(claimAt, Action([self] {
        // The wait can outlast the gift, so the callback resolves the reference and opens nothing
        // when the object is gone.
        if (ComeBackTomorrowGiftEntityBehaviour* gift = self.Get()) AwaitableExtensions::Eat(gift->OpenWindow());
    }));
}

korv::Task<void> ComeBackTomorrowGiftEntityBehaviour::TryActivate() {
    const engine::core::ObjectRef<ComeBackTomorrowGiftEntityBehaviour> self(this);
    (void)co_await AutoScreens::WaitFree();
    // Configuration, module and level are read after the wait for the popup queue, so the checks
    // below judge the state at the moment of activation and not at the moment the requirement was
    // met.
    const configs::ComeBackTomorrowData* data = configs::ComeBackTomorrowData::Instance();
    const modules::ComebackBonus* module = comebackBonus();
    if (self.Get() == nullptr || data == nullptr || module == nullptr) co_return;
    // Equality is stricter than the requirement that led here. With a configured level of 10, a
    // player at 12 meets GetRequirement but stops at this line, while one at exactly 10 goes on.
    if (Inventory::InstanceReadonly().level != data->activateAtLevel) co_return;
    if (!module->ComeBackTomorrowActivatedAt.IsNull()) co_return;
    const configs::ABTestComeBackTomorrowActive* test = nullptr;
    // The pointer's type selects the test to look up; only the returned bool is used.
    if (!configs::ABTestsData::GetAbTestByType(test, nullptr)) co_return;
    auto request = std::make_shared<modules::ComebackBonus::ActivateComeBackTomorrow>();
    try {
        co_await *request;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[ComeBackTomorrowGiftEntityBehaviour] The activation failed: ") + error.what());
        co_return;
    }
    // The request may have outlived the object. In that case neither the cutscene nor the window
    // follows, though the activation itself has gone through.
    ComeBackTomorrowGiftEntityBehaviour* gift = self.Get();
    if (gift == nullptr) co_return;
    if (data->activationCutscene.IsSet()) WorldServices::Current().showCutscene(data->activationCutscene, nullptr, true);
    co_await gift->OpenWindow();
    // Resolved once more after the window's wait. If the gift is no longer visible by then,
    // ScheduleWindowOpen does nothing.
    if (ComeBackTomorrowGiftEntityBehaviour* after = self.Get()) after->ScheduleWindowOpen();
}

}  // namespace tamrows::client
