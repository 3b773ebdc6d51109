// Feeds arbitrary bytes as the stored bonus modules (the daily bonus and the online bonus), against
// loaded configs of a daily bonus with two activity bands and an online bonus of two start-ups:
// reading never crashes and raises only the system's exceptions, the modules' queries answer for
// any stored state (out-of-range calendar, day and step indexes included), and a module that was
// read writes the same bytes again once it has been read back.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "fuzz/support/loaded_profile.h"
#include "fuzz/support/module_record.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/modules/bonuses/online_bonus.h"
#include "shared/profile/economy/economy_balance.h"

namespace {

using tamrows::configs::ItemStack;
using tamrows::configs::testing::MakeComponent;
using tamrows::configs::testing::MakeItem;
using tamrows::fuzzing::Query;
using tamrows::fuzzing::RequireStableWrite;
using tamrows::fuzzing::TryRead;
namespace configs = tamrows::configs;
namespace modules = tamrows::modules;

configs::DailyBonusData::CalendarReward Calendar(std::int32_t days) {
    configs::DailyBonusData::CalendarReward calendar;
    for (std::int32_t i = 0; i < days; ++i) calendar.dayRewards.push_back({{ItemStack::Money(i + 1), ItemStack::Cash(i + 1)}});
    return calendar;
}

// The balance the statistics of a new profile's first calendar read: one energy type, no levels.
class Balance final : public tamrows::IEconomyBalance, public tamrows::IEnergyTypeConfig {
public:
    bool GetLevelData(std::int32_t, tamrows::LevelData&) const override { return false; }
    const tamrows::IEnergyTypeConfig* GetEnergyType(configs::EnergyType) const override { return this; }
    std::int32_t cashToCurrencyConversion(configs::CurrencyType) const override { return 100; }
    std::int32_t max() const override { return 20; }
    korv::Duration restoration() const override { return korv::Duration::Minutes(5); }
    configs::EnergyType type() const override { return configs::EnergyType::Normal; }
    const tamrows::IEnergyConfig& GetEnergyConfig(bool) const override { return *this; }
    std::int32_t energyForCash() const override { return 10; }
};

struct World {
    World() {
        tamrows::fuzzing::StartSharedLogicQuietly();
        tamrows::IEconomyBalance::SetCurrent(std::make_shared<Balance>());
        auto daily = MakeItem<configs::DailyBonusData>(0x900, "daily");
        daily->activityPeriod = 5;
        daily->rewards = {{0, {Calendar(3)}}, {3, {Calendar(2), Calendar(0)}}};
        configs::GameEventScoreAward score;
        score.score = 7;
        score.awards = {ItemStack::Cash(5)};
        daily->scores = {score};
        auto online = MakeItem<configs::OnlineBonusData>(0xA00, "online");
        for (std::int32_t fileId = 1; fileId <= 2; ++fileId) {
            auto startup = MakeComponent<configs::LevelOnlineBonusStartup>(fileId, "startup");
            startup->minLevel = 1;
            startup->maxLevel = 0;
            configs::OnlineBonusStartup::Step step;
            step.duration = korv::Duration::Seconds(60);
            step.rewards = {ItemStack::Money(1), ItemStack::Money(2)};
            startup->steps.assign(static_cast<std::size_t>(fileId), step);
            online->elements.push_back(startup);
        }
        std::vector<std::shared_ptr<korv::GameItemBase>> items{daily, online};
        state = std::make_unique<tamrows::fuzzing::LoadedProfile>(std::move(items), korv::Timestamp(1'700'000'000));
    }
    std::unique_ptr<tamrows::fuzzing::LoadedProfile> state;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::span<const std::uint8_t> input(data, size);

    modules::DailyBonus daily;
    if (TryRead(input, daily)) {
        (void)daily.CurrentDailyReward();
        (void)daily.GetRewards();
        (void)daily.ActivityDays();
        (void)daily.canTakeReward();
        (void)daily.resetRewards();
        (void)daily.nextRewardTime();
        std::int32_t energy = 0, sessions = 0, days = 0;
        daily.GetUserActivity(energy, sessions, days);
        RequireStableWrite(daily);
    }
    modules::OnlineBonus online;
    if (TryRead(input, online)) {
        (void)online.CanTakeReward();
        for (std::int32_t step = online.currentStep - 1; step >= 0 && step >= online.currentStep - 4; --step) {
            Query([&] { (void)online.StepReward(step); });
        }
        online.Validate();
        RequireStableWrite(online);
    }
    return 0;
}
