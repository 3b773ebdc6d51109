#pragma once

#include <cstdint>

#include "shared/framework/core/config_ids.h"

namespace korv {
class Profile;
}

namespace tamrows {

// What code below the item model (statistics, player facts) reads of the player's inventory. The
// inventory module lives above the config catalog (shared/economy) and implements this
// interface; readers find it through the profile by the module's name, so they never depend on the
// item model. Read-only; the profile's thread.
class IInventoryFacts {
public:
    virtual ~IInventoryFacts() = default;

    // The player's level.
    virtual std::int32_t Level() const = 0;
    // The count of premium currency (Cash) and soft currency (Money).
    virtual std::int32_t cash() const = 0;
    virtual std::int32_t money() const = 0;
    // The Normal energy after accrued regeneration, computed without changing the stored energy
    // (statistics read it on the server alone; a change there would reach the store unseen by the
    // client).
    virtual std::int32_t NormalEnergyCount() const = 0;
    // The count held of the config item with this id (0 when none is held).
    virtual std::int32_t ItemCount(korv::ItemId id) const = 0;

    // The profile's "Inventory" module, taken read-only. Throws KeyNotFoundException when no module
    // of that name is registered and InvalidOperationException when the registered one does not
    // implement this interface.
    static const IInventoryFacts& Of(korv::Profile& profile);
};

}  // namespace tamrows
