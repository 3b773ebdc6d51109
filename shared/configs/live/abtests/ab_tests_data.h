#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "shared/configs/live/abtests/ab_test.h"
#include "shared/profile/ab_tests.h"
#include "shared/profile/system.h"

namespace tamrows::configs {

// The A/B index of the loaded configuration: every test and action by (class, target), under its
// own class and each base class up to ABTest or ABTestAction, in registration order (tests in
// config order, each followed by its actions in container order). Built by the constructor; a new
// instance is made at every (re)initialisation, so the index always belongs to the configuration
// loaded then and never keeps entries of an earlier one. Read-only afterwards.
class ABTestsData : public System<ABTestsData> {
public:
    ABTestsData();
    // Builds the index from these tests (in this order).
    explicit ABTestsData(const std::vector<std::shared_ptr<ABTest>>& tests);

    // The entries of class T (or derived from it) for the target, in registration order; empty
    // when none.
    template <class T>
    std::vector<const T*> GetAllTestsByType(const korv::GameItemOrComponent* targetObject) const {
        std::vector<const T*> result;
        const auto it = testsByType.find({std::type_index(typeid(T)), targetObject});
        if (it == testsByType.end()) return result;
        for (const IABTestOrAction* entry : it->second) {
            if (const auto* typed = dynamic_cast<const T*>(entry)) result.push_back(typed);
        }
        return result;
    }
    // The first of GetAllTestsByType, or null.
    template <class T>
    const T* GetTestByType(const korv::GameItemOrComponent* targetObject) const {
        const auto all = GetAllTestsByType<T>(targetObject);
        return all.empty() ? nullptr : all.front();
    }

    // The first entry of class T for the target (null: the entries without one) whose test applies
    // to the current player (ABTests::IsAbTestActive of its owner test), and the player's group in
    // that test; null and group -1 when none applies or no index is built yet.
    template <class T>
    static const T* GetAbTestByType(const korv::GameItemOrComponent* targetObject, std::int32_t& group) {
        group = -1;
        if (const ABTestsData* index = Instance()) {
            for (const T* entry : index->GetAllTestsByType<T>(targetObject)) {
                if (ABTests::IsAbTestActive(entry->owner(), group)) return entry;
            }
        }
        return nullptr;
    }
    // The short form: that first applying entry when the player's group in it is 1 or more, else
    // null (the config then keeps its own values).
    template <class T>
    static const T* GetAbTestByType(const korv::GameItemOrComponent* targetObject) {
        std::int32_t group = -1;
        const T* entry = GetAbTestByType<T>(targetObject, group);
        return group > 0 ? entry : nullptr;
    }

    // Files the entry under its class and each base class that is still a test or an action.
    void RegisterAbTestType(const IABTestOrAction& element);

private:
    std::map<std::pair<std::type_index, const korv::GameItemOrComponent*>, std::vector<const IABTestOrAction*>> testsByType;
};

}  // namespace tamrows::configs
