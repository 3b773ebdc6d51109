#include "shared/configs/live/offers/calendar_offer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using testing::MakeComponent;
using testing::MakeFixedTest;
using testing::MakeItem;
using testing::OfferWorld;

// A calendar offer with nothing to sell.
class PlainCalendarOffer : public CalendarOffer {
public:
    BOOST_DESCRIBE_CLASS(PlainCalendarOffer, (CalendarOffer), (), (), ())
};

class CalendarOfferTest : public ::testing::Test {
protected:
    OfferCalendar::Startup Entry(std::int32_t startFromNow, std::int32_t endFromNow) const {
        OfferCalendar::Startup entry;
        entry.offer = offer;
        entry.startTime = world.now() + Duration(startFromNow);
        entry.endTime = endFromNow == 0 ? Timestamp() : world.now() + Duration(endFromNow);
        return entry;
    }

    OfferWorld world;
    std::shared_ptr<PlainCalendarOffer> offer = MakeItem<PlainCalendarOffer>(0x100, "offer");
};

// An entry already used after its start gives Limit, then come the window and the offer's own
// conditions, in that order.
TEST_F(CalendarOfferTest, StartupRequirementChecksUseWindowThenOfferConditions) {
    struct Case {
        const char* what;
        std::int32_t startFromNow, endFromNow;
        std::int32_t recordEndsFromNow;  // 0: no record
        std::int32_t minLevel;
        const RequirementType* blocking;
    };
    const Case cases[] = {
        {"offer ran after the entry's start", -100, 3600, -50, 0, &RequirementType::Limit},
        {"offer ended before the entry's start", -100, 3600, -200, 0, &RequirementType::None},
        {"before the start", 100, 3600, 0, 0, &RequirementType::Timestamp},
        {"after the end", -200, -100, 0, 0, &RequirementType::TimeOut},
        {"no end never closes", -200, 0, 0, 0, &RequirementType::None},
        {"the offer's level", -100, 3600, 0, 5, &RequirementType::Level},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        offer->minLevel = c.minLevel;
        world.offers().records.clear();
        if (c.recordEndsFromNow != 0) world.offers().RecordOf(*offer).ends = world.now() + Duration(c.recordEndsFromNow);
        EXPECT_EQ(&Entry(c.startFromNow, c.endFromNow).requirement().type(), c.blocking);
    }
    OfferCalendar::Startup empty;
    EXPECT_EQ(&empty.requirement().type(), &RequirementType::TimeOut) << "no offer";
}

// Clamping shortens the sale to the entry's end; without it the duration stands.
TEST_F(CalendarOfferTest, ClampedDurationEndsWithTheEntry) {
    OfferCalendar::Startup entry = Entry(-100, 86400);
    entry.duration = Duration::Days(3);
    EXPECT_EQ(entry.GetDuration(), Duration::Days(3));
    entry.clampDurationByEndTime = true;
    EXPECT_EQ(entry.GetDuration(), Duration::Days(1));
    EXPECT_EQ(entry.GetVersion(), 0);

    OfferStartupProxy proxy(&entry, nullptr);
    EXPECT_EQ(proxy.GetDuration(), Duration::Days(1));
    EXPECT_EQ(proxy.GetOffer(), offer);
    EXPECT_EQ(proxy.GetEndTime(), entry.endTime);
}

// The record's style picks a configured style; an unknown one gives the default skin and icon.
TEST_F(CalendarOfferTest, StyleFromRecordFallsBackToTheDefaultLook) {
    offer->icon = std::make_shared<Icon>();
    CalendarOfferStyle gold;
    gold.name = "gold";
    gold.icon = std::make_shared<Icon>();
    offer->styles = {gold};
    struct Case {
        std::optional<std::string> style;
        std::string name;
        const Icon* icon;
    };
    for (const Case& c : {Case{"gold", "gold", gold.icon.get()}, Case{"silver", "", offer->icon.get()},
                          Case{std::nullopt, "", offer->icon.get()}}) {
        OfferInfo record;
        record.style = c.style;
        const CalendarOfferStyle style = offer->GetStyleFromInfo(&record);
        EXPECT_EQ(style.name, c.name);
        EXPECT_EQ(style.icon.get(), c.icon);
        EXPECT_EQ(style.IsDefault(), c.name.empty());
    }
}

// Calendar A/B actions change the set only for groups of 1 or more: listed offers ending inside
// the range leave, the added entries join.
TEST_F(CalendarOfferTest, CalendarActionsChangeTheSetForTheTestGroupOnly) {
    auto calendar = MakeItem<OfferCalendar>(0x200, "calendar");
    calendar->startups = {Entry(-100, 1000), Entry(-100, 5000)};
    auto other = MakeItem<PlainCalendarOffer>(0x101, "other");
    for (const std::int32_t group : {0, 1}) {
        SCOPED_TRACE(group);
        auto action = MakeComponent<ABTestActionCalendarOffer>(1, "action");
        action->removeOffers = {offer};
        action->removeOffersDateRangeEnd = world.now() + Duration(2000);
        action->addOffers.emplace_back();
        action->addOffers.back().offer = other;
        world.Load({calendar, offer, other, MakeFixedTest<ABTestDummy>(0x300, group, {action})});
        OfferStartupSet set;
        OfferCalendar::Instance()->CompileListOfOfferStartups(set);
        std::vector<const IOfferStartup*> listed(set.begin(), set.end());
        if (group == 0) {
            EXPECT_EQ(listed, (std::vector<const IOfferStartup*>{&calendar->startups[0], &calendar->startups[1]}));
        } else {
            // The added entry takes the slot the removed one freed, as in the runtime's hash set.
            EXPECT_EQ(listed, (std::vector<const IOfferStartup*>{&action->addOffers[0], &calendar->startups[1]}))
                << "the entry ending after the range stays";
        }
    }
}

}  // namespace
}  // namespace tamrows::configs
