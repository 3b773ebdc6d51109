/*
 * Measures what the reservation system charges for answering displayed amounts, against a hand
 * loop that subtracts the same reservations itself. Each benchmark builds its own World before its
 * timed loop; that installs a global profile and the system singleton, and the reservations and
 * the profile are withdrawn when the World goes out of scope. Since this state is global, two
 * Worlds must not be alive at once.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

#include "client/kernel/frame_schedule.h"
#include "client/kernel/global_scripts.h"
#include "client/kernel/resource_fake_system.h"
#include "shared/runtime/client_profile.h"
#include "shared/runtime/module.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"

namespace {

using tamrows::Inventory;
using tamrows::client::ResourceFake;
using tamrows::client::ResourceFakeSystem;
using tamrows::configs::ItemStack;

// A loaded client profile with an Inventory, the reservation system and 20 live reservations of
// 10 stacks each over four stack kinds.
struct World {
    // The order of the steps matters: Inventory is registered before it is serialized, the profile
    // becomes global before data is loaded into it, and the system is created and initialised
    // before the first ResourceFake. Experience travels in the serialized data, while money is set
    // on the loaded Inventory afterwards.
    World() {
        tamrows::SharedUtils::mainThread = std::this_thread::get_id();
        tamrows::client::GlobalScripts::Destroy();
        korv::ModuleBase::Register<Inventory>();
        korv::Serialization::RegisterType<Inventory>();
        auto data = std::make_shared<korv::ProfileData>();
        data->Id = "player";
        Inventory inventory;
        inventory.experience = 5000;
        data->Set("Inventory", korv::Serialization::Serialize(inventory));
        profile.SetAsGlobal();
        profile.LoadFromServer(data);
        Inventory::InstanceReadonly().CurrencyOf(tamrows::configs::CurrencyType::Money).count = 5000;
        ResourceFakeSystem::CreateSystem();
        ResourceFakeSystem::Instance()->Init();
        for (int i = 0; i < 100; ++i) stacks.push_back(Kind(i));
        for (int r = 0; r < 20; ++r) {
            std::vector<ItemStack> reserved;
            // Ten consecutive kinds give kinds r % 4 and (r + 1) % 4 three entries each and the
            // other two kinds two. Over 20 reservations that evens out to 50 entries per kind, so
            // money has 50 * 3 = 150 reserved.
            for (int i = 0; i < 10; ++i) reserved.push_back(Kind(r + i));
            fakes.push_back(std::make_unique<ResourceFake>(reserved));
        }
    }
    ~World() {
        // Runs in the destructor's body, while the profile member still exists; members are
        // destroyed after it.
        for (auto& fake : fakes) fake->Dispose();
        korv::Profile::SetCurrent(nullptr);
    }
    static ItemStack Kind(int i) {
        switch (i % 4) {
            case 0: return ItemStack::Money(3);
            case 1: return ItemStack::WebTokens(2);
            case 2: return ItemStack::Experience(4);
            default: return ItemStack::Cash(1);
        }
    }

    korv::ClientProfile profile;
    std::vector<ItemStack> stacks;
    std::vector<std::unique_ptr<ResourceFake>> fakes;
};

// The displayed amounts of 100 stacks through the reservation system.
void BM_GetAmountOf100StacksWith20Reservations(benchmark::State& state) {
    World world;
    const ResourceFakeSystem& system = *ResourceFakeSystem::Instance();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const ItemStack& stack : world.stacks) sum += system.GetAmount(stack);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GetAmountOf100StacksWith20Reservations);

// The same sums as a plain loop over the same reserved arrays.
void BM_PlainLoopOverTheSameArrays(benchmark::State& state) {
    World world;
    const Inventory& inventory = Inventory::InstanceReadonly();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const ItemStack& stack : world.stacks) {
            const std::int32_t count = inventory.Count(stack);
            std::int32_t reserved = 0;
            for (const auto& fake : world.fakes) {
                for (const ItemStack& entry : *fake->resources()) {
                    // 100 stacks against 200 reserved entries make 20,000 comparisons per
                    // iteration.
                    if (entry == stack) reserved += entry.amount;
                }
            }
            // A count below 1 adds 0 whatever is reserved, and a reservation above the count is
            // clamped to 0. A count of 5000 with 150 reserved adds 4850.
            sum += count < 1 ? 0 : std::max(count - reserved, 0);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainLoopOverTheSameArrays);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: reserved_amounts BM_GetAmountOf100StacksWith20Reservations BM_PlainLoopOverTheSameArrays 1.5
