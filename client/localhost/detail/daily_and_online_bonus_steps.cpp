/*
 * Builds the script steps that go through the daily bonus and then the online bonus. The tests
 * read the modules from the stored profile, and the only state shared between steps is the flag
 * that ties a daily collect to its score count. The order matters: the daily part may move the
 * clock to the next bonus day before the online bonus starts, and the online part must report time
 * and take its reward before the clock skips to the bonus's end.
 */
#include "client/localhost/detail/daily_and_online_bonus_steps.h"

#include <memory>
#include <string>
#include <utility>

#include "client/localhost/detail/clock_steps.h"
#include "client/localhost/detail/stored_modules.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/modules/bonuses/online_bonus.h"
#include "shared/profile/status.h"

namespace tamrows::client::detail {

namespace {

// The sample content's online bonus, whose one start-up has steps of 60 and 120 seconds.
constexpr korv::ItemId kOnlineBonus = static_cast<korv::ItemId>(20761);

modules::DailyBonus StoredDaily(const korv::ProfileData& profile) { return ReadModule<modules::DailyBonus>(profile, "DailyBonus"); }
modules::OnlineBonus StoredOnline(const korv::ProfileData& profile) {
    return ReadModule<modules::OnlineBonus>(profile, "OnlineBonus");
}
korv::Duration PlayerTimezone(const korv::ProfileData& profile) { return ReadModule<Status>(profile, "Status").timezone; }
// Follows the account's stored clock, so it gives the new day once a step has moved that clock on.
std::int32_t BonusToday(const korv::ProfileData& profile) {
    return modules::DailyBonus::BonusDay(StoredNow(profile), PlayerTimezone(profile));
}

// The start of the next bonus day while the account's first collection is its only one (one day of
// the calendar and one score day counted), so only the first run moves the clock for it; else none.
korv::Timestamp NextBonusDayAfterTheFirst(const korv::ProfileData& profile) {
    const modules::DailyBonus daily = StoredDaily(profile);
    // An unset time keeps the clock step from applying. The last condition covers an account whose
    // single collection was on an earlier day: it can collect again without a wait.
    if (daily.rewardDayNumber != 1 || daily.totalRewardDayNumber != 1 || daily.day.day != BonusToday(profile)) return {};
    // Taking the reset time off the time zone makes the day begin at the reset time instead of
    // local midnight. A zone of +2 h and a reset time of 5 h give an offset of -3 h.
    return korv::Timestamp::DayStart(BonusToday(profile) + 1, PlayerTimezone(profile) - modules::DailyBonus::resetTime());
}

// The daily collect, and the score count the client sends right after it (only when the collect
// was sent: the count has no check of its own).
void AddCollectSteps(std::vector<ScriptCommand>& script, std::string daily, std::string weekly) {
    // Both tests outlive this function, so the flag they share is owned by the two of them. Each
    // call makes its own flag, which keeps the second day's pair apart from the first.
    const auto collecting = std::make_shared<bool>(false);
    script.push_back(ScriptCommand::Of(std::move(daily), modules::DailyBonus::CollectDailyReward{}));
    script.back().applies = [collecting](const korv::ProfileData& profile) {
        *collecting = StoredDaily(profile).day.day < BonusToday(profile);
        return *collecting;
    };
    script.push_back(ScriptCommand::Of(std::move(weekly), modules::DailyBonus::CollectWeeklyReward{}));
    // Uses the remembered answer, since comparing the days again would say no once the collect has
    // stored today. The collect's test must therefore run before this one.
    script.back().applies = [collecting](const korv::ProfileData&) { return *collecting; };
}

void AddDailyBonusSteps(std::vector<ScriptCommand>& script) {
    script.push_back(ScriptCommand::Of("reset the daily bonus", modules::DailyBonus::ResetRewards{}));
    // One day's difference is an unbroken run: after a collection on day 10, day 11 gives 1 and
    // sends no reset, while day 12 gives 2 and does.
    script.back().applies = [](const korv::ProfileData& profile) { return BonusToday(profile) - StoredDaily(profile).day.day > 1; };
    AddCollectSteps(script, "collect the daily reward", "count the daily reward's score");
    // Without this move the second pair would find today already collected and be left out.
    script.push_back(SkipClockTo("advance to the next bonus day", &NextBonusDayAfterTheFirst));
    AddCollectSteps(script, "collect the next daily reward", "count the next daily reward's score");
}

void AddOnlineBonusSteps(std::vector<ScriptCommand>& script) {
    const auto data = configs::GameData::Get<configs::OnlineBonusData>(kOnlineBonus);
    const std::shared_ptr<configs::OnlineBonusStartup> startup = data->elements.empty() ? nullptr : data->elements.front();
    korv::Duration allSteps;
    if (startup) {
        // The durations are lengths of their own, not running totals: steps of 60 and 120 seconds
        // add up to 180, so a single report covers both.
        for (const auto& step : startup->steps) allSteps = allSteps + step.duration;
    }
    const auto running = [](const modules::OnlineBonus& bonus, const korv::ProfileData& profile) {
        // The end itself counts as over. At that instant this is false and the finish step's test
        // is true, so the two never hold together.
        return !bonus.endTime.IsNull() && StoredNow(profile) < bonus.endTime;
    };

    modules::OnlineBonus::Start start;
    start.startup = startup;
    script.push_back(ScriptCommand::Of("start the online bonus", start));
    script.back().applies = [](const korv::ProfileData& profile) { return StoredOnline(profile).startup == nullptr; };

    modules::OnlineBonus::Update update;
    update.delta = allSteps;
    script.push_back(ScriptCommand::Of("report the online time", update));
    script.back().applies = [running](const korv::ProfileData& profile) {
        const modules::OnlineBonus bonus = StoredOnline(profile);
        // With two steps, a currentStep of 0 or 1 still leaves time to report, and 2 leaves none.
        return running(bonus, profile) && bonus.startup && bonus.currentStep < static_cast<std::int32_t>(bonus.startup->steps.size());
    };

    modules::OnlineBonus::TakeReward take;
    take.step = 0;
    script.push_back(ScriptCommand::Of("collect the online bonus's first step", take));
    script.back().applies = [running](const korv::ProfileData& profile) {
        const modules::OnlineBonus bonus = StoredOnline(profile);
        // A missing takenRewards counts as nothing taken, and it is checked before its first entry
        // is read.
        return running(bonus, profile) && bonus.currentStep > 0 && !(bonus.takenRewards && (*bonus.takenRewards)[0]);
    };

    // The lambda must stay without captures, since SkipClockTo takes a plain function pointer. The
    // step comes after the reward, which can be taken only while the bonus runs.
    script.push_back(SkipClockTo("wait for the online bonus's end", [](const korv::ProfileData& profile) {
        return StoredOnline(profile).endTime;
    }));
    script.push_back(ScriptCommand::Of("finish the online bonus", modules::OnlineBonus::Finish{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const korv::Timestamp end = StoredOnline(profile).endTime;
        return !end.IsNull() && end <= StoredNow(profile);
    };
}

}  // namespace

void AddDailyAndOnlineBonusSteps(std::vector<ScriptCommand>& script) {
    AddDailyBonusSteps(script);
    AddOnlineBonusSteps(script);
}

}  // namespace tamrows::client::detail
