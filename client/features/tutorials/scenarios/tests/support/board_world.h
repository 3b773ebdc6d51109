#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/features/tutorials/scenarios/tests/support/building_scenario_world.h"
#include "client/screens/home/stations/orderboard_screen.h"
#include "engine/render/sprite.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/orderboard.h"
#include "shared/modules/home/orderboard.h"
#include "shared/profile/rng.h"

namespace tamrows::client::testing {

// The board's order source: every new order asks for `next` planks.
class NextOrders final : public configs::OrderboardGenerator {
public:
    bool TryGenerateOrder(tamrows::Orderboard&, std::shared_ptr<Order>& order) const override;
    std::shared_ptr<configs::ItemData> plank;
    std::int32_t next = 0;
};

// The world with the order board (object 3, at the screen centre) whose tap opens the board
// screen: the cards of the Orderboard module (one under the other), the collect button and a close
// button. Orders are sent locally through the module's rule (the request runs on the profile at
// once, then the modules it changed tell their listeners, before the click that sent it has been
// handled, as the client connection's local run does); the board's new orders come from
// NextOrders. Main thread.
class BoardWorld : public BuildingScenarioWorld {
public:
    BoardWorld();
    ~BoardWorld();

    void Hold(std::int32_t planks);
    // An order asking for the planks, paying 10 coins.
    std::shared_ptr<Order> Asking(std::int32_t planks);
    void SetOrders(std::vector<std::shared_ptr<Order>> orders);
    // The cards shown, each taking its own taps.
    std::vector<OrderView*> Cards() { return Spread(screen->orders.Elements(), "Card"); }
    std::size_t Sends() const;
    engine::core::SceneObject& collect() const { return screen->collectButton->Owner(); }

    modules::Orderboard board;
    RNG rng;
    std::shared_ptr<configs::ItemData> plank = configs::testing::MakeItem<configs::ItemData>(0x7511, "plank");
    std::shared_ptr<NextOrders> generator = std::make_shared<NextOrders>();
    std::shared_ptr<configs::OrderboardData> data = configs::testing::MakeItem<configs::OrderboardData>(0x7512, "orderboard");
    std::shared_ptr<engine::render::Sprite> sprite = std::make_shared<engine::render::Sprite>();
    OrderboardScreen* screen = nullptr;
    configs::SceneIdRef orderboard;
};

}  // namespace tamrows::client::testing
