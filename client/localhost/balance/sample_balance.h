#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/extended/game_item_base.h"
#include "shared/profile/economy/economy_balance.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

// The experience a level needs and what reaching it awards.
struct SampleLevel {
    std::int32_t level = 0;
    std::int32_t needExp = 0;
    std::vector<configs::ItemStack> awards;
    BOOST_DESCRIBE_CLASS(SampleLevel, (), (level, needExp, awards), (), ())
};

// What one one-time award gives (indexed by the award's number).
struct SampleOneTimeAward {
    std::vector<configs::ItemStack> awards;
    BOOST_DESCRIBE_CLASS(SampleOneTimeAward, (), (awards), (), ())
};

// One energy type's regeneration cap, time per unit and price.
class SampleEnergyType final : public IEnergyTypeConfig {
public:
    configs::EnergyType energyType = configs::EnergyType::Normal;
    std::int32_t maxEnergy = 0;
    std::int32_t restorationSeconds = 1;
    std::int32_t energyPerCash = 1;

    std::int32_t max() const override { return maxEnergy; }
    korv::Duration restoration() const override { return korv::Duration(restorationSeconds); }
    configs::EnergyType type() const override { return energyType; }
    const IEnergyConfig& GetEnergyConfig(bool) const override { return *this; }
    std::int32_t energyForCash() const override { return energyPerCash; }

    BOOST_DESCRIBE_CLASS(SampleEnergyType, (), (energyType, maxEnergy, restorationSeconds, energyPerCash), (), ())
};

// The sample content's economy balance: the level table, the energy types, the currency
// conversion rates and the global one-time award list. It installs itself as the economy's balance
// and as the grantor of one-time awards when the configuration is initialised; the config
// provider keeps it alive for the process.
class SampleBalance final : public korv::GameItemBase, public IEconomyBalance {
public:
    std::vector<SampleLevel> levels;
    std::vector<SampleEnergyType> energyTypes;
    std::int32_t cashToMoney = 1;
    std::int32_t cashToWebTokens = 1;
    std::vector<SampleOneTimeAward> oneTimeAwards;

    // Uninstalls this balance and its one-time awards when they are still installed, so nothing
    // refers to a balance whose configuration was disposed.
    ~SampleBalance() override;

    // Installs this balance (IEconomyBalance::SetCurrent) and its one-time awards
    // (ProfileExtra::SetAwardGranter).
    void Init() override;
    // Awards the list entry of the award's number through the inventory (source OneTimeAward); an
    // award without an entry gives nothing.
    void GrantOneTimeAward(std::int32_t award) const;

    bool GetLevelData(std::int32_t level, LevelData& data) const override;
    const IEnergyTypeConfig* GetEnergyType(configs::EnergyType type) const override;
    std::int32_t cashToCurrencyConversion(configs::CurrencyType type) const override;

    BOOST_DESCRIBE_CLASS(SampleBalance, (korv::GameItemBase), (levels, energyTypes, cashToMoney, cashToWebTokens, oneTimeAwards), (), ())
};

// Registers the library "Tamrows.LocalContent" with its config classes, filed in the config type
// table under "tamrows.client.SampleBalance, Tamrows.LocalContent" and friends. From the start-up
// path of the host and of the config tool, before the pass runs.
void RegisterSampleBalanceLibrary();

}  // namespace tamrows::client
