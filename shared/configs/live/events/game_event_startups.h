#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/profile/requirement.h"

namespace tamrows::configs {

class EventScheduleState;
class PeriodicGameEventScheduler;
class StandardEventRating;

// The component of a game event that says when, for whom and for how long one run launches. Each
// run is launched by exactly one start-up, which the run's record remembers. A start-up is
// stateless: its per-run state is the record's timeStart and relaunchId and its own storage slot.
class GameEventStartup : public GameEventComponent, public IHasPrerequisites {
public:
    // False switches the start-up off.
    bool enabled = true;
    // The announcement picture of the client's teaser.
    AssetReference<Sprite> anonsSprite;

    // The launch id of the run the start-up would launch now, given the event's record (null: none);
    // a run starts only when it is above the record's relaunchId.
    virtual std::int32_t GetLaunchId(const GameEventProgress* progress) const = 0;
    // The end of the run the record holds.
    virtual korv::Timestamp GetEndDate(const GameEventProgress& progress) const = 0;
    // What must hold before the client may ask for a start: the event's GetBaseRequirement, then
    // GetStartupSpecificRequirement; the first that blocks wins.
    Requirement requirement() const override;
    // Whether the start-up may start at all; the base: enabled.
    virtual bool startable() const { return enabled; }
    // The kind's own condition.
    virtual Requirement GetStartupSpecificRequirement() const = 0;
    // Whether the client shows the start-up's teaser; the base: false.
    virtual bool ShouldShowTeaser() const { return false; }
    // Writes the run's start into the record (timeStart, relaunchId, the kind's storage). Called by
    // the module's start after it made the record Active with fresh slots.
    virtual void StartGameEvent(GameEventProgress& progress, const GameEventStartParameters* parameters) const = 0;

    // Client: the teaser shows, the event exists for the player, the requirement does not block
    // forever and the module would start the start-up.
    bool CanShowStartup() const;

    BOOST_DESCRIBE_CLASS(GameEventStartup, (GameEventComponent), (enabled, anonsSprite), (), ())
};

// The extra conditions of a calendar start-up.
class ExpeditionStartupExtraSettings {
public:
    // The node that must be completed before the start-up may start; null: none.
    std::shared_ptr<ExpeditionNode> nodeCompleted;
    bool overrideLaunchId = false;
    // The launch id used instead of the start date's day number when overrideLaunchId is set.
    std::int32_t overriddenLaunchId = 0;

    BOOST_DESCRIBE_CLASS(ExpeditionStartupExtraSettings, (), (nodeCompleted, overrideLaunchId, overriddenLaunchId), (), ())
};

// A dated run: from startDate to endDate, told apart from other runs by its start day.
class CalendarGameEventStartup : public GameEventStartup {
public:
    korv::Timestamp startDate;
    korv::Timestamp endDate;
    korv::Timestamp teaserStartDate;
    ExpeditionStartupExtraSettings extra;
    // The standard rating that runs for the start-up's dates; null: none.
    std::shared_ptr<StandardEventRating> rating;

    std::int32_t GetLaunchId(const GameEventProgress* progress) const override;
    // endDate.
    korv::Timestamp GetEndDate(const GameEventProgress& progress) const override;
    // The base requirement (the event's, then extra.nodeCompleted), then until startDate has
    // passed, then closed once endDate has passed.
    Requirement requirement() const override;
    // extra.nodeCompleted completed.
    Requirement GetStartupSpecificRequirement() const override;
    // teaserStartDate set and passed, and endDate null or not passed.
    bool ShouldShowTeaser() const override;
    // timeStart = startDate (now when null); relaunchId = launchIdByStartDate.
    void StartGameEvent(GameEventProgress& progress, const GameEventStartParameters* parameters) const override;
    // Authoring and bundle-building hook; removes nothing at run time.
    virtual void FilterReferences(korv::Timestamp time, std::vector<AssetReference<>>& references) const;

    // extra.overriddenLaunchId when extra.overrideLaunchId is set, else the day number of startDate.
    std::int32_t launchIdByStartDate() const;
    // Authoring tool: "Startup " and startDate as "MM-dd".
    std::string displayName() const override;

    BOOST_DESCRIBE_CLASS(CalendarGameEventStartup, (GameEventStartup), (startDate, endDate, teaserStartDate, extra, rating),
                         (), ())
};

// Runs laid out by a shared scheduler.
class PeriodicGameEventStartup : public GameEventStartup {
public:
    std::shared_ptr<PeriodicGameEventScheduler> scheduler;
    // How long before the scheduled start the teaser shows.
    korv::Duration teaserDuration = korv::Duration::Days(2);

    // The day number of the current or next scheduled start; 0 when the scheduler has none.
    std::int32_t GetLaunchId(const GameEventProgress* progress) const override;
    // The scheduled end when the scheduled start equals the record's timeStart, else timeStart
    // (the run counts as ended).
    korv::Timestamp GetEndDate(const GameEventProgress& progress) const override;
    // Blocks until the scheduled start, then the schedule's own condition; closed without a run.
    Requirement GetStartupSpecificRequirement() const override;
    // The scheduled start minus teaserDuration has passed (false without a run).
    bool ShouldShowTeaser() const override;
    // With a scheduled run: timeStart = its start, relaunchId = its start's day number.
    void StartGameEvent(GameEventProgress& progress, const GameEventStartParameters* parameters) const override;

    // The start of the scheduler's current or next run; null when it has none.
    korv::Timestamp GetNextTimeStart() const;
    // The scheduler's current or next run, asked afresh; false without a scheduler or a run.
    bool TryGetSchedule(EventScheduleState& state) const;

    BOOST_DESCRIBE_CLASS(PeriodicGameEventStartup, (GameEventStartup), (scheduler, teaserDuration), (), ())
};

// A run inside the player's time-pressing event chain.
class ChainGameEventStartup : public GameEventStartup {
public:
    // The per-run storage of a chain start-up: the run length taken from the chain at the start.
    class ChainStartupStorage : public GameEventStorage {
    public:
        korv::Duration eventDuration;
        BOOST_DESCRIBE_CLASS(ChainStartupStorage, (GameEventStorage), (eventDuration), (), ())
    };

    // The node that must be completed first; null: none.
    std::shared_ptr<ExpeditionNode> nodeCompleted;
    // The offers of runs of this start-up instead of the event's; null or empty: the event's.
    std::optional<std::vector<GameEventOfferStartup>> overrideOffers;

    // Today's day number.
    std::int32_t GetLaunchId(const GameEventProgress* progress) const override;
    // timeStart plus the stored run length; null when nothing is stored.
    korv::Timestamp GetEndDate(const GameEventProgress& progress) const override;
    // nodeCompleted completed.
    Requirement GetStartupSpecificRequirement() const override;
    // The player is on the chain, enabled, and the chain says this start-up's slot runs now.
    bool startable() const override;
    // Always true.
    bool ShouldShowTeaser() const override { return true; }
    // timeStart = now; stores the run length the chain gives; relaunchId = its launch id; the
    // record's start-up = this; then resets every offer of overrideOffers in the current profile's
    // Offers module (IOfferFacts::ResetOffer; the module's start resets those of GetOffers). With
    // override offers the profile must hold an "Offers" module (IOfferFacts::Of's errors).
    void StartGameEvent(GameEventProgress& progress, const GameEventStartParameters* parameters) const override;

    // The time until this start-up begins when the chain names it as the next start-up within its
    // teaser time, else zero.
    korv::Duration timeLeftTeaser() const;
    // overrideOffers (empty when null).
    const std::vector<GameEventOfferStartup>& GetOffers() const;

    BOOST_DESCRIBE_CLASS(ChainGameEventStartup, (GameEventStartup), (nodeCompleted, overrideOffers), (), ())
};

// A run that the new-player experience builds in; launches once per player.
class BuiltinGameEventStartup : public GameEventStartup {
public:
    korv::Duration duration = korv::Duration::Days(6);
    // The experience during which the start-up is open; null: any.
    std::shared_ptr<NewPlayerExperienceConfig> npe;
    // The screen the client shows on entering the event.
    AssetReferenceScene enterScreen;

    // The stored relaunchId (0 without a record), so it launches only while the event has no record.
    std::int32_t GetLaunchId(const GameEventProgress* progress) const override;
    // timeStart + duration.
    korv::Timestamp GetEndDate(const GameEventProgress& progress) const override;
    // With npe: None while the running experience is that config, else closed; without: None.
    Requirement GetStartupSpecificRequirement() const override;
    // timeStart = now; relaunchId = 0.
    void StartGameEvent(GameEventProgress& progress, const GameEventStartParameters* parameters) const override;

    BOOST_DESCRIBE_CLASS(BuiltinGameEventStartup, (GameEventStartup), (duration, npe, enterScreen), (), ())
};

// A run launched by an administrator offer record; never ready for the client's own start.
class AdminGameEventStartup : public GameEventStartup {
public:
    // The day number of the stored end time while it has not passed, else today's day number.
    std::int32_t GetLaunchId(const GameEventProgress* progress) const override;
    // The stored end time; null when nothing is stored.
    korv::Timestamp GetEndDate(const GameEventProgress& progress) const override;
    // Always closed: the client's own checks never find it ready.
    Requirement requirement() const override { return Requirement::Closed(); }
    Requirement GetStartupSpecificRequirement() const override { return Requirement::Closed(); }
    // Without parameters fails with "Expected GameEventStartParameters" (InvalidOperationException).
    // The administrator offer record named by adminStartupId must exist, its ttl must not have
    // passed and the player must pass its player conditions (AdminOffer::FilterPlayer on the
    // player's store), else "Invalid game startup id"; then relaunchId = the day number of ttl and the
    // storage's endTime = ttl.
    void StartGameEvent(GameEventProgress& progress, const GameEventStartParameters* parameters) const override;

    BOOST_DESCRIBE_CLASS(AdminGameEventStartup, (GameEventStartup), (), (), ())
};

// The per-run storage of an administrator start-up: the end of the administrator run.
class AdminGameEventStartupData : public GameEventStorage {
public:
    korv::Timestamp endTime;
    BOOST_DESCRIBE_CLASS(AdminGameEventStartupData, (GameEventStorage), (endTime), (), ())
};

// A run the events module launches beside a time-pressing event; never started by request.
class ParallelGameEventStartup : public GameEventStartup {
public:
    korv::Duration duration = korv::Duration::Days(4);
    // Ties between candidates go to the higher priority.
    std::int32_t priority = 0;

    // The stored relaunchId (0 without a record).
    std::int32_t GetLaunchId(const GameEventProgress* progress) const override;
    // timeStart + duration.
    korv::Timestamp GetEndDate(const GameEventProgress& progress) const override;
    Requirement GetStartupSpecificRequirement() const override { return Requirement::None(); }
    // Never started by a start request; the module starts it directly.
    bool startable() const override { return false; }
    // timeStart = now; relaunchId = 0.
    void StartGameEvent(GameEventProgress& progress, const GameEventStartParameters* parameters) const override;

    BOOST_DESCRIBE_CLASS(ParallelGameEventStartup, (GameEventStartup), (duration, priority), (), ())
};

}  // namespace tamrows::configs

// The classes these start-ups name reference start-ups in turn; both headers complete each other.
#include "shared/configs/live/events/event_schedulers.h"
#include "shared/configs/live/events/ratings.h"

// The start-ups' per-run storages are stored field by field inside the records' slots.
template <>
struct korv::SerializationTraits<tamrows::configs::ChainGameEventStartup::ChainStartupStorage> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};
template <>
struct korv::SerializationTraits<tamrows::configs::AdminGameEventStartupData> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AdminGameEventStartup)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BuiltinGameEventStartup)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CalendarGameEventStartup)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ChainGameEventStartup)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExpeditionStartupExtraSettings)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventStartup)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ParallelGameEventStartup)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PeriodicGameEventStartup)
