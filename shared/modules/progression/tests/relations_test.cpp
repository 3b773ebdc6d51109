#include "shared/modules/progression/relations.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/progression/party_data.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/shared_error.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/progression/relation_stack_handler.h"
#include "shared/modules/progression/tests/support/progression_module_world.h"
#include "shared/economy/not_enough_resources_exception.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules::testing {

// Records the party events dispatched to the profile.
class PartyEventRecorder : public korv::Module<PartyEventRecorder>,
                           public korv::IServerEventObserver<PartyStartedEvent>,
                           public korv::IServerEventObserver<PartyCompletedEvent> {
public:
    using ObservedEvents = std::tuple<PartyStartedEvent, PartyCompletedEvent>;

    std::vector<const configs::CharacterRelationsData*> started;
    std::vector<PartyCompletedEvent> completed;

    void Event(const PartyStartedEvent& data, bool&) override { started.push_back(data.character); }
    void Event(const PartyCompletedEvent& data, bool&) override { completed.push_back(data); }

    BOOST_DESCRIBE_CLASS(PartyEventRecorder, (), (), (), ())
};

}  // namespace tamrows::modules::testing

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::testing::PartyEventRecorder)

namespace tamrows::modules {
namespace {

using configs::CharacterRelationsData;
using configs::ItemStack;
using korv::Duration;
using korv::Timestamp;
using configs::PartyCompleteResult;
using configs::StackType;
using testing::MakeItem;
using testing::PartyEventRecorder;
using testing::ProgressionWorld;

// Tuesday 10:00 UTC.
const Timestamp kNow = ProgressionWorld::kMonday + Duration::Days(1) + Duration::Hours(10);

// Relation levels leaving with 5, 8 and 10 points and giving 10, 15 and 20 fame (so levels 2, 3
// and 4 hold 10, 25 and 45 fame); fame levels at 0 (two gifts a day), 10 (1 money), 25 (2 money)
// and 100; an hour between gifts (packages of 3 money and of 4 cash); three characters whose level costs 1 money. A
// response adds equal stacks up. Parties every 6 hours, paying nothing for None and 1, 2 and 3
// points with 5, 10 and 20 money for Poor, Medium and Good; a party's wait costs one cash an hour
// or one hourglass.
class RelationsTest : public ::testing::Test {
protected:
    RelationsTest() {
        static const bool recorder = testing::RegisterWithStandIns<PartyEventRecorder>();
        (void)recorder;
        data = MakeItem<configs::RelationsData>(0x800, "relations");
        for (const std::int32_t points : {5, 8, 10}) {
            configs::RelationsMilestoneLevel level;
            level.points = points;
            level.fame = points == 5 ? 10 : points == 8 ? 15 : 20;
            level.rewards = {ItemStack::Cash(points)};
            data->levels.push_back(level);
        }
        giftA = MakeItem<configs::PackageItem>(0x810, "giftA");
        giftA->contents = ItemStack::Money(3);
        giftB = MakeItem<configs::PackageItem>(0x811, "giftB");
        giftB->contents = ItemStack::Cash(4);
        data->fameLevels.resize(4);
        data->fameLevels[0].giftsAtLevel = {giftA, giftB};
        data->fameLevels[1].fame = 10;
        data->fameLevels[1].reachRewards = {ItemStack::Money(1)};
        data->fameLevels[2].fame = 25;
        data->fameLevels[2].reachRewards = {ItemStack::Money(2)};
        data->fameLevels[3].fame = 100;
        data->giftsCooldown = Duration::Hours(1);
        for (std::int32_t i = 0; i < 3; ++i) {
            auto character = MakeItem<CharacterRelationsData>(0x820 + i, "character" + std::to_string(i));
            character->levels.resize(4);
            for (auto& level : character->levels) level.cost = {ItemStack::Money(1)};
            characters.push_back(character);
        }
        party = MakeItem<configs::PartyData>(0x840, "party");
        party->coolDown = Duration::Hours(6);
        party->results.resize(4);
        for (std::size_t result = 1; result < 4; ++result) {
            party->results[result].relationPoints = static_cast<std::int32_t>(result);
            party->results[result].rewards = {ItemStack::Money(result == 1 ? 5 : result == 2 ? 10 : 20)};
        }
        hourglass = MakeItem<configs::ItemData>(0x841, "hourglass");
        global = MakeItem<configs::GlobalConfigs>(0x842, "global");
        global->speedupPrices = {{Duration::Days(1), Duration::Hours(1)}};
        global->speedupTypes.resize(12);
        global->speedupTypes[static_cast<std::size_t>(configs::SpeedupType::Party)] = {hourglass, Duration::Hours(1), {}};
        Restart();
    }
    // A fresh profile at kNow with 10 money.
    void Restart() {
        world.Start({data, giftA, giftB, characters[0], characters[1], characters[2], party, hourglass, global}, kNow);
        world.inventory().CurrencyOf(configs::CurrencyType::Money).count = 10;
    }
    Relations& relations() { return world.Module<Relations>(); }
    // Starts the character's relations at the level.
    configs::CharacterRelation& Begin(std::size_t index, std::int32_t level) {
        relations().characters.Set(characters[index], std::make_shared<configs::CharacterRelation>());
        configs::CharacterRelation& record = *relations().Find(*characters[index]);
        record.totalLevel = level;
        return record;
    }
    Relations::CharacterGiftResponse Gift() {
        Relations::CollectCharacterGift request;
        return world.Answer<Relations::CharacterGiftResponse>(request);
    }
    std::vector<ItemStack> Upgrade(std::size_t index) {
        Relations::UpgradeLevel request;
        request.character = characters[index];
        return world.Answer<Inventory::RewardsResponse>(request).rewards;
    }

    PartyEventRecorder& events() { return world.Module<PartyEventRecorder>(); }
    // Awards or spends the stack in a request, as a party's completion does.
    void AwardInRequest(const ItemStack& stack) {
        configs::testing::InRequest(7, [&] { TransactionInfo(&TransactionSource::PartyCompleted, stack.ItemId(), 0).Award(stack); });
    }
    std::vector<ItemStack> FinishParty(PartyCompleteResult result) {
        Relations::FinishParty request;
        request.completeResult = result;
        return world.Answer<Inventory::RewardsResponse>(request).rewards;
    }

    ProgressionWorld world;
    std::shared_ptr<configs::RelationsData> data;
    std::shared_ptr<configs::PartyData> party;
    std::shared_ptr<configs::ItemData> hourglass;
    std::shared_ptr<configs::GlobalConfigs> global;
    std::shared_ptr<configs::PackageItem> giftA, giftB;
    std::vector<std::shared_ptr<CharacterRelationsData>> characters;
};

// Gifts wait out the cooldown and a day holds the fame level's gifts; after the day's last gift the
// next one is due at the start of the next UTC day, when the count starts again.
TEST_F(RelationsTest, GiftsFollowTheCooldownAndTheUtcDay) {
    EXPECT_EQ(Gift().rewards, std::vector<ItemStack>{ItemStack::Package(giftA.get(), 1)});
    EXPECT_EQ(relations().GetNextGiftTime(), kNow + Duration::Hours(1));
    try {
        Gift();
        ADD_FAILURE() << "a second gift within the cooldown";
    } catch (const korv::AssertionException& error) {
        EXPECT_STREQ(error.what(), "Gift not ready");
    }
    world.profile->AdvanceTime(Duration::Hours(1));
    EXPECT_EQ(Gift().rewards, std::vector<ItemStack>{ItemStack::Package(giftB.get(), 1)});
    const Timestamp wednesday = ProgressionWorld::kMonday + Duration::Days(2);
    EXPECT_EQ(relations().GetNextGiftTime(), wednesday);
    world.profile->AdvanceTime(Duration::Hours(1));
    EXPECT_EQ(ProgressionWorld::Refusal([&] { Gift(); }), "No gifts left for today");

    world.profile->AdvanceTime(wednesday - world.now());
    EXPECT_EQ(Gift().rewards, std::vector<ItemStack>{ItemStack::Package(giftA.get(), 1)});
    EXPECT_EQ(relations().gifstToday, 1);

    relations().fameLevel = 1;
    EXPECT_EQ(relations().GetNextGiftTime(), Timestamp::Never);
}

// Of the characters at level 2 or more, one that has not given today gives (the highest level
// first); when all have given today, the one whose gift is oldest. A level-1 character never gives.
TEST_F(RelationsTest, TheGiverIsChosenByDayLevelAndAge) {
    Begin(0, 1);
    Begin(1, 2);
    configs::CharacterRelation& high = Begin(2, 3);
    EXPECT_EQ(Gift().character, characters[2]);
    EXPECT_EQ(high.lastGift, kNow);
    world.profile->AdvanceTime(Duration::Hours(1));
    EXPECT_EQ(Gift().character, characters[1]);

    world.profile->AdvanceTime(Duration::Days(1));
    relations().Find(*characters[1])->lastGift = world.now() - Duration::Minutes(30);
    high.lastGift = world.now() - Duration::Minutes(40);
    relations().Find(*characters[0])->totalLevel = 0;
    EXPECT_EQ(Gift().character, characters[2]);
}

// Fame enough for two fame levels raises both in one request, each with its award and event.
TEST_F(RelationsTest, FameLevelsRiseAsFarAsTheFameReaches) {
    Begin(0, 3);
    Begin(1, 2);
    EXPECT_EQ(relations().fame(), 35);
    world.TakeStats("");
    Relations::LevelUpFame request;
    EXPECT_EQ(world.Answer<Inventory::RewardsResponse>(request).rewards, std::vector<ItemStack>{ItemStack::Money(3)});
    EXPECT_EQ(relations().fameLevel, 2);
    EXPECT_EQ(world.TakeStats("FameLevelUp").size(), 2u);
    EXPECT_TRUE(world.Answer<Inventory::RewardsResponse>(request).rewards.empty());
}

// Relations start at level 1 for free; a level up spends the points and the character's cost and
// gives the level's rewards and fame; without enough points or at the top nothing changes.
// Relation points for a character without record are lost.
TEST_F(RelationsTest, LevelsStartThenRiseWithPoints) {
    relations().AddRelation(*characters[0], 7);
    EXPECT_EQ(relations().Find(*characters[0]), nullptr);
    EXPECT_TRUE(Upgrade(0).empty());
    configs::CharacterRelation& record = *relations().Find(*characters[0]);
    EXPECT_EQ(record.totalLevel, 1);
    EXPECT_EQ(record.character(), characters[0]);
    EXPECT_EQ(record.relationPoints, 0);

    relations().AddRelation(*characters[0], 7);
    EXPECT_EQ(Upgrade(0), (std::vector<ItemStack>{ItemStack::Cash(5), ItemStack::Special(data.get(), 10)}));
    EXPECT_EQ(record.totalLevel, 2);
    EXPECT_EQ(record.relationPoints, 2);
    EXPECT_EQ(world.inventory().money(), 9);
    EXPECT_TRUE(Upgrade(0).empty());
    EXPECT_EQ(record.totalLevel, 2);

    record.totalLevel = 4;
    record.relationPoints = 100;
    Upgrade(0);
    EXPECT_EQ(record.totalLevel, 4);
    EXPECT_EQ(record.relationPoints, 100);
    EXPECT_EQ(relations().GetMilestoneLevel(*characters[0]), configs::MilestoneLevel::BestFriend);
    EXPECT_EQ(relations().GetMilestoneLevel(*characters[1]), configs::MilestoneLevel::Initial);
}

// The stored records are keyed by character and read back with their character from the key.
TEST_F(RelationsTest, TheStoredRecordsReadBackWithTheirCharacters) {
    using ::tamrows::testing::StoredDocument;
    Begin(1, 2).relationPoints = 4;
    relations().fameLevel = 1;
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(relations());
    const StoredDocument stored(bytes);
    ASSERT_EQ(stored.Elements({"characters"}).size(), 1u);
    EXPECT_EQ(stored.Elements({"characters"}).front().name, "00000821");
    EXPECT_EQ(stored.Elements().back().name, "fameLevel");

    Relations read;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    const configs::CharacterRelation* record = read.Find(*characters[1]);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->character(), characters[1]);
    EXPECT_EQ(record->relationPoints, 4);
    EXPECT_EQ(record->totalLevel, 2);
    EXPECT_EQ(read.fameLevel, 1);
}

// A character's record stored as null or as no document is dropped with a warning naming its key:
// every record read knows its character.
TEST_F(RelationsTest, ARecordStoredAsNullIsDroppedNamingItsCharacter) {
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    Relations read;
    korv::Serialization::DeserializeFromString(
        R"({"characters": {"00000820": [3, 2], "00000821": null, "00000822": {"relationPoints": 2}}, "fameLevel": 1})", read);
    korv::Logger::SetCurrent(nullptr);
    ASSERT_EQ(read.characters.Count(), 1);
    for (const auto& [character, record] : read.characters) {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->character(), characters[2]);
        EXPECT_EQ(record->relationPoints, 2);
    }
    for (const char* key : {"The record of 00000820 ", "The record of 00000821 "}) EXPECT_TRUE(logger->Contains(key)) << key;
    EXPECT_FALSE(logger->Contains("00000822"));
}

// A Relation stack adds its points to the character's record with "after" 0, and is lost for a
// character whose relations have not started; one naming no character config fails before any
// change. The player holds no Relation stacks, so spending one always fails with the shortage.
TEST_F(RelationsTest, RelationStacksAddToTheCharactersPoints) {
    Begin(0, 1).relationPoints = 2;
    const ItemStack stack(StackType::Relation, 3, characters[0]->itemId);
    AwardInRequest(stack);
    EXPECT_EQ(relations().Find(*characters[0])->relationPoints, 5);
    const std::vector<std::string> awarded = world.TakeStats("Award");
    ASSERT_EQ(awarded.size(), 1u);
    EXPECT_NE(awarded[0].find("amount: 3, amount_after: 0, item_type: Relation"), std::string::npos) << awarded[0];

    AwardInRequest(ItemStack(StackType::Relation, 3, characters[1]->itemId));
    EXPECT_EQ(relations().Find(*characters[1]), nullptr);

    const ItemStack unknown(StackType::Relation, 3, static_cast<korv::ItemId>(0x899));
    try {
        AwardInRequest(unknown);
        ADD_FAILURE() << "an unknown character";
    } catch (const korv::AssertionException& error) {
        EXPECT_STREQ(error.what(), "Reward incorrect: character id = 2201");
        EXPECT_EQ(korv::ErrorTypeOf(error), korv::ErrorType::Assert);
    }
    world.TakeStats("");
    EXPECT_EQ(relations().characters.Count(), 1);

    // A Relation stack has no text form; the shortage names it as an item stack is.
    const std::string shortage = "Not enough Relation need 3 Relation 00000820 amount 0";
    std::int32_t after = -5;
    const std::vector<std::function<void()>> spends{
        [&] { configs::testing::InRequest(7, [&] { TransactionInfo(&TransactionSource::PartyCompleted).Spend(stack); }); },
        [&] { RelationStackHandler().Spend(stack, TransactionInfo(), after); }};
    for (const auto& spend : spends) {
        try {
            spend();
            ADD_FAILURE() << "a Relation spend";
        } catch (const NotEnoughResourcesException& error) {
            EXPECT_EQ(error.what(), shortage);
        }
    }
    EXPECT_EQ(relations().Find(*characters[0])->relationPoints, 5);
    EXPECT_TRUE(world.TakeStats("Spend").empty());
}

// A party starts after the cooldown, or within it for its price in cash or speed-up items, and
// replaces a running one without result; the start is counted and told to the observers.
TEST_F(RelationsTest, PartiesStartAfterTheCooldownOrForItsPrice) {
    struct Case {
        const char* name;
        // The last start this long ago (none when negative).
        Duration since;
        std::int32_t cash;
        std::size_t character;  // 3: none
        const char* refusal;
        std::int32_t cashLeft, hourglassesLeft;
    };
    const Duration never(-1);
    const std::vector<Case> cases{
        {"a first party", never, 0, 0, "", 10, 1},
        {"after the cooldown", Duration::Hours(6), 0, 1, "", 10, 1},
        {"within the cooldown", Duration::Hours(4), 0, 0, "Party is not ready", 10, 1},
        {"within the cooldown for its price", Duration::Hours(4), 2, 0, "", 8, 1},
        {"within the cooldown for more than its price", Duration::Hours(4), 3, 0, "", 7, 1},
        {"within the cooldown below its price", Duration::Hours(4), 1, 0, "Not enough", 10, 1},
        {"within the cooldown for an hourglass", Duration::Hours(4), -1, 0, "", 10, 0},
        {"without a character", never, 0, 3, "Character not valid", 10, 1},
    };
    for (const Case& c : cases) {
        Restart();
        world.inventory().CurrencyOf(configs::CurrencyType::Cash).count = 10;
        world.inventory().items.Set(std::shared_ptr<configs::GameItem>(hourglass), 1);
        // A party with the third character runs at Medium.
        relations().partyWithCharacter = characters[2];
        relations().currentPartyResult = PartyCompleteResult::Medium;
        if (c.since >= Duration::Zero) relations().lastPartyTime = kNow - c.since;
        const Timestamp lastStart = relations().lastPartyTime;
        world.TakeStats("");

        Relations::StartParty request;
        request.character = c.character < 3 ? characters[c.character] : nullptr;
        request.cash = c.cash;
        const std::string refusal = ProgressionWorld::Refusal([&] { world.Run(request); });
        EXPECT_EQ(refusal.substr(0, std::string(c.refusal).size()), c.refusal) << c.name << ": " << refusal;
        EXPECT_EQ(refusal.empty(), std::string(c.refusal).empty()) << c.name << ": " << refusal;
        if (refusal.empty()) {
            EXPECT_EQ(relations().partyWithCharacter, characters[c.character]) << c.name;
            EXPECT_EQ(relations().currentPartyResult, PartyCompleteResult::Poor) << c.name;
            EXPECT_EQ(relations().lastPartyTime, kNow) << c.name;
            EXPECT_EQ(relations().nextPartyTime(), kNow + Duration::Hours(6)) << c.name;
            EXPECT_EQ(events().started, std::vector<const CharacterRelationsData*>{characters[c.character].get()}) << c.name;
            const std::vector<std::string> stats = world.TakeStats("start_party");
            ASSERT_EQ(stats.size(), 1u) << c.name;
            EXPECT_NE(stats[0].find("cash"), std::string::npos) << stats[0];
        } else {
            EXPECT_EQ(relations().partyWithCharacter, characters[2]) << c.name;
            EXPECT_EQ(relations().lastPartyTime, lastStart) << c.name;
            EXPECT_TRUE(events().started.empty()) << c.name;
        }
        EXPECT_EQ(world.inventory().cash(), c.cashLeft) << c.name;
        EXPECT_EQ(world.inventory().Count(hourglass->itemId), c.hourglassesLeft) << c.name;
    }
}

// The running party's progress is the client's; without a party there is nothing to update or
// finish.
TEST_F(RelationsTest, ProgressAndFinishNeedARunningParty) {
    Relations::UpdatePartyProgress update;
    update.result = PartyCompleteResult::Good;
    EXPECT_EQ(ProgressionWorld::Refusal([&] { world.Run(update); }), "Party is not active");
    EXPECT_EQ(ProgressionWorld::Refusal([&] { FinishParty(PartyCompleteResult::Good); }), "Party is not active");
    EXPECT_EQ(relations().currentPartyResult, PartyCompleteResult::None);

    relations().partyWithCharacter = characters[0];
    relations().currentPartyResult = PartyCompleteResult::Poor;
    world.Run(update);
    EXPECT_EQ(relations().currentPartyResult, PartyCompleteResult::Good);
}

// A finished party pays the entry of the client's result (whatever progress was reported): the
// relation points with its character, lost when the character's relations have not started, then
// the entry's rewards; the party ends. A result without an entry fails with the out-of-range error
// and changes nothing.
TEST_F(RelationsTest, AFinishedPartyPaysTheEntryOfItsResult) {
    struct Case {
        const char* name;
        bool started;
        PartyCompleteResult result;
        std::int32_t points;
        std::int32_t money;
    };
    const auto beyond = static_cast<PartyCompleteResult>(4);
    const auto negative = static_cast<PartyCompleteResult>(-1);
    const std::vector<Case> cases{
        {"a good party after poor progress", true, PartyCompleteResult::Good, 3, 20},
        {"a medium party", true, PartyCompleteResult::Medium, 2, 10},
        {"a party of no result", true, PartyCompleteResult::None, 0, 0},
        {"with a character not yet befriended", false, PartyCompleteResult::Good, 0, 20},
        {"a result beyond the entries", true, beyond, 0, 0},
        {"a negative result", true, negative, 0, 0},
    };
    for (const Case& c : cases) {
        Restart();
        if (c.started) Begin(0, 1);
        relations().partyWithCharacter = characters[0];
        relations().currentPartyResult = PartyCompleteResult::Poor;
        world.TakeStats("");
        const bool outside = c.result == beyond || c.result == negative;
        if (outside) {
            try {
                FinishParty(c.result);
                ADD_FAILURE() << c.name;
            } catch (const korv::ArgumentOutOfRangeException& error) {
                EXPECT_EQ(korv::ErrorTypeOf(error), korv::ErrorType::OutOfBoundsException) << c.name;
            }
            EXPECT_EQ(relations().partyWithCharacter, characters[0]) << c.name;
            EXPECT_EQ(relations().currentPartyResult, PartyCompleteResult::Poor) << c.name;
            EXPECT_TRUE(events().completed.empty()) << c.name;
            EXPECT_EQ(relations().Find(*characters[0])->relationPoints, 0) << c.name;
            EXPECT_EQ(world.inventory().money(), 10) << c.name;
            EXPECT_TRUE(world.TakeStats("").empty()) << c.name;
            continue;
        }
        const ItemStack points(StackType::Relation, c.points, characters[0]->itemId);
        std::vector<ItemStack> expected{points};
        if (c.money > 0) expected.push_back(ItemStack::Money(c.money));
        EXPECT_EQ(FinishParty(c.result), expected) << c.name;
        const configs::CharacterRelation* record = relations().Find(*characters[0]);
        EXPECT_EQ(record ? record->relationPoints : -1, c.started ? c.points : -1) << c.name;
        EXPECT_EQ(world.inventory().money(), 10 + c.money) << c.name;
        EXPECT_EQ(relations().partyWithCharacter, nullptr) << c.name;
        EXPECT_EQ(relations().currentPartyResult, PartyCompleteResult::None) << c.name;
        ASSERT_EQ(events().completed.size(), 1u) << c.name;
        EXPECT_EQ(events().completed[0].result, c.result) << c.name;
        EXPECT_EQ(events().completed[0].character, characters[0].get()) << c.name;
        EXPECT_EQ(world.TakeStats("finish_party").size(), 1u) << c.name;
    }
}

}  // namespace
}  // namespace tamrows::modules
