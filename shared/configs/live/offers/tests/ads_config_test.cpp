/*
 * Checks the rules that decide whether ads run for a device, a country, an exit history and a
 * player. Device facts become packed keys looked up in a filter table, country entries give the
 * reasons why ads are off, and exit histories become a score held against a threshold. A placement
 * derives its daily count, cooldown, availability and icon from the player's profile. The
 * placement tests build a ProgressionProfile and change its level, store or inventory between
 * calls, so their expectations depend on the state left by earlier lines.
 */
#include "shared/configs/live/offers/ads_config.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shared/configs/catalog/progression/tests/support/progression_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/tests/support/recording_logger.h"
#include "shared/framework/versioning/version_errors.h"

namespace tamrows::configs {
namespace {

using Restrictions = AdsGlobalConfig::DeviceRestrictions::Restrictions;

constexpr korv::Timestamp kNow{50'000'000};

// Each part of a packed key keeps its low 8 bits: a maker at position 300 packs as 44, a country
// of 236 fills the top byte (a negative key), and the table is searched for the exact key.
TEST(AdDeviceFilterTest, KeysPackLowBytesAndUnknownDevicesAreNeverBlocked) {
    EXPECT_EQ(AdDeviceFilter::PackKey(static_cast<Country>(236), 300, 31, 2),
              static_cast<std::int32_t>(0xEC2C1F02u));
    EXPECT_EQ(AdDeviceFilter::PackKey(static_cast<Country>(1), 2, 3, 4), 0x01020304);

    AdDeviceFilter filter;
    for (int i = 0; i <= 300; ++i) filter.manufacturers.push_back("maker" + std::to_string(i));
    filter.memoryRanges = {{0, 2048}, {2049, 4096}};
    // The last part of a key is the position of a memory band, not an amount: 2048 lies in band 0
    // and 2049 in band 1. The maker also goes in by position, so reordering either list would make
    // stored keys match other devices.
    filter.rawFilters = {AdDeviceFilter::PackKey(static_cast<Country>(236), 300, 31, 0),
                         AdDeviceFilter::PackKey(static_cast<Country>(3), 1, 30, 1)};
    // Keys compare as signed integers, so the key for country 236 is negative and sorts before the
    // one for country 3.
    std::sort(filter.rawFilters.begin(), filter.rawFilters.end());
    const struct {
        Country country;
        const char* maker;
        std::int32_t sdk;
        std::int32_t memory;
        bool blocked;
    } cases[] = {
        {static_cast<Country>(236), "maker300", 31, 2048, true},  // memory at the band's upper bound
        {static_cast<Country>(236), "maker44", 31, 1024, true},   // the same low byte of the maker code
        {static_cast<Country>(236), "maker300", 32, 1024, false},
        {static_cast<Country>(3), "maker1", 30, 2049, true},
        {static_cast<Country>(3), "Maker1", 30, 2049, false},     // makers match case-sensitively
        {static_cast<Country>(3), "maker1", 30, 5000, false},     // no band holds the memory
        {static_cast<Country>(3), "other", 30, 2049, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filter.HasMatchingFilter(c.country, c.maker, c.sdk, c.memory), c.blocked) << c.maker << " " << c.memory;
    }
}

TEST(AdDeviceFilterTest, MemoryRangesParseOrFailWithTheText) {
    const struct {
        const char* text;
        // An open range such as "2048+" takes the largest 32-bit integer as its upper bound, so it
        // needs no special case when an amount is compared.
        IntRange range;
    } parsed[] = {{"2048+", {2048, 2147483647}}, {"1024-2047", {1024, 2047}}, {"0-0", {0, 0}}};
    for (const auto& c : parsed) EXPECT_EQ(AdDeviceFilter::ParseMemRange(c.text), c.range) << c.text;
    // A number needs either a trailing plus or a second number after the dash. A bare "12", a
    // missing side as in "-5" or "5-", and text that is not a number all throw.
    for (const char* text : {"-5", "abc", "", "+", "12", "a-b", "5-"}) {
        try {
            AdDeviceFilter::ParseMemRange(text);
            // Reached only when the parser accepts the text; without this line a missing exception
            // would pass unnoticed.
            ADD_FAILURE() << text;
        } catch (const korv::FormatException& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Invalid range value: ") + text);
        }
    }
}

TEST(AdDeviceFilterTest, AndroidVersionsMapToSdkLevels) {
    // The result is a list because one Android version can cover several SDK levels: 12 gives both
    // 31 and 32, while the other versions here give one each.
    const std::pair<std::int32_t, std::vector<std::int32_t>> cases[] = {
        {12, {31, 32}}, {13, {33}}, {14, {34}}, {11, {30}}, {8, {27}}};
    for (const auto& [version, levels] : cases) EXPECT_EQ(AdDeviceFilter::OsVersionToSdkVersion(version), levels) << version;
}

TEST(AdsGlobalConfigTest, DeviceRestrictionsExplainWhyAdsAreOff) {
    AdsGlobalConfig::DeviceRestrictions rules;
    rules.excludeDevices = {"Pixel 1"};
    // Each entry holds the store, its enabled switch, the minimum RAM and the minimum SDK level.
    // Both minimums are inclusive, so 2000 and 26 pass.
    rules.restrictions = {{PlatformStore::GooglePlay, false, 2000, 26}, {PlatformStore::AppStore, true, 2000, 26}};
    // The details have three fixed slots, for disabled, RAM and SDK, and an unused slot keeps its
    // comma: low RAM alone reads ",Low RAM,". An excluded model is decided first and replaces the
    // slots, even though Google Play is disabled too. When ads are enabled the text is empty,
    // without commas.
    const struct {
        PlatformStore store;
        std::int32_t ram;
        std::int32_t sdk;
        const char* model;
        bool enabled;
        const char* details;
    } cases[] = {
        {PlatformStore::GooglePlay, 4000, 30, "Pixel 1", false, "Device excluded"},
        {PlatformStore::GooglePlay, 4000, 30, "Pixel 7", false, "Disabled,,"},
        {PlatformStore::GooglePlay, 1000, 20, "Pixel 7", false, "Disabled,Low RAM,Low SDK"},
        {PlatformStore::AppStore, 1000, 30, "iPhone", false, ",Low RAM,"},
        {PlatformStore::AppStore, 4000, 20, "iPhone", false, ",,Low SDK"},
        {PlatformStore::AppStore, 2000, 26, "iPhone", true, ""},
        {PlatformStore::Amazon, 0, 0, "Fire", true, ""},  // a store without an entry
    };
    for (const auto& c : cases) {
        // The old text shows that the call overwrites its output even when ads are enabled, so a
        // caller can reuse one string.
        std::string details = "stale";
        EXPECT_EQ(rules.IsEnable(c.store, c.ram, c.sdk, c.model, details), c.enabled) << c.details;
        EXPECT_EQ(details, c.details);
    }
}

TEST(AdsGlobalConfigTest, CountriesTakeTheirEntryElseTheDefaultAndAMissingDefaultIsReported) {
    AdsGlobalConfig ads;
    ads.adsRestrictions.resize(3);
    ads.adsRestrictions[0].countries = {static_cast<Country>(5)};
    ads.adsRestrictions[1].countries = {static_cast<Country>(7), Country::Unknown};
    // Country 7 is listed in two entries and the earlier one wins, so the order of the list
    // matters. Country 11 is in none and gets entry 1, the one that also lists Unknown.
    ads.adsRestrictions[2].countries = {static_cast<Country>(7), static_cast<Country>(9)};
    EXPECT_EQ(ads.GetDeviceRestrictions(static_cast<Country>(5)), &ads.adsRestrictions[0]);
    EXPECT_EQ(ads.GetDeviceRestrictions(static_cast<Country>(7)), &ads.adsRestrictions[1]);
    EXPECT_EQ(ads.GetDeviceRestrictions(static_cast<Country>(9)), &ads.adsRestrictions[2]);
    EXPECT_EQ(ads.GetDeviceRestrictions(static_cast<Country>(11)), &ads.adsRestrictions[1]);

    testing::RecordingLogger logger;
    // The logger lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // default one would delete an object that was not allocated with new.
    std::shared_ptr<korv::ILogger> installed(&logger, [](korv::ILogger*) {});
    korv::Logger::SetCurrent(installed);
    ads.Init();
    EXPECT_TRUE(logger.warnings.empty());
    // Removes the entry that lists Unknown and with it the default. The entry for country 9 moves
    // from position 2 to 1, and pointers taken into the vector earlier must not be used after
    // this.
    ads.adsRestrictions.erase(ads.adsRestrictions.begin() + 1);
    ads.Init();
    ASSERT_EQ(logger.warnings.size(), 1u);
    EXPECT_NE(logger.warnings[0].find("[Ads] "), std::string::npos);
    EXPECT_NE(logger.warnings[0].find("Unknown"), std::string::npos);
    // Without a default an unlisted country gets a null pointer, so callers have to check the
    // result.
    EXPECT_EQ(ads.GetDeviceRestrictions(static_cast<Country>(11)), nullptr);
    EXPECT_EQ(ads.GetDeviceRestrictions(static_cast<Country>(9)), &ads.adsRestrictions[1]);
    // Has to happen before logger goes out of scope, because the shared pointer does not keep it
    // alive.
    korv::Logger::SetCurrent(nullptr);
}

// The first pair of a reason scores, later ones do not; the bad-exit count takes every pair of a
// reason that scores above 0.
TEST(AdsGlobalConfigTest, ExitHistoriesScoreTheFirstPairOfEachReason) {
    AdsGlobalConfig ads;
    ads.exitInfoScoreConversions = {{AppExitReason::Crash, 0.3f}, {AppExitReason::Anr, 0.5f}, {AppExitReason::LowMemory, 0.0f}};
    const std::pair<AppExitReason, std::int32_t> history[] = {
        {AppExitReason::Crash, 2}, {AppExitReason::Anr, 1}, {AppExitReason::Crash, 5}};
    // The score is 2 * 0.3 + 1 * 0.5 = 1.1, as the second Crash pair is left out. The bad-exit
    // count below does include it: 2 + 1 + 5 = 8.
    EXPECT_NEAR(ads.GetExitScore(history), 1.1f, 1e-6f);
    EXPECT_EQ(ads.badExitScoreThreshold, 1.0f);
    EXPECT_TRUE(ads.IsAdBlockedByExitScore(history));
    EXPECT_EQ(ads.GetBadExitsCount(history), 8);

    // LowMemory converts at 0 and Other has no conversion, so neither adds to the score or the
    // count. What remains is 1 * 0.5 = 0.5, below the default threshold of 1.
    const std::pair<AppExitReason, std::int32_t> mild[] = {
        {AppExitReason::Anr, 1}, {AppExitReason::LowMemory, 40}, {AppExitReason::Other, 9}};
    EXPECT_FALSE(ads.IsAdBlockedByExitScore(mild));
    EXPECT_EQ(ads.GetBadExitsCount(mild), 1);
    ads.badExitScoreThreshold = 0.5f;  // reaching the threshold blocks
    EXPECT_TRUE(ads.IsAdBlockedByExitScore(mild));
}

TEST(AdvertisementDataTest, ShowsPerDayAndCooldownsFollowTheirKeys) {
    testing::ProgressionProfile world{kNow};
    world.inventory().level = 7;
    AdvertisementData placement;
    // The entry with the highest key not above the level applies: level 7 passes keys 1 and 5 but
    // not 10, which gives 4 shows.
    placement.countPerDay = {{1, 2}, {5, 4}, {10, 6}};
    placement.cooldown = {{0, korv::Duration::Minutes(5)}, {3, korv::Duration::Minutes(30)}, {6, korv::Duration::Hours(2)}};
    EXPECT_EQ(placement.GetCountPerDay(), 4);
    EXPECT_EQ(placement.GetCooldown(0), korv::Duration::Hours(2));  // by level 7
    // From here the cooldown keys are compared with the show count instead of the level, so 4
    // shows reach key 3 and wait 30 minutes.
    placement.cooldownPerShowCount = true;
    const std::pair<std::int32_t, korv::Duration> byShows[] = {
        {0, korv::Duration::Minutes(5)}, {4, korv::Duration::Minutes(30)}, {9, korv::Duration::Hours(2)}};
    for (const auto& [shows, wait] : byShows) EXPECT_EQ(placement.GetCooldown(shows), wait) << shows;
    // With the lowest key at 1, a count of 0 reaches no entry and the cooldown is zero, so there
    // is no wait.
    placement.cooldown.front().key = 1;
    EXPECT_EQ(placement.GetCooldown(0), korv::Duration{});

    // One reward per show: three rewards allow three shows whatever countPerDay says.
    placement.rewardPerShowCount = true;
    placement.weightedRewards.resize(3);
    placement.Init();
    EXPECT_EQ(placement.GetCountPerDay(), 3);
    // Level 0 lies below the lowest key, 1, so the placement allows no shows at all.
    world.inventory().level = 0;
    placement.rewardPerShowCount = false;
    EXPECT_EQ(placement.GetCountPerDay(), 0);
}

TEST(AdvertisementDataTest, AvailabilityAndIconsFollowTheStoreLevelAndAdSkipItem) {
    testing::ProgressionProfile world{kNow};
    AdvertisementData placement;
    placement.minLevel = 5;
    // The stores are bit flags joined with OR, so one field can enable several. Both the store and
    // the level must fit: Amazon fails at level 9, and Google Play fails at level 4 but passes at
    // exactly 5.
    placement.enableForStores = static_cast<PlatformStore>(static_cast<std::int32_t>(PlatformStore::GooglePlay) |
                                                           static_cast<std::int32_t>(PlatformStore::AppStore));
    const struct {
        PlatformStore store;
        std::int32_t level;
        bool available;
    } cases[] = {{PlatformStore::GooglePlay, 5, true}, {PlatformStore::AppStore, 9, true},
                 {PlatformStore::GooglePlay, 4, false}, {PlatformStore::Amazon, 9, false}};
    for (const auto& c : cases) {
        world.status().pstore = c.store;
        world.inventory().level = c.level;
        EXPECT_EQ(placement.IsAvailable(), c.available) << c.level;
    }

    AdsGlobalConfig ads;
    ads.adsRestrictions.resize(1);
    ads.adsRestrictions[0].countries = {Country::Unknown};
    ads.defaultIcon = std::make_shared<Icon>();
    ads.adSkipItem = testing::MakeItem<ItemData>(61, "ad_skip");
    ads.adSkipItem->icon = std::make_shared<Icon>();
    // The inventory counts only loaded items.
    const testing::LoadedConfigs configs{{ads.adSkipItem}};
    ads.Init();
    // Each icon is a separate object, so comparing pointers tells which one was chosen.
    placement.icon = std::make_shared<Icon>();
    placement.skipAdsIcon = std::make_shared<Icon>();
    EXPECT_FALSE(ads.CanSkip());
    EXPECT_EQ(ads.GetAdsIcon(), ads.defaultIcon);
    EXPECT_EQ(placement.GetIcon(), placement.icon);
    // One skip item is enough to switch all three results. The placement is never handed ads or
    // the inventory directly, yet its icon changes as well.
    world.inventory().RawAdd(ads.adSkipItem, 1);
    EXPECT_TRUE(ads.CanSkip());
    EXPECT_EQ(ads.GetAdsIcon(), ads.adSkipItem->icon);
    EXPECT_EQ(placement.GetIcon(), placement.skipAdsIcon);
}

}  // namespace
}  // namespace tamrows::configs
