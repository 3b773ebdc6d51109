#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/icon.h"

namespace tamrows {

// The regeneration settings of one energy type.
class IEnergyConfig {
public:
    virtual ~IEnergyConfig() = default;
    // The regeneration cap.
    virtual std::int32_t max() const = 0;
    // The time to regenerate one unit; positive.
    virtual korv::Duration restoration() const = 0;
    virtual configs::EnergyType type() const = 0;
};

// One entry of the global config's energy types: the settings, their subscription variant and
// the energy bought for one unit of premium currency.
class IEnergyTypeConfig : public IEnergyConfig {
public:
    // The subscription variant when `subscription`, else this config.
    virtual const IEnergyConfig& GetEnergyConfig(bool subscription) const = 0;
    // Energy per unit of premium currency; positive.
    virtual std::int32_t energyForCash() const = 0;
    // The energy type's icon; null when none is configured.
    virtual std::shared_ptr<Icon> icon() const { return nullptr; }
};

// What a level needs and gives.
struct LevelData {
    std::int32_t needExp = 0;
    std::vector<configs::ItemStack> awards;
};
BOOST_DESCRIBE_STRUCT(LevelData, (), (needExp, awards))

// The values of the global balance config that the economy reads. The global config implements it
// and installs itself (SetCurrent) when the configuration is initialised; tests install their own.
// Read-only once installed; the profile's thread.
class IEconomyBalance {
public:
    virtual ~IEconomyBalance() = default;
    // False and an empty record when there is no data for the level.
    virtual bool GetLevelData(std::int32_t level, LevelData& data) const = 0;
    // The entry of the energy types for the type; null when there is none.
    virtual const IEnergyTypeConfig* GetEnergyType(configs::EnergyType type) const = 0;
    // Units of the currency per unit of premium currency; positive for Cash and Money.
    virtual std::int32_t cashToCurrencyConversion(configs::CurrencyType type) const = 0;
    // The shared icon of the currency; null when none is configured.
    virtual std::shared_ptr<Icon> GetCurrencyIcon(configs::CurrencyType) const { return nullptr; }
    // The shared experience icon; null when none is configured.
    virtual std::shared_ptr<Icon> experienceIcon() const { return nullptr; }
    // The icon of TamrowerPoints stacks (the loyalty programme config's own icon); null when none.
    virtual std::shared_ptr<Icon> tamrowerPointsIcon() const { return nullptr; }

    // The installed balance. Throws InvalidOperationException "The economy balance is not
    // installed" when none is.
    static const IEconomyBalance& Current();
    static bool Installed() noexcept;
    // Installs (or, with null, removes) the balance.
    static void SetCurrent(std::shared_ptr<const IEconomyBalance> balance) noexcept;
};

}  // namespace tamrows
