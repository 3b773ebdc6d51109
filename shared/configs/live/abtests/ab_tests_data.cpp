/*
 * Walks the given tests and their actions, filing a pointer to each under its own class and its
 * bases; the typed lookups in the header then read these lists by exact class and target.
 */
#include "shared/configs/live/abtests/ab_tests_data.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::configs {

ABTestsData::ABTestsData() : ABTestsData(GameData::All<ABTest>()) {}

ABTestsData::ABTestsData(const std::vector<std::shared_ptr<ABTest>>& tests) {
    for (const auto& test : tests) {
        if (!test) continue;
        RegisterAbTestType(*test);
        for (const auto& action : test->elements) {
            if (action) RegisterAbTestType(*action);
        }
    }
}

void ABTestsData::RegisterAbTestType(const IABTestOrAction& element) {
    const korv::ConfigType& testType = korv::ConfigType::Of<ABTest>();
    const korv::ConfigType& actionType = korv::ConfigType::Of<ABTestAction>();
    // Starts from the element's dynamic class, not the static type of the reference; a null result
    // files nothing.
    const korv::ConfigType* type = korv::ConfigType::ById(typeid(element));
    for (; type != nullptr && (type->IsA(testType) || type->IsA(actionType)); type = type->base) {
        // Stores a plain pointer, so the index does not keep the tests alive.
        testsByType[{type->id, element.targetObject()}].push_back(&element);
    }
}

}  // namespace tamrows::configs
