/*
 * Registers the A/B test config types, the index system built over them, and the hooks through
 * which the player profile's A/B module reaches the loaded tests. The type descriptions come
 * first; ABTestsData later climbs from class to base through such descriptions when it files each
 * test. The macros at the end instantiate the descriptions that headers declare extern.
 */
#include "shared/configs/catalog/core/detail/area_registration.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/abtests/detail/ab_test_kinds_registration.h"
#include "shared/configs/live/abtests/detail/ab_test_rule_sources.h"
#include "shared/configs/live/abtests/drop_table_ab_test.h"
#include "shared/runtime/config_types.h"
#include "shared/profile/ab_tests.h"
#include "shared/profile/system_registration.h"

namespace tamrows::configs::detail {

// A/B tests, their actions and test kinds.
void RegisterAbTestConfigs(korv::TypeRegistrar& registrar) {
    korv::ConfigTypes configs(registrar, "Tamrows.Shared", "tamrows::configs");
    // The second name spells out tamrows, since the types given a single name rely on the
    // tamrows::configs passed above.
    configs.Type<ABTestGroupSelector>("ABTestGroupSelector", "tamrows::ABTestGroupSelector");
    configs.Type<ABTestGroupSelector::Algorithm>("Algorithm", "tamrows::ABTestGroupSelector::Algorithm").NestedIn<ABTestGroupSelector>();
    configs.Type<ABTestConditionFlags>("ABTestConditionFlags");
    configs.Type<ABTestCondition>("ABTestCondition");
    configs.Type<ABTestStopper>("ABTestStopper");
    configs.Type<ABTestAction>("ABTestAction").Abstract();
    // The template argument is written with its full namespace in the second name, while the first
    // name stays short.
    configs.Type<GameItemContainer<ABTestAction>>("GameItemContainer<ABTestAction>",
                                                  "tamrows::configs::GameItemContainer<tamrows::configs::ABTestAction>")
        .Abstract();
    configs.Type<ABTest>("ABTest").Abstract();
    configs.Type<ABTestDummy>("ABTestDummy");
    configs.Type<ABTestTrigger>("ABTestTrigger");
    configs.Type<DropTableAbTest>("DropTableAbTest");
    RegisterAbTestActions(configs);
    RegisterAbTestKinds(configs);
    RegisterSystem<ABTestsData>(registrar, "ABTestsData", "tamrows::configs::ABTestsData");

    // The profile core's A/B module reads the tests of the loaded configuration.
    ABTests::SetTestSource([] {
        // Reads GameData on each call rather than capturing a list here, so a call after a reload
        // gets the tests loaded by then.
        const auto& tests = GameData::All<ABTest>();
        // A vector of one pointer type does not convert to a vector of another, so a new one is
        // built element by element, in the same order. Each copied pointer shares ownership, which
        // keeps its test alive as long as the caller holds the result.
        return std::vector<std::shared_ptr<const tamrows::ABTest>>(tests.begin(), tests.end());
    });
    InstallAbTestRuleSources();
}

}  // namespace tamrows::configs::detail

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTest)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestAction)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestCondition)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestConditionFlags)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestDummy)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestStopper)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::ABTestTrigger)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::DropTableAbTest)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::GameItemContainer<tamrows::configs::ABTestAction>)
