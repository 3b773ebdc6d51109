/*
 * Checks how a live offer finds its configuration: first the version, then the first variant whose
 * audience matches, and a row by its index. The tests build offers in memory, load them into a
 * test world, which sorts the versions and reports bad data, and then activate or query them.
 * Activation writes version, group and style into the offer's record, and later lookups start from
 * that record. The style serves as a label that tells which variant was chosen.
 */
#include "shared/configs/live/offers/live_offer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/live/offers/live_offer_kinds.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/economy/inventory.h"

namespace tamrows::configs::testing {
namespace {

using korv::Duration;

SimpleOfferVariant Variant(std::vector<Segmentation> audience, std::string style) {
    SimpleOfferVariant variant;
    variant.segmentation = std::move(audience);
    variant.style = std::move(style);
    return variant;
}

// A simple live offer over versions with the given numbers, one open variant each, styled "v<n>".
std::shared_ptr<SimpleLiveOffer> OfferWithVersions(std::vector<std::int32_t> numbers) {
    // The versions stay in the given order here; sorting happens at the load, so an offer with
    // several versions is loaded before it is asked.
    auto offer = MakeItem<SimpleLiveOffer>(0x500, "live");
    for (const std::int32_t number : numbers) {
        LiveOffer<SimpleOfferVariant>::Version version;
        version.version = number;
        version.segments = {Variant({}, "v" + std::to_string(number))};
        offer->versions.push_back(std::move(version));
    }
    return offer;
}

class LiveOfferTest : public ::testing::Test {
protected:
    OfferWorld world;
};

TEST_F(LiveOfferTest, VersionsAreFoundExactlyOrByTheNextHigherOne) {
    auto offer = OfferWithVersions({1, 3, 5});
    world.Load({offer});
    struct Case {
        std::int32_t requested;
        bool nearest;
        std::int32_t found;
    };
    // With nearest, a missing number gives the next higher one, 2 gives 3, and above the highest,
    // 7 falls back to 5. Without it just an equal number counts. A found value of 0 stands for a
    // null result.
    for (const Case c : {Case{3, true, 3}, Case{2, true, 3}, Case{7, true, 5}, Case{0, true, 1}, Case{2, false, 0},
                         Case{5, false, 5}}) {
        const auto* version = offer->GetVersion(c.requested, c.nearest);
        EXPECT_EQ(version ? version->version : 0, c.found) << c.requested << " " << c.nearest;
    }
    EXPECT_EQ(OfferWithVersions({})->GetVersion(3, true), nullptr);

    // A start without a version takes the highest.
    OfferInfo& record = world.offers().RecordOf(*offer);
    offer->OnActivate(record);
    EXPECT_EQ(record.version, 5);
    EXPECT_EQ(record.style, "v5");
    EXPECT_EQ(record.state, OfferState::Active);
}

// The versions are sorted at load: listed in any order they give the answers of the sorted list.
// Of two versions with one number the first listed is used, and the second is reported.
TEST_F(LiveOfferTest, VersionsListedInAnyOrderGiveTheSortedAnswers) {
    const std::vector<std::int32_t> requests = {0, 1, 2, 3, 4, 5, 7};
    // Gives two answers per request, nearest first, with -1 for none.
    const auto answers = [&](const SimpleLiveOffer& offer) {
        std::vector<std::int32_t> found;
        for (const std::int32_t requested : requests) {
            for (const bool nearest : {true, false}) {
                const auto* version = offer.GetVersion(requested, nearest);
                found.push_back(version ? version->version : -1);
            }
        }
        return found;
    };
    auto sorted = OfferWithVersions({1, 3, 5});
    world.Load({sorted});
    const std::vector<std::int32_t> expected = answers(*sorted);
    for (const auto& order : {std::vector<std::int32_t>{5, 1, 3}, std::vector<std::int32_t>{3, 5, 1}}) {
        auto offer = OfferWithVersions(order);
        world.Load({offer});
        EXPECT_EQ(answers(*offer), expected) << order[0];
        OfferInfo& record = world.offers().RecordOf(*offer);
        offer->OnActivate(record);
        EXPECT_EQ(record.version, 5) << "a start without a version takes the highest";
    }

    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    auto twice = OfferWithVersions({3, 1, 3});
    // Place 2 holds the second entry with number 3. It is restyled before the load so that the two
    // can be told apart afterwards.
    twice->versions[2].segments[0].style = "second 3";
    world.Load({twice});
    const auto entries = logger->Entries();
    // The entries are copied and the logger is taken out before the next assertion, since a
    // failing ASSERT leaves the test at once and would keep it installed.
    korv::Logger::SetCurrent(nullptr);
    std::int32_t requested = 3;
    std::int32_t group = -1;
    ASSERT_NE(twice->GetVariant(requested, group), nullptr);
    EXPECT_EQ(twice->GetVariant(requested, group)->style, "v3") << "the first listed";
    std::vector<std::string> errors;
    for (const auto& entry : entries) {
        if (entry.level == korv::LogLevel::Error) errors.push_back(entry.text);
    }
    EXPECT_EQ(errors, (std::vector<std::string>{"[LiveOffer] live: version 3 is listed more than once; the first one is used"}));
}

TEST_F(LiveOfferTest, TheFirstMatchingVariantIsChosenAndFoundAgainFromTheRecord) {
    auto offer = MakeItem<SimpleLiveOffer>(0x500, "live");
    LiveOffer<SimpleOfferVariant>::Version version;
    version.version = 1;
    // The narrow audience stands first. In payment group 4 both variants match and the first wins,
    // so the record's group is 0; in payment group 0 the first fails and the open one at place 1
    // is taken.
    version.segments = {Variant({Segmentation(SegmentationType::PaymentGroupRange, "3+", false, nullptr)}, "payers"),
                        Variant({}, "everyone")};
    offer->versions = {version};
    world.Load({offer});
    struct Case {
        std::int32_t paymentGroup;
        std::int32_t group;
        const char* style;
    };
    for (const Case c : {Case{4, 0, "payers"}, Case{0, 1, "everyone"}}) {
        world.payments().cached = c.paymentGroup;
        OfferInfo record;
        record.version = 1;
        offer->OnActivate(record);
        EXPECT_EQ(record.group, c.group) << c.paymentGroup;
        EXPECT_EQ(record.style, c.style) << c.paymentGroup;
        ASSERT_NE(offer->GetActiveVariant(record), nullptr);
        EXPECT_EQ(offer->GetActiveVariant(record)->style, c.style);
    }
    OfferInfo stale;
    stale.version = 1;
    stale.group = 9;
    // Group 9 exceeds the two variants, so the last one, at place 1, is used.
    EXPECT_EQ(offer->GetActiveVariant(stale)->style, "everyone") << "a group past the list reads its end";
}

TEST_F(LiveOfferTest, WithoutAMatchingVariantActivationEndsTheOffer) {
    auto offer = MakeItem<SimpleLiveOffer>(0x500, "live");
    LiveOffer<SimpleOfferVariant>::Version version;
    version.version = 1;
    // The one audience asks for level 50 or more, which the test player doesn't reach, so nothing
    // matches.
    version.segments = {Variant({Segmentation(SegmentationType::LevelRange, "50+", false, nullptr)}, "late")};
    offer->versions = {version};
    world.Load({offer});
    OfferInfo& record = world.offers().RecordOf(*offer);
    record.version = 1;
    offer->OnActivate(record);
    EXPECT_EQ(record.state, OfferState::Ended);
    EXPECT_EQ(record.ends, world.now());
    EXPECT_EQ(offer->GetSegmentationRequirement(1), Requirement::Closed());
    // The record still names version 1, but an offer without versions can't back it.
    EXPECT_FALSE(OfferWithVersions({})->ValidateExistence(record));
}

TEST_F(LiveOfferTest, AStartUpRunsOncePerStartAndClampsItsRunToItsEnd) {
    auto offer = OfferWithVersions({1});
    offer->minLevel = 9;
    LiveOfferStartup startup;
    startup.startTime = world.now() - Duration::Days(2);
    startup.endTime = world.now() + Duration::Days(1);
    startup.duration = Duration::Days(3);
    offer->calendar = {startup};
    world.Load({offer});
    world.profile->Module<Inventory>().level = 10;
    // Refers into the loaded calendar, so the clamp flag set below is seen through it. The local
    // start-up was copied and stays as it was before the load.
    const LiveOfferStartup& loaded = offer->calendar[0];
    EXPECT_EQ(loaded.requirement(), Requirement::None());
    EXPECT_EQ(loaded.GetDuration().value, Duration::Days(3).value);
    // The window is 3 days long but opened 2 days ago. Clamping gives the 1 day left from now to
    // the end, the lesser of 1 and the configured 3.
    offer->calendar[0].clampDurationByEndTime = true;
    EXPECT_EQ(loaded.GetDuration().value, Duration::Days(1).value);

    // A recorded end that lies after the start time, here by one second, marks this start-up as
    // already run.
    world.offers().RecordOf(*offer).ends = loaded.startTime + Duration::Seconds(1);
    EXPECT_EQ(loaded.requirement(), Requirement::Limit()) << "this start-up has run";
    // The record is dropped so that the level alone refuses the start: 8 is below the minimum of
    // 9.
    world.offers().records.clear();
    world.profile->Module<Inventory>().level = 8;
    EXPECT_EQ(loaded.requirement(), Requirement::Level(9));
    EXPECT_EQ(LiveOfferStartup().requirement(), Requirement::Closed()) << "no owner";
}

TEST_F(LiveOfferTest, RowsAreFoundByIndex) {
    std::vector<LiveOfferFreeReward> rows(3);
    rows[0].index = 0;
    rows[1].index = 1;
    rows[2].index = 3;
    struct Case {
        std::int32_t index;
        const LiveOfferFreeReward* row;
    };
    // Index 3 sits at place 2, so a search by place would miss it. Index 2 is a gap and 4 lies
    // past the end.
    for (const Case c : {Case{3, &rows[2]}, Case{0, &rows[0]}, Case{2, nullptr}, Case{4, nullptr}}) {
        // Preset to an unrelated row, so a miss has to overwrite it with null.
        const LiveOfferFreeReward* row = &rows[1];
        EXPECT_EQ(LiveOfferRowExtensions::TryFindByIndex<LiveOfferFreeReward>(rows, c.index, row), c.row != nullptr);
        EXPECT_EQ(row, c.row) << c.index;
    }
}

TEST_F(LiveOfferTest, TheLastChanceLastsTheVariantsPeriodAfterTheEnd) {
    auto offer = OfferWithVersions({1});
    offer->versions[0].segments.push_back(Variant({}, "none"));
    offer->versions[0].segments[1].lastChance = Duration::Zero;
    world.Load({offer});
    struct Case {
        std::int32_t group;
        std::int32_t endedAgo;
        bool lastChance;
    };
    // The default period is 3 days, 259200 seconds: one second less still counts, the full period
    // doesn't. With the zero period of group 1 even the moment of the end gives no last chance.
    for (const Case c : {Case{0, 0, true}, Case{0, 3 * 86400 - 1, true}, Case{0, 3 * 86400, false}, Case{1, 0, false}}) {
        OfferInfo record;
        record.version = 1;
        record.group = c.group;
        record.ends = world.now() - Duration::Seconds(c.endedAgo);
        EXPECT_EQ(offer->HasLastChance(record), c.lastChance) << c.group << " " << c.endedAgo;
    }
}

TEST_F(LiveOfferTest, AnUnknownConditionTypeIsReportedAtLoadWithItsOffer) {
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    auto offer = OfferWithVersions({1});
    // The cast makes a type value that the load doesn't know. It has to be in place before the
    // load, as the check happens there.
    offer->versions[0].segments[0].segmentation = {Segmentation(static_cast<SegmentationType>(12), "", false, nullptr)};
    world.Load({offer});
    const auto entries = logger->Entries();
    korv::Logger::SetCurrent(nullptr);
    bool reported = false;
    for (const auto& entry : entries) reported = reported || entry.text == "[Segmentation] live: unknown segmentation type 12";
    EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace tamrows::configs::testing
