/*
 * Checks the rules that decide whether a device may have ads, then what AdsController does with
 * the verdict. EvaluateAdsGating takes configuration, store, country, device facts and exit
 * history, and sets three separate flags: exit score, device restriction and detail filter.
 * available() holds only when none of them is set. The last test feeds a crash history to a real
 * controller and expects it to swap in the low-device mediator for good.
 */
#include "client/sdk/ads/ads_gating.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/sdk/ads/tests/support/ads_world.h"
#include "client/sdk/ads/low_device_mediator.h"

namespace tamrows::client {
namespace {

using configs::AdsGlobalConfig;
using configs::AppExitReason;
using Restrictions = AdsGlobalConfig::DeviceRestrictions::Restrictions;

// One row of the table: inputs first, then the expected flags in the order exit score,
// restriction, detail filter. The details text is compared exactly, including its commas.
struct GatingCase {
    const char* name;
    float crashScore;
    AdsExitHistory history;
    // Restrictions of the fallback set on Google Play; none: no entry for the store.
    std::vector<Restrictions> restrictions;
    std::vector<std::string> excludeDevices;
    PlatformStore store;
    bool exit, restriction, detail;
    std::string details;
};

TEST(AdsGating, EachBlockByTheTable) {
    // The device under test has 4096 MB and SDK level 30.7. It therefore passes 2048 and 24, fails
    // the 8192 MB of the second entry, and fails level 40 of the third, which is switched off as
    // well.
    const Restrictions enoughMemory{PlatformStore::GooglePlay, true, 2048, 24};
    const Restrictions tooLittleMemory{PlatformStore::GooglePlay, true, 8192, 24};
    const Restrictions disabledLowSdk{PlatformStore::GooglePlay, false, 1024, 40};
    const AdsExitHistory threeCrashes{{AppExitReason::Crash, 3}};
    // The score is count times conversion: 3 × 0.5 = 1.5 reaches 1, while 3 × 0.3 = 0.9 does not.
    // The duplicate row would reach 1.8 if both entries counted, so it proves that only the first
    // does. Details have three comma-separated places, for disabled, memory and SDK level; an
    // empty place keeps its comma, hence ",Low RAM,". All rows but the last use the App Store,
    // where the detail filter is expected to stay silent.
    const GatingCase cases[] = {
        {"three crashes at 0.5 reach the threshold 1", 0.5f, threeCrashes, {}, {}, PlatformStore::AppStore, true, false, false, ""},
        {"three crashes at 0.3 stay below it", 0.3f, threeCrashes, {}, {}, PlatformStore::AppStore, false, false, false, ""},
        {"a reason listed twice counts with its first entry", 0.3f, {{AppExitReason::Crash, 3}, {AppExitReason::Crash, 3}}, {}, {},
         PlatformStore::AppStore, false, false, false, ""},
        {"a reason without a conversion adds nothing", 0.5f, {{AppExitReason::Anr, 9}}, {}, {}, PlatformStore::AppStore, false, false,
         false, ""},
        {"a listed model", 0.f, {}, {enoughMemory}, {"Phone"}, PlatformStore::AppStore, false, true, false, "Device excluded"},
        {"enough memory and SDK level", 0.f, {}, {enoughMemory}, {}, PlatformStore::AppStore, false, false, false, ""},
        {"too little memory alone", 0.f, {}, {tooLittleMemory}, {}, PlatformStore::AppStore, false, true, false, ",Low RAM,"},
        {"disabled and too low an SDK level", 0.f, {}, {disabledLowSdk}, {}, PlatformStore::AppStore, false, true, false,
         "Disabled,,Low SDK"},
        {"the detail filter on Google Play", 0.f, {}, {}, {}, PlatformStore::GooglePlay, false, false, true, ""},
    };
    for (const GatingCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdsGlobalConfig config;
        config.exitInfoScoreConversions = {{AppExitReason::Crash, c.crashScore}};
        AdsGlobalConfig::DeviceRestrictions fallback;
        // Country::Unknown marks the set used when no other names the country, which is the case
        // for Germany here.
        fallback.countries = {Country::Unknown};
        fallback.excludeDevices = c.excludeDevices;
        // The entries speak for the store under test.
        for (Restrictions entry : c.restrictions) {
            entry.platform = c.store;
            fallback.restrictions.push_back(entry);
        }
        config.adsRestrictions = {fallback};
        config.detailedFilter = std::make_shared<configs::AdDeviceFilter>();
        config.detailedFilter->manufacturers = {"Maker"};
        config.detailedFilter->memoryRanges = {{0, 65536}};
        // The key is packed with 30 while the device reports 30.7, so a match needs the fraction
        // cut off; rounding would give 31 and miss.
        config.detailedFilter->rawFilters = {configs::AdDeviceFilter::PackKey(Country::DE, 0, 30, 0)};
        const AdsDeviceFacts device{AdsDevicePlatform::Android, 4096, 30.7f, "Phone", "Maker"};

        const AdsGating gating = EvaluateAdsGating(config, c.store, Country::DE, device, c.history);
        EXPECT_EQ(gating.blockedByExitScore, c.exit);
        EXPECT_EQ(gating.blockedByRestriction, c.restriction);
        EXPECT_EQ(gating.restrictionDetails, c.details);
        EXPECT_EQ(gating.blockedByDetailFilter, c.detail);
        EXPECT_EQ(gating.available(), !c.exit && !c.restriction && !c.detail);
    }
}

// Both sets could apply to Germany, but only its own lists the model "Phone", so a block proves
// that the country's set wins. France falls back to the empty set, and once that is removed it has
// no set left to be blocked by.
TEST(AdsGating, TheCountrysSetGoesFirstAndNoSetAtAllBlocksNothing) {
    AdsGlobalConfig config;
    AdsGlobalConfig::DeviceRestrictions germany, fallback;
    germany.countries = {Country::DE};
    germany.excludeDevices = {"Phone"};
    fallback.countries = {Country::Unknown};
    config.adsRestrictions = {germany, fallback};
    const AdsDeviceFacts device{AdsDevicePlatform::Android, 4096, 30, "Phone", "Maker"};
    EXPECT_TRUE(EvaluateAdsGating(config, PlatformStore::GooglePlay, Country::DE, device, {}).blockedByRestriction);
    EXPECT_FALSE(EvaluateAdsGating(config, PlatformStore::GooglePlay, Country::FR, device, {}).blockedByRestriction)
        << "another country takes the fallback";
    config.adsRestrictions = {germany};
    EXPECT_TRUE(EvaluateAdsGating(config, PlatformStore::GooglePlay, Country::FR, device, {}).available())
        << "neither the country nor a fallback: not blocked";
}

TEST(AdsGating, ABlockedDeviceGetsTheLowDeviceMediatorAndKeepsIt) {
    {
        // The inner scope destroys this world before the next is built. Both use the same folder
        // and the same process-wide services, which the destructor clears, so overlapping worlds
        // would pull them from under each other.
        testing::AdsWorld w;
        EXPECT_EQ(w.controller->ActiveMediator(), "ScriptedMediator");
        EXPECT_EQ(w.mediator->calls, std::vector<std::string>{"init"});
        EXPECT_EQ(w.Events("adActivated"), 2) << "the gating runs for the dummy at creation and for each accepted mediator";
    }
    testing::AdsWorld blocked;
    blocked.config->exitInfoScoreConversions = {{AppExitReason::Crash, 0.5f}};
    // Must come after the world is constructed, because its constructor clears the exit history.
    // Three crashes at 0.5 give 1.5, above the threshold of 1.
    for (int i = 0; i < 3; ++i) AppExitInfoProvider::CheatAddToHistory(client::AppExitReason::Crash);
    auto again = std::make_shared<testing::ScriptedMediator>();
    // A fresh controller runs the gating with the history in place.
    engine::core::SceneObject& object = blocked.world.table().Create("Second controller");
    AdsController& controller = object.Add<AdsController>();
    controller.SetMediator(again);
    blocked.Frames(1);
    EXPECT_EQ(controller.ActiveMediator(), "LowDeviceMediator");
    EXPECT_TRUE(again->calls.empty()) << "the replaced mediator is never initialised";
    // The block is permanent for this controller: even a mediator handed over after the swap does
    // not replace the low-device one.
    controller.SetMediator(std::make_shared<testing::ScriptedMediator>());
    EXPECT_EQ(controller.ActiveMediator(), "LowDeviceMediator") << "a later mediator is ignored";
}

}  // namespace
}  // namespace tamrows::client
