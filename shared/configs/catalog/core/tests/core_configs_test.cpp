/*
 * Checks the core configs on three levels: the defaults of newly constructed objects, a few rules
 * computed from their fields, and loading from packed bytes. The loading tests share a fixture
 * that registers the game types, packs one object with a single field set, and finds that object
 * again in the result. They build their input with the config builder at run time, so no data file
 * is needed. Two of the three loading scenarios expect the loader to refuse the input with a
 * particular error text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/configs/catalog/core/energy_config.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/configs/catalog/core/request_settings.h"
#include "shared/framework/configloader/config_loader.h"
#include "shared/framework/configloader/config_loader_builder.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/startup/shared_logic_registration.h"

namespace tamrows::configs {
namespace {

using Builder = korv::ConfigLoaderBuilder;

TEST(CoreConfigDefaultsTest, NewConfigsCarryTheirDefaults) {
    const GlobalConfigs global;
    const EnergyConfig energy;
    const NotificationConfig notifications;
    const LocalNotificationData notification;
    const SpeculativeRequestConfig::Entry entry;
    const TelemetryConfig telemetry;
    const WebTokensConfig webTokens;
    // Every value is widened to double so that one table can hold integers, durations, floats and
    // flags, with flags written as 1 or 0. Durations are compared by their raw count of seconds,
    // so seven days is 7 * 86400 = 604800.
    const struct {
        const char* name;
        double actual;
        double expected;
    } cases[] = {
        {"GlobalConfigs.battlePassPremiumTicketLevels", static_cast<double>(global.battlePassPremiumTicketLevels), 10},
        {"GlobalConfigs.mayUseYookassaGP", global.mayUseYookassaGP ? 1.0 : 0.0, 1},
        {"GlobalConfigs.mayUseYookassaSamsung", global.mayUseYookassaSamsung ? 1.0 : 0.0, 1},
        {"GlobalConfigs.uploadHsLogs", global.uploadHsLogs ? 1.0 : 0.0, 1},
        {"GlobalConfigs.leaderboardTierConfig.tierCount", static_cast<double>(global.leaderboardTierConfig.tierCount), 3},
        {"GlobalConfigs.leaderboardTierConfig.offlineTimeToFallback", static_cast<double>(global.leaderboardTierConfig.offlineTimeToFallback.value), 7 * 86400},
        {"EnergyConfig.energyForCash", static_cast<double>(energy.energyForCash), 5},
        {"NotificationConfig.maxNotificationsPerDay", static_cast<double>(notifications.maxNotificationsPerDay), 5},
        {"NotificationConfig.maxScheduleDurationMs", static_cast<double>(notifications.maxScheduleDurationMs), 750},
        {"NotificationConfig.minDelayAfterExit", static_cast<double>(notifications.minDelayAfterExit.value), 3600},
        {"LocalNotificationData.countInQueue", static_cast<double>(notification.countInQueue), 1},
        {"LocalNotificationData.maxNotificationPostpone", static_cast<double>(notification.maxNotificationPostpone.value), 86400},
        {"SpeculativeRequestConfig.Entry.allow", entry.allow ? 1.0 : 0.0, 1},
        {"TelemetryConfig.slowResponse_TimeoutSeconds", static_cast<double>(telemetry.slowResponse_TimeoutSeconds), static_cast<double>(0.3f)},
        {"WebTokensConfig.centsPerToken", static_cast<double>(webTokens.centsPerToken), 10},
    };
    // The field name is printed on a mismatch, because the two numbers alone would not tell which
    // default changed.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(CoreConfigRulesTest, LevelTableAndNotificationKeys) {
    EnergyConfig energy;
    // The table is filled through the field's reflected setter, found by name, so a renamed or
    // undescribed field breaks this line first.
    korv::ConfigType::Of<EnergyConfig>().FindField("maxByLevel")->set(&energy, korv::ConfigValueTraits<std::vector<std::int32_t>>::Get({30, 35, 40}));
    const struct {
        std::int32_t level;
        std::int32_t max;
    } levels[] = {{1, 30}, {3, 40}, {10, 40}, {0, 30}};
    for (const auto& c : levels) EXPECT_EQ(energy.MaxAtLevel(c.level), c.max) << "level " << c.level;
    // An empty table has no element to clamp to, and the answer is then 0.
    EXPECT_EQ(EnergyConfig().MaxAtLevel(5), 0);

    LocalNotificationData notification;
    notification.editorName = "energy";
    // Only the number of options matters for the keys: two options give indexes 0 and 1, each with
    // a header key followed by a message key, four in all.
    notification.textOptions.resize(2);
    EXPECT_EQ(notification.GetKeys(), (std::vector<std::string>{"push.local.energy.0.header", "push.local.energy.0.message",
                                                                 "push.local.energy.1.header", "push.local.energy.1.message"}));
    // The same notification is asked twice with only the trigger changed, which shows that the
    // trigger decides whether there is an override at all.
    notification.notificationTrigger = NotificationTrigger::EnergyRestored;
    EXPECT_EQ(notification.AndroidChannelIdOverride(), "energy");
    notification.notificationTrigger = NotificationTrigger::DailyBonus;
    EXPECT_EQ(notification.AndroidChannelIdOverride(), std::nullopt);
}

class CoreConfigLoadTest : public ::testing::Test {
protected:
    // Runs once before the first test of the fixture. The game types are registered before the
    // reflection data is initialized, and the tests below need both to find types and fields.
    static void SetUpTestSuite() {
        RegisterSharedLogic();
        korv::ReflectionInitialization::Initialize();
    }

    // A packed file of one object of `type` whose `field` is set to what `values` emits (one
    // value per object), with the object as the only root.
    static std::vector<std::uint8_t> PackOneField(const korv::ConfigType& type, const korv::ConfigField& field,
                                                  const std::function<Builder::ObjectIndex(Builder&)>& values) {
        Builder builder;
        const Builder::ObjectIndex object = builder.EmitNewObject(type, "object");
        const std::vector<Builder::ObjectIndex> objects{object};
        // The values are emitted after the object and before the instruction that sets the field,
        // since that instruction refers to both by index.
        const Builder::ObjectIndex column = values(builder);
        builder.EmitSetFields(field, builder.EmitObjectsArray(type, objects, false), column);
        // The same object index is used again for the returned array, which is the root that
        // OnlyRoot later opens.
        builder.EmitReturn(builder.EmitObjectsArray(korv::ConfigType::Of<korv::DataAsset>(), objects, false));
        return builder.Bytes();
    }

    template <class T>
    static const T& OnlyRoot(const korv::ConfigLoadResult& loaded) {
        const auto& root = std::get<korv::ConfigArray>(loaded.Root());
        // Calling front() on an empty vector is undefined behaviour, so an empty root is turned
        // into an exception that fails the test with a clear reason.
        if (root.refs.empty()) throw std::out_of_range("the root array is empty");
        // The root holds indexes into the list of loaded objects, not the objects themselves.
        const auto& object = std::get<korv::ConfigObject>(loaded.list[static_cast<std::size_t>(root.refs.front())]);
        // CastTo converts the instance pointer from its loaded type to T before the static_cast.
        // The returned reference points into the load result, which must therefore outlive it.
        return *static_cast<const T*>(object.type->CastTo(object.instance.get(), korv::ConfigType::Of<T>()));
    }
};

TEST_F(CoreConfigLoadTest, TwoSpeedupPricesLoadFromSixteenRawBytes) {
    // Each pair of words is one bracket, limit first: 3600 with 60, then 86400 with 600. Four
    // 32-bit words make the 16 bytes asserted below.
    const std::int32_t words[] = {3600, 60, 86400, 600};
    std::vector<std::uint8_t> raw(sizeof words);
    std::memcpy(raw.data(), words, sizeof words);
    ASSERT_EQ(raw.size(), 16u);
    const korv::ConfigType& type = korv::ConfigType::Of<GlobalConfigs>();
    const korv::ConfigType& price = korv::ConfigType::Of<SpeedupDynamicPrice>();
    const auto bytes = PackOneField(type, *type.FindField("speedupPrices"), [&](Builder& builder) {
        // The two brackets form one raw array, and that array is then wrapped in an outer array of
        // length one, because the column needs one value per object and there is a single object.
        const std::vector<Builder::ObjectIndex> arrays{builder.EmitPrimitiveArray(price, raw, false)};
        return builder.EmitObjectsArray(price.ArrayOf(), arrays, false);
    });
    korv::ConfigLoader loader(bytes);
    const korv::ConfigLoadResult loaded = loader.BuildObjects();
    const auto& prices = OnlyRoot<GlobalConfigs>(loaded).speedupPrices;
    // The size must hold before the elements are indexed, so a mismatch ends the test here.
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices[0], (SpeedupDynamicPrice{korv::Duration(3600), korv::Duration(60)}));
    EXPECT_EQ(prices[1], (SpeedupDynamicPrice{korv::Duration(86400), korv::Duration(600)}));
}

TEST_F(CoreConfigLoadTest, RefusesRunTimeMembersAndUnregisteredTypes) {
    // Members that only initialisation fills are not fields of the packed configuration.
    const struct {
        const korv::ConfigType& type;
        const char* member;
    } runTime[] = {
        {korv::ConfigType::Of<SpeculativeRequestConfig>(), "allowMap"},
        {korv::ConfigType::Of<EnergyConfig>(), "configWithSubscription"},
        {korv::ConfigType::Of<CashToCurrencyConversion>(), "conversionRatios"},
    };
    for (const auto& c : runTime) {
        // The field is described by hand because these members are not among the described fields,
        // so there is no ready description to look up. The name and declaring type identify the
        // member to the loader, while the integer value type only has to agree with the single
        // integer packed below.
        korv::ConfigField member;
        member.name = c.member;
        member.declaringType = &c.type;
        member.raw = true;
        member.valueType = [] { return static_cast<const korv::ConfigType*>(&korv::ConfigType::Of<std::int32_t>()); };
        const auto bytes = PackOneField(c.type, member, [](Builder& builder) {
            const std::int32_t one[] = {1};
            return builder.EmitPrimitiveArray(std::span<const std::int32_t>(one), false);
        });
        korv::ConfigLoader loader(bytes);
        try {
            loader.BuildObjects();
            // Reached only when loading did not throw. The failure is recorded without leaving the
            // loop, so the remaining members are still tried.
            ADD_FAILURE() << c.member << " was accepted";
        } catch (const korv::NotSupportedException& error) {
            // The exact text matters, as the same exception type is also used for an unknown type
            // below. An exception of another type is not caught here and fails the test.
            EXPECT_STREQ(error.what(), "Element is null") << c.member;
        }
    }

    // A type name no library registered.
    const korv::ConfigType& type = korv::ConfigType::Of<GlobalConfigs>();
    // The field itself is a valid one this time, so the type table given to the loader is what
    // causes the refusal.
    const auto bytes = PackOneField(type, *type.FindField("tosVersion"), [](Builder& builder) {
        const std::int32_t version[] = {3};
        return builder.EmitPrimitiveArray(std::span<const std::int32_t>(version), false);
    });
    // Declared before the loader that is given it, so it is destroyed after that loader.
    const korv::ConfigTypeTable withoutGameTypes;
    korv::ConfigLoader loader(bytes, withoutGameTypes);
    try {
        loader.BuildObjects();
        ADD_FAILURE() << "an unregistered type was accepted";
    } catch (const korv::NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "Type cannot be null");
    }
}

}  // namespace
}  // namespace tamrows::configs
