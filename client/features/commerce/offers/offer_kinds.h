#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/features/commerce/offers/active_offer.h"
#include "client/kernel/callback_token.h"
#include "client/kernel/delegate.h"
#include "client/kernel/timer.h"
#include "client/world_objects/world_object_services.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/offers/daily_offers.h"
#include "shared/configs/live/offers/piggy_bank_offer.h"
#include "shared/configs/live/offers/resource_spending_offers.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/asset_reference.h"
#include "shared/runtime/reflected_type.h"
#include "shared/runtime/typed_module.h"

// The kinds of client offer, one for each offer family that adds a trigger or a HUD icon of its
// own; OfferSystem::ActiveOfferFactory picks them. A kind's Refresh() runs on the refreshes after
// creation; creation runs the base Refresh(justStarted = true) only (the energy-award and
// offer-chain kinds also refresh themselves from Init). Main thread.
namespace tamrows::client {

class LabOfferMainIcon;
class EnergyMarathonHudIcon;
class LuckDiceHudIcon;
class PiggyBankCashIcon;
class PiggyBankEnergyIcon;

// A kind with a special HUD icon instead of a side-list entry: while visible it is one of the
// HUD's special-icon providers. The base spawns none (the luck dice's icon is not built yet).
class SpecialIconActiveOffer : public OfferSystem::ActiveOffer, public ISpecialIconProvider {
public:
    void AddIcon() override;
    void RemoveIcon() override;
    // None: a kind with an icon class spawns its own.
    CustomizableMainScreenIcon* SpawnSpecialIcon(engine::core::SceneObject& parent) override;

protected:
    std::shared_ptr<ISpecialIconProvider> AsProvider();
};

// The piggy bank: queued again (no rationing, no cooldown) when its amount passes the next show
// amount (the instance's minimum, then its maximum) or its end time changes. Its HUD icon is the
// cash or the energy form, by the config's type.
class PiggybankActiveOffer final : public SpecialIconActiveOffer {
public:
    void Init(OfferSystem::OfferPtr offer, std::shared_ptr<configs::OfferInfo> info) override;
    // The queueing above, the base refresh, then the icon's redraw.
    void Refresh() override;
    using ActiveOffer::Refresh;
    // Also destroys the icon.
    void RemoveIcon() override;
    // Spawns (or moves) its PiggyBankCashIcon or PiggyBankEnergyIcon under the HUD's container.
    CustomizableMainScreenIcon* SpawnSpecialIcon(engine::core::SceneObject& parent) override;
    // The instance's minReward amount while f is below it, else maxReward while f is below that,
    // else INT32_MAX (also without an instance).
    std::int32_t GetNextShowAmount() const;

    std::shared_ptr<configs::PiggyBankOffer> piggyOffer;
    std::int32_t showPopupAtAmount = 0;
    korv::Timestamp endTime;
    engine::core::ObjectRef<PiggyBankCashIcon> cashIcon;
    engine::core::ObjectRef<PiggyBankEnergyIcon> energyIcon;
};

// The luck dice, with its HUD icon (refreshed before each of its own refreshes).
class LuckDiceActiveOffer final : public SpecialIconActiveOffer {
public:
    // The icon's refresh, then the base refresh.
    void Refresh() override;
    using ActiveOffer::Refresh;
    // Also destroys the icon.
    void RemoveIcon() override;
    // Spawns (or moves) its LuckDiceHudIcon under the HUD's container.
    CustomizableMainScreenIcon* SpawnSpecialIcon(engine::core::SceneObject& parent) override;

    engine::core::ObjectRef<LuckDiceHudIcon> hudIcon;
};

// The daily offers: activated again on every change of the offers module, and (with forceShow)
// opened on closing a bank screen or running out of normal energy, at most maxPerSession times a
// run and not sooner than showDuration after the previous forced show. Closing drops those
// subscriptions, so a closed daily offer stops reacting.
class DailyActiveOffer final : public OfferSystem::ActiveOffer {
public:
    ~DailyActiveOffer() override;
    void Init(OfferSystem::OfferPtr offer, std::shared_ptr<configs::OfferInfo> info) override;
    void CloseOffer() override;
    korv::Task<void> ShowScreen() override;
    // The HUD icons of the record's purchases, in the group's order; none without purchases or a
    // purchase group.
    std::vector<AssetReference<Sprite>> GetPurchasableIcons() const;

    void TryForceShow();
    void CheckEnergy();

    std::shared_ptr<configs::DailyOffers> dailyOffer;
    korv::Timestamp lastForceShow;
    std::int32_t showCount = 0;

private:
    void Unsubscribe();

    korv::Subscription offersChanged_;
    korv::Subscription inventoryChanged_;
    Action forceShowListener_;
    bool listeningTriggers_ = false;
};

// The energy award: a progress banner for each step the points reached, and queued once the
// last step is reached.
class EnergyAwardActiveOffer final : public OfferSystem::ActiveOffer {
public:
    // "Зарабатывай жетоны и получай награды" (key class "EnergyAwardOfferScreen").
    static inline korv::localization::Lkey<> ProgressText = "Зарабатывай жетоны и получай награды";
    static korv::localization::StaticKeyClass KeyClass();

    void Init(OfferSystem::OfferPtr offer, std::shared_ptr<configs::OfferInfo> info) override;
    void Refresh() override;
    using ActiveOffer::Refresh;
    bool exclamationMark() const override { return hasNotification; }
    korv::Task<void> ShowScreen() override;

    std::int32_t showNextScore = 0;
    bool hasNotification = false;
};

// The purchase-count gift (the bonus offer and the live one): offered once when the purchases
// reach the required count, unless its screen is already open.
class AnyPurchaseActiveOffer final : public OfferSystem::ActiveOffer {
public:
    void Refresh() override;
    using ActiveOffer::Refresh;

    bool showedCompletion = false;
};

// The starter daily bonus: offered at the record's t while Active.
class StarterDailyBonusActiveOffer final : public OfferSystem::ActiveOffer {
public:
    StarterDailyBonusActiveOffer();
    void Refresh() override;
    using ActiveOffer::Refresh;
    void Show();

    Timer showTimer;
};

// The racoon shop: the exclamation mark while the points reach the cheapest good above the last
// seen balance.
class RacoonShopActiveOffer final : public OfferSystem::ActiveOffer {
public:
    bool exclamationMark() const override;
    // The smallest price in the record's shop above the last seen balance (LastProgress; 0 when
    // none), INT32_MAX when there is none.
    void UpdateNextAwardItemCount();

    std::int32_t nextAwardItemCount = 0;
};

// An offer that sells nothing itself: no HUD presence and no screen.
class VirtualActiveOffer : public OfferSystem::ActiveOffer {
public:
    void AddIcon() override {}
    void RemoveIcon() override {}
    korv::Task<void> ShowScreen() override { return korv::Task<void>::Completed(); }
};

// The offer chain: asks the module for the next step once the record's t has passed (once per t).
class OfferChainActiveOffer final : public VirtualActiveOffer {
public:
    ~OfferChainActiveOffer() override;
    void Init(OfferSystem::OfferPtr offer, std::shared_ptr<configs::OfferInfo> info) override;
    void Refresh() override;
    using ActiveOffer::Refresh;

    bool requestSent = false;
    CallbackToken waitForTime;
};

// The lab offer, with its HUD icon, refreshed on every change of the offers module until its icon
// is removed.
class LabActiveOffer final : public SpecialIconActiveOffer {
public:
    void Init(OfferSystem::OfferPtr offer, std::shared_ptr<configs::OfferInfo> info) override;
    // Also drops the module subscription and destroys the icon.
    void RemoveIcon() override;
    // The base refresh, then the icon's.
    void Refresh() override;
    using ActiveOffer::Refresh;
    // Spawns (or moves) its LabOfferMainIcon under the HUD's container.
    CustomizableMainScreenIcon* SpawnSpecialIcon(engine::core::SceneObject& parent) override;

    engine::core::ObjectRef<LabOfferMainIcon> mainScreenIcon;

private:
    korv::Subscription offersChanged_;
};

// The energy marathon, with its HUD icon.
class EnergyMarathonActiveOffer final : public SpecialIconActiveOffer {
public:
    // Drops the reference to the icon without destroying it (the icon removes itself).
    void RemoveIcon() override;
    // Spawns (or moves) its EnergyMarathonHudIcon under the HUD's container.
    CustomizableMainScreenIcon* SpawnSpecialIcon(engine::core::SceneObject& parent) override;

    engine::core::ObjectRef<EnergyMarathonHudIcon> energyHudIcon;

    // The config's segment at the record's group (clamped); null without segments.
    const configs::EnergyMarathonOffer::Segment* GetSegment() const;
    // That segment's step at the record's variant (clamped); null without steps.
    const configs::EnergyMarathonOffer::EnergyMarathonStepData* GetCurrentStep() const;
};

// The stamp card: a banner and a queued showing once per new count of earned stamps while some
// are unopened.
class StampCardActiveOffer final : public OfferSystem::ActiveOffer {
public:
    // "Зарабатывай житоны и получай подарки!" (key class "StampCardActiveOffer").
    static inline korv::localization::Lkey<> StampCardNotificationMessage = "Зарабатывай житоны и получай подарки!";
    static korv::localization::StaticKeyClass KeyClass();

    void Refresh() override;
    using ActiveOffer::Refresh;

    std::int32_t lastAvailableCount = -1;
};

// Declares the kinds with static texts (their keys join the localisation).
void RegisterActiveOfferReflection(korv::TypeRegistrar& registrar);
// Fills the slots lower libraries leave for the client offers: the account screens' double
// invitation offer, and the marathon banners' HUD icon (the icon of the first visible
// energy-marathon client offer).
void InstallActiveOfferServices();

}  // namespace tamrows::client
