/*
 * Serves lookups in the loaded game-wide balance and plugs that balance into the economy, the
 * profile and the items cache. Init makes the connections and the destructor undoes them; in
 * between, GlobalConfigsBalance reads the configuration through a reference and holds no copy.
 * Level and mansion lookups depend on the new-player experience in effect, so the same call can
 * answer differently as that changes. A currency or speed-up type outside its table throws in the
 * configuration classes, while the balance view answers null or 0.
 */
#include "shared/configs/catalog/core/global_configs.h"

#include <string>

#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/configs/catalog/world/detail/loaded_instance.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/inventory.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/profile_extra.h"

namespace tamrows::configs {

std::int32_t CashToCurrencyConversion::operator[](CurrencyType type) const {
    // Casting through uint32 turns a negative type into a huge index, so the one upper bound check
    // covers both ends. With money 50 the table is {1, 50}: position 1 gives 50 and position 2
    // throws, as does any position before Init has filled the table.
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(type));
    if (index >= conversionRatios.size()) {
        throw korv::IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    return conversionRatios[index];
}

bool GlobalConfigsBalance::GetLevelData(std::int32_t level, LevelData& data) const {
    return configs_.GetLevelData(level, data);
}

const IEnergyTypeConfig* GlobalConfigsBalance::GetEnergyType(EnergyType type) const {
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(type));
    return index < configs_.energyTypes.size() ? &configs_.energyTypes[index].AsEnergyType() : nullptr;
}

std::int32_t GlobalConfigsBalance::cashToCurrencyConversion(CurrencyType type) const {
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(type));
    return index < configs_.cashToCurrencyConversion.size() ? configs_.cashToCurrencyConversion[index] : 0;
}

std::shared_ptr<Icon> GlobalConfigsBalance::GetCurrencyIcon(CurrencyType type) const {
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(type));
    const auto& icons = configs_.icons.currencyIcons;
    return index < icons.size() ? icons[index] : nullptr;
}

std::shared_ptr<Icon> GlobalConfigsBalance::experienceIcon() const { return configs_.icons.experienceIcon; }

std::shared_ptr<Icon> GlobalConfigsBalance::tamrowerPointsIcon() const {
    const auto programme = detail::LastLoaded<TamrowerBonusData>();
    return programme ? programme->icon : nullptr;
}

GlobalConfigs::~GlobalConfigs() {
    // The address check leaves a later configuration's hooks alone: once another balance is
    // current, none of the three is cleared. Both hooks capture this object, so they have to go
    // with it while it is still the installed one.
    if (IEconomyBalance::Installed() && &IEconomyBalance::Current() == &balance_) {
        IEconomyBalance::SetCurrent(nullptr);
        ProfileExtra::SetAwardGranter(nullptr);
        ItemsMap::maxLevelSource = nullptr;
    }
}

bool GlobalConfigs::IsSubscriptionAvailable() const { return Inventory::InstanceReadonly().level >= subscriptionLevel; }

void GlobalConfigs::GrantOneTimeAward(std::int32_t award) const {
    if (award < 0 || static_cast<std::size_t>(award) >= oneTimeAwards.size()) return;
    TransactionInfo(&TransactionSource::OneTimeAward, award).Award(oneTimeAwards[static_cast<std::size_t>(award)].awards);
}

const SpeedupTypeInfo& GlobalConfigs::GetSpeedupInfo(SpeedupType type) const {
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(type));
    if (index >= speedupTypes.size()) {
        throw korv::IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    return speedupTypes[index];
}

const std::vector<SpeedupDynamicPrice>& GlobalConfigs::GetSpeedupPrices(SpeedupType type) const {
    // The type is looked up before the price fallback, so a type without an entry throws even
    // though default brackets exist.
    const SpeedupTypeInfo& info = GetSpeedupInfo(type);
    return info.overridePrices.empty() ? speedupPrices : info.overridePrices;
}

bool GlobalConfigs::GetLevelData(std::int32_t level, LevelData& data) const {
    std::shared_ptr<NewPlayerExperienceConfig> npe;
    const bool overridden = NewPlayerExperienceConfig::IsNewPlayerExperienceActive(npe) && !npe->levelsOverrides.empty();
    // The local npe keeps the overrides alive for as long as table refers to them.
    const std::vector<LevelData>& table = overridden ? npe->levelsOverrides : levels;
    // The subtraction is done in 64 bits because the lowest 32-bit level minus 1 would overflow.
    // In a table of 5, level 3 reads index 2, level 6 gives index 5 and fails, and level 0 gives
    // -1, which is read as 0.
    const std::int64_t index = static_cast<std::int64_t>(level) - 1;
    // An empty table has no first entry for level 0 and below to read.
    if (index >= static_cast<std::int64_t>(table.size()) || table.empty()) {
        data = LevelData{};
        return false;
    }
    data = table[static_cast<std::size_t>(index < 0 ? 0 : index)];
    return true;
}

const ExpeditionNode* GlobalConfigs::pushNotificationsRequesting() {
    return Requirement::GetNpeExpeditionNode(NewPlayerExperienceProgression::PushNotificationsRequest);
}

SceneIdRef GlobalConfigs::GetMansion() const {
    std::shared_ptr<NewPlayerExperienceConfig> npe;
    return NewPlayerExperienceConfig::IsNewPlayerExperienceActive(npe) ? npe->mansion : mansion;
}

void GlobalConfigs::Init() {
    GameItemSingleton<GlobalConfigs>::Init();
    // The loaded configuration owns this object; what is installed only refers to it, and the
    // destructor removes it, so a disposed configuration is never reached through them.
    IEconomyBalance::SetCurrent(std::shared_ptr<const IEconomyBalance>(std::shared_ptr<void>(), &balance_));
    ProfileExtra::SetAwardGranter([this](OneTimeAward award) { GrantOneTimeAward(static_cast<std::int32_t>(award)); });
    // Evaluated on each call, and counts the configured table even while GetLevelData reads an
    // override of another length.
    ItemsMap::maxLevelSource = [this] { return maxLevel(); };
}

}  // namespace tamrows::configs
