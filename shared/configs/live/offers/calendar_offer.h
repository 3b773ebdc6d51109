#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

// An offer started from outside by a dated entry (the offer calendar, an admin offer, an event's
// offer list), with the player conditions shared by such offers and named looks.
class CalendarOffer : public OfferBase {
public:
    // A named look of the offer; a style without a name is the default one.
    class CalendarOfferStyle {
    public:
        std::string name;
        // The offer screen's scene.
        AssetReferenceScene skin;
        std::shared_ptr<Icon> icon;

        // True for the nameless style.
        bool IsDefault() const noexcept { return name.empty(); }

        BOOST_DESCRIBE_CLASS(CalendarOfferStyle, (), (name, skin, icon), (), ())
    };

    // The player level needed to start.
    std::int32_t minLevel = 0;
    // The account age needed to start; zero for none.
    korv::Duration minTimeAfterInstall;
    // The named looks; the record's style picks one.
    std::vector<CalendarOfferStyle> styles;

    ~CalendarOffer() override = 0;

    // minLevel.
    std::int32_t requireLevel() const noexcept { return minLevel; }

    BOOST_DESCRIBE_CLASS(CalendarOffer, (OfferBase), (minLevel, minTimeAfterInstall, styles), (), ())
};
inline CalendarOffer::~CalendarOffer() = default;

// What every offer start entry tells: the offer, the sale's length or end, its style and version.
class IOfferStartup {
public:
    virtual ~IOfferStartup() = default;
    virtual std::shared_ptr<OfferBase> GetOffer() const = 0;
    virtual korv::Duration GetDuration() const = 0;
    virtual korv::Timestamp GetEndTime() const = 0;
    virtual std::optional<std::string> GetStyle() const = 0;
    virtual std::int32_t GetVersion() const = 0;
};

// The one list of dated offer entries that the client turns into offer starts.
class OfferCalendar : public GameItemSingleton<OfferCalendar> {
public:
    // One dated entry of the calendar.
    class Startup {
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

        BOOST_DESCRIBE_CLASS(Startup, (), (comment, offer, startTime, endTime, duration, clampDurationByEndTime, style), (),
                             ())
    };

    std::vector<Startup> startups;

    BOOST_DESCRIBE_CLASS(OfferCalendar, (GameItemSingleton<OfferCalendar>), (startups), (), ())
};

}  // namespace tamrows::configs
