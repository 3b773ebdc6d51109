/*
 * Connects the scene object of one return-bonus campaign to the comeback-bonus module. Visibility,
 * requirement and icon are read from the module on each call; only the last seen stage and step
 * are kept here. A module change runs UpdateStateAndPlay, which compares that pair and, for a new
 * step, shows its cutscene and lets the campaign proceed. TryActivate works in the other
 * direction: it waits for the popup queue, sends the activation request and may then open the
 * offer window.
 */
#include "client/world_objects/features/partner_promo_entity_behaviour.h"

#include <string>

#include "client/gui/core/auto_screens.h"
#include "client/world/world_services.h"
#include "client/world_objects/world_object_services.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

// Looked up afresh on each call, so calls on either side of an await may give different campaigns.
std::shared_ptr<configs::YandexPromoReturnBonusData> PartnerPromoEntityBehaviour::config() const {
    const modules::ComebackBonus* module = comebackBonus();
    return module != nullptr ? module->GetActiveReturnBonusConfig<configs::YandexPromoReturnBonusData>() : nullptr;
}

bool PartnerPromoEntityBehaviour::IsVisible() const {
    const modules::ComebackBonus* module = comebackBonus();
    const auto campaign = config();
    return module != nullptr && campaign != nullptr && module->IsReturnBonusVisible(campaign.get());
}

Requirement PartnerPromoEntityBehaviour::GetRequirement() const {
    const auto campaign = config();
    // A constant false without a campaign makes TryActivate stop at its requirement check, so the
    // request is not sent with a null campaign.
    if (campaign == nullptr) return Requirement::Condition(false);
    return Requirement::Condition(true) & campaign->Requirement();
}

std::shared_ptr<Icon> PartnerPromoEntityBehaviour::GetOverheadIcon() const {
    const modules::ComebackBonus* module = comebackBonus();
    const auto campaign = config();
    if (campaign == nullptr || module == nullptr) return nullptr;
    return module->CanClaimReturnBonus(campaign.get()) ? campaign->overheadGiftReadyIcon : campaign->overheadWaitingIcon;
}

korv::Task<void> PartnerPromoEntityBehaviour::OpenWindow() {
    WorldObjectServices& services = WorldObjectServices::Current();
    if (services.partnerOfferScreenOnTop()) return korv::Task<void>::Completed();
    return services.showPartnerOfferScreen();
}

void PartnerPromoEntityBehaviour::OnAttach(GameScene& scene) {
    OptionalInteractiveObject::OnAttach(scene);
    (void)UpdateState();
    // UpdateState has just recorded the present state and its result was dropped, so a step
    // already current at attach is not played; a later change is.
    const engine::core::ObjectRef<PartnerPromoEntityBehaviour> self(this);
    stateSubscription_ = korv::Module<modules::ComebackBonus>::Changed([self] {
        if (PartnerPromoEntityBehaviour* promo = self.Get()) promo->UpdateStateAndPlay();
    });
}

void PartnerPromoEntityBehaviour::OnDestroying() {
    OptionalInteractiveObject::OnDestroying();
    stateSubscription_ = korv::Subscription();
}

const configs::BaseReturnBonusData::StageStep* PartnerPromoEntityBehaviour::UpdateState() {
    const modules::ComebackBonus* module = comebackBonus();
    const auto campaign = config();
    const auto [stage, step] = module != nullptr ? module->GetReturnBonusState(campaign.get())
                                                 : std::pair<const configs::BaseReturnBonusData::ReturnBonusStage*,
                                                             const configs::BaseReturnBonusData::StageStep*>{};
    // Both pointers must match to count as seen. Going from (A, s1) to (A, s2) returns s2; going
    // from (A, s1) to (A, null) is remembered too but returns null, so nothing plays.
    if (stage == lastStage && step == lastStep) return nullptr;
    lastStage = stage;
    lastStep = step;
    return step;
}

void PartnerPromoEntityBehaviour::UpdateStateAndPlay() {
    if (const configs::BaseReturnBonusData::StageStep* step = UpdateState()) AwaitableExtensions::Eat(PlayStepsAsyncs(step->introCutscene));
}

korv::Task<void> PartnerPromoEntityBehaviour::PlayStepsAsyncs(configs::Cutscene cutscene) {
    // The cutscene is started but not awaited; the campaign is asked to proceed straight after.
    if (cutscene.IsSet()) WorldServices::Current().showCutscene(cutscene, nullptr, true);
    co_await WorldObjectServices::Current().proceedReturnBonus(config());
}

korv::Task<void> PartnerPromoEntityBehaviour::TryActivate() {
    const engine::core::ObjectRef<PartnerPromoEntityBehaviour> self(this);
    (void)co_await AutoScreens::WaitFree();
    // Tested after the wait, during which the object may have gone or the campaign started. The
    // reference comes first because the other two checks use this object.
    if (self.Get() == nullptr || !GetRequirement().met() || IsVisible()) co_return;
    // Holding the shared pointer keeps the campaign alive across the request, for the state lookup
    // after it.
    const auto campaign = config();
    auto request = std::make_shared<modules::ComebackBonus::ActivateReturnBonus>();
    request->cfg = campaign;
    try {
        co_await *request;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[PartnerPromoEntityBehaviour] The activation failed: ") + error.what());
        co_return;
    }
    // Fetched again because the profile's module may have changed while the request ran.
    const modules::ComebackBonus* module = comebackBonus();
    if (self.Get() == nullptr || module == nullptr) co_return;
    const auto* step = module->GetReturnBonusState(campaign.get()).second;
    using StepAction = configs::BaseReturnBonusData::StepAction;
    // The action is a set of bits, so a step that combines ShowWindow with other actions opens the
    // window as well.
    if (step != nullptr && (static_cast<std::int32_t>(step->action) & static_cast<std::int32_t>(StepAction::ShowWindow)) != 0) {
        co_await WorldObjectServices::Current().showPartnerOfferScreen();
    }
}

}  // namespace tamrows::client
