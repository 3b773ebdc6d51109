// Feeds arbitrary bytes as the stored research station, trader, plane and advertisement modules,
// against a loaded research station, trader, plane and one placement, which the stored ids may
// name: reading never crashes and raises only the system's exceptions, every placement record read
// keeps the placement it is stored under, the queries answer for any stored state, and a module
// that was read writes the same bytes again once it has been read back.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/support/module_record.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/modules/home/plane.h"
#include "shared/modules/home/research_station.h"
#include "shared/modules/home/trader.h"

namespace {

using tamrows::configs::testing::MakeItem;
using tamrows::fuzzing::RequireStableWrite;
using tamrows::fuzzing::TryRead;
namespace configs = tamrows::configs;
namespace modules = tamrows::modules;

struct World {
    World() {
        tamrows::fuzzing::StartSharedLogicQuietly();
        auto wood = MakeItem<configs::ItemData>(0x500, "wood");
        auto station = MakeItem<configs::ResearchStationData>(0x501, "station");
        station->items = {{configs::ItemStack::Item(wood.get(), 1), {configs::ItemStack::Money(5)}, korv::Duration::Hours(1)}};
        auto trader = MakeItem<configs::TraderData>(0x502, "trader");
        auto plane = MakeItem<configs::PlaneData>(0x503, "plane");
        plane->planeItems = {wood};
        placement = MakeItem<configs::AdvertisementData>(0x504, "chest");
        placement->weightedRewards = {{1.0f, configs::ItemStack::Money(5)}};
        loaded = std::make_unique<configs::testing::LoadedConfigs>(
            std::vector<std::shared_ptr<korv::GameItemBase>>{wood, station, trader, plane, placement});
    }
    std::shared_ptr<configs::AdvertisementData> placement;
    std::unique_ptr<configs::testing::LoadedConfigs> loaded;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::span<const std::uint8_t> input(data, size);

    modules::ResearchStation research;
    if (TryRead(input, research)) {
        research.Validate();
        RequireStableWrite(research);
    }
    modules::Trader trader;
    if (TryRead(input, trader)) {
        (void)trader.hasActiveOrNext();
        (void)trader.HasMoreRewards();
        RequireStableWrite(trader);
    }
    modules::Plane plane;
    if (TryRead(input, plane)) {
        (void)plane.IsPlaneCompleted();
        (void)plane.CanSend();
        (void)plane.CompletedSlots();
        (void)plane.HasUnreceivedReward();
        RequireStableWrite(plane);
    }
    modules::Advertisement ads;
    if (TryRead(input, ads)) {
        for (const auto& [placement, record] : ads.advertisements) {
            if (!placement || placement.get() != world.placement.get()) std::abort();
            if (record && record->key != placement) std::abort();
        }
        (void)ads.GetProgress(*world.placement);
        RequireStableWrite(ads);
    }
    return 0;
}
