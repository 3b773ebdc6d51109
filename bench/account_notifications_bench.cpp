// The pause's schedule: LocalNotificationProvider::GetNotifications over 100 templates of three
// candidates each (made, placed with their silences into the allowed hours, capped per day and
// validated), against making the same 300 candidates (trigger, text choice, icon lookup, record)
// without any placement, in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "client/account/notifications/local_notification_provider.h"
#include "client/widgets/tests/support/widget_world.h"
#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/configs/catalog/progression/daily_bonus.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/status.h"

namespace {

namespace configs = tamrows::configs;
using korv::Duration;
using korv::Timestamp;

// Both benchmarks share one Schedule, built on first use, which fills a profile, creates the
// configs, sets the current balance and logger, and only then creates the provider. One benchmark
// calls GetNotifications for the full schedule. The other walks the same config elements, asks the
// provider only for each template's trigger and builds the records itself, so the gap between them
// is roughly the cost of placing. Both count 300 items an iteration, which keeps their rates
// comparable.
constexpr int kTemplates = 100;
constexpr int kPerTemplate = 3;
// Day 20000 since 1970, 10:00 UTC.
constexpr std::int32_t kNow = 20000 * 86400 + 10 * 3600;

// The templates' triggers in turn: the energy (40 of 100, a unit a minute), the next bonus day and now.
constexpr configs::NotificationTrigger kTriggers[] = {configs::NotificationTrigger::EnergyRestored,
                                                      configs::NotificationTrigger::DailyBonus,
                                                      configs::NotificationTrigger::Reconversion};

// One profile for the run (its singletons are the process's) with 100 templates of two text
// options, priorities, silences and shifts that spread their 300 candidates over several days.
struct Schedule {
    // The body runs after the default member initializers, so balance and logger already exist
    // here. The config gets all its elements before it is handed to LoadedConfigs, and the
    // provider comes last, once everything above it is in place.
    Schedule() {
        profile.Add(status);
        profile.Add(events);
        profile.Add(dailyBonus);
        profile.Add(scenes);
        profile.Add(expedition);
        status.created = Timestamp(kNow - 86400);
        config = configs::testing::MakeItem<configs::NotificationConfig>(0x600, "notifications");
        // At 8 a day, 300 candidates would fill 38 days, yet none may be postponed by more than
        // two, so the scheduled counter can end far below 300.
        config->maxNotificationsPerDay = 8;
        for (int i = 0; i < kTemplates; ++i) {
            // Ids run from 1 to 100, so each template has its own and none is zero.
            auto data = configs::testing::MakeComponent<configs::LocalNotificationData>(i + 1, "template");
            data->editorName = "Template" + std::to_string(i);
            // The cycle gives 34 templates to the energy trigger and 33 to each of the other two.
            data->notificationTrigger = kTriggers[i % 3];
            data->priority = i % 7;
            data->countInQueue = kPerTemplate;
            // The silences cycle through 20, 30, 40 and 50 minutes.
            data->minSilenceAround = Duration::Minutes(20 + i % 4 * 10);
            // The shifts grow from 0 to 99 * 17 = 1683 minutes, a little over 28 hours, so even
            // templates with the same trigger start from different times.
            data->shiftFromBaseTime = Duration::Minutes(i * 17);
            data->maxNotificationPostpone = Duration::Days(2);
            data->textOptions = {{"Header", "Message", "energy"}, {"Header {0}", "Message {0}", "gift"}};
            config->elements.push_back(data);
        }
        loaded = std::make_unique<configs::testing::LoadedConfigs>(
            std::vector<std::shared_ptr<korv::GameItemBase>>{config, configs::testing::MakeItem<configs::DailyBonusData>(0x601, "bonus")});
        balance->energy.cap = 100;
        tamrows::IEconomyBalance::SetCurrent(balance);
        // 60 units are missing, so at a unit a minute the energy is full at 11:00. The timestamp
        // below equals the clock's now, which leaves no earlier time to be credited.
        profile.inventory.energy[configs::EnergyType::Normal]->amount = 40;
        profile.inventory.energy[configs::EnergyType::Normal]->ts = Timestamp(kNow);
        korv::Logger::SetCurrent(logger);
        // The picker returns the last index instead of a random one, so runs repeat; for two text
        // options that is index 1, the one with placeholders.
        provider = std::make_unique<tamrows::client::LocalNotificationProvider>(nullptr, [](std::int32_t count) { return count - 1; });
    }
    tamrows::client::testing::WidgetProfile profile;
    // Takes the profile in its initializer, so it must stay declared after it.
    tamrows::client::testing::TestGameClock clock{profile, kNow};
    tamrows::Status status;
    tamrows::modules::GameEvents events;
    tamrows::modules::DailyBonus dailyBonus;
    tamrows::modules::Scenes scenes;
    tamrows::modules::Expedition expedition;
    std::shared_ptr<configs::NotificationConfig> config;
    std::unique_ptr<configs::testing::LoadedConfigs> loaded;
    std::shared_ptr<tamrows::client::testing::WidgetBalance> balance = std::make_shared<tamrows::client::testing::WidgetBalance>();
    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    std::unique_ptr<tamrows::client::LocalNotificationProvider> provider;
};

Schedule& TheSchedule() {
    // Never deleted, so no destructor of the fixture runs at exit, when other statics it may use
    // could already be gone.
    static Schedule* schedule = new Schedule();
    return *schedule;
}

void BM_GetNotifications(benchmark::State& state) {
    Schedule& s = TheSchedule();
    std::size_t scheduled = 0;
    for (auto _ : state) {
        const auto notifications = s.provider->GetNotifications(false);
        scheduled = notifications.size();
        benchmark::DoNotOptimize(notifications.data());
    }
    // An empty schedule would make the timing meaningless, so the run is reported as an error
    // instead.
    if (scheduled == 0) state.SkipWithError("nothing was scheduled");
    state.counters["scheduled"] = static_cast<double>(scheduled);
    // Counts the candidates considered, 300 an iteration, not the notifications that were kept;
    // those are in the scheduled counter.
    state.SetItemsProcessed(state.iterations() * kTemplates * kPerTemplate);
}
BENCHMARK(BM_GetNotifications);

void BM_MakeCandidates(benchmark::State& state) {
    Schedule& s = TheSchedule();
    const auto pick = [](std::int32_t count) { return count - 1; };
    for (auto _ : state) {
        std::vector<std::shared_ptr<configs::Notification>> candidates;
        for (const auto& data : s.config->elements) {
            std::string localeParam;
            std::string linkParam;
            // The trigger is worked out once per template and fills both strings. They are
            // declared inside the loop, so a value from one template can't leak into the next.
            const Timestamp base = s.provider->MakeTrigger(data->notificationTrigger, localeParam, linkParam);
            const std::optional<std::string> parameter = localeParam.empty() ? std::nullopt : std::optional<std::string>(localeParam);
            // All candidates of a template get the same time, as nothing spreads them here. For
            // template 2, whose trigger is now and whose shift is 34 minutes, that is three
            // records at 10:34.
            for (int i = 0; i < data->countInQueue; ++i) {
                korv::localization::LStringPtr header;
                korv::localization::LStringPtr message;
                std::string icon;
                data->GetRandomText(parameter, header, message, icon, pick);
                // The texts are made afresh for each candidate and can be moved, while linkParam
                // is passed as it is because the template's next candidate needs it again.
                candidates.push_back(std::make_shared<configs::Notification>(
                    data, std::move(message), std::move(header), base + data->shiftFromBaseTime, data->id(), std::string(),
                    linkParam, data->AndroidChannelIdOverride(), data->AndroidIconNameOverride()));
            }
        }
        benchmark::DoNotOptimize(candidates.data());
    }
    state.SetItemsProcessed(state.iterations() * kTemplates * kPerTemplate);
}
BENCHMARK(BM_MakeCandidates);

}  // namespace

// pair: account_notifications BM_GetNotifications BM_MakeCandidates 2.0
