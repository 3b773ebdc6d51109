// The offer system's registry refresh over 300 records after one of them changed, against a plain
// walk over the same records reading each one's state and end. The refresh runs on every change of
// the Offers module and walks every record; a long-playing profile keeps a record of every offer it
// ever had, so most are Ended: here 20 are Active with their client offers, the other 280 Ended.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/kernel/frame_schedule.h"
#include "shared/economy/shared_utils.h"
#include "client/widgets/tests/support/widget_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/offer_info.h"
#include "shared/configs/live/offers/resource_spending_offers.h"
#include "shared/modules/commerce/offers.h"

namespace {

namespace client = tamrows::client;
namespace configs = tamrows::configs;

constexpr int kOfferRecords = 300;
constexpr int kLiveOffers = 20;

// A profile with the Offers module holding 300 records of offers that need no store (every 15th
// Active, the others Ended), and an offer system whose first refresh made the Active ones' client
// offers.
struct OfferRegistryStage {
    OfferRegistryStage() {
        // The client offers' timers live on the frame scheduler of the main thread.
        tamrows::SharedUtils::mainThread = std::this_thread::get_id();
        (void)client::FrameSchedule::Instance();
        profile.Add(offers);
        for (int i = 0; i < kOfferRecords; ++i) {
            auto offer = configs::testing::MakeItem<configs::RewardRushOffer>(0x7000 + i, "Rush");
            auto info = std::make_shared<configs::OfferInfo>();
            info->state = i % (kOfferRecords / kLiveOffers) == 0 ? configs::OfferState::Active : configs::OfferState::Ended;
            info->ends = korv::Timestamp::Now() + korv::Duration::Hours(24 + i);
            offers.offers.Set(offer, info);
            records.push_back(info);
            configsHeld.push_back(std::move(offer));
        }
        client::OfferSystem::CreateSystem();
        client::OfferSystem::Instance()->RefreshOffers();
    }
    tamrows::client::testing::WidgetProfile profile;
    tamrows::modules::Offers offers;
    std::vector<std::shared_ptr<configs::OfferBase>> configsHeld;
    std::vector<std::shared_ptr<configs::OfferInfo>> records;
};

OfferRegistryStage& OfferStage() {
    static OfferRegistryStage* stage = new OfferRegistryStage();
    return *stage;
}

void BM_OfferRegistryRefresh(benchmark::State& state) {
    OfferRegistryStage& stage = OfferStage();
    client::OfferSystem& system = *client::OfferSystem::Instance();
    if (system.registry().size() != static_cast<std::size_t>(kOfferRecords) ||
        system.GetActiveOffers().size() != static_cast<std::size_t>(kLiveOffers)) {
        state.SkipWithError("the registry does not hold 300 offers, 20 of them live");
    }
    float progress = 0;
    for (auto _ : state) {
        stage.records[kOfferRecords / 2]->f = ++progress;
        system.RefreshOffers();
        benchmark::DoNotOptimize(system.registry().size());
    }
}
BENCHMARK(BM_OfferRegistryRefresh);

void BM_OfferRecordWalk(benchmark::State& state) {
    OfferRegistryStage& stage = OfferStage();
    float progress = 0;
    for (auto _ : state) {
        stage.records[kOfferRecords / 2]->f = ++progress;
        int live = 0;
        korv::Timestamp latest;
        for (const auto& [offer, info] : stage.offers.offers) {
            if (info->state == configs::OfferState::Hidden || info->state == configs::OfferState::Active) ++live;
            latest = korv::Timestamp::Max(latest, info->ends);
        }
        benchmark::DoNotOptimize(live);
        benchmark::DoNotOptimize(latest);
    }
}
BENCHMARK(BM_OfferRecordWalk);

}  // namespace

// pair: commerce_offers_refresh BM_OfferRegistryRefresh BM_OfferRecordWalk 3
