#include "client/localhost/local_host.h"

#include <gtest/gtest.h>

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

std::vector<char> ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::filesystem::path& path) {
    const auto bytes = ReadAll(path);
    return std::string(bytes.begin(), bytes.end());
}

std::size_t Count(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
}

// The stored production record of the building at the scene id (a default one, failing, without it).
template <class TModule, class TRecord>
TRecord Record(const korv::ProfileData& stored, const char* module, std::int32_t id) {
    const auto production = korv::Serialization::Deserialize<TModule>(*stored[module]);
    std::shared_ptr<TRecord> record;
    EXPECT_TRUE(production.recipes.TryGetValue(SceneId{id}, record) && record) << module << " " << id;
    return record ? *record : TRecord{};
}

class LocalHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("tamrows-localhost-" + std::to_string(std::random_device()()));
        options.contentDirectory = TAMROWS_LOCAL_CONTENT_DIR;
        options.profilesDirectory = folder / "profiles";
        options.playerId = "device-1";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the script and parses every printed step block; the run's counts stay in `last`.
    std::vector<boost::json::object> RunScript() {
        std::ostringstream out;
        last = LocalHost::Run(options, out);
        std::vector<boost::json::object> blocks;
        for (const auto& step : last.steps) blocks.push_back(boost::json::parse(step.json).as_object());
        EXPECT_FALSE(out.str().empty());
        return blocks;
    }
    // The support log of the player's persistent folder ("log.log", or "log_prev.log").
    std::string Log(const char* name = "log.log") const { return ReadText(options.PersistentDirectory() / name); }
    static const boost::json::object& StatusOf(const boost::json::object& block) {
        return block.at("profile").at("modules").at("Status").as_object();
    }
    static const boost::json::object& InventoryOf(const boost::json::object& block) {
        return block.at("profile").at("modules").at("Inventory").as_object();
    }

    std::filesystem::path folder;
    LocalHostOptions options;
    LocalHostRun last;
};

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

// The avatar and social steps: the nick and the scarf worn, the dress pattern bought and the dress
// crafted, the straw hat bought and the set collected; the invitation recorded with its reward
// taken; the notification's reward collected once.
TEST_F(LocalHostTest, TheAvatarAndSocialStepsReachTheProfile) {
    RunScript();
    const auto stored = quarnel::zeph::ProfileFiles(options.profilesDirectory).Load(options.playerId);
    ASSERT_NE(stored, nullptr);
    const auto avatar = korv::Serialization::Deserialize<modules::Roleplaying>(*(*stored)["Roleplaying"]);
    EXPECT_EQ(avatar.nick, "Local Player");
    ASSERT_NE(avatar.character, nullptr);
    const auto worn = avatar.character->Worn(configs::ClothingGroupType::FaceAccessory);
    EXPECT_EQ(worn ? worn->assetName : "", "Scarf");
    const auto names = [](const std::vector<std::shared_ptr<configs::ClothingData>>& list) {
        std::vector<std::string> result;
        for (const auto& clothing : list) result.push_back(clothing ? clothing->assetName : "");
        return result;
    };
    EXPECT_EQ(names(avatar.patterns), (std::vector<std::string>{"Dress"}));
    EXPECT_EQ(names(avatar.wardrobe), (std::vector<std::string>{"Dress", "StrawHat"}));
    EXPECT_TRUE(avatar.curCompleted);
    const auto friends = korv::Serialization::Deserialize<modules::Friends>(*(*stored)["Friends"]);
    EXPECT_EQ(friends.invitedBy, "local-inviter");
    EXPECT_EQ(friends.inviterCampaign, "offerDouble");
    EXPECT_TRUE(friends.inviteRewardTaken);
    modules::Notifications notifications;
    korv::Serialization::Deserialize(*(*stored)["Notifications"], notifications);
    EXPECT_EQ(notifications.lastNotificationRewards.Count(), 1);
}

// The modules of the feature library (tamrows_modules, namespace tamrows::modules) that have
// requests, by module name: every registered module class with a request nested in it.
std::set<std::string> FeatureModulesWithRequests() {
    std::set<std::string> names;
    const auto& requests = korv::ReflectionInitialization::GetSubTypes(typeid(korv::RequestBase<void>));
    for (const korv::ModuleTypeInfo& module : korv::ModuleBase::allModules()) {
        const korv::ReflectedType* type = korv::ReflectionInitialization::Find(module.type);
        if (!type || !type->fullName.starts_with("tamrows::modules::")) continue;
        const std::type_index id = module.type;
        if (std::any_of(requests.begin(), requests.end(),
                        [id](const auto& entry) { return entry.second && entry.second->enclosingId == id; }))
            names.insert(module.name);
    }
    return names;
}

// The module of every request the run answered without a failure (a soft failure, the response's
// "fail", does not count).
std::set<std::string> ModulesWithSuccesses(const std::vector<boost::json::object>& blocks) {
    std::set<std::string> modules;
    for (const auto& block : blocks) {
        if (block.contains("skipped")) continue;
        const auto& answer = block.at("answer").as_object();
        if (answer.at("ok") != true) continue;
        const boost::json::value* response = answer.if_contains("response");
        if (response && response->is_object() && response->as_object().if_contains("fail") &&
            response->as_object().at("fail") == true)
            continue;
        // "<service>/<module>/<method>"
        const std::string route(block.at("request").at("route").as_string());
        const auto first = route.find('/'), last = route.rfind('/');
        modules.insert(route.substr(first + 1, last - first - 1));
    }
    return modules;
}

// A feature module with requests that the shipped session never gets through is not played in
// local play at all; whatever the feature library registers, each such module has a request
// answered without a failure, unless it is listed here with the reason it cannot succeed on the
// sample content.
TEST_F(LocalHostTest, EveryFeatureModuleWithRequestsSucceedsInTheScriptedSession) {
    const std::map<std::string, std::string> cannotSucceed{};
    const auto blocks = RunScript();
    const std::set<std::string> succeeded = ModulesWithSuccesses(blocks);
    const std::set<std::string> modules = FeatureModulesWithRequests();
    EXPECT_TRUE(modules.contains("GameEvents") && modules.contains("Scenes")) << "no feature module found";
    for (const std::string& module : modules) {
        if (cannotSucceed.contains(module)) {
            EXPECT_FALSE(succeeded.contains(module)) << module << " succeeds now: take it off the list";
            continue;
        }
        EXPECT_TRUE(succeeded.contains(module)) << module << " has requests; none succeeded in the script";
    }
    for (const auto& entry : cannotSucceed)
        EXPECT_TRUE(modules.contains(entry.first)) << entry.first << " is not a feature module with requests";
}

// A global component that still asks for a stored value as it goes, at the session's end.
struct LateStorageReader {
    ~LateStorageReader() { LocalStorage::Get<std::int32_t>("Test.LateReader") = 7; }
};

// The session ends its storage after its global components: a value they touch on their way out
// is not left loaded in memory for whatever runs next in the process.
TEST_F(LocalHostTest, ASessionEndsItsStorageAfterItsGlobalComponents) {
    options.duringLocalRun = [](const korv::RequestBase<void>&) { (void)GlobalScripts::Get().GetOrAdd<LateStorageReader>(); };
    RunScript();
    Engine::SetFolders(std::make_shared<testing::TempFolders>());
    EXPECT_EQ(LocalStorage::Get<std::int32_t>("Test.LateReader"), 0) << "the ended session's storage was still loaded";
    LocalStorage::Unload();
    Engine::Reset();
}

TEST_F(LocalHostTest, SecondRunContinuesTheProfileFromItsFile) {
    const auto first = RunScript();
    const std::string firstLog = Log();
    const auto second = RunScript();
    EXPECT_EQ(Log("log_prev.log"), firstLog);
    EXPECT_TRUE(last.differingModules.empty());
    EXPECT_EQ(last.desyncs, 0);
    // The second login already sees everything the first run stored.
    EXPECT_EQ(InventoryOf(second.front()), InventoryOf(first.back()));
    const auto& loginStatus = StatusOf(second.front());
    EXPECT_EQ(loginStatus.at("mediaSource"), "local-host");
    EXPECT_EQ(loginStatus.at("created"), StatusOf(first.front()).at("created"));
    EXPECT_GT(loginStatus.at("session").to_number<std::int64_t>(), StatusOf(first.back()).at("session").to_number<std::int64_t>());
    // What may happen once is not asked again; the purchase goes on from the stored balance.
    const auto step = [&](const char* name) {
        for (const auto& block : second)
            if (block.at("step") == name) return block;
        ADD_FAILURE() << name;
        return boost::json::object();
    };
    EXPECT_TRUE(step("collect the log-in award").contains("skipped"));
    EXPECT_TRUE(step("level up").contains("skipped"));
    EXPECT_TRUE(step("throw an order away").contains("skipped"));
    for (const char* taken : {"claim the news gift", "claim the promo code"}) EXPECT_TRUE(step(taken).contains("skipped")) << taken;
    for (const char* once : {"start clearing the bush", "unlock the bush's cell", "throw a dynamite", "set off the fixed dynamite",
                             "start the expedition", "clear a reed", "wait for the trip's shut-down", "close the expedition",
                             "buy a fountain", "move the fountain", "lay a path", "harvest the field",
                             "set the avatar and the nick", "make the clothing set current", "buy the dress pattern", "craft the dress",
                             "buy the straw hat", "complete the clothing set", "activate an invitation", "take the invitee reward",
                             "generate the first trader", "start the plane", "start a research", "refresh the ad placements",
                             "skip a chest ad",
                             "start the season",
                             "take the season's first reward", "use the season's advantage", "wait for the season's end",
                             "finish the season", "start the passport", "befriend Mira", "befriend Oren",
                             "start the game event", "buy in the event shop", "collect the event pass's first step",
                             "read the event's leaderboard place", "start the rating", "wait for the game event's end",
                             "stop the game event", "finish the rating", "start the order-wagon event",
                             "start the wagon's timer", "fill the wagon's order", "launch the wagon",
                             "stop the order-wagon event", "collect the first Tamrower step",
                             "collect the Tamrower gift", "collect the Tamrower compensation", "activate the return bonus",
                             "proceed the return bonus with a code", "stay away and log in again", "collect the comeback bonus",
                             "advance to the next bonus day", "collect the next daily reward", "count the next daily reward's score",
                             "start the online bonus", "report the online time", "collect the online bonus's first step",
                             "wait for the online bonus's end", "finish the online bonus", "start a party with Mira",
                             "report the party's progress", "finish the party", "announce the season ticket",
                             "buy the season ticket", "announce the passport", "buy the passport",
                             "complete the passport's opening exercise"})
        EXPECT_TRUE(step(once).contains("skipped")) << once;
    // The weeds come back every run: cleared, sped up, respawned, cleared and waited for again; so
    // does the field's crop, seeded and sped up, and the shop's offer and draw; the fox and the
    // notification reward are ready again, their waits long passed with the season's end.
    for (const char* again : {"wait for the weeds", "seed the field", "harvest the field for cash", "start the starter offer",
                              "pay for the starter pack", "buy the lucky draw", "finish the lucky draw", "collect the fox",
                              "collect the notification reward", "reset the daily bonus", "collect the daily reward",
                              "count the daily reward's score"})
        EXPECT_FALSE(step(again).contains("skipped")) << again;
    // The shop's three store payments are paid again under fresh store transaction ids.
    const auto stored = quarnel::zeph::ProfileFiles(options.profilesDirectory).Load(options.playerId);
    ASSERT_NE(stored, nullptr);
    const auto payments = korv::Serialization::Deserialize<modules::Payments>(*(*stored)["Payments"]);
    EXPECT_EQ(payments.history.size(), 8u);
    EXPECT_EQ(payments.lastTransactionId, "store-8");
    const auto buy = step("buy wood");
    const auto& inventory = InventoryOf(buy);
    EXPECT_EQ(inventory.at("currency").at(0).at("count"), 75);
    EXPECT_EQ(inventory.at("items").at("00001001"), 9);
}

// A test hook adds cash during the level ups' local runs: the server's patches of the same module
// differ, the run reports each desync (the three level ups follow each other, so each local run
// starts from the client as the previous one left it), and the held-back patch makes the client
// equal again.
TEST_F(LocalHostTest, LocalRunThatDiffersFromTheServerIsReportedAndCorrected) {
    options.duringLocalRun = [](const korv::RequestBase<void>& request) {
        if (dynamic_cast<const Inventory::LevelUpRequest*>(&request)) Inventory::Instance().CurrencyOf(configs::CurrencyType::Cash).count += 7;
    };
    const auto blocks = RunScript();
    EXPECT_EQ(last.localRuns, 102);
    EXPECT_EQ(last.desyncs, 3);
    EXPECT_EQ(last.confirmations, 99);
    EXPECT_EQ(last.desyncLocations, (std::vector<std::string>{"data", "data", "data"}));
    EXPECT_TRUE(last.differingModules.empty()) << last.differingModules.front();
    const std::string log = Log();
    EXPECT_EQ(Count(log, "Possible desync while async executing LevelUpRequest"), 3u);
    EXPECT_EQ(Count(log, "Confirmation response "), 102u);
    // The first level up's own block shows the local result, 7 cash too many (52 on the server);
    // the stored profile has the server's 81.
    const auto levelUp = std::find_if(blocks.begin(), blocks.end(), [](const auto& block) { return block.at("step") == "level up"; });
    ASSERT_NE(levelUp, blocks.end());
    EXPECT_EQ(InventoryOf(*levelUp).at("currency").at(0).at("count"), 59);
    const auto stored = quarnel::zeph::ProfileFiles(options.profilesDirectory).Load(options.playerId);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(korv::Serialization::Deserialize<Inventory>(*(*stored)["Inventory"]).cash(), 81);
}

// A dropped link in mid-script reconnects silently on a new session and ends where an undisturbed
// run ends.
TEST_F(LocalHostTest, DroppedLinkReconnectsSilentlyAndEndsLikeAnUndisturbedRun) {
    options.playerId = "steady";
    const auto steady = RunScript();
    options.playerId = "dropped";
    options.dropAfterStep = "turn the music off";
    const auto dropped = RunScript();
    EXPECT_EQ(last.sessions, 3) << "the drop's and the comeback's login again";
    EXPECT_EQ(Count(Log(), "Silent reconnect successfull"), 2u);
    EXPECT_EQ(last.desyncs, 0);
    EXPECT_TRUE(last.differingModules.empty()) << last.differingModules.front();
    ASSERT_EQ(dropped.size(), steady.size());
    for (const char* field : {"level", "experience", "currency", "items"})
        EXPECT_EQ(InventoryOf(dropped.back()).at(field), InventoryOf(steady.back()).at(field)) << field;
    EXPECT_EQ(dropped.back().at("profile").at("modules").at("ProfileExtra"),
              steady.back().at("profile").at("modules").at("ProfileExtra"));
}

// A run that cannot finish in its frames names what it waited on and leaves the stored profile as
// the last answered request left it.
TEST_F(LocalHostTest, FrameLimitFailsNamingTheStepAndKeepsTheProfile) {
    RunScript();
    const quarnel::zeph::ProfileFiles files(options.profilesDirectory);
    const auto before = files.Load(options.playerId);
    options.frameLimit = 0;
    std::ostringstream out;
    try {
        LocalHost::Run(options, out);
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "[LocalHost] The run did not finish within 0 frames; it waited on the start-up");
    }
    const auto after = files.Load(options.playerId);
    ASSERT_NE(after, nullptr);
    // The login may have been answered meanwhile; no scripted request was.
    for (const char* module : {"Inventory", "ProfileExtra"}) EXPECT_EQ(*(*after)[module], *(*before)[module]) << module;
}

// A failed step of the local server ends the run at once with its cause, not at the frame limit: a
// stored module the client could not read (refused when the file is loaded, naming file and
// module, and not saved again), and a global data file that cannot be read (named).
TEST_F(LocalHostTest, AFailedStepOfTheLocalServerEndsTheRunAtOnceNamingItsCause) {
    const quarnel::zeph::ProfileFiles files(options.profilesDirectory);
    const auto path = files.GetPath(options.playerId);
    {
        std::filesystem::create_directories(options.profilesDirectory);
        bson_t document = BSON_INITIALIZER;
        bson_append_utf8(&document, "name", -1, "\xc3\x28", 2);
        korv::ProfileData stored;
        stored.Id = options.playerId;
        stored.Set("Inventory", korv::Bytes(bson_get_data(&document), bson_get_data(&document) + document.len));
        bson_destroy(&document);
        files.Save(stored);
    }
    // The failure of a run that must fail, which must not be the frame limit's.
    const auto failure = [this] {
        std::ostringstream out;
        try {
            LocalHost::Run(options, out);
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).find("within"), std::string::npos) << error.what();
            return std::string(error.what());
        }
        ADD_FAILURE() << "the run succeeded";
        return std::string();
    };
    const auto before = ReadAll(path);
    std::string text = failure();
    EXPECT_NE(text.find("'" + path.string() + "'"), std::string::npos) << text;
    EXPECT_NE(text.find("its module Inventory cannot be read: Invalid BSON document: text is not valid UTF-8"), std::string::npos)
        << text;
    EXPECT_EQ(ReadAll(path), before) << "nothing is saved again";

    std::filesystem::remove_all(options.profilesDirectory);
    const std::filesystem::path content = folder / "content";
    std::filesystem::copy(TAMROWS_LOCAL_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    const std::filesystem::path news = content / "global" / "news.json";
    std::filesystem::resize_file(news, std::filesystem::file_size(news) / 2);
    options.contentDirectory = content;
    text = failure();
    EXPECT_NE(text.find("The global data file " + news.string() + " cannot be read"), std::string::npos) << text;
}

TEST_F(LocalHostTest, UnsafePlayerIdIsRefusedBeforeAnyFileIsWritten) {
    for (const char* id : {"../outside", "", "a/b"}) {
        options.playerId = id;
        std::ostringstream out;
        EXPECT_THROW(LocalHost::Run(options, out), std::runtime_error) << id;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "outside.profile"));
    EXPECT_FALSE(std::filesystem::exists(options.profilesDirectory));
}

// The program itself: JSON alone on standard output, a clear message and a failing exit code.
TEST_F(LocalHostTest, ProgramPrintsOnlyJsonAndFailsClearlyWithoutContent) {
    const std::string base = std::string(TAMROWS_LOCAL_PATH) + " --player device-2 --profiles " +
                             (folder / "profiles").string();
    const auto outFile = folder / "out.txt", errFile = folder / "err.txt";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(std::system((base + " --content " + TAMROWS_LOCAL_CONTENT_DIR + " >" + outFile.string() + " 2>" +
                           errFile.string()).c_str()), 0);
    const auto out = ReadAll(outFile);
    const std::string text(out.begin(), out.end());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.find("[Log]"), std::string::npos);

    const int failed = std::system((base + " --content " + (folder / "none").string() + " >" + outFile.string() + " 2>" +
                                    errFile.string()).c_str());
    EXPECT_NE(failed, 0);
    const auto err = ReadAll(errFile);
    EXPECT_NE(std::string(err.begin(), err.end()).find("[LocalHost] No configs.bin in the content folder"), std::string::npos);
}

}  // namespace
}  // namespace tamrows::client
