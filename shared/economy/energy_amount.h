#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/economy/economy_balance.h"

namespace tamrows {

// One energy of the player: the amount at the time `ts` from which regeneration is counted. Every
// read or change first applies the regeneration accrued up to the current game time. Persisted
// inside the inventory; the profile's thread.
class EnergyAmount {
public:
    // The game time from which regeneration is counted.
    korv::Timestamp ts;
    // The energy at `ts`; awards may take it above the config's maximum.
    std::int32_t amount = 0;

    // Applies accrued regeneration: while at or above max, `ts` follows the clock; otherwise whole
    // intervals since `ts` are added (at most up to max), keeping the remainder of the current one.
    // With `mutating`, the restored units not yet reported are sent as one "Restoration" award
    // statistics event and cleared.
    void Collapse(const IEnergyConfig& config, bool mutating);
    // The amount a collapse would give now, leaving the stored state as it is: for readers that
    // only observe (statistics), so that observing never changes what the profile stores.
    std::int32_t CurrentCount(const IEnergyConfig& config) const;
    // The amount now, leaving the stored state as it is (like CurrentCount). A read never writes
    // `ts` or `amount`: the client reads its energy for the screens while the server reads only
    // when a command needs it, so a writing read would make the two stored inventories differ.
    std::int32_t GetCount(const IEnergyConfig& config) const;
    // The same; the next restore time is the accrued start plus restoration while below max,
    // else Timestamp::Null.
    std::int32_t GetCount(const IEnergyConfig& config, korv::Timestamp& nextRestoreTime) const;
    // Below max: fills to max at once and reports the refill as restoration. Else nothing.
    void Restore(const IEnergyConfig& config);
    // Collapses (mutating), then adds the amount without a cap; `after` is the new amount.
    void Award(const IEnergyConfig& config, std::int32_t value, std::int32_t& after);
    // Collapses (mutating); NotEnoughResourcesException for Energy(type, value) when less is held,
    // else subtracts; `after` is the new amount.
    void Spend(const IEnergyConfig& config, std::int32_t value, std::int32_t& after);

    // Restored units not yet reported (kept in memory only).
    std::int32_t pendingRestored() const noexcept { return restored; }

private:
    std::int32_t restored = 0;

    BOOST_DESCRIBE_CLASS(EnergyAmount, (), (ts, amount), (), (restored))
};

// An energy amount paired with its config for reading.
class EnergyWrapper {
public:
    EnergyWrapper(const IEnergyConfig& config, EnergyAmount& amount) : config_(&config), energy(&amount) {}

    const IEnergyConfig& config() const noexcept { return *config_; }
    // The current amount; the stored state is left as it is.
    std::int32_t count() const { return energy->GetCount(*config_); }
    std::int32_t max() const { return config_->max(); }
    std::int32_t GetCount(korv::Timestamp& nextRestoreTime) const { return energy->GetCount(*config_, nextRestoreTime); }
    void Collapse() const { energy->Collapse(*config_, false); }

private:
    const IEnergyConfig* config_;

public:
    EnergyAmount* energy;
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::EnergyAmount> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
