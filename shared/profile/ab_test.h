#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/framework/core/config_ids.h"

namespace tamrows {

struct ABTestGroup;

// How an A/B test picks a player's group.
struct ABTestGroupSelector {
    enum class Algorithm : std::int32_t {
        // The group is `fixedGroup` for everyone; never stored or stopped.
        FinalFixedGroup = 0,
        // 1 when a seeded random fraction is below `percentage`, else 0.
        PercentageGroup = 1,
        // `fixedGroup`, decided per player at joining.
        FixedGroupKeepOld = 2,
        // A seeded whole number from 0 to groupCount - 1.
        RandomWithinSeveralGroups = 3,
    };
    Algorithm algorithm = Algorithm::FinalFixedGroup;
    std::int32_t fixedGroup = 0;
    float percentage = 0.5f;
    std::int32_t groupCount = 3;

    // The group this selector gives now, drawn from the request's seeded source.
    std::int32_t SelectGroup() const;

    BOOST_DESCRIBE_NESTED_ENUM(Algorithm, FinalFixedGroup, PercentageGroup, FixedGroupKeepOld, RandomWithinSeveralGroups)
    BOOST_DESCRIBE_CLASS(ABTestGroupSelector, (), (algorithm, fixedGroup, percentage, groupCount), (), ())
};

// Stops an A/B test for everyone; a stopped test keeps its records.
class ABTestStopper {
public:
    virtual ~ABTestStopper() = default;
    virtual bool IsStopped() const = 0;
};

// What the profile core reads of an A/B test config: its id, group selector, stopper, manual
// start and start conditions. The configuration model's test class derives from this. Read-only
// after loading.
class ABTest {
public:
    virtual ~ABTest() = default;

    korv::ItemId id{};
    ABTestGroupSelector selector;
    std::shared_ptr<ABTestStopper> stopper;
    // Joined only when asked for by type, never by the login check.
    bool manualStart = false;

    // The test's conditions for a device; true in the base.
    virtual bool CanStart(const std::optional<std::string>& deviceModel) const;
    // Writes the selector's group into the record.
    void SelectTestGroup(ABTestGroup& group) const;
};

}  // namespace tamrows
