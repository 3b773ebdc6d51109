/*
 * Exercises the placement system against shared rules that answer locally: day resets, update
 * requests, interstitials on scene changes, the choice of a home chest, and the teaser and
 * roulette gates. A test sets up placements, calls Load, writes progress records and calls Start;
 * then it moves the clock, the profile or the scene and runs frames before reading the requests
 * sent. Records go in before Start because the first update request depends on which placements
 * lack an open one. The system, the game callbacks and the service slots are shared by the whole
 * process, so PlacementWorld sets them up and takes them down for each test.
 */
#include "client/sdk/placements/ads_placement_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/auto_screens.h"
#include "client/kernel/game_callbacks.h"
#include "client/sdk/ads/tests/support/ads_world.h"
#include "client/screens/home/common/home_services.h"
#include "client/sdk/placements/placement_services.h"
#include "client/sdk/placements/placement_slots.h"
#include "client/world_objects/world_object_services.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene_home.h"
#include "client/world_objects/clearing/ads_chest_behaviours.h"

namespace tamrows::client::testing {
namespace {

// The ads world played locally (the shared rules answer every request at once), with the game
// callbacks and a fresh placement system started on demand; the roulette test action is switched
// by the test and the bank's compact form is counted.
class PlacementWorld : public AdsWorld {
public:
    PlacementWorld() {
        world.sender->runLocally = true;
        profile.inventory.level = 1;
        chest->enableForStores = PlatformStore::GooglePlay;
        AutoScreens::ShowLaterQueue.clear();
        // The reset comes before the two slots below are filled, so it clears what was there and
        // not the test's own functions.
        PlacementServices::Reset();
        PlacementServices::Current().rouletteTestActive = [this] { return rouletteTest; };
        PlacementServices::Current().showBankCompact = [this] { ++compactShown; };
        // The module starts on the current profile day, so Start sends no day reset unless a test
        // moves this day back.
        advertisement.day = korv::ProfileDay(korv::Timestamp::Now().Day(korv::Duration::Zero));
        GameCallbacks::CreateSystem();
        GameCallbacks::Instance()->Init();
        InstallPlacementSlots();
    }
    // The slot functions capture this world, so the slots are reset here, while its members still
    // exist. The system may be missing, since only Start creates it.
    ~PlacementWorld() {
        if (AdsPlacementSystem* system = AdsPlacementSystem::Instance()) system->Dispose();
        GameCallbacks::Instance()->Dispose();
        PlacementServices::Reset();
        WorldObjectServices::Reset();
        HomeServices::Reset();
        AutoScreens::ShowLaterQueue.clear();
    }
    // A placement `name` with its id; `configure` sets it up before the configuration loads.
    std::shared_ptr<configs::AdvertisementData> Placement(std::int32_t id, const std::string& name) {
        auto data = configs::testing::MakeItem<configs::AdvertisementData>(id, name);
        data->placement = name;
        data->enableForStores = PlatformStore::GooglePlay;
        placements.push_back(data);
        return data;
    }
    void Load() {
        // The list is built anew from the world's own items and the placements added so far. A
        // placement made after this call is not in the configuration.
        std::vector<std::shared_ptr<korv::GameItemBase>> items{world.home, world.lagoon, config, coupon, chest};
        for (const auto& data : placements) items.push_back(data);
        world.configs->Reload(items);
    }
    // A record of the placement with its next show time.
    void Record(const std::shared_ptr<configs::AdvertisementData>& data, std::int32_t nextShow, std::int32_t showCount = 0) {
        auto record = std::make_shared<modules::AdvertisementProgress>();
        record->key = data;
        // A time at or before now makes the placement available and a later one keeps it closed:
        // the tests use now - 10 for open and now + 600 for closed.
        record->nextShowTime = korv::Timestamp(nextShow);
        record->showCount = showCount;
        advertisement.advertisements.Set(data, record);
    }
    AdsPlacementSystem& Start() {
        AdsPlacementSystem::CreateSystem();
        system = AdsPlacementSystem::Instance();
        // Subscribed between creation and Init, so that an announcement made during the start is
        // counted as well. The day reset test relies on this when it expects updated to be 1 right
        // after Start.
        updates = system->placementsUpdated.Subscribe([this] { ++updated; });
        system->Init();
        // Lets the requests of the start be answered before the test looks at them.
        Frames();
        return *system;
    }
    // A home scene holding a chest of the "chest" placement for each id, in that order.
    GameSceneHome& Home(const std::vector<std::int32_t>& chestIds) {
        engine::core::ObjectTable& table = world.table();
        engine::core::SceneObject& root = table.Create("Ad home");
        GameSceneHome& home = root.Add<GameSceneHome>();
        home.attachedSceneData = SceneDataRef(std::shared_ptr<configs::SceneData>(world.home));
        // The order of the ids is the order of attachment, which the test of the first chest in
        // scene order depends on.
        for (const std::int32_t id : chestIds) {
            engine::core::SceneObject& object = table.Create("Chest " + std::to_string(id), &root);
            // Kept inactive until the entity has its id and the behaviour its placement, so that
            // activation meets a fully set up chest.
            object.SetActive(false);
            EntityController& entity = object.Add<EntityController>();
            entity.id = SceneId{id};
            object.Add<HomeAdsChestEntityBehaviour>().adsData = chest;
            home.AttachEntity(&entity);
            object.SetActive(true);
        }
        return home;
    }
    std::vector<modules::Advertisement::Update*> Updates() const { return world.Sent<modules::Advertisement::Update>(); }
    static std::vector<std::string> Names(const modules::Advertisement::Update& update) {
        std::vector<std::string> names;
        // A placement without a name adds an empty string, so the result has one entry for each
        // placement of the request.
        for (const auto& data : update.placements) names.push_back(data->placement.value_or(""));
        return names;
    }
    // The gate cases of the teaser and the roulette: `gated` with a record opening at `nextShow`
    // (or, with `record` false, none: the start request makes one, which is removed again), a
    // ready or missing rewarded ad and the roulette test as given.
    void StartGated(const std::shared_ptr<configs::AdvertisementData>& gated, bool record, std::int32_t nextShow, bool adReady,
                    bool test) {
        Load();
        // The chest gets an open record, which leaves the gated placement as the one whose state
        // varies between the cases.
        Record(chest, now - 10);
        if (record) Record(gated, nextShow);
        Start();
        if (!record) advertisement.advertisements.Remove(gated);
        // Both switches are set after the start, so the gates have to read them when they are
        // asked and not keep a value from Init.
        mediator->rewardedReady = adReady;
        rouletteTest = test;
    }
    int Interstitials() const {
        int count = 0;
        for (const auto& screen : AutoScreens::ShowLaterQueue)
            count += std::dynamic_pointer_cast<AdsController::ShowInterstitialLater>(screen) != nullptr ? 1 : 0;
        return count;
    }

    std::vector<std::shared_ptr<configs::AdvertisementData>> placements;
    AdsPlacementSystem* system = nullptr;
    korv::Subscription updates;
    int updated = 0;
    int compactShown = 0;
    // Read through the slot at each call, so changing it takes effect at once, even after Start.
    bool rouletteTest = true;
};

TEST(AdsPlacementSystem, AStartOnALaterDayThanTheModulesResetsTheDayAtOnceAndChainsTheNext) {
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "module on yesterday" : "module on today");
        PlacementWorld w;
        w.Load();
        // Puts the module one day behind the clock, so that Start finds its day already over.
        if (later) w.advertisement.day = korv::ProfileDay(w.advertisement.day.day - 1);
        w.Start();
        EXPECT_EQ(w.world.Sent<modules::Advertisement::UpdateNewDay>().size(), later ? 1u : 0u);
        EXPECT_EQ(w.updated, later ? 1 : 0) << "the reset tells the widgets";
        // The next day end comes: the chained wait resets again.
        w.SetNow(w.advertisement.dayEndTime().value);
        w.Frames();
        EXPECT_EQ(w.world.Sent<modules::Advertisement::UpdateNewDay>().size(), later ? 2u : 1u);
    }
}

TEST(AdsPlacementSystem, APlacementAboveThePlayersLevelWaitsForItThenUpdatesAloneAndTellsTheWidgets) {
    PlacementWorld w;
    const auto high = w.Placement(710, "high");
    high->minLevel = 5;
    w.Load();
    w.profile.inventory.level = 1;
    w.Start();
    int widgetTold = 0;
    const std::shared_ptr<void> widget = WorldObjectServices::Current().onPlacementsUpdated([&widgetTold] { ++widgetTold; });
    // The start may ask for other placements, such as the chest, which has no record here, but
    // must leave out the one that needs level 5.
    for (const auto* update : w.Updates()) {
        for (const std::string& name : PlacementWorld::Names(*update)) EXPECT_NE(name, "high");
    }
    const std::size_t before = w.Updates().size();
    EXPECT_EQ(w.updated, 0) << "the start request does not tell the widgets";
    w.profile.inventory.level = 5;
    // The new level is announced to the listeners here; the frames after it let the wait for the
    // level end and its request be answered.
    w.profile.inventory.NotifyChanges();
    w.Frames();
    ASSERT_EQ(w.Updates().size(), before + 1);
    // One name alone shows that the placements asked for at the start are not requested a second
    // time.
    EXPECT_EQ(PlacementWorld::Names(*w.Updates().back()), std::vector<std::string>{"high"});
    EXPECT_TRUE(w.Updates().back()->initial);
    EXPECT_EQ(w.updated, 1);
    EXPECT_EQ(widgetTold, 1) << "a widget below hears it through the world objects' slot";
    EXPECT_TRUE(w.advertisement.GetProgress(*high)) << "the shared rule made its record";
}

TEST(AdsPlacementSystem, WithEveryPlacementAvailableNoRequestGoesButTheTeasersAreStillRefreshed) {
    PlacementWorld w;
    // A teaser above the player's level whose record is closed: it makes the teasers active
    // without being asked for at start.
    const auto teaser = w.Placement(711, "teaser");
    teaser->isTeaser = true;
    teaser->minLevel = 9;
    w.Load();
    w.Record(w.chest, w.now - 10);
    w.Record(teaser, w.now + 600);
    w.Start();
    // The chest has an open record and the teaser is above level 1, so the start has nothing to
    // ask for.
    EXPECT_TRUE(w.Updates().empty());
    EXPECT_EQ(w.compactShown, 1) << "the initial teaser pass ran and found a teaser active";
    EXPECT_EQ(w.system->teasers().size(), 1u);
}

TEST(AdsPlacementSystem, TheFirstSceneOffersNoInterstitialEveryLaterOneDoes) {
    PlacementWorld w;
    w.config->changeLocationInterstitialPlacement = w.chest;
    w.Load();
    w.Start();
    EXPECT_TRUE(w.system->firstLoadScene());
    // A home without chests, so that the scene change brings no chest request into play.
    GameSceneHome& home = w.Home({});
    w.system->OnSceneChanged(&home);
    EXPECT_EQ(w.Interstitials(), 0);
    // The same home is passed again and still counts as a later scene: what matters is that one
    // change has already been handled, not which scene it is.
    w.system->OnSceneChanged(&home);
    EXPECT_EQ(w.Interstitials(), 1);
}

TEST(AdsPlacementSystem, TwoChestsOfAPlacementWithoutARecordedChestRecordTheFirstInSceneOrder) {
    PlacementWorld w;
    w.Load();
    w.Record(w.chest, w.now - 10);
    w.Start();
    GameSceneHome& home = w.Home({21, 22});
    w.system->OnSceneChanged(&home);
    w.Frames();
    const auto changes = w.world.Sent<modules::Advertisement::ChangeHomeActiveChest>();
    // Two chests share the placement but a single request must go, naming 21 because it was
    // attached first.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]->chest, SceneId{21});
    SceneId recorded = SceneId::None;
    EXPECT_TRUE(w.advertisement.homeAdsChests.TryGetValue(w.chest, recorded));
    EXPECT_EQ(recorded, SceneId{21});
}

TEST(AdsPlacementSystem, AfterARewardThePlacementMovesToOneOfItsChestsInTheScene) {
    PlacementWorld w;
    w.Load();
    w.Record(w.chest, w.now - 10);
    w.Start();
    GameSceneHome& home = w.Home({21, 22});
    w.system->OnSceneChanged(&home);
    w.Frames();
    const auto chests = home.GetEntitiesRaw<HomeAdsChestEntityBehaviour>(true);
    ASSERT_EQ(chests.size(), 2u);
    HomeAdsChestEntityBehaviour* current = chests.front();
    ASSERT_NE(current, nullptr);
    // Either chest may be picked, so the loop repeats the move and checks the rule instead of one
    // fixed id. Each round also checks that the local rule has recorded the chest the request
    // named.
    for (int round = 1; round <= 6; ++round) {
        w.system->ChangeHomeChest(w.chest, current);
        w.Frames();
        const auto changes = w.world.Sent<modules::Advertisement::ChangeHomeActiveChest>();
        // The scene change above sent one request and each round adds one, so round 1 expects 2
        // and round 6 expects 7.
        ASSERT_EQ(changes.size(), static_cast<std::size_t>(1 + round));
        const SceneId picked = changes.back()->chest;
        EXPECT_TRUE(picked == SceneId{21} || picked == SceneId{22}) << "only the placement's own chests";
        SceneId recorded = SceneId::None;
        EXPECT_TRUE(w.advertisement.homeAdsChests.TryGetValue(w.chest, recorded));
        EXPECT_EQ(recorded, picked);
    }
    // Without a home scene's chests nothing is sent.
    const std::size_t before = w.world.Sent<modules::Advertisement::ChangeHomeActiveChest>().size();
    // No chest in the scene carries this placement. The chest passed along belongs to the first
    // one, so it must not be taken as a candidate.
    const auto other = w.Placement(715, "other");
    w.system->ChangeHomeChest(other, current);
    w.Frames();
    EXPECT_EQ(w.world.Sent<modules::Advertisement::ChangeHomeActiveChest>().size(), before);
}

TEST(AdsPlacementSystem, TheTeaserTimerFiresAtTheEarliestNextShowTime) {
    PlacementWorld w;
    const auto soon = w.Placement(712, "soon");
    const auto late = w.Placement(713, "late");
    soon->isTeaser = late->isTeaser = true;
    w.Load();
    w.Record(w.chest, w.now - 10);
    // The later record is written first, so taking the first record instead of the earliest time
    // would give 300 and fail.
    w.Record(late, w.now + 300);
    w.Record(soon, w.now + 60);
    w.Start();
    EXPECT_EQ(w.system->refreshTeaserTimer()->curTime(), korv::Timestamp(w.now + 60));
    const std::size_t before = w.Updates().size();
    // One second before the earliest time nothing may be sent yet.
    w.SetNow(w.now + 59);
    w.Frames();
    EXPECT_EQ(w.Updates().size(), before);
    // The clock already stands at 59 seconds after the start, so one more second reaches the 60 of
    // the record exactly.
    w.SetNow(w.now + 1);
    w.Frames();
    ASSERT_EQ(w.Updates().size(), before + 1) << "the timer's refresh asks for the teaser still closed";
    EXPECT_FALSE(w.Updates().back()->initial);
    // At 60 seconds the first teaser has become available while the other is still closed for 240
    // more, so the request names the latter alone.
    EXPECT_EQ(PlacementWorld::Names(*w.Updates().back()), std::vector<std::string>{"late"});
}

TEST(AdsPlacementSystem, TeasersAreActiveOnlyWithAClosedTeaserRecordAReadyAdAndTheRouletteTest) {
    struct Case {
        const char* name;
        bool record, closed, adReady, test, active;
    };
    // The values after the name are record, closed, adReady, test and the expected active. The
    // first case meets every condition; in the second the record is open instead of closed, and
    // the others take away the record, the ad or the test. Without a record the closed value is
    // not used.
    for (const Case& c : {Case{"all hold", true, true, true, true, true}, Case{"every record available", true, false, true, true, false},
                          Case{"no record", false, false, true, true, false}, Case{"no ad ready", true, true, false, true, false},
                          Case{"test not active", true, true, true, false, false}}) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, since the system and the slots are shared by the process
        // and would carry state over.
        PlacementWorld w;
        const auto teaser = w.Placement(714, "teaser");
        teaser->isTeaser = true;
        w.StartGated(teaser, c.record, c.closed ? w.now + 600 : w.now - 10, c.adReady, c.test);
        EXPECT_EQ(w.system->IsTeaserActive(), c.active);
    }
}

TEST(AdsPlacementSystem, TheRouletteIsActiveOnlyWithAnAvailableRecordAReadyAdAndTheTest) {
    struct Case {
        const char* name;
        bool record, open, adReady, test, active;
    };
    // The values follow the same order as in the teaser test, but the second one means the
    // opposite: the roulette needs an open record where the teaser needs a closed one.
    for (const Case& c : {Case{"all hold", true, true, true, true, true}, Case{"record closed", true, false, true, true, false},
                          Case{"no record", false, false, true, true, false}, Case{"no ad ready", true, true, false, true, false},
                          Case{"test not active", true, true, true, false, false}}) {
        SCOPED_TRACE(c.name);
        PlacementWorld w;
        const auto roulette = w.Placement(716, "roulette");
        // The configuration names the roulette's placement, so it is set before StartGated loads
        // the items.
        w.config->roulettePlacement = roulette;
        w.StartGated(roulette, c.record, c.open ? w.now - 10 : w.now + 600, c.adReady, c.test);
        EXPECT_EQ(HomeServices::Current().roulettePlacementActive(), c.active) << "the home screens' slot";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
