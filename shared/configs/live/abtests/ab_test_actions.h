#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/calendar_offer.h"
#include "shared/configs/live/offers/daily_offers.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/offer_chain.h"
#include "shared/configs/live/offers/offer_chain_config.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {

// The actions an A/B test holds: each stands in for a value of another config, or switches a
// feature, for players of group 1 or more. Global actions have no target object.

// An action that changes the offer calendar's set of start-ups.
class ABTestActionModifyOfferCalendar : public ABTestAction {
public:
    // Changes the calendar's set of start-ups.
    virtual void UpdateCalendar(OfferStartupSet& startups) const = 0;

    BOOST_DESCRIBE_CLASS(ABTestActionModifyOfferCalendar, (ABTestAction), (), (), ())
};

// Removes calendar offers (within an optional end-time range) and adds start-ups.
class ABTestActionCalendarOffer : public ABTestActionModifyOfferCalendar {
public:
    std::vector<std::shared_ptr<CalendarOffer>> removeOffers;
    korv::Timestamp removeOffersDateRangeStart;
    korv::Timestamp removeOffersDateRangeEnd;
    std::vector<OfferCalendar::Startup> addOffers;

    // When removeOffers is not empty, removes every start-up of a listed offer whose end time lies
    // in the range (each end when set, both included); then adds every entry of addOffers.
    void UpdateCalendar(OfferStartupSet& startups) const override;
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestActionCalendarOffer, (ABTestActionModifyOfferCalendar),
                         (removeOffers, removeOffersDateRangeStart, removeOffersDateRangeEnd, addOffers), (), ())
};

// The daily offers' level requirement.
class ABTestActionDailyOfferLevel : public ABTestAction {
public:
    std::int32_t minLevel = 0;

    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestActionDailyOfferLevel, (ABTestAction), (minLevel), (), ())
};

// Offers that are not started for the test group.
class ABTestActionDisableOffer : public ABTestAction {
public:
    std::vector<std::shared_ptr<OfferBase>> toDisable;

    // Rebuilds the set of listed offers.
    void Init() override;
    // Whether `offer` is listed (the set built by Init).
    bool Lists(const OfferBase* offer) const { return toDisableSet_.contains(offer); }
    // Whether an applying action (found by type without a target) lists `offer`: the offer nodes
    // and the client's offer start then leave it alone.
    static bool IsBlocked(const OfferBase* offer);
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestActionDisableOffer, (ABTestAction), (toDisable), (), ())

private:
    std::unordered_set<const OfferBase*> toDisableSet_;
};

// The client's pop-up priority system takes over offer screens.
class ABTestActionEnablePopupNoiseSystem : public ABTestAction {
public:
    ABTestDescriptor GetDescriptor() const override;
    BOOST_DESCRIBE_CLASS(ABTestActionEnablePopupNoiseSystem, (ABTestAction), (), (), ())
};

// Switches event start-ups off and on.
class ABTestActionEventStartup : public ABTestAction {
public:
    std::vector<std::shared_ptr<GameEventStartup>> disableStartups;
    std::vector<std::shared_ptr<GameEventStartup>> enableStartups;

    // The event start-up gate's A/B step: `startable` switched by every action of this kind
    // registered without a target that applies to the current player with a group of 1 or more, in
    // registration order, each seeing the previous result: a startable start-up listed in
    // disableStartups becomes unstartable, an unstartable one listed in enableStartups startable.
    static bool CorrectStartable(const GameEventStartup& startup, bool startable);
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestActionEventStartup, (ABTestAction), (disableStartups, enableStartups), (), ())
};

// Replaces the award lines of one tiered scoring system (its target).
class ABTestActionGameEventScoringAward : public ABTestAction {
public:
    std::shared_ptr<GameEventTieredScoringSystem> target;
    std::vector<GameEventScoreAward> replacement;

    const korv::GameItemOrComponent* targetObject() const override { return target.get(); }
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestActionGameEventScoringAward, (ABTestAction), (target, replacement), (), ())
};

// The client offers the energy-for-cash screen.
class ABTestActionMonetizationApril2026 : public ABTestAction {
public:
    ABTestDescriptor GetDescriptor() const override;
    BOOST_DESCRIBE_CLASS(ABTestActionMonetizationApril2026, (ABTestAction), (), (), ())
};

// Replaces the nodes of new-player progression steps.
class ABTestActionNPEProgressionNode : public ABTestAction {
public:
    // One replacement: for `config` (null: any) the step `progression` uses `newValue`.
    class Pair {
    public:
        std::shared_ptr<NewPlayerExperienceConfig> config;
        NewPlayerExperienceProgression progression{};
        std::shared_ptr<ExpeditionNode> newValue;

        BOOST_DESCRIBE_CLASS(Pair, (), (config, progression, newValue), (), ())
    };

    std::vector<Pair> replacements;

    // The first pair of the step whose config is null or `config`: true with its newValue; none:
    // false and null. Defined with the new-player experience, whose node lookup calls it.
    bool HasReplacement(NewPlayerExperienceProgression progression, const NewPlayerExperienceConfig* config,
                        std::shared_ptr<ExpeditionNode>& replacement) const;
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestActionNPEProgressionNode, (ABTestAction), (replacements), (), ())
};

// The offer chain's maximum level.
class ABTestActionOfferChainMaxLevel : public ABTestAction {
public:
    std::int32_t maxLevel = 0;

    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestActionOfferChainMaxLevel, (ABTestAction), (maxLevel), (), ())
};

// After a time without payments the player's payment group becomes setGroupTo.
class ABTestActionOverridePayGroup : public ABTestAction {
public:
    korv::Duration afterNoPaymentsFor;
    std::int32_t setGroupTo = 0;

    // `toGroup` = setGroupTo; true when the current player has no payment or the latest payment
    // is longer than afterNoPaymentsFor ago.
    bool IsOverrideNeeded(std::int32_t& toGroup) const;
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestActionOverridePayGroup, (ABTestAction), (afterNoPaymentsFor, setGroupTo), (), ())
};

// The daily offers' purchase groups.
class ABTestActionReplaceDailyOffer : public ABTestAction {
public:
    std::vector<DailyOffers::PurchaseGroup> groups;
    std::vector<DailyOffers::PurchaseGroup> sleepingGroups;

    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestActionReplaceDailyOffer, (ABTestAction), (groups, sleepingGroups), (), ())
};

// The offers of an event's runs launched by one start-up (its target).
class ABTestActionReplaceEventOffers : public ABTestAction {
public:
    std::shared_ptr<GameEventStartup> startup;
    std::vector<GameEventOfferStartup> offers;

    const korv::GameItemOrComponent* targetObject() const override { return startup.get(); }
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestActionReplaceEventOffers, (ABTestAction), (startup, offers), (), ())
};

// The flash offer of the energy bank (null removes it).
class ABTestActionReplaceFlashOffer : public ABTestAction {
public:
    std::shared_ptr<OfferPurchaseData> replacement;

    // The flash offer for the current player: the replacement of the first applying action of this
    // kind (group 1 or more), also when that is null (no flash offer), else `original`.
    static std::shared_ptr<OfferPurchaseData> CorrectPurchase(std::shared_ptr<OfferPurchaseData> original);
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestActionReplaceFlashOffer, (ABTestAction), (replacement), (), ())
};

// Whether listed offers have a last chance.
class ABTestActionReplaceLastChance : public ABTestAction {
public:
    class Replacement {
    public:
        std::shared_ptr<OfferBase> offer;
        bool newLastChance = false;

        BOOST_DESCRIBE_CLASS(Replacement, (), (offer, newLastChance), (), ())
    };

    std::vector<Replacement> replacements;

    // The offer's own HasLastChance(state), replaced by the newLastChance of the first replacement
    // for the offer in the first applying action of this kind (group 1 or more).
    static bool GetCorrectedLastChance(const OfferBase& forOffer, const OfferInfo& state);
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestActionReplaceLastChance, (ABTestAction), (replacements), (), ())
};

// The chain of one event offer chain (its target), or of the offer-chain offers without one.
class ABTestActionReplaceOfferChain : public ABTestAction {
public:
    std::shared_ptr<GameEventOfferChain> gameEvent;
    std::shared_ptr<OfferChainConfig> config;

    const korv::GameItemOrComponent* targetObject() const override { return gameEvent.get(); }
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestActionReplaceOfferChain, (ABTestAction), (gameEvent, config), (), ())
};

// The screen show cooldown of listed offers.
class ABTestActionReplaceScreenShowCd : public ABTestAction {
public:
    class Replacement {
    public:
        std::shared_ptr<OfferBase> offer;
        korv::Duration newScreenShowCooldown;

        BOOST_DESCRIBE_CLASS(Replacement, (), (offer, newScreenShowCooldown), (), ())
    };

    std::vector<Replacement> replacements;

    // The offer's screenShowCooldown, or the newScreenShowCooldown of the first replacement for the
    // offer in the first action of this kind that applies to the current player (group 1 or more).
    static korv::Duration GetCorrectedScreenShowCd(const OfferBase& forOffer);
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestActionReplaceScreenShowCd, (ABTestAction), (replacements), (), ())
};

// The client's roulette and teaser advertisement placements.
class ABTestActionRoulettePlacement : public ABTestAction {
public:
    ABTestDescriptor GetDescriptor() const override;
    BOOST_DESCRIBE_CLASS(ABTestActionRoulettePlacement, (ABTestAction), (), (), ())
};

// Opens the starter daily bonus.
class ABTestActionStarterDailyBonus : public ABTestAction {
public:
    ABTestDescriptor GetDescriptor() const override;
    BOOST_DESCRIBE_CLASS(ABTestActionStarterDailyBonus, (ABTestAction), (), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionCalendarOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionDailyOfferLevel)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionDisableOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionEnablePopupNoiseSystem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionEventStartup)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionGameEventScoringAward)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionModifyOfferCalendar)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionMonetizationApril2026)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionNPEProgressionNode)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionNPEProgressionNode::Pair)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionOfferChainMaxLevel)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionOverridePayGroup)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionReplaceDailyOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionReplaceEventOffers)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionReplaceFlashOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionReplaceLastChance)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionReplaceLastChance::Replacement)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionReplaceOfferChain)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionReplaceScreenShowCd)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionReplaceScreenShowCd::Replacement)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionRoulettePlacement)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestActionStarterDailyBonus)
