/*
 * Drives the start-up pass of SmallSystems against a local home world and checks which popups it
 * puts in the shared AutoScreens queue, which icon it lists and which timers it sets. A test
 * builds a ChoresWorld, edits module or config fields, then calls Start, which replaces the system
 * singleton and runs two frames; the static helpers then read the queue. Edits come before Start
 * unless the test is about a change while the game runs. Requests stay pending in the world's
 * sender until a test plays or refuses them. Queue, events, storage and services are process-wide,
 * so the world resets them around each test.
 */
#include "client/features/retention/chores/small_systems.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/account/account_services.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/features/retention/chores/start_up_popups.h"
#include "client/features/retention/common/retention_services.h"
#include "client/features/retention/common/retention_registration.h"
#include "client/features/retention/daily/daily_bonus_screen.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/connection.h"
#include "client/kernel/kernel_stores.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/tests/support/recording_transport.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/startup/chinese_requirements.h"
#include "client/world_objects/home/tests/support/home_object_world.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/daily_bonus.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/economy/item_stack_serializer.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/modules/commerce/payments.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/modules/progression/relations.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/rng.h"
#include "shared/profile/sdebug.h"
#include "shared/profile/status.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// Noon of a day, far from its ends.
constexpr std::int32_t kChoresNoon = 1'704'067'200 + 20 * 86'400 + 12 * 3'600;

// Relations open for everyone.
class ChoresRelationsData final : public configs::RelationsData {
public:
    // With no requirement to meet, the tests reach gifts and meetings without first levelling the
    // player.
    Requirement requirement() const override { return Requirement::None(); }
    BOOST_DESCRIBE_CLASS(ChoresRelationsData, (configs::RelationsData), (), (), ())
};

// The live connection whose last login answer the test fills (this build's version text is
// "1.45.0", profile version 145); made before the world, so that the world's request sender is
// the one in use.
struct ChoresConnection {
    ChoresConnection() : connection(Connection::Start(std::make_shared<RecordingTransport>()).GetResult()) {
        // A fresh answer per world, so a soft minimum or subscription state set by one test cannot
        // reach the next.
        connection->lastAuthResponse = std::make_shared<AuthResponseData>();
        // Works on a copy, because the saved parameters must stay untouched for the destructor to
        // put back.
        korv::BuildVersion parameters = saved;
        parameters.version = "1.45.0";
        parameters.build = 1450;
        korv::BuildVersion::Init(parameters);
    }
    ~ChoresConnection() {
        // The build version is global to the process, so it is restored here; otherwise tests that
        // run later would see build 1450.
        korv::BuildVersion::Init(saved);
        Connection::ResetInstance();
    }
    // Initialised from the global parameters before the constructor body replaces them, which is
    // what makes the restore in the destructor possible.
    korv::BuildVersion saved = korv::BuildVersion::Parameters();
    std::shared_ptr<Connection> connection;
};

// The home world over local play with the modules the start-up pass reads (Status, Relations,
// Payments, DailyBonus, SDebug, Expedition, ProfileExtra, Mailbox and RNG besides the world's Inventory, PlayerMap
// and Scenes), relations open with one fame level of one gift a day an hour apart, the characters
// "Mira" (no start node) and "Oren" (who waits for the lagoon expedition's first node), the
// daily bonus of a seven-day series, the new-player experience ending at level 5, the expedition
// system for node waits, and a clock at noon. Requests are recorded; the test plays them on the
// modules as the local server does.
class ChoresWorld : public ChoresConnection, public HomeObjectWorld {
public:
    ChoresWorld() {
        // Leftovers in the process-wide queue, event list and storage would show up as extra
        // popups, icons or a remembered notice time, so they go before anything is built.
        AutoScreens::ResetAll();
        TemporaryEventSystem::Reset();
        LocalStorage::Clear();
        ItemStackSerializer::Register();
        IEconomyBalance::SetCurrent(balance);
        balance->levels = 10;
        profile.Add(status);
        profile.Add(relations);
        profile.Add(payments);
        profile.Add(bonus);
        profile.Add(sdebug);
        profile.Add(expedition);
        profile.Add(extra);
        profile.Add(mailbox);
        profile.Add(rng);
        clock.Set(kChoresNoon);

        relationsData->fameLevels.resize(1);
        relationsData->fameLevels[0].giftsAtLevel = {gift};
        relationsData->giftsCooldown = korv::Duration::Hours(1);
        // Two hours since the last gift against a one-hour cooldown means that a gift is due by
        // default; tests that need the cooldown running move this time.
        relations.lastGift = korv::Timestamp(kChoresNoon - 2 * 3'600);
        (void)korv::ConfigType::Of<configs::ENodeCharacterMilestone>();
        // Built inside out: the node goes into the expedition, and the expedition is the key under
        // which the progress is stored. The test marks nodes completed through that same progress
        // object.
        lagoonNode = configs::testing::MakeNode<configs::ENodeCharacterMilestone>(0x7510, "First quest");
        lagoonExpedition = configs::testing::MakeExpedition(0x7511, {lagoonNode});
        lagoonProgress = std::make_shared<configs::ExpeditionProgress>();
        expedition.expeditions.Set(lagoonExpedition, lagoonProgress);
        // Gives Oren the lagoon node as his start condition, while Mira keeps none. This
        // difference is what the meeting tests rely on.
        configs::testing::SetLoadedField(*oren, "prerequisiteToStartRelations", std::shared_ptr<configs::ExpeditionNode>(lagoonNode));

        configs::DailyBonusData::CalendarReward series;
        // Day d pays 10 * (d + 1) money, so the series runs from 10 on the first day to 70 on the
        // seventh.
        for (std::int32_t d = 0; d < 7; ++d) series.dayRewards.push_back({{ItemStack::Money(10 * (d + 1))}});
        daily->rewards = {{0, {series}}};
        // One index for each of the seven days, all pointing at the single series registered
        // above.
        bonus.rewardOrderIndexes = std::vector<std::int32_t>(7, 0);
        bonus.rewardDayNumber = 2;
        // Yesterday as the last reward day keeps the series unbroken and today's reward still to
        // be taken. The daily bonus test overrides this with three days ago (broken) and with
        // today (already taken).
        bonus.day = korv::ProfileDay(bonus.today() - 1);
        npe->level = 5;

        // Loads the configs after their fields are filled. A config that a test needs the system
        // to find has to be in this list; the lagoon node is not listed itself and comes in
        // through its expedition.
        world.configs->Reload({world.home, world.lagoon, gift, mira, oren, relationsData, daily, npe, lagoonExpedition});
        // Made before any SmallSystems, since a character's start node is waited for through this
        // system.
        ExpeditionSystem::CreateSystem();
        world.Frames(1);
    }
    ~ChoresWorld() {
        // The chores system goes first because it may still be waiting on nodes of the expedition
        // system. Both are disposed in the destructor body, while the modules and configs held as
        // members are still alive.
        if (SmallSystems* system = SmallSystems::Instance()) system->Dispose();
        if (ExpeditionSystem* system = ExpeditionSystem::Instance()) system->Dispose();
        AutoScreens::ResetAll();
        TemporaryEventSystem::Reset();
        AccountServices::Reset();
        HomeServices::Reset();
        LocalStorage::Unload();
    }

    // A fresh system, initialised (as every initialisation makes it).
    SmallSystems& Start() {
        // Disposing the old instance first lets a test call Start twice to stand for two logins in
        // one process. A reference returned by an earlier call must not be used after the next
        // one.
        if (SmallSystems* old = SmallSystems::Instance()) old->Dispose();
        SmallSystems::CreateSystem();
        SmallSystems::Instance()->Init();
        // Initialisation continues in work that runs on frames, so the queue and timers are read
        // only after these two.
        world.Frames(2);
        return *SmallSystems::Instance();
    }
    // The queued popups of class T, in queue order.
    template <class T>
    static std::vector<T*> Queued() {
        // Collects plain pointers that own nothing: the queue keeps the popups alive, so use the
        // result before the queue is cleared or moves on.
        std::vector<T*> found;
        for (const auto& screen : AutoScreens::ShowLaterQueue) {
            if (auto* typed = dynamic_cast<T*>(screen.get())) found.push_back(typed);
        }
        return found;
    }
    // The names of the characters whose meeting is queued, in queue order.
    static std::vector<std::string> Meetings() {
        std::vector<std::string> names;
        // Reads the character without a null check, so it suits awaiters made by the system, which
        // have one set.
        for (auto* awaiter : Queued<SmallSystems::MeetCharacterAwaiter>()) names.push_back(awaiter->character->assetName);
        return names;
    }
    static bool GiftIconListed() {
        const auto events = TemporaryEventSystem::Current().GetVisibleEvents();
        // Finds the icon by equality with the value from giftMailAvailible(), which therefore has
        // to hand out the same icon on each call.
        return std::find(events.begin(), events.end(), SmallSystems::giftMailAvailible()) != events.end();
    }
    // Plays every pending request as the local server does, then runs frames.
    void PlayAll() {
        while (!world.sender->pending.empty()) world.PlayNextLocally();
        // The loop above also plays requests sent while an earlier one is being played, as it runs
        // until nothing is pending. The frames then let the code waiting on the answers finish.
        world.Frames(2);
    }
    // Compared with the profile version, not the build number: 145 is this build, so 146 makes it
    // outdated. Set it before Start, which is when the answer is read.
    void SetSoftMinimum(std::int32_t version) { connection->lastAuthResponse->softMinVersion = version; }

    Status status;
    modules::Relations relations;
    modules::Payments payments;
    modules::DailyBonus bonus;
    SDebug sdebug;
    modules::Expedition expedition;
    ProfileExtra extra;
    modules::Mailbox mailbox;
    RNG rng;
    std::shared_ptr<configs::PackageItem> gift = configs::testing::MakeItem<configs::PackageItem>(0x7501, "Gift");
    std::shared_ptr<configs::CharacterRelationsData> mira = configs::testing::MakeItem<configs::CharacterRelationsData>(0x7502, "Mira");
    std::shared_ptr<configs::CharacterRelationsData> oren = configs::testing::MakeItem<configs::CharacterRelationsData>(0x7503, "Oren");
    std::shared_ptr<ChoresRelationsData> relationsData = configs::testing::MakeItem<ChoresRelationsData>(0x7504, "Relations");
    std::shared_ptr<configs::DailyBonusData> daily = configs::testing::MakeItem<configs::DailyBonusData>(0x7505, "DailyBonus");
    std::shared_ptr<configs::NewPlayerExperienceGlobalConfig> npe =
        configs::testing::MakeItem<configs::NewPlayerExperienceGlobalConfig>(0x7506, "NpeGlobal");
    // These three start empty and are filled in the constructor, because the expedition needs the
    // finished node. Every object made here has a file id of its own; a new config needs an unused
    // one, and 0x7507 is taken by the new-player test.
    std::shared_ptr<configs::ENodeCharacterMilestone> lagoonNode;
    std::shared_ptr<configs::ExpeditionData> lagoonExpedition;
    std::shared_ptr<configs::ExpeditionProgress> lagoonProgress;
};

// ---- New version ----

TEST(SmallSystemsNewVersion, TheNoticeFollowsTheSoftMinimumAndRestsTwelveHoursAfterItWasShown) {
    struct Case {
        const char* name;
        std::int32_t softMinimum;
        std::int32_t shownHoursAgo;  // -1: never shown
        bool hasNewVersion;
        bool queued;
    };
    // Two conditions are kept apart here. The version alone decides hasNewVersion, while the time
    // since the last showing decides only the popup. At 11 hours the notice still rests, and at
    // exactly 12 it may show again, so the limit is inclusive.
    const std::vector<Case> cases = {
        {"no soft minimum (0)", 0, -1, false, false},
        {"a soft minimum equal to this build", 145, -1, false, false},
        {"an older build, never shown", 146, -1, true, true},
        {"an older build, shown 11 hours ago", 146, 11, true, false},
        {"an older build, shown 12 hours ago", 146, 12, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChoresWorld w;
        w.SetSoftMinimum(c.softMinimum);
        // A case with -1 stores nothing, which is different from an old time: it covers the player
        // who has never seen the notice.
        if (c.shownHoursAgo >= 0) LastScreenOpenTimer::Set("ShowNewVersion", korv::Timestamp(kChoresNoon - c.shownHoursAgo * 3'600));
        // Installed before Start, so that the services are in place when the system initialises.
        InstallRetentionServices();
        const SmallSystems& system = w.Start();
        EXPECT_EQ(system.hasNewVersion, c.hasNewVersion);
        EXPECT_EQ(ChoresWorld::Queued<SmallSystems::ShowNewVersion>().size(), c.queued ? 1u : 0u);
        // The news item follows the version and ignores the rest, so in the 11-hour case it is
        // there although no popup is queued.
        EXPECT_EQ(AccountServices::Current().newVersionNews().has_value(), c.hasNewVersion) << "the news tab's own item";
    }
}

TEST(SmallSystemsNewVersion, ANoticeHeldBackByItsRestIsQueuedByTheFirstInitialisationAfterIt) {
    ChoresWorld w;
    w.SetSoftMinimum(146);
    LastScreenOpenTimer::Set("ShowNewVersion", korv::Timestamp(kChoresNoon - 11 * 3'600));
    EXPECT_TRUE(w.Start().hasNewVersion);
    EXPECT_TRUE(ChoresWorld::Queued<SmallSystems::ShowNewVersion>().empty());
    // 11 hours plus these 3,600 seconds gives exactly 12. Moving the clock queues nothing by
    // itself here; the second Start makes the check again.
    w.clock.Advance(3'600);
    w.Start();
    EXPECT_EQ(ChoresWorld::Queued<SmallSystems::ShowNewVersion>().size(), 1u);
}

// ---- Characters and gifts ----

TEST(SmallSystemsCharacters, ACharacterWaitingForItsStartNodeIsQueuedTheMomentTheNodeCompletes) {
    ChoresWorld w;
    w.Start();
    // Mira has no relation entry at all, which counts as never met, and no start node to wait for.
    EXPECT_EQ(ChoresWorld::Meetings(), std::vector<std::string>({"Mira"})) << "Oren's node is not completed";
    // The progress is written before the notification, so whoever the notification wakes finds the
    // node already completed.
    w.lagoonProgress->completed.Set(w.lagoonNode->fileId, true);
    ExpeditionSystem::Instance()->NotifyCompletion(*w.lagoonNode);
    w.world.Frames(2);
    EXPECT_EQ(ChoresWorld::Meetings(), std::vector<std::string>({"Mira", "Oren"})) << "while the game runs";
}

TEST(SmallSystemsCharacters, OnlyCharactersNeverMetOrAtLevelZeroAreMetAndEveryInitialisationOffersThemAgain) {
    ChoresWorld w;
    // Completing the node up front removes Oren's start condition, which leaves the relation level
    // as the only thing that separates the two characters.
    w.lagoonProgress->completed.Set(w.lagoonNode->fileId, true);
    auto met = std::make_shared<configs::CharacterRelation>();
    // Level 1 counts as met, so Mira is left out. Oren has an entry too, but at level 0, which
    // shows that having an entry is not enough.
    met->totalLevel = 1;
    w.relations.characters.Set(w.mira, met);
    auto unmet = std::make_shared<configs::CharacterRelation>();
    unmet->totalLevel = 0;
    w.relations.characters.Set(w.oren, unmet);
    w.Start();
    EXPECT_EQ(ChoresWorld::Meetings(), std::vector<std::string>({"Oren"}));
    const SmallSystems::MeetCharacterAwaiter* first = ChoresWorld::Queued<SmallSystems::MeetCharacterAwaiter>().front();
    // Emptied so that the names read after the second Start can come from that initialisation
    // alone.
    AutoScreens::ShowLaterQueue.clear();
    w.Start();
    ASSERT_EQ(ChoresWorld::Meetings(), std::vector<std::string>({"Oren"}));
    EXPECT_NE(ChoresWorld::Queued<SmallSystems::MeetCharacterAwaiter>().front(), first) << "a new popup object";
}

TEST(SmallSystemsGifts, TheGiftIconFollowsTheNextGiftTimeAndNoTimerRunsWithoutGifts) {
    struct Case {
        const char* name;
        bool gifts;
        std::int32_t lastGiftAgo;
        bool listed;
        korv::Timestamp timer;
    };
    // In the second case the last gift was 40 minutes ago and the cooldown is 60, so the timer
    // stands at noon plus 20 minutes. A due gift needs no timer, and neither does a level without
    // gifts, although its last gift is just as old as in the first case.
    const std::vector<Case> cases = {
        {"a gift is due", true, 2 * 3'600, true, korv::Timestamp::Null},
        {"cooling down for 20 more minutes", true, 40 * 60, false, korv::Timestamp(kChoresNoon + 20 * 60)},
        {"a fame level without gifts", false, 2 * 3'600, false, korv::Timestamp::Null},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChoresWorld w;
        // The world and the loaded configs share this object, so the change takes effect without
        // another Reload.
        if (!c.gifts) w.relationsData->fameLevels[0].giftsAtLevel.clear();
        w.relations.lastGift = korv::Timestamp(kChoresNoon - c.lastGiftAgo);
        // Listed by an earlier initialisation.
        TemporaryEventSystem::Current().Add(SmallSystems::giftMailAvailible());
        // The icon is already listed at this point, so the two cases that expect it gone show that
        // initialisation takes it down, not merely that it fails to add it.
        const SmallSystems& system = w.Start();
        EXPECT_EQ(ChoresWorld::GiftIconListed(), c.listed);
        EXPECT_EQ(system.nextGiftTimer->curTime(), c.timer);
    }
}

TEST(SmallSystemsGifts, TheIconsTapCollectsTheGiftUnderALockAndARefusalLeavesTheIconListed) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "answered");
        ChoresWorld w;
        w.Start();
        ASSERT_TRUE(ChoresWorld::GiftIconListed());
        SmallSystems::giftMailAvailible()->Click();
        ASSERT_EQ(w.Sent<modules::Relations::CollectCharacterGift>().size(), 1u);
        // The lock is checked while the request is still pending, before any answer is given.
        EXPECT_TRUE(ScreenController::Instance()->locked());
        if (refused) {
            // Answers the pending request with a refusal; no gift is collected, so the icon has to
            // stay for another tap.
            w.AnswerNext(true);
        } else {
            w.PlayAll();
        }
        w.world.Frames(2);
        EXPECT_FALSE(ScreenController::Instance()->locked()) << "the lock goes on every path";
        EXPECT_EQ(ChoresWorld::GiftIconListed(), refused) << "the day's one gift is taken";
        if (!refused) {
            // The one-hour cooldown would end at 13:00, but the fame level holds a single gift a
            // day, so the timer goes to the next midnight, twelve hours after noon.
            EXPECT_EQ(SmallSystems::Instance()->nextGiftTimer->curTime(), korv::Timestamp(kChoresNoon + 12 * 3'600)) << "the next day";
        }
    }
}

// ---- The new-player experience's end ----

TEST(SmallSystemsNewPlayerExperience, TheExitIsQueuedOnceTheLevelIsReachedUnlessTheExperienceIsInfinite) {
    struct Case {
        const char* name;
        bool infinite;
        std::int32_t level;
        std::size_t queuedAtStart;
        std::size_t queuedAtLevel5;
    };
    // The two counts are read from the same world, at the start and after the level is 5. The
    // first case stays at 1, so a further change notice does not queue a second exit.
    const std::vector<Case> cases = {
        {"finite, level reached", false, 5, 1, 1},
        {"finite, level 4: queued when level 5 comes", false, 4, 0, 1},
        {"infinite, level reached", true, 5, 0, 0},
        {"infinite, level 4", true, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChoresWorld w;
        auto experience = configs::testing::MakeItem<configs::NewPlayerExperienceConfig>(0x7507, "Npe");
        experience->infinite = c.infinite;
        // Both the active flag and the current experience are set before Start, together with the
        // level that decides whether the exit is queued at once.
        w.scenes.npeActive = true;
        w.scenes.currentNpe = experience;
        w.profile.inventory.level = c.level;
        w.Start();
        EXPECT_EQ(ChoresWorld::Queued<SmallSystems::ExitNpeMode>().size(), c.queuedAtStart);
        w.profile.inventory.level = 5;
        // Assigning the level tells nobody; this notice is what makes the running system look at
        // it again.
        w.profile.inventory.NotifyChanges();
        w.world.Frames(2);
        EXPECT_EQ(ChoresWorld::Queued<SmallSystems::ExitNpeMode>().size(), c.queuedAtLevel5);
    }
}

// ---- The start-up queue and the daily bonus ----

TEST(SmallSystemsStartUp, UpdateRewardsAndAPendingPartyAreQueuedAndTheLoginIsRemembered) {
    ChoresWorld w;
    // Any entry will do: the test only needs the map to be non-empty, so that the check at the end
    // proves that it was cleared.
    HomeServices::Current().lastOpenedRecipes[SceneId{7}] = 2;
    // The stored client version is one below this build's 1450, and server version 3 is above the
    // last awarded 2, so the player has update rewards to claim.
    w.status.clientVersion = 1449;
    w.status.serverVersion = 3;
    w.status.lastAwardedServerVersion = 2;
    w.relations.partyWithCharacter = w.mira;
    w.Start();
    EXPECT_EQ(ChoresWorld::Queued<SmallSystems::ClaimUpdateRewards>().size(), 1u);
    EXPECT_EQ(ChoresWorld::Queued<SmallSystems::CompletePendingParty>().size(), 1u);
    EXPECT_EQ(SmallSystems::CachedUserId(), "client");
    EXPECT_EQ(ChineseRequirements::Preferences().GetString("LoadingScreenLastUserId"), std::optional<std::string>("client"));
    EXPECT_TRUE(HomeServices::Current().lastOpenedRecipes.empty()) << "the craft screens' memory lasts one initialisation";
}

TEST(SmallSystemsStartUp, OnlyAChangedSubscriptionStateAsksCommerceForItsMessage) {
    using quarnel::billing::SubscriptionStatus;
    for (const SubscriptionStatus current : {SubscriptionStatus::Active, SubscriptionStatus::Cancelled}) {
        ChoresWorld w;
        std::vector<std::pair<SubscriptionStatus, SubscriptionStatus>> asked;
        // Stands in for the commerce screen and records the arguments in the order given, the
        // current state first and the earlier one second.
        RetentionServices::Current().showSubscriptionStateChange = [&](SubscriptionStatus now, SubscriptionStatus before) {
            asked.emplace_back(now, before);
        };
        // The state before comes from the login answer and the state now from the payments module,
        // so Active against Active is no change and Cancelled is one.
        w.connection->lastAuthResponse->prevSubState = SubscriptionStatus::Active;
        w.payments.subscriptionState = static_cast<std::int32_t>(current);
        w.Start();
        // The installed callback refers to the local list, and the world's destructor does not
        // reset these services, so it has to be removed before the list goes out of scope.
        RetentionServices::Reset();
        using Asked = std::vector<std::pair<SubscriptionStatus, SubscriptionStatus>>;
        EXPECT_EQ(asked, current == SubscriptionStatus::Active ? Asked() : Asked({{SubscriptionStatus::Cancelled, SubscriptionStatus::Active}}));
    }
}

TEST(SmallSystemsDailyBonus, ABrokenSeriesIsRenewedOnceThenTheScreenIsQueuedAndATakenRewardWaitsForTheNextDay) {
    {
        ChoresWorld w;
        // Three days ago means that whole days were missed, which breaks the series and calls for
        // a renewal before any reward can be shown.
        w.bonus.day = korv::ProfileDay(w.bonus.today() - 3);
        w.Start();
        ASSERT_EQ(w.Sent<modules::DailyBonus::ResetRewards>().size(), 1u) << "checks arriving meanwhile send no second renewal";
        EXPECT_TRUE(ChoresWorld::Queued<DailyBonusScreen::DailyBonusScreenShower>().empty());
        // Until the renewal is answered the screen is held back. Playing it puts the day number
        // from 2 back to 0 and lets the screen queue.
        w.PlayAll();
        EXPECT_EQ(w.Sent<modules::DailyBonus::ResetRewards>().size(), 1u);
        EXPECT_EQ(ChoresWorld::Queued<DailyBonusScreen::DailyBonusScreenShower>().size(), 1u);
        EXPECT_EQ(w.bonus.GetRewardDayNumber(), 0);
    }
    {
        // The block above has already destroyed its world, which matters because both worlds set
        // up the same singletons.
        ChoresWorld w;
        w.bonus.day = korv::ProfileDay(w.bonus.today());
        const SmallSystems& system = w.Start();
        EXPECT_TRUE(w.world.sender->sent.empty());
        EXPECT_TRUE(ChoresWorld::Queued<DailyBonusScreen::DailyBonusScreenShower>().empty());
        // With today's reward taken there is nothing to renew or show, so the system sends no
        // request and only sets the timer.
        EXPECT_EQ(system.nextDailyGiftTimer->curTime(), w.bonus.nextRewardTime());
    }
}

}  // namespace
}  // namespace tamrows::client::testing
