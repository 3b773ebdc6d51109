#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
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
    // to the current player (ABTests::IsAbTestActive of its owner test): sets `config` to it and
    // `group` to the player's group in that test (0 is the control group) and answers true. With
    // none applying, or before the index is built, `config` is null, `group` -1 and the answer
    // false.
    template <class T>
    static bool GetAbTestByType(const T*& config, std::int32_t& group, const korv::GameItemOrComponent* target) {
        config = nullptr;
        group = -1;
        if (const ABTestsData* index = Instance()) {
            for (const T* entry : index->GetAllTestsByType<T>(target)) {
                if (ABTests::IsAbTestActive(entry->owner(), group)) {
                    config = entry;
                    return true;
                }
            }
        }
        return false;
    }
    // The short form: as above, but true only when the first applying entry puts the player in a
    // group of 1 or more; otherwise the config keeps its own values.
    template <class T>
    static bool GetAbTestByType(const T*& config, const korv::GameItemOrComponent* target) {
        std::int32_t group = -1;
        return GetAbTestByType<T>(config, group, target) && group > 0;
    }
    // Every entry of class T registered without a target whose test applies to the current
    // player, with the player's group in it, in registration order (callers use those of group 1
    // or more). Empty before the index is built.
    template <class T>
    static std::vector<std::pair<const T*, std::int32_t>> GetActiveAbTestsByType() {
        std::vector<std::pair<const T*, std::int32_t>> active;
        if (const ABTestsData* index = Instance()) {
            for (const T* entry : index->GetAllTestsByType<T>(nullptr)) {
                std::int32_t group = -1;
                if (ABTests::IsAbTestActive(entry->owner(), group)) active.emplace_back(entry, group);
            }
        }
        return active;
    }
    // Joins the current player's `tests` to the first test of class T registered without a target,
    // manual start allowed (ABTests::TryJoinAbTest); false when there is none or it is not joined
    // now. A null device model is taken from the session information. Inside a request.
    template <class T>
    static bool TryJoinAbTest(ABTests& tests, const std::optional<std::string>& deviceModel) {
        static_assert(std::is_base_of_v<ABTest, T>, "TryJoinAbTest joins a test kind, not an action");
        const ABTestsData* index = Instance();
        return index != nullptr && tests.TryJoinAbTest(index->GetTestByType<T>(nullptr), deviceModel, true);
    }

    // Files the entry under its class and each base class that is still a test or an action.
    void RegisterAbTestType(const IABTestOrAction& element);

private:
    std::map<std::pair<std::type_index, const korv::GameItemOrComponent*>, std::vector<const IABTestOrAction*>> testsByType;
};

}  // namespace tamrows::configs
