// The popup rationing's choice of a batch over 400 active offers, half of them never shown, against
// a plain sort of the same 400 (client offer, key) pairs by their one key. The choice walks the
// Offers module's records, finds each visible client offer in the offer registry, asks the
// PopupNoise module for the next show (the screen cooldown as the A/B tests correct it) and the
// settings for the priority of a never-shown one, then sorts both lists. The logger keeps no
// information entries (as the silent logger of a benchmark): the list's log line is not built.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/features/commerce/offers/popup_noise_system.h"
#include "client/kernel/frame_schedule.h"
#include "client/widgets/tests/support/widget_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/offers/offer_info.h"
#include "shared/configs/live/offers/popup_noise.h"
#include "shared/configs/live/offers/resource_spending_offers.h"
#include "shared/economy/popup_noise.h"
#include "shared/economy/shared_utils.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/modules/commerce/offers.h"

namespace {

namespace client = tamrows::client;
namespace configs = tamrows::configs;

constexpr int kActiveOffers = 400;

// A profile with the Offers module holding 400 Active records of offers that need no store, the
// PopupNoise module with a show time two days old for every second one (ready again after the
// default cooldown of 12 hours), the rationing settings listing ten offers' priorities, an empty
// A/B index and an offer system whose refresh made the 400 client offers.
struct PopupBatchStage {
    PopupBatchStage() {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        // The client offers' timers live on the frame scheduler of the main thread.
        tamrows::SharedUtils::mainThread = std::this_thread::get_id();
        (void)client::FrameSchedule::Instance();
        profile.Add(offers);
        profile.Add(noise);
        settings = configs::testing::MakeItem<configs::PopupNoiseData>(0x6f00, "PopupNoiseData");
        std::vector<std::shared_ptr<korv::GameItemBase>> items = {settings};
        for (int i = 0; i < kActiveOffers; ++i) {
            auto offer = configs::testing::MakeItem<configs::RewardRushOffer>(0x7000 + i, "Offer");
            auto info = std::make_shared<configs::OfferInfo>();
            info->state = configs::OfferState::Active;
            info->ends = korv::Timestamp::Now() + korv::Duration::Days(3);
            offers.offers.Set(offer, info);
            if (i % 2 == 1) noise.lastShowTime.Set(offer, korv::Timestamp::Now() - korv::Duration::Days(2) + korv::Duration(i));
            if (i % 40 == 0) settings->offerTypesPriorities.push_back(offer);
            items.push_back(offer);
        }
        loaded = std::make_unique<configs::testing::LoadedConfigs>(items);
        // The cooldown of a shown offer as the A/B registration installs it.
        tamrows::PopupNoise::SetScreenCooldownSource([](const configs::GameItem& offer) {
            return configs::ABTestActionReplaceScreenShowCd::GetCorrectedScreenShowCd(dynamic_cast<const configs::OfferBase&>(offer));
        });
        tamrows::System<configs::ABTestsData>::CreateSystem();
        client::OfferSystem::CreateSystem();
        client::OfferSystem::Instance()->RefreshOffers();
        client::PopupNoiseSystem::CreateSystem();
        // The baseline's pairs: the same client offers, each with one key.
        for (const auto& [offer, info] : offers.offers) {
            client::OfferSystem::ActiveOfferPtr found;
            (void)client::OfferSystem::Instance()->TryGetOffer(*offer, found);
            pairs.emplace_back(found, korv::Timestamp(static_cast<std::int32_t>(offer->itemId) * 7919 % 1000));
        }
    }
    tamrows::client::testing::WidgetProfile profile;
    tamrows::client::testing::TestGameClock clock{profile, 1'700'000'000};
    tamrows::modules::Offers offers;
    tamrows::PopupNoise noise;
    std::shared_ptr<configs::PopupNoiseData> settings;
    std::unique_ptr<configs::testing::LoadedConfigs> loaded;
    std::vector<std::pair<client::OfferSystem::ActiveOfferPtr, korv::Timestamp>> pairs;
};

PopupBatchStage& PopupStage() {
    static PopupBatchStage* stage = new PopupBatchStage();
    return *stage;
}

void BM_PopupBatchChoice(benchmark::State& state) {
    PopupBatchStage& stage = PopupStage();
    (void)stage;
    client::PopupNoiseSystem& system = *client::PopupNoiseSystem::Instance();
    system.UpdateReadyToShow();
    if (system.firstTimeOffers.size() != kActiveOffers / 2 || system.repeatedOffers.size() != kActiveOffers / 2) {
        state.SkipWithError("the choice does not find 200 first-time and 200 repeated offers");
    }
    for (auto _ : state) {
        system.UpdateReadyToShow();
        benchmark::DoNotOptimize(system.firstTimeOffers.data());
        benchmark::DoNotOptimize(system.repeatedOffers.data());
    }
}
BENCHMARK(BM_PopupBatchChoice);

void BM_PopupPairSort(benchmark::State& state) {
    PopupBatchStage& stage = PopupStage();
    std::vector<std::pair<client::OfferSystem::ActiveOfferPtr, korv::Timestamp>> sorted;
    sorted.reserve(stage.pairs.size());
    for (auto _ : state) {
        sorted.clear();
        sorted.insert(sorted.end(), stage.pairs.begin(), stage.pairs.end());
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_PopupPairSort);

}  // namespace

// pair: commerce_popup_batch BM_PopupBatchChoice BM_PopupPairSort 2
