// The shipped content and the scripted session on it, step by step.
#include "client/localhost/tests/support/local_host_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <typeindex>

#include <bson/bson.h>
#include <boost/json.hpp>

#include "client/kernel/engine_seams.h"
#include "client/kernel/global_scripts.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/network/contract/profile_files.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/runtime/module.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/request_base.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/modules/bonuses/online_bonus.h"
#include "shared/modules/bonuses/tamrower_bonus.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/modules/commerce/gacha.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/commerce/payments.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/events/ratings.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/animals.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/modules/home/farm_recipes.h"
#include "shared/modules/home/fuel_recipes.h"
#include "shared/modules/home/orderboard.h"
#include "shared/modules/home/plane.h"
#include "shared/modules/home/player_map.h"
#include "shared/modules/home/research_station.h"
#include "shared/modules/home/scenes.h"
#include "shared/modules/home/trader.h"
#include "shared/modules/social/friends.h"
#include "shared/modules/social/notifications.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/modules/progression/daily_quests.h"
#include "shared/modules/progression/passport.h"
#include "shared/modules/progression/relations.h"
#include "shared/modules/progression/season_pass.h"
#include "shared/economy/inventory.h"

namespace tamrows::client {
namespace {

using localhost_testing::Count;
using localhost_testing::LocalHostTest;
using localhost_testing::ReadAll;

// The stored production record of the building at the scene id (a default one, failing, without it).
template <class TModule, class TRecord>
TRecord Record(const korv::ProfileData& stored, const char* module, std::int32_t id) {
    const auto production = korv::Serialization::Deserialize<TModule>(*stored[module]);
    std::shared_ptr<TRecord> record;
    EXPECT_TRUE(production.recipes.TryGetValue(SceneId{id}, record) && record) << module << " " << id;
    return record ? *record : TRecord{};
}

TEST(LocalHostContentTest, ShippedConfigsEqualAFreshPackOfTheSource) {
    const auto shipped = ReadAll(std::filesystem::path(TAMROWS_SOURCE_CONTENT_DIR) / "configs.bin");
    const auto fresh = ReadAll(TAMROWS_PACKED_CONFIGS);
    ASSERT_FALSE(fresh.empty());
    EXPECT_TRUE(shipped == fresh) << "content/configs.bin is stale: copy the build's packed configs.bin over it";
}

TEST_F(LocalHostTest, ScriptedRunSucceedsOnTheSampleContent) {
    const auto blocks = RunScript();
    ASSERT_EQ(blocks.size(), 139u);
    EXPECT_EQ(blocks.front().at("step"), "login");
    EXPECT_EQ(blocks.front().at("request").at("route"), "Auth/Status/AuthRequest");
    EXPECT_EQ(StatusOf(blocks.front()).at("cheater"), true) << "the host plays a test account";
    // The login answers the content's news item and administrator offer (content/global/).
    const auto& transient = blocks.front().at("answer").at("response").at("transientData");
    EXPECT_EQ(transient.at("news").as_array().size(), 1u) << boost::json::serialize(transient);
    EXPECT_EQ(transient.at("offers").as_array().size(), 1u) << boost::json::serialize(transient);
    for (const auto& block : blocks) {
        // A compensation reaches only accounts created before it started: the fresh account has
        // no compensation mail to accept.
        if (block.at("step") == "accept the compensation mail") {
            EXPECT_TRUE(block.contains("skipped"));
            continue;
        }
        ASSERT_FALSE(block.contains("skipped")) << block.at("step");
        EXPECT_EQ(block.at("answer").at("ok"), true) << boost::json::serialize(block);
        EXPECT_EQ(block.at("profile").at("id"), "device-1");
    }
    EXPECT_TRUE(std::filesystem::exists(options.profilesDirectory / "device-1.profile"));
    // The award (20 cash, 250 money, 15 experience), the purchase of 4 wood for 6 cash, the weeds'
    // speed-up for 1 cash, one of the 2 starting dynamites thrown, the expedition's two reeds (3
    // money and a shell each) and its two shells converted at its close (4 money each); the home's
    // production: the fountain (10 money), three path pieces (2 money each), the field's first
    // crop and a second one seeded (2 money) and sped up (1 cash), 2 feed each, the two crafts (5
    // money each; 2 bricks, 3 feed), a brick burnt for 20 money, one feed eaten by the goat for 2
    // experience, the fox's 5 money; the shop: the starter pack (20 cash, 5 wood), 10 cash for 2
    // of the 5 starting web tokens, the lucky draw's package (50 money) and three of its slots (the
    // first three of its four rewards in the order drawn at its opening, 25 money each, so runs
    // agree whatever the order); two orders (2 wood each for 10 money and 45
    // experience) and the three level ups (10, 25 and 60 experience; 5, 10 and 15 cash and 100 money
    // awarded), the clothing set's 5 cash, the invitee's 3 cash and the news gift's 5 cash all
    // reached the profile.
    const auto& inventory = InventoryOf(blocks.back());
    EXPECT_EQ(inventory.at("level"), 4);
    EXPECT_EQ(inventory.at("experience"), 24);
    EXPECT_EQ(inventory.at("currency").at(0).at("count"), 81);
    EXPECT_EQ(inventory.at("currency").at(2).at("count"), 3) << "web tokens";
    EXPECT_EQ(inventory.at("items").at("00001001"), 5) << "the four bought and the event shop's one";
    EXPECT_EQ(inventory.at("items").at("00001003"), 0) << "the plane's paint";
    EXPECT_EQ(inventory.at("items").at("00001006"), 0) << "the skip ticket";
    EXPECT_EQ(inventory.at("items").at("00001004"), 1);
    EXPECT_EQ(inventory.at("items").at("00001002"), 1) << "bricks";
    EXPECT_EQ(inventory.at("items").at("00001005"), 6) << "feed";
    EXPECT_EQ(inventory.at("items").at("00001018"), 4) << "the wagon crates: 12 dropped, 8 delivered";
    const auto wood = korv::SharedLogicBase::Instance()->configs.GetGameItem(static_cast<korv::ItemId>(4097));
    EXPECT_NE(std::dynamic_pointer_cast<configs::ItemData>(wood), nullptr);

    // The home scene: the bush and both rocks are gone, the bush's cell is open, and the weeds stand
    // again, after the speed-up and after the wait that moved the test account's clock past their
    // return.
    const auto stored = quarnel::zeph::ProfileFiles(options.profilesDirectory).Load(options.playerId);
    ASSERT_NE(stored, nullptr);
    modules::Scenes scenes;
    korv::Serialization::Deserialize(*(*stored)["Scenes"], scenes);
    const auto* home = scenes.FindProgress(configs::GameData::Get<configs::HomeSceneData>(static_cast<korv::ItemId>(12293)).get());
    ASSERT_NE(home, nullptr);
    for (const std::int32_t id : {1, 3, 4, 6}) EXPECT_TRUE(home->cleared[SceneId{id}]) << id;
    EXPECT_FALSE(home->cleared[SceneId{2}]);
    EXPECT_TRUE(home->groups[CloudId{1}]);
    EXPECT_GE(StatusOf(blocks.back()).at("timeDiff").to_number<std::int64_t>(), 3600);

    // The expedition: its reeds cleared by their events, the rest completed, its shut-down timer
    // waited out (the clock moved again) and the trip closed as completed, with no record left.
    modules::Expedition expedition;
    korv::Serialization::Deserialize(*(*stored)["Expedition"], expedition);
    const auto trip = configs::GameData::Get<configs::ExpeditionData>(static_cast<korv::ItemId>(12296));
    EXPECT_EQ(expedition.GetExpeditionProgress(*trip), nullptr);
    EXPECT_FALSE(expedition.completed.GetOrDefault(trip).IsNull());
    // The lagoon's reeds (objects 1 and 2: the cleared bits "Bg==") as the trip's close left them;
    // the comeback's login again drops the progress of a scene the player no longer visits.
    const auto closed = std::find_if(blocks.begin(), blocks.end(), [](const auto& block) { return block.at("step") == "close the expedition"; });
    ASSERT_NE(closed, blocks.end());
    EXPECT_EQ(closed->at("profile").at("modules").at("Scenes").at("scenes").at("00003007").at("cleared").at("$binary").at("base64"), "Bg==");
    EXPECT_GE(StatusOf(blocks.back()).at("timeDiff").to_number<std::int64_t>(), 2 * 3600);

    // The home's production: the initial buildings owned from the login, the fountain bought
    // under the first free id and moved, the path laid at packed positions (x in the high half),
    // the field harvested empty, the workshop's queue collected, the fireplace's first slot closed
    // for its cooldown, the goat counting one collection and the fox waiting for its cooldown.
    modules::PlayerMap map;
    korv::Serialization::Deserialize(*(*stored)["PlayerMap"], map);
    for (const std::int32_t id : {7, 8, 9, 10}) EXPECT_NE(map.Find(SceneId{id}), nullptr) << id;
    const configs::PlayerMapObject* fountain = map.Find(SceneId{-1});
    ASSERT_NE(fountain, nullptr);
    EXPECT_EQ(fountain->id, static_cast<korv::ItemId>(12301));
    EXPECT_EQ(std::pair(fountain->x, fountain->y), std::pair(4, 7));
    const auto path = configs::GameData::Get<configs::TileableData>(static_cast<korv::ItemId>(12302));
    EXPECT_EQ(map.TileablePositionCount(*path), 3);
    EXPECT_FALSE(map.fox->timer.IsNull());
    const auto workshop = Record<modules::CraftRecipes, modules::CraftBuilding>(*stored, "CraftRecipes", 7);
    EXPECT_TRUE(workshop.queueEmpty());
    EXPECT_FALSE(workshop.laborReserved);
    EXPECT_TRUE((Record<modules::FarmRecipes, modules::FarmBuilding>(*stored, "FarmRecipes", 8).empty()));
    const auto fireplace = Record<modules::FuelRecipes, configs::FuelProductionBuilding>(*stored, "FuelRecipes", 9);
    ASSERT_EQ(fireplace.cooldown.size(), 3u);
    EXPECT_FALSE(fireplace.cooldown[0].IsNull());
    EXPECT_EQ(fireplace.slot, 1);
    EXPECT_EQ((Record<modules::Animals, modules::AnimalEntity>(*stored, "Animals", 10).count), 1);

    // The shop, the season's ticket and the passport: five store payments in order (the repeated
    // transaction was not paid again), the last store transaction id kept against repeats, nothing
    // left announced; both offers completed by their purchase; the lucky draw finished after three
    // slots were opened.
    const auto payments = korv::Serialization::Deserialize<modules::Payments>(*(*stored)["Payments"]);
    ASSERT_EQ(payments.history.size(), 5u);
    const std::vector<std::pair<std::optional<std::string>, std::int32_t>> paid{
        {"starter.pack", 499}, {"luckydraw.pack", 299}, {"luckydraw.try", 99}, {"seasonpass.ticket", 499}, {"passport.unlock", 299}};
    for (std::size_t i = 0; i < paid.size(); ++i)
        EXPECT_EQ(std::pair(payments.history[i].purchase, payments.history[i].price), paid[i]) << i;
    EXPECT_EQ(payments.lastTransactionId, "store-5");
    EXPECT_NEAR(payments.ltv, 16.95, 1e-9);
    EXPECT_EQ(payments.pendingPayments.Count(), 0);
    const auto offers = korv::Serialization::Deserialize<modules::Offers>(*(*stored)["Offers"]);
    for (const std::int32_t offer : {20481, 20482}) {
        std::shared_ptr<configs::OfferInfo> record;
        ASSERT_TRUE(offers.offers.TryGetValue(static_cast<korv::ItemId>(offer), record) && record) << offer;
        EXPECT_EQ(record->state, configs::OfferState::Completed) << offer;
    }
    // The promo code started the offer it names, which has ended since: the clock moved on past
    // its time.
    std::shared_ptr<configs::OfferInfo> promoOffer;
    ASSERT_TRUE(offers.offers.TryGetValue(static_cast<korv::ItemId>(20486), promoOffer) && promoOffer);
    EXPECT_EQ(promoOffer->state, configs::OfferState::Ended);
    const auto draw = korv::Serialization::Deserialize<modules::Gacha>(*(*stored)["Gacha"]);
    EXPECT_EQ(draw.current, nullptr);
    EXPECT_EQ(draw.tryCount, 0);
    for (const std::int32_t slot : {0, 1, 2}) EXPECT_TRUE(draw.takenRewards[slot]) << slot;
    EXPECT_FALSE(draw.takenRewards[3]);
    ASSERT_TRUE(draw.rewards.has_value());
    ASSERT_EQ(draw.rewards->size(), 4u);
    // The clothing cost 20 + 10 + 30 money, the notification paid 15 and the promo code 25; the
    // progression paid 35: the two daily quests (3 each), the sprint's steps (5 and 10), the
    // season's free rewards (2, 4 and 6) and the character gift (2); and 48 more: the Good party
    // (20), the ticket's paid rewards of the three steps at the season's end (8 each) and the
    // passport's opening exercise with its bonus (3 and 1). The game event's shop took 1 and its
    // battle pass's first step paid 2; the wagon's order paid 6 and its bonus 10. The bonuses paid
    // 65: the first Tamrower step (25), its gift (5), the return bonus's first stage (20) and the
    // comeback reward (15). The daily bonus paid 4 and 5 for two bonus days and 10 for the first
    // score day; the online bonus 3 for its first step and 5 at its finish.
    const std::int32_t drawn = (*draw.rewards)[0].amount + (*draw.rewards)[1].amount + (*draw.rewards)[2].amount;
    EXPECT_EQ(inventory.at("currency").at(1).at("count"), 431 - 45 + 65 + 25 + 35 + 48 + 1 + 16 + 65 + 27 + drawn);
    // The Tamrower points: 600 a started dollar of the five store payments (19 dollars in all)
    // and the compensation's 100; the first step and the compensation taken. The return bonus's
    // code ended its first stage at once, and the comeback reward was collected after the login
    // again.
    const auto tamrower = korv::Serialization::Deserialize<modules::TamrowerBonus>(*(*stored)["TamrowerBonus"]);
    EXPECT_EQ(tamrower.points, 11500);
    EXPECT_TRUE(tamrower.collectedRewards[0]);
    EXPECT_FALSE(tamrower.collectedRewards[1]);
    EXPECT_TRUE(tamrower.compemsationReceived);
    EXPECT_FALSE(tamrower.lastGiftCollected.IsNull());
    const auto comeback = korv::Serialization::Deserialize<modules::ComebackBonus>(*(*stored)["ComebackBonus"]);
    EXPECT_EQ(comeback.CollectedRewardsCount, 1);
    EXPECT_FALSE(comeback.CanCollectBonus);
    const modules::ReturnBonusData* promo =
        comeback.FindRecord(*configs::GameData::Get<configs::BaseReturnBonusData>(static_cast<korv::ItemId>(26553)));
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(std::pair(promo->stageNum, promo->stepNum), std::pair(1, 0));
    EXPECT_EQ(promo->stepStartedAt, promo->stageStartedAt);

    // The timed home features and the ads: the trader left after its only reward slot was paid
    // (one order cancelled, one filled: 10 money), the plane was sent (a paint bought for 4 cash,
    // delivered for 35 money and 12 experience, 20 money for the slot), the research collected
    // (10 money for a gear), the chest ad shown twice (its daily cap; 5 money each, the second
    // skipped with the starting skip ticket) and the wheel once (its first reward: the second
    // weighs nothing until the first was given, so every player's first spin pays the same).
    const auto trader = korv::Serialization::Deserialize<modules::Trader>(*(*stored)["Trader"]);
    EXPECT_EQ(std::pair(trader.filled, trader.cancelled), std::pair(1, 1));
    const auto plane = korv::Serialization::Deserialize<modules::Plane>(*(*stored)["Plane"]);
    EXPECT_TRUE(plane.planeSended);
    EXPECT_FALSE(plane.HasUnreceivedReward());
    const auto research = korv::Serialization::Deserialize<modules::ResearchStation>(*(*stored)["ResearchStation"]);
    EXPECT_TRUE(research.endTime.IsNull());
    EXPECT_EQ(research.item.ItemId(), static_cast<korv::ItemId>(4103));
    const auto ads = korv::Serialization::Deserialize<modules::Advertisement>(*(*stored)["Advertisement"]);
    const auto chestAds = ads.GetProgress(*configs::GameData::Get<configs::AdvertisementData>(static_cast<korv::ItemId>(20484)));
    ASSERT_NE(chestAds, nullptr);
    EXPECT_EQ(chestAds->showCount, 2);
    EXPECT_EQ(inventory.at("items").at("00001007"), 2) << "gears";

    // The order board: filled at the login, grown to the level-3 size by the level ups, and the
    // order thrown away replaced by one that waits out the cooldown.
    modules::Orderboard board;
    korv::Serialization::Deserialize(*(*stored)["Orderboard"], board);
    ASSERT_EQ(board.Slots().size(), 4u);
    EXPECT_EQ(board.totalOrders, 7);
    ASSERT_TRUE(board.Slots()[2]);
    EXPECT_FALSE(board.Slots()[2]->cooldown.IsNull());

    // The progression: both quests collected and the sprint's two steps rewarded; the season
    // finished after the clock passed its end (its records closed, the advantage taken kept), its
    // ticket bought before; the passport started, bought and its opening exercise completed; both
    // characters' relations begun, the day's first gift given and the party with Mira finished,
    // its Good result's 3 relation points on her record.
    const auto quests = korv::Serialization::Deserialize<modules::DailyQuests>(*(*stored)["DailyQuests"]);
    EXPECT_EQ(quests.sprintPoitns, 20);
    EXPECT_EQ(quests.sprintRewardedIndx, 1);
    EXPECT_EQ(quests.completedCount, 2);
    const auto season = korv::Serialization::Deserialize<modules::SeasonPass>(*(*stored)["SeasonPass"]);
    EXPECT_FALSE(season.currentStartup.has_value());
    EXPECT_EQ(season.seasonPassProgresses.Count(), 0);
    EXPECT_EQ(season.advantages.Count(), 1);
    EXPECT_GE(StatusOf(blocks.back()).at("timeDiff").to_number<std::int64_t>(), (season.endTime - korv::Timestamp::Now()).Seconds());
    const auto passports = korv::Serialization::Deserialize<modules::Passport>(*(*stored)["Passport"]);
    const auto* passport = passports.GetProgress(configs::GameData::Get<configs::PassportData>(static_cast<korv::ItemId>(20747)).get());
    ASSERT_NE(passport, nullptr);
    EXPECT_EQ(passport->state, configs::PassportState::Active);
    EXPECT_TRUE(passport->IsBonusEnable);
    ASSERT_EQ(passport->completedExercises.size(), 1u);
    EXPECT_EQ(passport->completedExercises[0]->fileId, korv::FileId{1});
    const auto relations = korv::Serialization::Deserialize<modules::Relations>(*(*stored)["Relations"]);
    EXPECT_EQ(relations.characters.Count(), 2);
    EXPECT_EQ(relations.gifstToday, 1);
    EXPECT_EQ(relations.partyWithCharacter, nullptr);
    EXPECT_EQ(relations.currentPartyResult, configs::PartyCompleteResult::None);
    EXPECT_FALSE(relations.lastPartyTime.IsNull());
    const auto mira = configs::GameData::Get<configs::CharacterRelationsData>(static_cast<korv::ItemId>(20745));
    ASSERT_NE(relations.Find(*mira), nullptr);
    EXPECT_EQ(relations.Find(*mira)->relationPoints, 3);
    // The ticket was active when the season ended: its finish paid the paid line too.
    const auto finished = std::find_if(blocks.begin(), blocks.end(), [](const auto& block) { return block.at("step") == "finish the season"; });
    ASSERT_NE(finished, blocks.end());
    EXPECT_EQ(finished->at("answer").at("response").at("isRegularPaidActive"), true) << boost::json::serialize(*finished);
    // The game event ran once and was stopped at its end: its record is completed and its
    // component storages are gone; the rating was started in its window and finished after it.
    const auto events = korv::Serialization::Deserialize<modules::GameEvents>(*(*stored)["GameEvents"]);
    const auto* run = events.GetProgress(*configs::GameData::Get<configs::GameEventData>(static_cast<korv::ItemId>(26200)));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->state, configs::GameEventProgressState::Completed);
    EXPECT_EQ(run->comps.Count(), 0);
    const auto ratings = korv::Serialization::Deserialize<modules::Ratings>(*(*stored)["Ratings"]);
    EXPECT_EQ(ratings.rating, nullptr);
    EXPECT_EQ(ratings.endTime.ToUnixTimeSeconds(), 1861920000) << "2029-01-01, the end of its window";
    // The daily bonus collected two bonus days of its new calendar and counted two score days; the
    // online bonus ran to its finish with its first step collected by hand.
    const auto daily = korv::Serialization::Deserialize<modules::DailyBonus>(*(*stored)["DailyBonus"]);
    EXPECT_EQ(daily.rewardDayNumber, 2);
    EXPECT_EQ(daily.totalRewardDayNumber, 2);
    EXPECT_EQ(daily.userActivity.size(), 3u) << "the reset day, then one entry per bonus day";
    const auto online = korv::Serialization::Deserialize<modules::OnlineBonus>(*(*stored)["OnlineBonus"]);
    ASSERT_NE(online.startup, nullptr);
    EXPECT_EQ(online.startup->assetName, "FirstMinutes");
    EXPECT_TRUE(online.endTime.IsNull());
    EXPECT_EQ(online.currentStep, 2);
    ASSERT_TRUE(online.takenRewards.has_value());
    EXPECT_TRUE((*online.takenRewards)[0]);
    EXPECT_FALSE((*online.takenRewards)[1]);

    // The order wagon: its event ran from before the home scene's clearing, whose obstacles (12
    // energy over the home and the lagoon, a crate for each) dropped the crates; the first wagon's
    // order took 8 of them and paid what the later orders of that item pay (6 money). Started and
    // launched full, the wagon paid its bonus (10 money) and was replaced at once by a new wagon
    // asking 2 × 1.5 crates, not started, its time the pause's end. Stopped at the event's end, the
    // record keeps no storage (the client, given the server's patch, neither).
    const auto blockOf = [&](const char* name) -> const boost::json::object& {
        const auto found =
            std::find_if(blocks.begin(), blocks.end(), [&](const auto& block) { return block.at("step") == name; });
        EXPECT_NE(found, blocks.end()) << name;
        return found == blocks.end() ? blocks.front() : *found;
    };
    // The client's record of the order-wagon event (item 26210) after the step.
    const auto wagonRecord = [](const boost::json::object& block) -> const boost::json::object& {
        return block.at("profile").at("modules").at("GameEvents").at("events").at("00006662").as_object();
    };
    const auto rewardsOf = [](const boost::json::object& block) {
        return block.at("answer").at("response").at("rewards");
    };
    const auto& fill = blockOf("fill the wagon's order");
    EXPECT_EQ(fill.at("request").at("body").at("x"),
              boost::json::parse(R"({"type": 3, "itemId": 4120, "amount": 8})"));
    EXPECT_EQ(rewardsOf(fill), boost::json::parse(R"([{"type": 1, "index": 1, "amount": 6}])"));
    const auto& launch = blockOf("launch the wagon");
    EXPECT_EQ(rewardsOf(launch), boost::json::parse(R"([{"type": 1, "index": 1, "amount": 10}])"));
    const auto& next = wagonRecord(launch).at("extra").as_object();
    EXPECT_EQ(next.at("requiredItems"), boost::json::parse(R"([{"type": 3, "itemId": 4120, "amount": 3}])"));
    EXPECT_FALSE(next.contains("isStarted"));
    const auto& started = wagonRecord(blockOf("start the wagon's timer")).at("extra");
    EXPECT_GE(next.at("time").to_number<std::int64_t>(), started.at("time").to_number<std::int64_t>());
    const auto cart = configs::GameData::Get<configs::GameEventData>(static_cast<korv::ItemId>(26210));
    const auto* wagonRun = events.GetProgress(*cart);
    ASSERT_NE(wagonRun, nullptr);
    EXPECT_EQ(wagonRun->state, configs::GameEventProgressState::Completed);
    EXPECT_FALSE(wagonRun->extra.HasValue());
    EXPECT_FALSE(wagonRecord(blocks.back()).contains("extra"));

    // Through the kernel: every scripted request after the login but the six waits, the six
    // store payments, the nine avatar, invitation and notification requests, the event's
    // leaderboard read, its stop, the order-wagon event's stop and the rating's finish (server
    // only), the two mailbox claims (the configs name no mailbox request for local runs) and the
    // seven comeback and Tamrower requests (the comeback's clock move among them; none named for local runs
    // either) ran locally first and was confirmed once, and the client ends equal to the server's
    // stored profile. The comeback's login again is a second session on the same connection.
    EXPECT_EQ(last.requests, 137);
    EXPECT_EQ(last.localRuns, 102);
    EXPECT_EQ(last.confirmations, 102);
    EXPECT_EQ(last.desyncs, 0);
    EXPECT_EQ(last.sessions, 2);
    EXPECT_TRUE(last.differingModules.empty()) << last.differingModules.front();
    const std::string log = Log();
    for (const char* line : {"Starting new connection", "Starting request loop"}) EXPECT_EQ(Count(log, line), 1u) << line;
    EXPECT_EQ(Count(log, "Request loop activated"), 2u);
    EXPECT_EQ(Count(log, "Silent reconnect successfull"), 1u);
    EXPECT_EQ(Count(log, "Confirmation response "), 102u);
    EXPECT_EQ(Count(log, "Possible desync"), 0u);
    EXPECT_TRUE(std::filesystem::exists(options.PersistentDirectory() / "localStorage"));
}

}  // namespace
}  // namespace tamrows::client
