#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/core/energy_config.h"
#include "shared/configs/catalog/core/speedup_prices.h"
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
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/economy/economy_balance.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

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
    // icons.currencyIcons at the currency's position; null outside it.
    std::shared_ptr<Icon> GetCurrencyIcon(CurrencyType type) const override;
    std::shared_ptr<Icon> experienceIcon() const override;
    // The icon of the loaded TamrowerBonusData; null without one.
    std::shared_ptr<Icon> tamrowerPointsIcon() const override;

private:
    const GlobalConfigs& configs_;
};

// The game-wide balance: the level table, energy types, icons, currency conversion, purchases,
// device-quality thresholds, award limits and the speed-up price brackets. Exactly one is loaded;
// its Init publishes it as Instance and installs it as the economy's balance, the grantor of the
// one-time awards and the items cache's maximum level; its destruction removes what it installed.
// The rules read the current profile and run on its thread.
class GlobalConfigs : public GameItemSingleton<GlobalConfigs> {
public:
    GlobalConfigs() = default;
    GlobalConfigs(const GlobalConfigs&) = delete;
    GlobalConfigs& operator=(const GlobalConfigs&) = delete;
    // Removes the balance, the award grantor and the maximum level source when this object
    // installed them and no later configuration replaced them.
    ~GlobalConfigs() override;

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
    // The mansion object: the current profile's new-player experience's mansion while one is in
    // effect (the scenes module's currentNpe), else the configured one.
    SceneIdRef GetMansion() const;
    // The node of the new-player step PushNotificationsRequest, after which push permission is
    // requested; null without an experience in effect or without a node for the step.
    static const ExpeditionNode* pushNotificationsRequesting();

    // The level table entry for level (level 0 and below read the first entry); false and an
    // empty record past the table. While the current profile's new-player experience is in effect
    // and has levelsOverrides, that table replaces the configured one.
    bool GetLevelData(std::int32_t level, LevelData& data) const;
    // Whether the player (the inventory's level, read-only) may be offered the subscription.
    bool IsSubscriptionAvailable() const;

    // The cash price of finishing now a timer of the type that ends at `time` (by the profile's
    // clock), and when the shown price first drops (Timestamp::Never when it does not).
    std::int32_t SpeedupCash(SpeedupType type, korv::Timestamp time, korv::Timestamp& speedupCostNextChange) const;
    std::int32_t SpeedupCash(SpeedupType type, korv::Timestamp time) const;
    // The remaining time `cash` removes from a timer of the type; 365 days past the brackets.
    korv::Duration SpeedupTime(SpeedupType type, std::int32_t cash) const;
    // The items that pay the speed-up: count x fixedSpeedupCost when that is 1 or more, else one
    // item per speedupTime of timeLeft (rounded up); ItemStack::None when the type has no item.
    ItemStack GetSpeedupItemCost(SpeedupType type, const ISpeedupable& data, korv::Duration timeLeft, std::int32_t count) const;
    // Charges the speed-up of a timer ending at `end` (source Speedup, tagged with `data`): nothing
    // once it is over; with cash 1 or more, spends all of `cash` (NotEnoughResourcesException for
    // Cash(cash) when the price is higher); with cash 0, NotReadyException with `end`; with a
    // negative cash, spends the item cost for one unit, and refuses with
    // NotEnoughResourcesException when the type cannot be paid with items. Inside a request.
    void Speedup(SpeedupType type, korv::Timestamp end, std::int32_t cash, const ISpeedupable& data) const;

    // The economy's view of this object.
    const IEconomyBalance& balance() const noexcept { return balance_; }
    // The award list of a one-time award, awarded through the inventory (source OneTimeAward);
    // nothing for a position without an entry. Inside a request.
    void GrantOneTimeAward(std::int32_t award) const;

    // Publishes Instance, then installs this object as the economy's balance, the grantor of the
    // one-time awards and the items cache's maximum level (none of them owns this object).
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

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CashToCurrencyConversion)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::GlobalConfigs>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GlobalConfigIcons)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GlobalConfigs)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ImporterBuiltInResources)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::OneTimeAwardInfo)
