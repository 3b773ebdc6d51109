#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/weighted_item.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/country.h"
#include "shared/economy/binary_search.h"
#include "shared/profile/icon.h"
#include "shared/profile/platform_store.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

// The kind of an abnormal app exit reported by the device.
enum class AppExitReason : std::int32_t {
    Unknown = 0,
    ExitSelf = 1,
    Signaled = 2,
    LowMemory = 3,
    Crash = 4,
    CrashNative = 5,
    Anr = 6,
    InitializationFailure = 7,
    PermissionChange = 8,
    ExcessiveResourceUsage = 9,
    UserRequested = 10,
    UserStopped = 11,
    DependencyDied = 12,
    Other = 13,
    Freezer = 14,
    PackageStateChange = 15,
    PackageUpdated = 16,
    RuntimeAnr = 99,
};
BOOST_DESCRIBE_ENUM(AppExitReason, Unknown, ExitSelf, Signaled, LowMemory, Crash, CrashNative, Anr, InitializationFailure,
                    PermissionChange, ExcessiveResourceUsage, UserRequested, UserStopped, DependencyDied, Other, Freezer,
                    PackageStateChange, PackageUpdated, RuntimeAnr)

// A compact table of blocked device combinations (country, maker, system version, memory band),
// each packed into one 32-bit key.
class AdDeviceFilter {
public:
    // Device maker names; a maker's position is its code.
    std::vector<std::string> manufacturers;
    // Memory bands in megabytes; a band's position is its code.
    std::vector<IntRange> memoryRanges;
    // The blocked combinations as packed keys, ascending.
    std::vector<std::int32_t> rawFilters;

    // The packed key of a combination: bits 24 to 31 the country, 16 to 23 the maker code, 8 to 15
    // the SDK version, 0 to 7 the memory band; each part keeps only its low 8 bits.
    static std::int32_t PackKey(Country country, std::int32_t maker, std::int32_t sdkVersion, std::int32_t band) noexcept;

    // Whether the combination is blocked: false when the maker (exact, case-sensitive) or the
    // memory size (first band holding it, both ends included) is not in the table.
    bool HasMatchingFilter(Country country, std::string_view manufacturer, std::int32_t sdkVersion,
                           std::int32_t memory) const;

    // A memory band text: "a-b" (the '-' after the first character) gives a to b, "a+" (the '+'
    // after the first character) gives a to 2147483647. Throws FormatException "Invalid range
    // value: " + text otherwise, also when a bound is not a decimal integer.
    static IntRange ParseMemRange(std::string_view text);

    // The system SDK levels of an Android major version: 12 gives 31 and 32, above 12 the version
    // + 20, below 12 the version + 19.
    static std::vector<std::int32_t> OsVersionToSdkVersion(std::int32_t osVersion);

    BOOST_DESCRIBE_CLASS(AdDeviceFilter, (), (manufacturers, memoryRanges, rawFilters), (), ())
};

// A rewarded-ad placement: cooldowns, shows per day and rewards.
class AdvertisementData : public GameItem {
public:
    // The placement name given to the ads service.
    std::optional<std::string> placement;
    // The least player level.
    std::int32_t minLevel = 1;
    // How long the placement stays offered once its next show time has come.
    korv::Duration showDuration;
    // The wait after a show, keyed by show count or by player level.
    std::vector<Dependency<korv::Duration>> cooldown;
    // Key cooldown by show count instead of level.
    bool cooldownPerShowCount = false;
    // Shows per day, keyed by player level.
    std::vector<Dependency<std::int32_t>> countPerDay;
    // Offered once only.
    bool showOnce = false;
    // The client asks the player before showing.
    bool needConfirmation = false;
    // A teaser keeps its show time at the module's first update.
    bool isTeaser = false;
    std::vector<WeightedItem<ItemStack>> weightedRewards;
    // One reward per show: the rewards list, in order, fixes the shows per day.
    bool rewardPerShowCount = false;
    // The advertisement module draws one reward by weight.
    bool randomReward = false;
    // The stores where the placement exists.
    PlatformStore enableForStores = static_cast<PlatformStore>(0);
    // The icon while the player owns the ad-skip item.
    std::shared_ptr<Icon> skipAdsIcon;
    // The client unloads the scene on low-memory devices while the ad plays.
    bool unloadScene = false;
    // Extra awards keyed by show count.
    std::vector<GameEventScoreAward> extraRewards;
    // The items of weightedRewards in order (run time, set by Init).
    std::vector<ItemStack> rewards;

    // The base initialisation, then rewards from weightedRewards.
    void Init() override;

    // Shows per day: the number of rewards with rewardPerShowCount, else the countPerDay entry in
    // force for the current player's level (0 when none is).
    std::int32_t GetCountPerDay() const;
    // The wait after a show: with cooldownPerShowCount the entry in force for the placement's show
    // count (its progress in the Advertisement module), else the one for the player's level; zero
    // when none is.
    korv::Duration GetCooldown(std::int32_t showCount) const;
    // skipAdsIcon when the player can skip ads, else the placement's icon.
    std::shared_ptr<Icon> GetIcon() const;
    // The player's store is among enableForStores and the player's level is at least minLevel;
    // false without a current profile.
    bool IsAvailable() const;

    BOOST_DESCRIBE_CLASS(AdvertisementData, (GameItem),
                         (placement, minLevel, showDuration, cooldown, cooldownPerShowCount, countPerDay, showOnce,
                          needConfirmation, isTeaser, weightedRewards, rewardPerShowCount, randomReward, enableForStores,
                          skipAdsIcon, unloadScene, extraRewards),
                         (), ())
};

// The global ads rules: device filters and per-country restrictions, exit-score blocking, the
// ad-skip item, the interstitial placements and time-outs.
class AdsGlobalConfig : public GameItemSingleton<AdsGlobalConfig> {
public:
    // The ad restrictions of a country group; the entry listing Unknown is the default.
    class DeviceRestrictions {
    public:
        // The restriction of one store.
        class Restrictions {
        public:
            PlatformStore platform = static_cast<PlatformStore>(0);
            bool enabled = false;
            std::int32_t minRam = 0;
            // The least system SDK version.
            std::int32_t minSdk = 0;

            BOOST_DESCRIBE_CLASS(Restrictions, (), (platform, enabled, minRam, minSdk), (), ())
        };

        std::vector<Country> countries;
        std::vector<Restrictions> restrictions;
        // Device models without ads.
        std::vector<std::string> excludeDevices;

        // Whether ads may show on the device. An excluded model gives false, "Device excluded";
        // a store without an entry gives true; an entry disabled or above the device's memory or
        // SDK gives false with "Disabled", "Low RAM" and "Low SDK" (each or empty) joined by ",".
        // `details` is empty whenever the answer is true.
        bool IsEnable(PlatformStore store, std::int32_t ram, std::int32_t sdkVersion, std::string_view deviceModel,
                      std::string& details) const;

        BOOST_DESCRIBE_CLASS(DeviceRestrictions, (), (countries, restrictions, excludeDevices), (), ())
    };

    // The score of one kind of abnormal app exit.
    class ExitInfoScoreConversion {
    public:
        AppExitReason reason = AppExitReason::Unknown;
        float score = 0.0f;

        BOOST_DESCRIBE_CLASS(ExitInfoScoreConversion, (), (reason, score), (), ())
    };

    // One entry of the device's exit history: a reason and how often it happened.
    using ExitHistory = std::span<const std::pair<AppExitReason, std::int32_t>>;

    // Checks that an adsRestrictions entry lists Unknown (the default for every other country) and
    // reports the configuration fault otherwise; then publishes the instance.
    void Init() override;

    // The inventory holds at least one adSkipItem; false without one or without a current profile.
    bool CanSkip() const;
    // The ad-skip item's icon when the player can skip ads, else defaultIcon.
    std::shared_ptr<Icon> GetAdsIcon() const;
    // The first adsRestrictions entry listing the country, else the first listing Unknown; null
    // when neither exists (a configuration fault reported at load).
    const DeviceRestrictions* GetDeviceRestrictions(Country country) const;
    // The exit score: score x count over the first pair of each reason that has a conversion
    // (later pairs of a reason are ignored).
    float GetExitScore(ExitHistory history) const;
    // The exit score reaches badExitScoreThreshold.
    bool IsAdBlockedByExitScore(ExitHistory history) const;
    // The counts of every pair (repeats included) whose reason converts to a score above 0.
    std::int32_t GetBadExitsCount(ExitHistory history) const;

    std::shared_ptr<AdDeviceFilter> detailedFilter;
    std::vector<DeviceRestrictions> adsRestrictions;
    std::vector<std::string> adsReduceDevices;
    // Rewarded ads that, watched within showAdsEventDuration of the profile's creation, make the
    // client send its attribution event once.
    std::int32_t showAdsEventCount = 6;
    korv::Duration showAdsEventDuration = korv::Duration::Days(1);
    bool waitForPlayerToInitAds = true;
    std::vector<std::string> excludeNetworks;
    // The ad button icon without the ad-skip item.
    std::shared_ptr<Icon> defaultIcon;
    // The item that lets the player skip ads.
    std::shared_ptr<ItemData> adSkipItem;
    std::int32_t androidLowDeviceRam = 0;
    std::int32_t iosLowDeviceRam = 0;
    std::vector<ExitInfoScoreConversion> exitInfoScoreConversions;
    // The exit score at which ads are blocked.
    float badExitScoreThreshold = 1.0f;
    bool enableUnloadForAndroid = false;
    bool enableUnloadForIos = false;
    std::shared_ptr<DeviceRestrictions> offerwallRestrictions;
    // Accumulated ad revenue in dollars at which the client reports it.
    float sendRevenueStatThreshold = 1.0f;
    bool enableTestSuite = false;
    std::shared_ptr<AdvertisementData> roulettePlacement;
    std::shared_ptr<AdvertisementData> changeLocationInterstitialPlacement;
    std::shared_ptr<AdvertisementData> completeQuestInterstitialPlacement;
    std::shared_ptr<AdvertisementData> dailyBonusInterstitialPlacement;
    std::int32_t maxPaymentGroup = 0;
    // The least time since the last ad before an interstitial.
    korv::Duration rewardVideoTimeout = korv::Duration::Hours(24);
    // The least profile age before interstitials.
    korv::Duration installTimeout = korv::Duration::Days(14);
    // Countries without interstitials.
    std::vector<Country> excludeCountries;

    BOOST_DESCRIBE_CLASS(AdsGlobalConfig, (GameItemSingleton<AdsGlobalConfig>),
                         (detailedFilter, adsRestrictions, adsReduceDevices, showAdsEventCount, showAdsEventDuration,
                          waitForPlayerToInitAds, excludeNetworks, defaultIcon, adSkipItem, androidLowDeviceRam,
                          iosLowDeviceRam, exitInfoScoreConversions, badExitScoreThreshold, enableUnloadForAndroid,
                          enableUnloadForIos, offerwallRestrictions, sendRevenueStatThreshold, enableTestSuite,
                          roulettePlacement, changeLocationInterstitialPlacement, completeQuestInterstitialPlacement,
                          dailyBonusInterstitialPlacement, maxPaymentGroup, rewardVideoTimeout, installTimeout,
                          excludeCountries),
                         (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AdDeviceFilter)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AdsGlobalConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AdsGlobalConfig::DeviceRestrictions)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AdsGlobalConfig::DeviceRestrictions::Restrictions)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AdsGlobalConfig::ExitInfoScoreConversion)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AdvertisementData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AppExitReason)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::AdsGlobalConfig>)
