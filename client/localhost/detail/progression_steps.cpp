#include "client/localhost/detail/script_steps.h"

#include <algorithm>
#include <functional>

#include "client/localhost/detail/clock_steps.h"
#include "client/localhost/detail/payment_steps.h"
#include "client/localhost/detail/stored_modules.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/progression/daily_quests.h"
#include "shared/modules/progression/passport.h"
#include "shared/modules/progression/relations.h"
#include "shared/modules/progression/season_pass.h"

namespace tamrows::client {

namespace {

using detail::ReadModule;
using detail::StoredNow;

// The sample progression content: daily quests of one weekly sprint (clear two obstacles, one
// craft, finish the other two; sprint steps at 10, 20 and 30 points), a season whose pass counts
// obstacles cleared (10 points each; step 0's free line grants the daily-energy advantage), a
// passport and two characters whose relations start for free (Oren's once the lagoon's quest is
// completed), with a gift box a day at the first fame level.
constexpr korv::ItemId kMira = static_cast<korv::ItemId>(20745);
constexpr korv::ItemId kOren = static_cast<korv::ItemId>(20746);
constexpr korv::ItemId kPassport = static_cast<korv::ItemId>(20747);
const configs::SeasonPassCalendar::SeasonPassStartup* SampleSeason() {
    const configs::SeasonPassCalendar* calendar = configs::SeasonPassCalendar::Instance();
    return calendar && !calendar->startups.empty() ? &calendar->startups.front() : nullptr;
}

// The stored season pass's record of the running season's regular pass; null without one.
const configs::SeasonPassProgress* RegularRecord(const modules::SeasonPass& pass) {
    if (!pass.currentStartup || !pass.currentStartup->RegularSeasonPass()) return nullptr;
    return pass.GetProgress(*pass.currentStartup->RegularSeasonPass());
}

// Collects every completed daily quest while one is there.
ScriptCommand CollectQuestsStep(std::string name) {
    modules::DailyQuests::CollectExerciseRewards collect;
    collect.questId = -1;
    ScriptCommand step = ScriptCommand::Of(std::move(name), collect);
    step.applies = [](const korv::ProfileData& profile) {
        const auto quests = ReadModule<modules::DailyQuests>(profile, "DailyQuests");
        return std::any_of(quests.active.begin(), quests.active.end(),
                           [](const configs::DailyQuestProgress& quest) { return quest.exercise && quest.completed(); });
    };
    return step;
}

// Begins the relations with a character while they have not begun, once the character's start node
// is completed (the server refuses them before).
ScriptCommand BefriendStep(std::string name, korv::ItemId character) {
    modules::Relations::UpgradeLevel befriend;
    befriend.character = configs::GameData::Get<configs::CharacterRelationsData>(character);
    ScriptCommand step = ScriptCommand::Of(std::move(name), befriend);
    step.applies = [character](const korv::ProfileData& profile) {
        const auto data = configs::GameData::Get<configs::CharacterRelationsData>(character);
        const auto relations = ReadModule<modules::Relations>(profile, "Relations");
        const auto expeditions = ReadModule<modules::Expedition>(profile, "Expedition");
        return relations.Find(*data) == nullptr && expeditions.IsNodeCompleted(data->GetPrerequisiteToStartRelations());
    };
    return step;
}

}  // namespace

// Before the home scene: the day's quests generated, the season opened while its dates hold, the
// passport started and the relations with Mira begun, so the clearing that follows counts for the
// quests and the pass.
void detail::AddProgressionStarts(std::vector<ScriptCommand>& script) {
    script.push_back(ScriptCommand::Of("generate the daily quests", modules::DailyQuests::GenerateQuests{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        return ReadModule<modules::DailyQuests>(profile, "DailyQuests").timer <= StoredNow(profile);
    };

    if (const auto* season = SampleSeason()) {
        modules::SeasonPass::Start start;
        start.data = *season;
        script.push_back(ScriptCommand::Of("start the season", start));
        script.back().applies = [dates = std::pair(season->startDate, season->endDate)](const korv::ProfileData& profile) {
            const korv::Timestamp now = StoredNow(profile);
            return !ReadModule<modules::SeasonPass>(profile, "SeasonPass").currentStartup && dates.first <= now && now < dates.second;
        };
    }

    modules::Passport::Start passport;
    passport.data = configs::GameData::Get<configs::PassportData>(kPassport);
    script.push_back(ScriptCommand::Of("start the passport", passport));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto passports = ReadModule<modules::Passport>(profile, "Passport");
        return passports.GetProgress(configs::GameData::Get<configs::PassportData>(kPassport).get()) == nullptr;
    };

    script.push_back(BefriendStep("befriend Mira", kMira));
}

// After the expedition: Oren waits for the lagoon's quest, which the closed trip counts as completed.
void detail::AddLateRelations(std::vector<ScriptCommand>& script) { script.push_back(BefriendStep("befriend Oren", kOren)); }

// After the home scene: the clearing quest collected, the season's first reward taken and its
// advantage used, and the day's character gift collected.
void detail::AddProgressionRewards(std::vector<ScriptCommand>& script) {
    script.push_back(CollectQuestsStep("collect the clearing quest"));

    modules::SeasonPass::TakeReward take;
    if (const auto* season = SampleSeason()) take.data = season->RegularSeasonPass();
    take.step = 0;
    script.push_back(ScriptCommand::Of("take the season's first reward", take));
    script.back().applies = [](const korv::ProfileData& profile) {
        // The record lives in the module read here, which must outlive it.
        const auto pass = ReadModule<modules::SeasonPass>(profile, "SeasonPass");
        const configs::SeasonPassProgress* record = RegularRecord(pass);
        return record && !record->freeRewardsTaken[0];
    };

    const auto* season = SampleSeason();
    const auto advantage = season && season->RegularSeasonPass() && !season->RegularSeasonPass()->steps.empty()
                               ? season->RegularSeasonPass()->steps.front().freeAdvantage
                               : nullptr;
    modules::SeasonPass::UseAdvantage use;
    use.advantage = advantage;
    script.push_back(ScriptCommand::Of("use the season's advantage", use));
    script.back().applies = [advantage](const korv::ProfileData& profile) {
        const auto pass = ReadModule<modules::SeasonPass>(profile, "SeasonPass");
        const configs::BattlePassAdvantageProgress* record = advantage ? pass.GetAdvantageProgress(*advantage) : nullptr;
        const korv::Timestamp now = StoredNow(profile);
        return record && now < pass.endTime && record->time <= now;
    };

    script.push_back(ScriptCommand::Of("collect a character gift", modules::Relations::CollectCharacterGift{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        return ReadModule<modules::Relations>(profile, "Relations").GetNextGiftTime() <= StoredNow(profile);
    };
}

// After the orders: the order quest and the sprint's steps reached collected.
void detail::AddSprintSteps(std::vector<ScriptCommand>& script) {
    script.push_back(CollectQuestsStep("collect the order quest"));
    script.push_back(ScriptCommand::Of("collect the sprint reward", modules::DailyQuests::CollectSprintReward{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto quests = ReadModule<modules::DailyQuests>(profile, "DailyQuests");
        if (!quests.sprint) return false;
        const auto& steps = quests.sprint->sprintSteps;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (static_cast<std::int32_t>(i) > quests.sprintRewardedIndx && steps[i].score <= quests.sprintPoitns) return true;
        }
        return false;
    };
}

// Last: the test account's clock moved past the season's end and the season finished, awarding
// the free rewards left.
void detail::AddSeasonEnd(std::vector<ScriptCommand>& script) {
    script.push_back(detail::SkipClockTo("wait for the season's end", [](const korv::ProfileData& profile) {
        const auto pass = ReadModule<modules::SeasonPass>(profile, "SeasonPass");
        return pass.currentStartup ? pass.endTime : korv::Timestamp();
    }));
    script.push_back(ScriptCommand::Of("finish the season", modules::SeasonPass::Finish{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto pass = ReadModule<modules::SeasonPass>(profile, "SeasonPass");
        return pass.currentStartup && pass.endTime <= StoredNow(profile);
    };
}


}  // namespace tamrows::client
