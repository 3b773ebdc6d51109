#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/slot_map.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/has_prerequisites.h"

namespace tamrows::configs {

// An offer started from outside by a dated entry (the offer calendar, an admin offer, an event's
// offer list), with the player conditions shared by such offers and named looks.
class CalendarOffer : public OfferBase, public IHasPrerequisites {
public:
    // A named look of the offer; a style without a name is the default one.
    using CalendarOfferStyle = configs::CalendarOfferStyle;

    // The player level needed to start.
    std::int32_t minLevel = 0;
    // The account age needed to start; zero for none.
    korv::Duration minTimeAfterInstall;
    // The named looks; the record's style picks one.
    std::vector<CalendarOfferStyle> styles;

    ~CalendarOffer() override = 0;

    // The first style whose name is the record's style; otherwise the base's nameless style
    // (GetDefaultScreenSkin() and the offer's icon).
    CalendarOfferStyle GetStyleFromInfo(const OfferInfo* state) const override;
    // Level(minLevel) while the player's level is below it, then TimeAfterInstall of
    // minTimeAfterInstall (met at once for zero).
    Requirement requirement() const override;
    // minLevel.
    std::int32_t requireLevel() const noexcept { return minLevel; }

    // Every loaded offer that the admin tools may start: the calendar offers and the live offers.
    static std::vector<std::shared_ptr<OfferBase>> AllAdminOffers();

    BOOST_DESCRIBE_CLASS(CalendarOffer, (OfferBase), (minLevel, minTimeAfterInstall, styles), (), ())
};
inline CalendarOffer::~CalendarOffer() = default;

// What every offer start entry tells: the offer, the sale's length or end, its style and version.
// Entries are config objects (or records over them), shared read-only.
class IOfferStartup {
public:
    virtual ~IOfferStartup() = default;
    // The offer to start; null for none.
    virtual std::shared_ptr<OfferBase> GetOffer() const = 0;
    // The sale's length; zero makes it last until GetEndTime().
    virtual korv::Duration GetDuration() const = 0;
    virtual korv::Timestamp GetEndTime() const = 0;
    // The style name passed to the offer's record.
    virtual std::optional<std::string> GetStyle() const = 0;
    // The version passed to the offer's record.
    virtual std::int32_t GetVersion() const = 0;
};

// A set of start entries, enumerated in the order a hash set of the runtime gives (slot order).
using OfferStartupSet = korv::SlotSet<const IOfferStartup*>;

// A start entry standing in for another: every operation, the offer included, answers what
// `source` answers; `replacementOffer` is kept for the client's display. A run-time record over
// config entries, which must outlive it.
class OfferStartupProxy : public IOfferStartup, public IHasPrerequisites {
public:
    OfferStartupProxy() = default;
    OfferStartupProxy(const IOfferStartup* source, std::shared_ptr<CalendarOffer> replacementOffer)
        : source(source), replacementOffer(std::move(replacementOffer)) {}

    const IOfferStartup* source = nullptr;
    std::shared_ptr<CalendarOffer> replacementOffer;

    std::shared_ptr<OfferBase> GetOffer() const override;
    korv::Duration GetDuration() const override;
    korv::Timestamp GetEndTime() const override;
    std::optional<std::string> GetStyle() const override;
    std::int32_t GetVersion() const override;
    // The source's requirement when it has one; None otherwise (Closed without a source).
    Requirement requirement() const override;
};

// The one list of dated offer entries that the client turns into offer starts.
class OfferCalendar : public GameItemSingleton<OfferCalendar> {
public:
    // One dated entry of the calendar.
    class Startup : public IOfferStartup, public IHasPrerequisites {
    public:
        // Authoring note.
        std::string comment;
        std::shared_ptr<CalendarOffer> offer;
        // The earliest start.
        korv::Timestamp startTime;
        // The entry closes at this time.
        korv::Timestamp endTime;
        // The sale's length once started; zero makes the sale last until endTime.
        korv::Duration duration;
        // Shortens the duration so that the sale does not outlast endTime.
        bool clampDurationByEndTime = false;
        // The style name passed to the offer's record.
        std::string style;

        std::shared_ptr<OfferBase> GetOffer() const override { return offer; }
        // duration, clamped to the time left until endTime when clampDurationByEndTime.
        korv::Duration GetDuration() const override;
        korv::Timestamp GetEndTime() const override { return endTime; }
        std::optional<std::string> GetStyle() const override { return style; }
        // 0.
        std::int32_t GetVersion() const override { return 0; }
        // Closed without an offer; Limit when the offer's record ends after startTime (the entry
        // was used); Time(startTime) before it; Closed once a set endTime has passed; else the
        // offer's own requirement.
        Requirement requirement() const override;

        BOOST_DESCRIBE_CLASS(Startup, (), (comment, offer, startTime, endTime, duration, clampDurationByEndTime, style), (),
                             ())
    };

    std::vector<Startup> startups;

    // Adds every entry to the set, then lets each applying calendar A/B action of group 1 or more
    // change it, in registration order, each seeing the previous result.
    void CompileListOfOfferStartups(OfferStartupSet& set) const;
    // Keeps only the entries whose endTime has not passed (authoring).
    void RemoveOldStartups();
    // Whether some entry for the offer has a passed startTime and an endTime not yet passed.
    bool IsStartupActive(const OfferBase& offer) const;

    BOOST_DESCRIBE_CLASS(OfferCalendar, (GameItemSingleton<OfferCalendar>), (startups), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CalendarOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::OfferCalendar>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OfferCalendar)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OfferCalendar::Startup)
