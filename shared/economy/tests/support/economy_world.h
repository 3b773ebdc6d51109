#pragma once

// A small game for the economy tests: loaded item configs, a balance, the modules the statistics
// read, and a server profile whose request scopes collect the statistics sent inside them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/service_provider.h"
#include "shared/runtime/server_profile.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/economy/economy_balance.h"
#include "shared/contracts/event_data_models.h"
#include "shared/economy/inventory.h"
#include "shared/profile/stat_event_old.h"

namespace tamrows::testing {

// One energy type's settings (no subscription variant).
class TestEnergyConfig final : public IEnergyTypeConfig {
public:
    TestEnergyConfig(configs::EnergyType type, std::int32_t max, korv::Duration restoration, std::int32_t forCash)
        : type_(type), max_(max), restoration_(restoration), forCash_(forCash) {}
    std::int32_t max() const override { return max_; }
    korv::Duration restoration() const override { return restoration_; }
    configs::EnergyType type() const override { return type_; }
    const IEnergyConfig& GetEnergyConfig(bool) const override { return *this; }
    std::int32_t energyForCash() const override { return forCash_; }

private:
    configs::EnergyType type_;
    std::int32_t max_;
    korv::Duration restoration_;
    std::int32_t forCash_;
};

// Levels 2 and 3 need 100 and 200 experience; Normal energy: max 20, one unit per 5 minutes;
// 100 Money or 1 Cash per premium unit; 10 energy per premium unit.
class TestBalance final : public IEconomyBalance {
public:
    std::map<std::int32_t, LevelData> levels{{2, {100, {}}}, {3, {200, {}}}};
    TestEnergyConfig normal{configs::EnergyType::Normal, 20, korv::Duration::Minutes(5), 10};
    TestEnergyConfig secondary{configs::EnergyType::Secondary, 5, korv::Duration::Minutes(60), 2};

    bool GetLevelData(std::int32_t level, LevelData& data) const override {
        const auto found = levels.find(level);
        data = found == levels.end() ? LevelData() : found->second;
        return found != levels.end();
    }
    const IEnergyTypeConfig* GetEnergyType(configs::EnergyType type) const override {
        return type == configs::EnergyType::Normal ? &normal : &secondary;
    }
    std::int32_t cashToCurrencyConversion(configs::CurrencyType type) const override {
        return type == configs::CurrencyType::Money ? 100 : 1;
    }
};

class EconomyWorld {
public:
    EconomyWorld();
    ~EconomyWorld();

    // Item A (id 1, cash cost 1.5, sells for 3), item B (id 2), a chest (id 10) giving 2 A, a package
    // (id 11) holding 3 A.
    std::shared_ptr<configs::ItemData> itemA, itemB;
    std::shared_ptr<configs::FixedChest> chest;
    std::shared_ptr<configs::PackageItem> package;
    std::shared_ptr<TestBalance> balance = std::make_shared<TestBalance>();

    // Runs the body inside a saving request scope at the game time; returns the flat statistics
    // records the body sent and keeps their event-service records in lastEventRecords.
    std::vector<std::shared_ptr<const StatEventOld>> InScope(std::int32_t time, const std::function<void()>& body);
    // The event-service records of the last InScope, in the order sent.
    std::vector<std::shared_ptr<const quarnel::ulmo::UlmoAnalyticEventModel>> lastEventRecords;
    Inventory& inventory() { return profile->GetModule<Inventory>(true); }

    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    std::shared_ptr<korv::ServiceCollection> services = std::make_shared<korv::ServiceCollection>();
    std::shared_ptr<korv::ServerProfile> profile;
    std::shared_ptr<korv::SharedLogicBase> shared;
};

}  // namespace tamrows::testing
