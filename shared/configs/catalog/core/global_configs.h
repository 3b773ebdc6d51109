#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/core/energy_config.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/events/leaderboard_tier_configuration.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/economy/economy_balance.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

// The timed activities that can be finished early; indexes GlobalConfigs.speedupTypes.
enum class SpeedupType : std::int32_t {
    Invalid = -1,
    Farm = 0,
    Craft = 1,
    OrderboardCooldown = 2,
    Animal = 3,
    ExpeditionCraft = 4,
    PlaneCooldown = 5,
    Party = 6,
    Fireplace = 7,
    GameEvent = 8,
    ResearchStation = 9,
    Trader = 10,
    Respawnable = 11,
};
BOOST_DESCRIBE_ENUM(SpeedupType, Invalid, Farm, Craft, OrderboardCooldown, Animal, ExpeditionCraft, PlaneCooldown, Party, Fireplace,
                    GameEvent, ResearchStation, Trader, Respawnable)

// One cash price bracket: up to `timeLimit` of remaining time, one cash removes `timeForCash`.
// Packed as two 32-bit words in this order.
struct SpeedupDynamicPrice {
    korv::Duration timeLimit;
    korv::Duration timeForCash;
    friend bool operator==(const SpeedupDynamicPrice&, const SpeedupDynamicPrice&) = default;
};
BOOST_DESCRIBE_STRUCT(SpeedupDynamicPrice, (), (timeLimit, timeForCash))

// The speed-up settings of one SpeedupType: the item that can pay it (none: items cannot), the
// time one such item skips, and the brackets that replace the default ones when non-empty.
struct SpeedupTypeInfo {
    std::shared_ptr<ItemData> speedupItem;
    korv::Duration speedupTime;
    std::vector<SpeedupDynamicPrice> overridePrices;
};
BOOST_DESCRIBE_STRUCT(SpeedupTypeInfo, (), (speedupItem, speedupTime, overridePrices))

// Awards each player can claim once, by position in GlobalConfigs.oneTimeAwards.
struct OneTimeAwardInfo {
    std::vector<ItemStack> awards;
};
BOOST_DESCRIBE_STRUCT(OneTimeAwardInfo, (), (awards))

// A name under which the configuration importer resolves a built-in resource.
struct ImporterBuiltInResources {
    std::string name;
    std::shared_ptr<ItemData> item;
};
BOOST_DESCRIBE_STRUCT(ImporterBuiltInResources, (), (name, item))

// The shared icons of the global configs.
struct GlobalConfigIcons {
    // By CurrencyType.
    std::vector<std::shared_ptr<Icon>> currencyIcons;
    std::shared_ptr<Icon> experienceIcon;
    std::shared_ptr<Icon> laborIcon;
    std::shared_ptr<Icon> collectionIcon;
    std::shared_ptr<Icon> energySubIcon;
    std::shared_ptr<Icon> thomasSad;
    std::shared_ptr<Icon> giftIcon;
    AssetReference<Sprite> adsIcon;
    std::shared_ptr<Icon> chestTooltipIcon;
    std::shared_ptr<Icon> completeIcon;
    std::shared_ptr<Icon> ticketIcon;
    std::vector<std::shared_ptr<Icon>> tooltipsIcon;
};
BOOST_DESCRIBE_STRUCT(GlobalConfigIcons, (),
                      (currencyIcons, experienceIcon, laborIcon, collectionIcon, energySubIcon, thomasSad, giftIcon, adsIcon,
                       chestTooltipIcon, completeIcon, ticketIcon, tooltipsIcon))

// How many units of money one cash is worth; Init builds the table by currency type (Cash 1,
// Money `money`).
class CashToCurrencyConversion {
public:
    std::int32_t money = 0;

    // Builds the conversion table from `money`. Configuration initialisation.
    void Init() { conversionRatios = {1, money}; }
    // The entry for the currency (Cash or Money); others are an index error.
    std::int32_t operator[](CurrencyType type) const;

private:
    std::vector<std::int32_t> conversionRatios;

public:
    BOOST_DESCRIBE_CLASS(CashToCurrencyConversion, (), (money), (), ())
};

class GlobalConfigs;

// The economy's view of the global configs (level table, energy types, cash conversion), installed
// with IEconomyBalance::SetCurrent when the configs are initialised. Read-only.
class GlobalConfigsBalance : public IEconomyBalance {
public:
    explicit GlobalConfigsBalance(const GlobalConfigs& configs) : configs_(configs) {}
    bool GetLevelData(std::int32_t level, LevelData& data) const override;
    const IEnergyTypeConfig* GetEnergyType(EnergyType type) const override;
    std::int32_t cashToCurrencyConversion(CurrencyType type) const override;

private:
    const GlobalConfigs& configs_;
};

// The game-wide balance: the level table, energy types, icons, currency conversion, purchases,
// device-quality thresholds, award limits and the speed-up price brackets. Exactly one is loaded;
// its Init publishes it as Instance and installs it as the economy's balance.
class GlobalConfigs : public GameItemSingleton<GlobalConfigs> {
public:
    GlobalConfigs() = default;
    GlobalConfigs(const GlobalConfigs&) = delete;
    GlobalConfigs& operator=(const GlobalConfigs&) = delete;

    std::vector<EnergyConfig> energyTypes;
    GlobalConfigIcons icons;
    // Per CurrencyType: units of that currency one cash is worth.
    std::vector<std::int32_t> cashToCurrencyConversion;
    // The weather and light shown where a scene sets none.
    std::shared_ptr<ScenePreset> defaultWeather;
    std::vector<std::shared_ptr<SimplePurchase>> moneyPackages;
    std::int32_t tosVersion = 0;
    // No rule; changing it changes the configuration's content hash.
    std::int32_t hashChangeEnforcer = 0;
    std::vector<ItemStack> newsAwardLimits;
    std::vector<ItemStack> compensationLimits;
    ItemStack battlePassGoldenItem;
    ItemStack battlePassPremiumItem;
    // Levels granted by a premium ticket.
    std::int32_t battlePassPremiumTicketLevels = 10;
    std::int32_t androidLowQualityRam = 0;
    std::int32_t androidLowQualitySDK = 0;
    Vector2Int androidLowQualityResolution;
    std::int32_t iosLowQualityRam = 0;
    std::int32_t iosLowQualitySDK = 0;
    Vector2Int iosLowQualityResolution;
    std::vector<std::string> lowDevices;
    ItemStack clothingDuplicateDefaultCompensation;
    // The main guide character.
    std::shared_ptr<CharacterData> thomas;
    std::int32_t subscriptionLevel = 0;
    // The node after which the rate-the-game prompt may be shown.
    std::shared_ptr<ENodeRateUs> rateUsShowNode;
    SceneIdRef fieldTutorialFocus;
    bool mayUseYookassaGP = true;
    bool mayUseYookassaSamsung = true;
    bool uploadHsLogs = true;
    LeaderboardTierConfiguration leaderboardTierConfig;
    std::vector<OneTimeAwardInfo> oneTimeAwards;
    std::vector<ImporterBuiltInResources> importerBuiltInResources;
    // Development switch with no rule.
    bool useWindowMockSystem = false;
    // By SpeedupType.
    std::vector<SpeedupTypeInfo> speedupTypes;
    // The default cash price brackets, in ascending timeLimit order.
    std::vector<SpeedupDynamicPrice> speedupPrices;
    std::shared_ptr<FuelProductionData> homeFuelProduction;

    // The configured level table's length.
    std::int32_t maxLevel() const noexcept { return static_cast<std::int32_t>(levels.size()); }
    const std::vector<LevelData>& rawLevels() const noexcept { return levels; }
    // The entry of `speedupTypes` for the type; IndexOutOfRangeException outside it.
    const SpeedupTypeInfo& GetSpeedupInfo(SpeedupType type) const;
    // The type's non-empty overridePrices, else speedupPrices.
    const std::vector<SpeedupDynamicPrice>& GetSpeedupPrices(SpeedupType type) const;
    // The configured mansion object (without the new-player-experience override).
    const SceneIdRef& rawMansion() const noexcept { return mansion; }

    // The configured level table entry for level (level 0 and below read the first entry); false
    // and an empty record past the table.
    bool GetLevelData(std::int32_t level, LevelData& data) const;
    // The economy's view of this object.
    const IEconomyBalance& balance() const noexcept { return balance_; }

    // Publishes Instance, then installs this object as the economy's balance.
    void Init() override;

private:
    // Entry k is level k + 1.
    std::vector<LevelData> levels;
    // The home mansion object.
    SceneIdRef mansion;
    // Run time: the economy's view.
    GlobalConfigsBalance balance_{*this};

public:
    BOOST_DESCRIBE_CLASS(GlobalConfigs, (GameItemSingleton<GlobalConfigs>),
                         (energyTypes, icons, cashToCurrencyConversion, defaultWeather, moneyPackages, tosVersion, hashChangeEnforcer,
                          newsAwardLimits, compensationLimits, battlePassGoldenItem, battlePassPremiumItem,
                          battlePassPremiumTicketLevels, androidLowQualityRam, androidLowQualitySDK, androidLowQualityResolution,
                          iosLowQualityRam, iosLowQualitySDK, iosLowQualityResolution, lowDevices,
                          clothingDuplicateDefaultCompensation, thomas, subscriptionLevel, rateUsShowNode, fieldTutorialFocus, mayUseYookassaGP, mayUseYookassaSamsung, uploadHsLogs, leaderboardTierConfig,
                          oneTimeAwards, importerBuiltInResources, useWindowMockSystem, speedupTypes, speedupPrices,
                          homeFuelProduction),
                         (), (levels, mansion))
};

}  // namespace tamrows::configs
