// Feeds arbitrary bytes as the stored bonus modules (daily, comeback, online and Tamrower), against
// loaded configs of a daily bonus with two activity bands, a two-stage promotion, the comeback and
// come-back-tomorrow settings, an online bonus of two start-ups and a loyalty programme of two steps
// and two chapters: reading never crashes and raises only the system's exceptions, every campaign
// record read keeps the campaign it is stored under, the modules' queries answer for any stored state
// (out-of-range calendar, day and step indexes included), and a module that was read writes the same
// bytes again once it has been read back.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "fuzz/support/loaded_profile.h"
#include "fuzz/support/module_record.h"
#include "shared/configs/catalog/progression/return_bonuses.h"
#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/modules/bonuses/online_bonus.h"
#include "shared/modules/bonuses/tamrower_bonus.h"
#include "shared/economy/economy_balance.h"

namespace {

using tamrows::configs::ItemStack;
using tamrows::configs::testing::MakeComponent;
using tamrows::configs::testing::MakeItem;
using tamrows::fuzzing::Query;
using tamrows::fuzzing::RequireStableWrite;
using tamrows::fuzzing::TryRead;
namespace configs = tamrows::configs;
namespace modules = tamrows::modules;
using StepAction = configs::BaseReturnBonusData::StepAction;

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
        auto daily = MakeItem<configs::DailyBonusData>(0x910, "daily");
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
        auto promo = MakeItem<configs::YandexPromoReturnBonusData>(0x902, "promo");
        promo->stages.resize(2);
        promo->stages[0].steps.resize(2);
        promo->stages[0].steps[0].action = static_cast<StepAction>(6);
        promo->stages[0].steps[0].duration = korv::Duration::Days(1);
        promo->stages[1].steps.resize(1);
        promo->stages[1].steps[0].action = StepAction::FailNotCompleted;
        auto comeback = MakeItem<configs::ComebackBonusData>(0x900, "comeback");
        comeback->absenceDuration = korv::Duration::Days(3);
        auto tomorrow = MakeItem<configs::ComeBackTomorrowData>(0x903, "tomorrow");
        tomorrow->giftDelay = korv::Duration::Days(1);
        auto tamrower = MakeItem<configs::TamrowerBonusData>(0x950, "tamrower");
        tamrower->steps = {{10, {}}, {20, {}}};
        tamrower->mapChapterRewards.resize(2);
        std::vector<std::shared_ptr<korv::GameItemBase>> items{daily, online, promo, comeback, tomorrow, tamrower};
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
    modules::ComebackBonus comeback;
    if (TryRead(input, comeback)) {
        for (const auto& [cfg, record] : comeback.returnBonuses) {
            // A stored record that is not a document reads as null: the campaign then counts as
            // never activated, which FindRecord answers alike.
            if (!cfg || comeback.FindRecord(*cfg) != record.get()) std::abort();
            (void)comeback.IsReturnBonusVisible(cfg.get());
            (void)comeback.CanProceedReturnBonus(cfg.get());
            (void)comeback.GetReturnBonusHideTime(cfg.get(), StepAction::RequestAction);
            if (record) (void)record->ToString();
        }
        (void)comeback.GetActiveReturnBonusConfig<configs::YandexPromoReturnBonusData>();
        (void)comeback.CanClaimComeBackTomorrow();
        RequireStableWrite(comeback);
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
    modules::TamrowerBonus tamrower;
    if (TryRead(input, tamrower)) {
        (void)tamrower.collectedRewards[1];
        if (tamrower.chapterCollectedRewards) (void)(*tamrower.chapterCollectedRewards)[1];
        RequireStableWrite(tamrower);
    }
    return 0;
}
