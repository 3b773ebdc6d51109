/*
 * Exercises ad placements through requests run on a simulated player profile, from refreshing
 * their records and paying shows to offering advertisement orders and storing the state. AdsWorld
 * builds the placements, starts the world and wraps the requests, and every test makes its own
 * world, so money, records and time carry over only inside a test. Refresh creates the records, so
 * tests that read one through GetProgress call it first; NewDay sets the day that the daily cap is
 * checked against. Refusals are compared as text through FailureOf, where an empty text means the
 * request went through.
 */
#include "shared/modules/commerce/advertisement.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/catalog/world/orderboard.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/tests/support/feature_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules::testing {
namespace {

using configs::AdvertisementData;
using configs::ItemStack;
using configs::testing::FailureOf;
using configs::testing::MakeItem;

// Counts the watched-ad events dispatched to the profile.
class WatchedAdsRecorder : public korv::Module<WatchedAdsRecorder>, public korv::IServerEventObserver<WatchAdsEvent> {
public:
    using ObservedEvents = std::tuple<WatchAdsEvent>;
    // Raw pointers in dispatch order. They stay valid because the world's shared_ptr members hold
    // the placements for the whole test.
    std::vector<const AdvertisementData*> watched;
    void Event(const WatchAdsEvent& data, bool&) override { watched.push_back(data.placement); }
    BOOST_DESCRIBE_CLASS(WatchedAdsRecorder, (), (), (), ())
};

}  // namespace
}  // namespace tamrows::modules::testing

// Invoked at global scope with the full name, so the namespaces close above and reopen below. The
// unnamed namespace is the same one throughout a translation unit, which keeps the recorder
// visible to the fixture.
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::testing::WatchedAdsRecorder)

namespace tamrows::modules::testing {
namespace {

// Placements for a level-3 player on Google Play, each paying Money:
//   - "chest": from level 2, 3 shows a day, 10 minutes apart, 5 Money a show;
//   - "wheel": one of 1, 2 or 3 Money drawn by weight, no daily cap, 5 minutes apart;
//   - "once": shown once, paying 7 Money and 1 cash;
//   - "bonus": from level 5, 4 Money a show, 50 Money extra from the second show of the day.
// The skip item is "skip"; the player holds one.
class AdsWorld : public FeatureWorld {
public:
    // The configuration is filled in and linked before Start receives it; the player's level,
    // store and items are set afterwards, on the modules of the started profile.
    AdsWorld() {
        adsConfig->adSkipItem = skip;
        chest = Placement(610, "chest", {{1.0f, ItemStack::Money(5)}});
        chest->minLevel = 2;
        chest->countPerDay = {{1, 3}};
        chest->cooldown = {{1, korv::Duration::Minutes(10)}};
        // The amount paid is the list index plus one, so index 2 pays 3 Money. The random reward
        // test relies on this to match an announced index with the Money received.
        wheel = Placement(611, "wheel", {{1.0f, ItemStack::Money(1)}, {1.0f, ItemStack::Money(2)}, {1.0f, ItemStack::Money(3)}});
        wheel->randomReward = true;
        wheel->cooldown = {{1, korv::Duration::Minutes(5)}};
        once = Placement(612, "once", {{1.0f, ItemStack::Money(7)}, {1.0f, ItemStack::Cash(1)}});
        once->showOnce = true;
        bonus = Placement(613, "bonus", {{1.0f, ItemStack::Money(4)}});
        // Above the level 3 set below, so this placement is refused until a test raises the
        // player's level.
        bonus->minLevel = 5;
        configs::GameEventScoreAward extra;
        // Compared with the record's show count: a count of 1 does not reach this entry, a count
        // of 3 does.
        extra.score = 2;
        extra.awards = {ItemStack::Money(50)};
        bonus->extraRewards = {extra};
        Start({adsConfig, skip, chest, wheel, once, bonus});
        inventory().level = 3;
        Module<Status>().pstore = PlatformStore::GooglePlay;
        // Exactly one, so a first skipped ad can be paid for and a second cannot.
        inventory().RawAdd(skip, 1);
    }

    Advertisement& ads() { return Module<Advertisement>(); }
    // Sends the same list each time. It deliberately holds the show-once placement and a null
    // entry, neither of which may end up as a record; the initial flag marks the first refresh of
    // a session.
    void Refresh(bool initial) {
        Advertisement::Update update;
        update.placements = {chest, wheel, once, bonus, nullptr};
        update.initial = initial;
        Run(update);
    }
    // Moves the module's day to the profile's current time. Advancing the clock alone does not do
    // this, so a test has to call it whenever it wants the show counts to start again.
    void NewDay() {
        Advertisement::UpdateNewDay newDay;
        Run(newDay);
    }
    // Takes the reward of one show and returns the module's answer. A skipped show costs a skip
    // item instead of a watched ad, and skipCooldown leaves the record's next show time alone, so
    // shows can follow each other without advancing the clock.
    Inventory::RewardsResponse Take(const std::shared_ptr<AdvertisementData>& placement, bool skipped = false,
                                    bool skipCooldown = false) {
        Advertisement::TakeReward take;
        take.data = placement;
        take.isSkipped = skipped;
        take.skipCooldown = skipCooldown;
        take.networkName = "network";
        take.costUsd = 0.01f;
        return Answer(take);
    }

    // These initializers run before the constructor body, which already links the two objects.
    std::shared_ptr<configs::AdsGlobalConfig> adsConfig = MakeItem<configs::AdsGlobalConfig>(600, "ads");
    std::shared_ptr<configs::ItemData> skip = MakeItem<configs::ItemData>(601, "skip");
    // Public and shared with the started world, so a test can still change a placement's settings
    // after construction.
    std::shared_ptr<AdvertisementData> chest, wheel, once, bonus;

private:
    static std::shared_ptr<AdvertisementData> Placement(std::int32_t id, const char* name,
                                                        std::vector<configs::WeightedItem<ItemStack>> rewards) {
        auto placement = MakeItem<AdvertisementData>(id, name);
        // This text is what the failure messages print after "Placement:".
        placement->placement = name;
        placement->enableForStores = static_cast<PlatformStore>(127);
        placement->weightedRewards = std::move(rewards);
        return placement;
    }
    // The value itself is not read. As a member initializer it runs before the constructor body,
    // so the recorder is registered by the time Start is called.
    bool registered_ = RegisterWithStandIns<WatchedAdsRecorder>();
};

TEST(Advertisement, UpdateRecordsListedPlacementsExceptShowOnceOnes) {
    AdsWorld world;
    world.Refresh(false);
    Advertisement& ads = world.ads();
    // Five entries were sent: the show-once placement and the null one are passed over, which
    // leaves three.
    EXPECT_EQ(ads.advertisements.Count(), 3);
    EXPECT_EQ(ads.GetProgress(*world.once), nullptr);
    for (const auto& placement : {world.chest, world.wheel, world.bonus}) {
        const auto record = ads.GetProgress(*placement);
        ASSERT_TRUE(record);
        // A new record can show at once; the chest's ten-minute cooldown applies only after a show
        // or a re-arm.
        EXPECT_EQ(record->nextShowTime, FeatureWorld::kStart);
        EXPECT_EQ(record->showCount, 0);
        EXPECT_EQ(record->key, placement);
    }
    // For a random placement, extra holds the index of the reward already drawn for the next show,
    // here 0 to 2.
    EXPECT_GE(ads.GetProgress(*world.wheel)->extra, 0);
    EXPECT_LE(ads.GetProgress(*world.wheel)->extra, 2);
    // The order rules see the records: the chest can show now; below its level the bonus cannot.
    const configs::IAdvertisementFacts* facts = configs::IAdvertisementFacts::Current();
    ASSERT_NE(facts, nullptr);
    EXPECT_TRUE(facts->IsPlacementAvailable(*world.chest));
    EXPECT_FALSE(facts->IsPlacementAvailable(*world.bonus));
    // Without a record the answer is false, although a show-once placement can still be taken
    // directly.
    EXPECT_FALSE(facts->IsPlacementAvailable(*world.once));
}

TEST(Advertisement, AnUpdateReArmsARecordWhoseWindowClosedOrAtTheFirstRefreshOfASession) {
    struct Case {
        const char* name;
        korv::Duration showDuration;
        bool teaser, initial;
        // True when the second refresh puts the next show a full cooldown after now; false when
        // the time set by the first refresh stays.
        bool reArmed;
    };
    // A window runs from the record's next show time, and zero means there is none. A teaser is
    // exempt from the re-arm at a session's first refresh, but not from the one for a closed
    // window.
    const Case cases[] = {
        {"no window, later refresh", korv::Duration::Zero, false, false, false},
        {"no window, first refresh", korv::Duration::Zero, false, true, true},
        {"teaser, first refresh", korv::Duration::Zero, true, true, false},
        {"open window, later refresh", korv::Duration::Hours(2), false, false, false},
        {"closed window, later refresh", korv::Duration::Minutes(30), false, false, true},
        {"closed window, teaser", korv::Duration::Minutes(30), true, false, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        AdsWorld world;
        // Set before the first refresh. With a 30-minute window opened at the start, the refresh
        // one hour later finds it closed and sets the next show to 1 hour 10 minutes after the
        // start; a two-hour window is still open, so its time stays.
        world.chest->showDuration = row.showDuration;
        world.chest->isTeaser = row.teaser;
        world.Refresh(false);
        world.Advance(korv::Duration::Hours(1));
        world.Refresh(row.initial);
        const korv::Timestamp now = FeatureWorld::kStart + korv::Duration::Hours(1);
        EXPECT_EQ(world.ads().GetProgress(*world.chest)->nextShowTime,
                  row.reArmed ? now + korv::Duration::Minutes(10) : FeatureWorld::kStart);
    }
}

TEST(Advertisement, TheDailyCapEndsTheDayAndANewDayStartsTheCountAgain) {
    AdsWorld world;
    // Without this the module's day is not current and the cap below would not be checked.
    world.NewDay();
    world.Refresh(false);
    // This is the live record, so the effects of later requests can be read through it.
    const auto record = world.ads().GetProgress(*world.chest);
    const korv::Timestamp dayEnd = world.ads().dayEndTime();
    ASSERT_GT(dayEnd, FeatureWorld::kStart);
    for (std::int32_t show = 1; show <= 3; ++show) {
        SCOPED_TRACE(show);
        ASSERT_TRUE(record->IsAvailable());
        world.Take(world.chest);
        EXPECT_EQ(record->showCount, show);
        // Shows 1 and 2 set the next time ten minutes ahead; the third uses up the cap of 3, so
        // the next time jumps to the end of the day.
        EXPECT_EQ(record->nextShowTime, show < 3 ? world.profile->time() + korv::Duration::Minutes(10) : dayEnd);
        // Passes the cooldown, so the loop's next availability check holds. After the third show
        // ten minutes are not enough.
        world.Advance(korv::Duration::Minutes(10));
    }
    // Three shows at 5 Money each.
    EXPECT_EQ(world.inventory().money(), 15);
    EXPECT_FALSE(record->IsAvailable());
    EXPECT_EQ(FailureOf([&] { world.Take(world.chest); }), "Day limit reached. Placement: chest");
    // The refused fourth show neither counts nor pays.
    EXPECT_EQ(record->showCount, 3);
    EXPECT_EQ(world.inventory().money(), 15);

    // The next day: the count starts again once the module's day moved on.
    world.profile->AdvanceTime(dayEnd - world.profile->time());
    world.NewDay();
    // The same record object is reset in place rather than replaced.
    EXPECT_EQ(record->showCount, 0);
    EXPECT_EQ(world.ads().dayEndTime(), dayEnd + korv::Duration::Days(1));
    EXPECT_EQ(FailureOf([&] { world.Take(world.chest); }), "");
    // A stale module day does not check the cap.
    record->showCount = 3;
    // The clock reaches the module's day end with no NewDay following, so the next take is counted
    // past the cap of 3.
    world.Advance(korv::Duration::Days(1));
    EXPECT_EQ(FailureOf([&] { world.Take(world.chest); }), "");
    EXPECT_EQ(record->showCount, 4);
}

TEST(Advertisement, ARandomRewardNeverComesTwiceInARow) {
    AdsWorld world;
    world.Refresh(false);
    const auto record = world.ads().GetProgress(*world.wheel);
    // Matches none of the possible payments of 1 to 3, so the first show passes the repeat check.
    std::int32_t previous = -1;
    std::vector<bool> seen(3, false);
    for (std::int32_t show = 0; show < 30; ++show) {
        // Must be read before the take, because taking the reward draws the index for the
        // following show.
        const std::int32_t announced = record->extra;
        const std::int32_t before = world.inventory().money();
        // Skipping the cooldown lets all 30 shows run at the same moment.
        world.Take(world.wheel, false, true);
        const std::int32_t paid = world.inventory().money() - before;
        EXPECT_EQ(paid, announced + 1) << "the show pays the announced reward";
        EXPECT_NE(paid, previous) << show;
        seen[static_cast<std::size_t>(paid - 1)] = true;
        previous = paid;
    }
    // Since the first two shows must differ, a missing reward would take 28 further draws that all
    // avoid the same entry.
    EXPECT_EQ(seen, std::vector<bool>(3, true));
    EXPECT_EQ(record->nextShowTime, FeatureWorld::kStart) << "skipCooldown keeps the show time";
}

TEST(Advertisement, ASkippedAdSpendsOneSkipItemAndStillPays) {
    AdsWorld world;
    world.Refresh(false);
    const Inventory::RewardsResponse response = world.Take(world.chest, true);
    EXPECT_EQ(world.Owned(world.skip), 0);
    EXPECT_EQ(world.inventory().money(), 5);
    // The answer lists what was paid, not the item spent.
    ASSERT_EQ(response.rewards.size(), 1u);
    // Waits out the cooldown, so the refusal below can only come from the missing skip item.
    world.Advance(korv::Duration::Minutes(10));
    EXPECT_EQ(FailureOf([&] { world.Take(world.chest, true); }), "Not enough item for skip advertisement.");
    EXPECT_EQ(world.inventory().money(), 5);
}

TEST(Advertisement, AShowOncePlacementPaysItsWholeListAndIsReported) {
    AdsWorld world;
    world.TakeStats("");
    world.Take(world.once);
    // No refresh was run, so the placement is taken without a record. Without randomReward every
    // entry of the list is paid, here both the Money and the cash.
    EXPECT_EQ(world.inventory().money(), 7);
    EXPECT_EQ(world.inventory().cash(), 1);
    EXPECT_EQ(world.Module<WatchedAdsRecorder>().watched, std::vector<const AdvertisementData*>{world.once.get()});
    EXPECT_EQ(world.TakeStats("ads_receiving_award").size(), 1u);
    Advertisement::SendWatchingEvent watching;
    // Reporting the start of watching is a request of its own, separate from taking the reward.
    watching.data = world.once;
    world.Run(watching);
    EXPECT_EQ(world.TakeStats("ads_start_watching").size(), 1u);
}

TEST(Advertisement, RequestsRefuseWhatThePlacementDoesNotAllow) {
    AdsWorld world;
    world.Refresh(false);
    Advertisement::TakeExtraReward extraReward;
    extraReward.data = world.chest;
    Advertisement::ChangeHomeActiveChest chestRequest;
    // The chest is left at its default, which the request rejects as None.
    chestRequest.data = world.chest;
    const std::pair<std::string, std::function<void()>> cases[] = {
        {"Min level not reached. Placement: bonus", [&] { world.Take(world.bonus); }},
        {"Extra reward is empty. Placement: chest", [&] { world.Answer(extraReward); }},
        {"Chest can`t be None", [&] { world.Run(chestRequest); }},
    };
    for (const auto& [failure, action] : cases) EXPECT_EQ(FailureOf(action), failure);
    // None of the three refusals may leave a payment or a chosen chest behind.
    EXPECT_EQ(world.inventory().money(), 0);
    EXPECT_EQ(world.ads().homeAdsChests.Count(), 0);
    // The same request goes through once it names a chest, and the choice is kept under the
    // placement.
    chestRequest.chest = SceneId{14};
    world.Run(chestRequest);
    EXPECT_EQ(world.ads().homeAdsChests.GetOrDefault(world.chest), SceneId{14});
}

TEST(Advertisement, TheExtraRewardFollowsTheShowsCounted) {
    AdsWorld world;
    // The placement needs level 5, so the starting level of 3 would be refused.
    world.inventory().level = 5;
    world.Refresh(false);
    Advertisement::TakeExtraReward extraReward;
    extraReward.data = world.bonus;
    const auto record = world.ads().GetProgress(*world.bonus);
    // Set by hand instead of watching shows, which keeps their own 4 Money out of the totals. One
    // show is below the required 2, so no extra reward matches and the request throws.
    record->showCount = 1;
    EXPECT_THROW(world.Answer(extraReward), korv::NullReferenceException);
    // The count may lie above the required score; it does not have to equal it.
    record->showCount = 3;
    world.Answer(extraReward);
    EXPECT_EQ(world.inventory().money(), 50);
    EXPECT_EQ(record->showCount, 3);
}

// An advertisement order is offered only for a placement the player may watch now and while no
// other advertisement order is on the board; it always carries the placement's rewards.
TEST(Advertisement, AnAdvertisementOrderNeedsAShowablePlacementAndNoOtherOnTheBoard) {
    AdsWorld world;
    const auto generator = configs::testing::MakeComponent<configs::AdsOrderGenerator>(1, "ads");
    const auto regular = configs::testing::MakeComponent<configs::RegularOrderGenerator>(2, "regular");
    const auto OrderOf = [](const std::shared_ptr<configs::OrderboardGenerator>& source) {
        auto order = std::make_shared<::tamrows::Order>();
        order->generator = source;
        return order;
    };
    struct Case {
        const char* name;
        bool refreshed;  // the placements have records
        std::shared_ptr<AdvertisementData> placement;
        // The generators of the orders already on the board; a null stands for an empty place
        // there.
        std::vector<std::shared_ptr<configs::OrderboardGenerator>> onBoard;
        bool generated;
    };
    // The rows share one world and records stay once made, so the row without a record has to come
    // first.
    const Case cases[] = {
        {"no record of the placement", false, world.chest, {}, false},
        {"showable, empty board", true, world.chest, {nullptr}, true},
        {"showable, a regular order on the board", true, world.chest, {regular}, true},
        {"another advertisement order on the board", true, world.chest, {regular, generator}, false},
        {"placement above the player's level", true, world.bonus, {}, false},
    };
    for (const Case& c : cases) {
        if (c.refreshed) world.Refresh(false);
        // One generator serves all rows and is pointed at the row's placement before each call.
        generator->adsPlacement = c.placement;
        ::tamrows::Orderboard board;
        // The list is optional and must exist before orders are pushed into it.
        board.orders.emplace();
        for (const auto& source : c.onBoard) board.orders->push_back(source ? OrderOf(source) : nullptr);
        std::shared_ptr<::tamrows::Order> order;
        EXPECT_EQ(generator->TryGenerateOrder(board, order), c.generated) << c.name;
        // The order is filled in even when the generator answers false, so the checks below hold
        // for refused rows too.
        ASSERT_NE(order, nullptr) << c.name;
        EXPECT_EQ(order->generator, generator) << c.name;
        EXPECT_EQ(order->award, c.placement->rewards) << c.name;
        EXPECT_TRUE(order->required.empty()) << c.name;
    }
}

TEST(Advertisement, TheStoredStateKeepsRecordsByPlacementId) {
    using ::tamrows::testing::StoredDocument;
    using ::tamrows::testing::StoredElement;
    AdsWorld world;
    // Gives the day a value other than its empty one, so that it appears among the stored
    // elements.
    world.NewDay();
    world.Refresh(false);
    world.Take(world.chest);
    Advertisement::ChangeHomeActiveChest chestRequest;
    chestRequest.data = world.chest;
    chestRequest.chest = SceneId{14};
    world.Run(chestRequest);
    Advertisement::ShowFlashNoAdsOffer flash;
    world.Run(flash);
    world.Run(flash);
    Advertisement& ads = world.ads();
    // Members holding their empty values are left out; this record holds none.
    ads.GetProgress(*world.chest)->extra = 1;
    EXPECT_EQ(ads.flashOfferImpressions, 2);
    EXPECT_EQ(ads.lastFlashOfferImpression, FeatureWorld::kStart);

    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(ads);
    const StoredDocument stored(bytes);
    // Comparing vectors checks the order of the elements as well as their names and types; times
    // are stored as 32-bit integers.
    const std::vector<StoredElement> expected = {{"advertisements", BSON_TYPE_DOCUMENT},
                                                 {"homeAdsChests", BSON_TYPE_DOCUMENT},
                                                 {"day", BSON_TYPE_INT32},
                                                 {"flashOfferImpressions", BSON_TYPE_INT32},
                                                 {"lastFlashOfferImpression", BSON_TYPE_INT32}};
    EXPECT_EQ(stored.Elements(), expected);
    // The key is the placement's id 610 written as eight hexadecimal digits: 0x262 is 610.
    EXPECT_EQ(stored.Elements({"homeAdsChests"}), (std::vector<StoredElement>{{"00000262", BSON_TYPE_INT32}}));
    // The placement is not repeated inside the record; reading restores it from the document key.
    const std::vector<StoredElement> record = {
        {"nextShowTime", BSON_TYPE_INT32}, {"showCount", BSON_TYPE_INT32}, {"extra", BSON_TYPE_INT32}};
    EXPECT_EQ(stored.Elements({"advertisements", "00000262"}), record);

    Advertisement read;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    const auto readRecord = read.GetProgress(*world.chest);
    ASSERT_TRUE(readRecord);
    // Reading leads back to the very same placement object, not to a copy of it.
    EXPECT_EQ(readRecord->key, world.chest);
    EXPECT_EQ(readRecord->showCount, 1);
    EXPECT_EQ(read.day, ads.day);

    ads.ResetFlashOfferInfo();
    EXPECT_EQ(ads.flashOfferImpressions, 0);
    // The reset returns the time to null, not to the start time.
    EXPECT_TRUE(ads.lastFlashOfferImpression.IsNull());
}

}  // namespace
}  // namespace tamrows::modules::testing
