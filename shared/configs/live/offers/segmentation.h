#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/framework/configloader/data_asset.h"

namespace tamrows::configs {

// Which audience test a segmentation condition makes.
enum class SegmentationType : std::int32_t {
    None = 0,
    PaymentGroupRange = 1,
    SleepingOnly = 2,
    LevelRange = 3,
    TimeAfterInstallRange = 4,
    TimeAfterLastPaymentRange = 5,
    AbTest = 6,
    SumOfRecentPaymentsRange = 7,
    Country = 8,
    OfferSegmentation = 9,
    NodeCompleted = 10,
    PlayerCreatedAfter = 11,
};
BOOST_DESCRIBE_ENUM(SegmentationType, None, PaymentGroupRange, SleepingOnly, LevelRange, TimeAfterInstallRange,
                    TimeAfterLastPaymentRange, AbTest, SumOfRecentPaymentsRange, Country, OfferSegmentation,
                    NodeCompleted, PlayerCreatedAfter)

// One audience condition, stored inline in arrays and copied by value: the test, whether it is
// negated, the config object it reads (an A/B test, an offer segmentation or an expedition node;
// null for the other tests) and its range, list or date text (null reads as empty).
class Segmentation {
public:
    Segmentation() = default;
    Segmentation(SegmentationType type, std::optional<std::string> value, bool invert,
                 std::shared_ptr<korv::DataAsset> obj)
        : type(type), invert(invert), obj(std::move(obj)), value(std::move(value)) {}

    SegmentationType type = SegmentationType::None;
    bool invert = false;
    std::shared_ptr<korv::DataAsset> obj;
    std::optional<std::string> value;

    BOOST_DESCRIBE_CLASS(Segmentation, (), (type, invert, obj, value), (), ())
};

}  // namespace tamrows::configs
