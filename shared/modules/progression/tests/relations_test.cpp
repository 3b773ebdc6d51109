#include "shared/modules/progression/relations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/progression/tests/support/progression_module_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules {
namespace {

using configs::CharacterRelationsData;
using configs::ItemStack;
using korv::Duration;
using korv::Timestamp;
using testing::MakeItem;
using testing::ProgressionWorld;

// Tuesday 10:00 UTC.
const Timestamp kNow = ProgressionWorld::kMonday + Duration::Days(1) + Duration::Hours(10);

// Relation levels leaving with 5, 8 and 10 points and giving 10, 15 and 20 fame (so levels 2, 3
// and 4 hold 10, 25 and 45 fame); fame levels at 0 (two gifts a day), 10 (1 money), 25 (2 money)
// and 100; an hour between gifts (packages of 3 money and of 4 cash); three characters whose level costs 1 money. A
// response adds equal stacks up.
class RelationsTest : public ::testing::Test {
protected:
    RelationsTest() {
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
        world.Start({data, giftA, giftB, characters[0], characters[1], characters[2]}, kNow);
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

    ProgressionWorld world;
    std::shared_ptr<configs::RelationsData> data;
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

}  // namespace
}  // namespace tamrows::modules
