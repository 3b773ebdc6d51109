#pragma once

#include <memory>
#include <vector>

namespace korv {
class Profile;
}

namespace tamrows {
class Order;
}

namespace tamrows::configs {

// What the quest-order rules ask of the player's "Orderboard" module: the orders on the board, in
// board order (an empty slot is null), which the rules may fill. The module sits above the
// configuration model and implements this interface; rules find it through the profile by the
// module's name. The profile's thread, inside requests or display.
class IOrderboardFacts {
public:
    virtual ~IOrderboardFacts() = default;

    // The board's orders, in board order (the module's `orders`; the verb form, since the module
    // keeps the field under that name).
    virtual std::vector<std::shared_ptr<Order>>& GetOrders() = 0;

    // The current profile's module taken read-only or for writing (marked changed), as these
    // facts; null without a current profile, without a module of that name, or when it does not
    // provide them (the player then has no board).
    static IOrderboardFacts* Current(bool readOnly = true);
};

}  // namespace tamrows::configs
