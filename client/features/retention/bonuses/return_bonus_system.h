#pragma once

#include <map>
#include <memory>
#include <optional>
#include <typeindex>

#include "client/kernel/callback_token.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/progression/return_bonuses.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/profile/system.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

// A HUD side icon that can also open its bonus's screen once no automatic popup is showing.
class IExtTemporaryEvent : public ITemporaryEvent {
public:
    // Waits until the popup queue is free, opens the screen and completes when it closes.
    virtual korv::Task<void> ShowWhenFree() = 0;
};

// A bonus's side icon as the return bonuses list them: no exclamation mark, no background, the
// right list.
class ReturnBonusSideIcon : public IExtTemporaryEvent {
public:
    bool exclamationMark() const override { return false; }
    std::shared_ptr<engine::render::Sprite> background() const override { return nullptr; }
    configs::TemporaryEventListTarget listTarget() const override { return configs::TemporaryEventListTarget::RightList; }
};

// The side icon of the running partner promotion: the active partner campaign's icon, shown from
// the current step's start to the end of its action window (or the start of the next one); a tap
// opens the partner offer screen.
class PartnerPromoTemporaryEvent final : public ReturnBonusSideIcon {
public:
    std::shared_ptr<engine::render::Sprite> icon() const override;
    void Click() override;
    korv::Timestamp startTime() const override;
    korv::Timestamp endTime() const override;
    korv::Task<void> ShowWhenFree() override;
};

// The side icon of the come-back-tomorrow gift: the gift config's icon, shown from the activation
// to the claim time; a tap opens the come-back-tomorrow screen.
class ComeBackTomorrowTemporaryEvent final : public ReturnBonusSideIcon {
public:
    std::shared_ptr<engine::render::Sprite> icon() const override;
    void Click() override;
    korv::Timestamp startTime() const override;
    korv::Timestamp endTime() const override;
    korv::Task<void> ShowWhenFree() override;
};

// The return bonuses on the client: lists every running campaign (of a type with an icon) and the
// come-back-tomorrow gift as HUD side icons, arms a game-time callback for the end of each
// campaign's current step, advances a campaign whose step is over (ComebackBonus.ProceedReturnBonus),
// shows the gift it awards and offers the campaign's screen when the new step shows it. Everything
// follows the ComebackBonus module: each change re-lists the icons, re-arms the callbacks and starts
// one pass that advances at most one campaign (its own change starts the next pass). A client
// system, made anew on every initialisation. Main thread.
class ReturnBonusSystem : public System<ReturnBonusSystem> {
public:
    // The window a new step opens by itself only with more than this left to act.
    static constexpr korv::Duration kAutoShowLeft{30 * 60};

    ReturnBonusSystem();
    ~ReturnBonusSystem() override;

    // Follows the ComebackBonus module (its first run is at once with a profile), then the base.
    void Init() override;
    // Stops following and cancels the armed callbacks.
    void Dispose() override;

    // Advances the campaign when its current step is over: the request, the awarded gift on the
    // reward screen, then the campaign's screen once the popup queue is free when the new step
    // shows it with more than kAutoShowLeft to act. False when the step is not over; a refused
    // request fails the task.
    korv::Task<bool> TryProceedBonus(std::shared_ptr<configs::BaseReturnBonusData> config);
    // The icons, the callbacks and a pass (not awaited).
    void OnComebackBonusChanged();
    // Cancels every armed callback and arms one per campaign for the end of its current step.
    void UpdateReturnBonusCallbacks();
    // Tries the campaigns in collection order and stops after the first that advanced.
    korv::Task<void> TryProceedReturnBonuses();

    // The come-back-tomorrow icon while it is listed.
    std::shared_ptr<IExtTemporaryEvent> comeBackTomorrowTemporaryEvent;
    // Per campaign, the armed end-of-step callback (none when nothing is armed).
    std::map<std::shared_ptr<configs::BaseReturnBonusData>, std::optional<CallbackToken>> callbackTokens;
    // The icon of each campaign type; one entry: the partner promotion.
    std::map<std::type_index, std::shared_ptr<IExtTemporaryEvent>> temporaryEvents;

private:
    void CancelCallbacks();

    korv::Subscription moduleSubscription_;
    std::shared_ptr<bool> alive_;
};

// Declares the return and comeback bonus systems to the client's reflection start-up pass, so the
// system manager creates them anew on every initialisation; the retention library's registration
// calls it.
void RegisterReturnBonusSystemTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
