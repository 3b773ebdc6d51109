/*
 * Builds small in-memory catalogs and checks how character relations, relation stacks, chatter
 * lines, head sprites and attractor phases answer for them. Tests that depend on lookups make
 * their items, pass them to Load and, where progress matters, then create a CharacterWorld holding
 * the relation and expedition records. The catalog objects are not handed that world, so they find
 * its records through shared state, which is why the order matters. Two tests change a record in
 * place and ask the same object again, so its answer has to follow the current state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/character_relation.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/relation_stacks.h"
#include "shared/configs/catalog/progression/tests/support/character_world.h"
#include "shared/configs/catalog/world/tests/support/config_model_test.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/transaction_info.h"

namespace tamrows::configs {
namespace {

using testing::CharacterWorld;

class CharactersTest : public testing::ConfigModelTest {
protected:
    // The names of the chatter lines the character may say now, in order.
    static std::vector<std::string> Said(const CharacterData& character) {
        std::vector<std::string> names;
        // Dereferences each returned line, so GetGlobalChatters has to leave out null entries of
        // the character's elements.
        for (const ChatterData* line : character.GetGlobalChatters()) names.push_back(line->assetName);
        return names;
    }

    // The file id also forms the name: id 3 gives "line3", so the expected lists in the chatter
    // test can be read as ids.
    static std::shared_ptr<ChatterData> Line(std::int32_t fileId, ChatterData::ChatterConditionType condition) {
        auto line = testing::MakeComponent<ChatterData>(fileId, "line" + std::to_string(fileId));
        line->condition = condition;
        return line;
    }

    // Turns each fame value into one level in the given order, so {10, 20} makes two entries.
    // Rewards stay empty, which the level data test relies on.
    static std::shared_ptr<RelationsData> Relations(std::vector<std::int32_t> fames, std::vector<RelationsMilestoneData> bands) {
        auto relations = Item<RelationsData>(1);
        for (const std::int32_t fame : fames) {
            RelationsMilestoneLevel level;
            level.fame = fame;
            relations->levels.push_back(level);
        }
        relations->milestiones = std::move(bands);
        return relations;
    }
};

// Levels count from 1 while entries are indexed from 0: level 1 reads entry 0 with fame 10, and
// level 5 reads entry 4 with fame 50. The maximum is one more than the number of entries, so level
// 6 is a valid level without an entry and misses just as 0 and -1 do.
TEST_F(CharactersTest, LevelDataIsTheEntryBelowTheLevelWithinTheTable) {
    auto relations = Relations({10, 20, 30, 40, 50}, {});
    relations->Init();
    EXPECT_EQ(relations->maxLevel(), 6);
    struct Case {
        std::int32_t level;
        bool found;
        std::int32_t fame;
    };
    for (const Case& c : {Case{0, false, 0}, Case{1, true, 10}, Case{5, true, 50}, Case{6, false, 0}, Case{-1, false, 0}}) {
        RelationsMilestoneLevel data;
        // Starts from values that no entry holds, so a miss that left the output untouched would
        // fail the checks for fame 0 and empty rewards.
        data.fame = 99;
        data.rewards = {ItemStack::None};
        EXPECT_EQ(relations->GetLevelData(c.level, data), c.found) << c.level;
        EXPECT_EQ(data.fame, c.fame) << c.level;
        EXPECT_TRUE(data.rewards.empty()) << c.level;  // the entries have none; a miss clears them
    }
}

TEST_F(CharactersTest, RelationsAreAFamePointRewardThatCannotBeSpent) {
    auto relations = Relations({}, {});
    std::int32_t after = -1;
    const TransactionInfo info;
    EXPECT_TRUE(relations->Award(5, info, after));
    // Caught by hand instead of with EXPECT_THROW so that the message can be compared too; FAIL
    // covers the path where nothing is thrown.
    try {
        relations->Spend(1, info, after);
        FAIL() << "spent relations";
    } catch (const korv::NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "Cannot spend relations");
    }
    EXPECT_EQ(relations->type(), SpecialRewardType::Relations);
    EXPECT_TRUE(relations->resourceName().SameKey(GlobalKeys::FamePoints));
    EXPECT_FALSE(relations->requirement().met());
}

TEST_F(CharactersTest, RelationStacksResolveTheirCharacter) {
    auto anna = Item<CharacterRelationsData>(30);
    auto plain = Item<CharacterData>(31);
    Load({anna, plain});
    const ItemStack annaStack(StackType::Relation, 2, static_cast<korv::ItemId>(30));
    const ItemStack plainStack(StackType::Relation, 2, static_cast<korv::ItemId>(31));
    EXPECT_EQ(RelationStacks::character(annaStack), anna);
    EXPECT_TRUE(annaStack.Validate2());
    EXPECT_EQ(RelationStacks::character(plainStack), nullptr);  // a character without relations
    EXPECT_FALSE(plainStack.Validate2());
    // Id 30 does belong to a character with relations, so it is the stack type alone that causes
    // the throw. A relation stack with an unsuitable character gives null instead.
    EXPECT_THROW((void)RelationStacks::character(ItemStack(StackType::Item, 1, static_cast<korv::ItemId>(30))), korv::ArgumentException);
}

TEST_F(CharactersTest, CurrentLevelDataGoesPastTheLastLevelAsBestFriend) {
    auto relations = Relations({10, 20}, {{1}, {2}});
    auto anna = Item<CharacterRelationsData>(30);
    // The character has an entry of its own for level 1 only, while the shared table covers levels
    // 1 and 2. Levels 2 and 3 therefore come back with an empty cost.
    anna->levels.resize(1);
    // A None stack still counts as one element, which lets the size check tell the character's own
    // entry from a missing one.
    anna->levels[0].cost = {ItemStack::None};
    Load({relations, anna});
    CharacterWorld world;
    EXPECT_EQ(anna->relation(), nullptr);
    CharacterRelation& record = world.relations.Start(anna, 1);
    ASSERT_EQ(anna->relation(), &record);
    struct Case {
        std::int32_t level;
        MilestoneLevel milestone;
        std::int32_t accumulatedFame;
        bool ownEntry;
    };
    // Accumulated fame is the sum of the entries below the level: nothing at level 1, 10 at level
    // 2, and 10 + 20 = 30 at level 3, which lies past the last entry.
    const Case cases[] = {{1, MilestoneLevel::Initial, 0, true},
                          {2, MilestoneLevel::Familiar, 10, false},
                          {3, MilestoneLevel::BestFriend, 30, false}};
    for (const Case& c : cases) {
        // Writes the level straight into the live record; GetConfig must work from this value on
        // each call.
        record.totalLevel = c.level;
        const CharacterCurrentLevelInfo info = record.GetConfig();
        EXPECT_EQ(info.shared.milestone, c.milestone) << c.level;
        EXPECT_EQ(info.shared.accumulatedFame, c.accumulatedFame) << c.level;
        EXPECT_EQ(info.character.cost.size(), c.ownEntry ? 1u : 0u) << c.level;
    }
}

TEST_F(CharactersTest, ChatterFollowsTheRelationMilestoneAndTheNodeStates) {
    using Condition = ChatterData::ChatterConditionType;
    auto relations = Relations({1, 1, 1, 1}, {{1}, {2}, {3}});
    auto activate = testing::MakeNode<testing::TestCondition>(1, "activate");
    auto deactivate = testing::MakeNode<testing::TestCondition>(2, "deactivate");
    // Makes deactivate a successor of activate, which is why the test completes activate first.
    deactivate->parents = {activate};
    auto expedition = testing::MakeExpedition(40, {activate, deactivate});
    auto anna = Item<CharacterRelationsData>(30);
    auto always = Line(1, Condition::None);
    // Keeps the default milestone limits, so this line is expected at each milestone the test
    // visits.
    auto anyMilestone = Line(2, Condition::Relations);
    auto fromBuddy = Line(3, Condition::Relations);
    fromBuddy->minLevel = MilestoneLevel::Buddy;
    auto untilFamiliar = Line(4, Condition::Relations);
    untilFamiliar->maxLevel = MilestoneLevel::Familiar;
    auto expeditionLine = Line(5, Condition::Expedition);
    expeditionLine->activateWith = activate;
    expeditionLine->deactivateAfter = deactivate;
    // The null entry checks that gaps in the list are skipped without disturbing the order of the
    // lines around them.
    anna->elements = {always, nullptr, anyMilestone, fromBuddy, untilFamiliar, expeditionLine};
    Load({relations, anna, expedition});
    CharacterWorld world;

    // No record: milestone Initial; the activating node is not reached yet.
    EXPECT_EQ(Said(*anna), (std::vector<std::string>{"line1", "line2", "line4"}));
    // Level 3 is Buddy, which meets the inclusive minimum of line3 and exceeds the maximum of
    // line4, so the two lines swap.
    CharacterRelation& record = world.relations.Start(anna, 3);  // Buddy
    world.expeditions.Start(*expedition);                          // the activating node is available
    EXPECT_EQ(Said(*anna), (std::vector<std::string>{"line1", "line2", "line3", "line5"}));
    // Familiar equals the maximum of line4, so that limit is inclusive as well. The next assertion
    // also covers the node completed below: line5 stays once its activating node is done, because
    // only the deactivating node ends it.
    record.totalLevel = 2;  // Familiar
    world.expeditions.ExternalCompleteNode(*activate);
    EXPECT_EQ(Said(*anna), (std::vector<std::string>{"line1", "line2", "line4", "line5"}));
    world.expeditions.ExternalCompleteNode(*deactivate);
    EXPECT_EQ(Said(*anna), (std::vector<std::string>{"line1", "line2", "line4"}));
}

TEST_F(CharactersTest, HeadsAndAttractorPhases) {
    const auto sprite = [](const char* guid) { return AssetReference<Sprite>(*korv::Guid::TryParse(guid)); };
    CharacterData character;
    character.head = sprite("00000000-0000-0000-0000-000000000001");
    // Two heads share the same emotion so that the test can show the first one wins.
    character.extraHeads = {{CharacterData::Emotion::Happy, sprite("00000000-0000-0000-0000-000000000002")},
                            {CharacterData::Emotion::Happy, sprite("00000000-0000-0000-0000-000000000003")}};
    // Compares addresses, not values, so GetSprite must return a reference to the stored sprite.
    // An emotion without an extra head falls back to the main head.
    EXPECT_EQ(&character.GetSprite(CharacterData::Emotion::Happy), &character.extraHeads[0].head);
    EXPECT_EQ(&character.GetSprite(CharacterData::Emotion::Sad), &character.head);

    EntityAttractorSettings settings;
    settings.foundScript = "found";
    settings.foundAnimation = CharacterAnimationType::Wave;
    settings.activeScript = "active";
    settings.activeAnimation = CharacterAnimationType::Chop;
    settings.readyScript = "ready";
    settings.readyAnimation = CharacterAnimationType::Happy;
    struct Case {
        AttractorObjectState state;
        const char* script;
        CharacterAnimationType animation;
    };
    const Case cases[] = {{AttractorObjectState::Idle, "found", CharacterAnimationType::Wave},
                          {AttractorObjectState::Working, "active", CharacterAnimationType::Chop},
                          {AttractorObjectState::Ready, "ready", CharacterAnimationType::Happy},
                          {AttractorObjectState::None, "", CharacterAnimationType::None}};
    for (const Case& c : cases) {
        // Both outputs start with values that no case expects, so the None state has to clear them
        // instead of leaving them alone.
        std::string script = "old";
        CharacterAnimationType animation = CharacterAnimationType::Run;
        settings.GetScriptAndAnimation(c.state, script, animation);
        EXPECT_EQ(script, c.script);
        EXPECT_EQ(animation, c.animation);
    }
}

}  // namespace
}  // namespace tamrows::configs
