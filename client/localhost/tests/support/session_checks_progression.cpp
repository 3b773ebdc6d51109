// The scripted session's end state: the quests, the season, the passport and the relations.
#include "client/localhost/tests/support/session_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <boost/json.hpp>

#include "shared/configs/catalog/game_data.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/progression/daily_quests.h"
#include "shared/modules/progression/passport.h"
#include "shared/modules/progression/relations.h"
#include "shared/modules/progression/season_pass.h"

namespace tamrows::client::localhost_testing {

void CheckProgression(const korv::ProfileData& stored, const StepBlocks& blocks) {
    // The progression: the clearing and the crafting quests collected and the sprint's first two
    // steps rewarded; the season finished after the clock passed its end (its records closed, the
    // advantage taken kept), its ticket bought before; the passport started, bought and its
    // opening exercise completed; both characters' relations begun, the day's first gift given
    // and the party with Mira finished, its Good result's 3 relation points on her record.
    const auto quests = korv::Serialization::Deserialize<modules::DailyQuests>(*stored["DailyQuests"]);
    EXPECT_EQ(quests.sprintPoitns, 20);
    EXPECT_EQ(quests.sprintRewardedIndx, 1);
    EXPECT_EQ(quests.completedCount, 2);
    const auto season = korv::Serialization::Deserialize<modules::SeasonPass>(*stored["SeasonPass"]);
    EXPECT_FALSE(season.currentStartup.has_value());
    EXPECT_EQ(season.seasonPassProgresses.Count(), 0);
    EXPECT_EQ(season.advantages.Count(), 1);
    EXPECT_GE(StatusOfBlock(blocks.back()).at("timeDiff").to_number<std::int64_t>(), (season.endTime - korv::Timestamp::Now()).Seconds());
    const auto passports = korv::Serialization::Deserialize<modules::Passport>(*stored["Passport"]);
    const auto* passport = passports.GetProgress(configs::GameData::Get<configs::PassportData>(static_cast<korv::ItemId>(20747)).get());
    ASSERT_NE(passport, nullptr);
    EXPECT_EQ(passport->state, configs::PassportState::Active);
    EXPECT_TRUE(passport->IsBonusEnable);
    ASSERT_EQ(passport->completedExercises.size(), 1u);
    EXPECT_EQ(passport->completedExercises[0]->fileId, korv::FileId{1});
    const auto relations = korv::Serialization::Deserialize<modules::Relations>(*stored["Relations"]);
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
}

}  // namespace tamrows::client::localhost_testing
