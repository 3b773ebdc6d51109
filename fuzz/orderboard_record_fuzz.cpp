// Feeds arbitrary bytes as a stored Orderboard module and as the payloads of its requests, against
// loaded order-board settings: reading never crashes and raises only the system's exceptions, the
// order queries answer for every order read, a slot index from a request is refused by the checked
// access unless it names a slot, and a module that was read writes the same bytes again once it has
// been read back.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/support/module_record.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/orderboard.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/home/orderboard.h"

namespace {

using tamrows::Order;
using tamrows::configs::OrderboardData;
using tamrows::configs::RegularOrderGenerator;
using tamrows::modules::Orderboard;

struct World {
    World() {
        tamrows::fuzzing::StartSharedLogicQuietly();
        board = tamrows::configs::testing::MakeItem<OrderboardData>(0x100, "board");
        board->elements = {tamrows::configs::testing::MakeComponent<RegularOrderGenerator>(1, "regular"),
                           tamrows::configs::testing::MakeComponent<RegularOrderGenerator>(2, "special")};
        board->specialGenerator = board->elements[1];
        configs = std::make_unique<tamrows::configs::testing::LoadedConfigs>(
            std::vector<std::shared_ptr<korv::GameItemBase>>{board});
    }
    std::shared_ptr<OrderboardData> board;
    std::unique_ptr<tamrows::configs::testing::LoadedConfigs> configs;
};

// The checked access answers the slot or refuses with the system's exceptions.
void Access(Orderboard& module, std::int32_t id) {
    const std::size_t size = module.GetOrders().size();
    try {
        (void)module.OrderAt(id);
        if (id < 0 || static_cast<std::size_t>(id) >= size) std::abort();
    } catch (const korv::IndexOutOfRangeException&) {
        if (id >= 0 && static_cast<std::size_t>(id) < size) std::abort();
    } catch (const korv::NullReferenceException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::span<const std::uint8_t> input(data, size);

    Orderboard module;
    if (tamrows::fuzzing::TryRead(input, module)) {
        for (const auto& order : module.Slots()) {
            if (!order) continue;
            (void)order->type();
            (void)order->GetClientAwards();
            (void)order->RequirementsEquals(*order);
            (void)OrderboardData::HasSameOrder(module, *order);
        }
        tamrows::fuzzing::RequireStableWrite(module);
    }

    Orderboard::CollectOrder collect;
    if (tamrows::fuzzing::TryRead(input, collect)) Access(module, collect.id);
    Orderboard::SpeedupCooldown speedup;
    if (tamrows::fuzzing::TryRead(input, speedup)) Access(module, speedup.id);
    return 0;
}
