#pragma once

#include <cstdint>
#include <memory>

#include "client/features/commerce/offers/offer_system.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/timer.h"
#include "client/world_objects/world_object_services.h"
#include "engine/render/sprite.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/offer_info.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

// The client object of one started offer whose record is Hidden or Active: it follows the
// record's visibility (visible exactly while Active), is the offer's HUD entry while visible, the
// offer's queued automatic popup (priority 10), activates a Hidden offer when its time comes,
// gives an Active offer its last chance or ends it at its end time, and opens the offer's screen
// (writing the last-auto-show record). OfferSystem::ActiveOfferFactory picks the kind by the
// config, first match of: PiggyBankOffer, LuckDiceOffer, DailyOffers, EnergyAwardOffer,
// AnyPurchaseBonusOffer, AnyPurchaseLiveOffer, StarterDailyBonus, RacoonShopOffer, OfferChain,
// VirtualOffer, LabOffer, EnergyMarathonOffer, StampCardBonusOffer; anything else (or no config)
// gets this base. Main thread.
class OfferSystem::ActiveOffer : public ITemporaryEvent,
                                 public IShowLaterScreen,
                                 public std::enable_shared_from_this<OfferSystem::ActiveOffer> {
public:
    ActiveOffer() = default;
    ~ActiveOffer() override = default;
    ActiveOffer(const ActiveOffer&) = delete;
    ActiveOffer& operator=(const ActiveOffer&) = delete;

    // Stores the config and the record, takes the style's icon, refreshes as just started, and
    // updates at once when the record's ends has already passed.
    virtual void Init(OfferPtr offer, std::shared_ptr<configs::OfferInfo> info) {
        this->offer = std::move(offer);
        this->info = std::move(info);
    }
    // The HUD presence: a side-list entry (special-icon kinds register as providers instead).
    virtual void RemoveIcon() {}
    virtual void AddIcon() {}
    // The refresh after a change of the module.
    virtual void Refresh() { Refresh(false); }
    // Follows the record's visibility, the cooldown and the auto-show value; arms the timer.
    virtual void Refresh(bool justStarted) { visible = info != nullptr && info->state == configs::OfferState::Active; (void)justStarted; }
    // At the record's ends: activates a Hidden offer, gives an Active one its last chance or ends it.
    virtual void UpdateOffer() {}
    // Removes the HUD presence, stops the timer and marks the offer closed.
    virtual void CloseOffer() { closed = true; }
    // The callback of the prerequisite wait UpdateOffer starts.
    virtual void PrerequisitesChecked() {}
    // Opens the offer's screen (when visible and the config has one), after noting the
    // last-auto-show time; completes when the screen closes.
    korv::Task<void> ShowScreen() override { return korv::Task<void>::Completed(); }
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::FeatureReminder); }
    // Whether one of the record's purchases awards energy of the type (the energy bank asks).
    virtual bool CanShowOnNoEnergy(configs::EnergyType type) const {
        (void)type;
        return false;
    }
    virtual korv::Task<void> ShowOnNoEnergy() { return ShowScreen(); }

    // ITemporaryEvent.
    std::shared_ptr<engine::render::Sprite> icon() const override { return iconSprite; }
    void Click() override {}
    korv::Timestamp startTime() const override { return {}; }
    korv::Timestamp endTime() const override { return {}; }
    bool exclamationMark() const override { return false; }
    std::shared_ptr<engine::render::Sprite> background() const override { return nullptr; }
    configs::TemporaryEventListTarget listTarget() const override { return configs::TemporaryEventListTarget::None; }

    // The offer config and the player's record of it, as handed to Init.
    OfferPtr offer;
    std::shared_ptr<configs::OfferInfo> info;
    // The HUD icon: the icon of the style the config picks for the record.
    std::shared_ptr<engine::render::Sprite> iconSprite;
    // Runs UpdateOffer at the record's ends.
    Timer timer;
    // True while the record is Active and the offer is shown.
    bool visible = false;
    // A prerequisite wait started by UpdateOffer is pending.
    bool subscribedForCallback = false;
    // Set by CloseOffer.
    bool closed = false;
    // The config's last auto-show value for the record.
    std::int32_t autoShowValue = 0;
};

// The base for every config until the kinds' chain is built.
inline OfferSystem::ActiveOfferPtr OfferSystem::ActiveOfferFactory(const OfferPtr& offer) {
    (void)offer;
    return std::make_shared<ActiveOffer>();
}

}  // namespace tamrows::client
