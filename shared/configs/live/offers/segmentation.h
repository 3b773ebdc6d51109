#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/live/offers/segmentation_range.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/profile/requirement.h"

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

    // The shared range utilities.
    static const SegmentationRangeInt& IntRange;
    static const SegmentationRangeDuration& DurationRange;

    // Whether the current player passes: the type's test exclusive-or `invert`. Reads the current
    // profile's modules read-only and draws nothing. Throws ArgumentOutOfRangeException for a type
    // outside SegmentationType.
    bool Check() const;
    // What the player lacks for this condition: None when it passes; a level requirement for a
    // level range's lower bound, a time requirement for when an install or last-payment range
    // starts, or the node's completion; Closed otherwise (inverted, other types, unparsable
    // ranges, values already past the range).
    Requirement ToRequirement() const;
    // Whether `type` is one of SegmentationType's values.
    static bool IsKnownType(SegmentationType type) noexcept;

    BOOST_DESCRIBE_CLASS(Segmentation, (), (type, invert, obj, value), (), ())

private:
    // The type's test before `invert`.
    bool CheckBase() const;
    std::string_view text() const noexcept { return value ? std::string_view(*value) : std::string_view(); }
};

// The operations of a list of conditions (an audience).
class SegmentationExtensions {
public:
    // True when every condition passes, tested in order up to the first failure; an empty list
    // passes.
    static bool Check(std::span<const Segmentation> conditions);
    // The combined requirement: the first forever requirement of the list, else its first unmet
    // one, else None.
    static Requirement ToRequirement(std::span<const Segmentation> conditions);
    // Logs an error naming `owner` for every condition whose type is outside SegmentationType, so
    // a broken configuration shows at load rather than as a failing request; true when all are
    // known.
    static bool ReportUnknownTypes(std::span<const Segmentation> conditions, std::string_view owner);
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::Segmentation)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::SegmentationType)
