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
#include "shared/profile/icon.h"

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
    // updates at once when the record's ends has already passed (unless that refresh ended it).
    virtual void Init(OfferPtr offer, std::shared_ptr<configs::OfferInfo> info);
    // The HUD presence: a side-list entry (special-icon kinds register as providers instead).
    virtual void RemoveIcon();
    virtual void AddIcon();
    // The refresh after a change of the module.
    virtual void Refresh() { Refresh(false); }
    // Follows the record's visibility: on becoming visible it is offered for display (only when
    // the cooldown allows it for a just-created offer; ended instead when its time has passed
    // without a last chance) and gets its HUD entry; on becoming invisible it loses it. Arms the
    // timer for the record's ends, and offers the offer again when its auto-show value rises.
    virtual void Refresh(bool justStarted);
    // At the record's ends: activates a Hidden offer (unless it waits for other offers while one
    // is active), gives an Active one its last chance or ends it. Not awaited.
    virtual void UpdateOffer();
    // Removes the HUD presence, stops the timer and marks the offer closed (visible stays).
    virtual void CloseOffer();
    // The callback of the prerequisite wait UpdateOffer starts.
    virtual void PrerequisitesChecked();
    // Opens the offer's screen (when visible and the config has one), after noting the
    // last-auto-show time; completes when the screen closes.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::FeatureReminder); }
    // Whether one of the record's purchases awards energy of the type (the energy bank asks).
    virtual bool CanShowOnNoEnergy(configs::EnergyType type) const;
    virtual korv::Task<void> ShowOnNoEnergy();

    // ITemporaryEvent: the style's icon (once loaded); a click opens the screen; the start is the
    // activation time while Hidden; the end is the record's ends (none when open-ended).
    std::shared_ptr<engine::render::Sprite> icon() const override;
    void Click() override;
    korv::Timestamp startTime() const override;
    korv::Timestamp endTime() const override;
    bool exclamationMark() const override;
    // None: the content holds no offer icon backdrop yet.
    std::shared_ptr<engine::render::Sprite> background() const override { return nullptr; }
    configs::TemporaryEventListTarget listTarget() const override;

    // The offer config and the player's record of it, as handed to Init.
    OfferPtr offer;
    std::shared_ptr<configs::OfferInfo> info;
    // The HUD icon: the icon of the style the config picks for the record, and its loaded sprite.
    std::shared_ptr<Icon> iconRef;
    mutable std::shared_ptr<engine::render::Sprite> iconSprite;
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
    // A refresh has asked the server to end the offer.
    bool endRequested = false;

protected:
    // The offer's last chance (the A/B replacement's, else the config's).
    bool LastChance() const;
    // The config's auto-show value for the record; 0 without a config.
    std::int32_t AutoShowValueNow() const;
    // Offers the offer for display through the popup rationing's direct way.
    void OfferForDisplay(bool lastChance);

private:
    korv::Task<void> UpdateOfferFlow();
};

}  // namespace tamrows::client
