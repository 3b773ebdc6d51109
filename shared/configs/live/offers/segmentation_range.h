#pragma once

#include <cstdint>
#include <string_view>

#include "shared/framework/core/duration.h"

namespace tamrows::configs {

// Range texts of audience conditions over values of type T: "a" (exactly a), "a+" (a and above,
// up to Max()) and "a-b" (a to b, both inclusive). The text is read as stored, without trimming;
// since the first '-' always splits, negative bounds cannot be written. Stateless and shared.
template <class T>
class SegmentationRangeUtility {
public:
    virtual ~SegmentationRangeUtility() = default;

    // Parses one bound.
    virtual bool TryParse(std::string_view text, T& value) const = 0;
    // The upper bound of an open range.
    virtual T Max() const = 0;
    // a <= b.
    virtual bool LessEqual(const T& a, const T& b) const = 0;

    // The range grammar above; false when a bound does not parse. A lower bound above the upper
    // one gives a range that holds nothing.
    bool TryParseRange(std::string_view range, T& min, T& max) const {
        const std::size_t dash = range.find('-');
        if (dash == std::string_view::npos) {
            if (!range.empty() && range.back() == '+') {
                max = Max();
                return TryParse(range.substr(0, range.size() - 1), min);
            }
            if (!TryParse(range, min)) return false;
            max = min;
            return true;
        }
        return TryParse(range.substr(0, dash), min) && TryParse(range.substr(dash + 1), max);
    }
    // min <= current <= max.
    bool Contains(const T& min, const T& max, const T& current) const {
        return LessEqual(min, current) && LessEqual(current, max);
    }
    // False for a range that does not parse.
    bool Contains(std::string_view range, const T& current) const {
        T min{};
        T max{};
        return TryParseRange(range, min, max) && Contains(min, max, current);
    }
    // True, with `next` = the lower bound, when the range parses and `current` lies below it;
    // otherwise false with `next` = `current`.
    bool TryGetNextInRange(std::string_view range, const T& current, T& next) const {
        next = current;
        T min{};
        T max{};
        if (!TryParseRange(range, min, max) || LessEqual(min, current)) return false;
        next = min;
        return true;
    }
};

// Integer ranges: bounds in the invariant decimal form (surrounding white space and a sign
// allowed); open ranges end at 2147483647.
class SegmentationRangeInt final : public SegmentationRangeUtility<std::int32_t> {
public:
    static const SegmentationRangeInt Instance;

    bool TryParse(std::string_view text, std::int32_t& value) const override;
    std::int32_t Max() const override { return 2147483647; }
    bool LessEqual(const std::int32_t& a, const std::int32_t& b) const override { return a <= b; }
};

// Duration ranges: bounds in the duration text form ("30d", "2h", "15m", "10s"); open ranges
// end at 2147483647 seconds.
class SegmentationRangeDuration final : public SegmentationRangeUtility<korv::Duration> {
public:
    static const SegmentationRangeDuration Instance;

    bool TryParse(std::string_view text, korv::Duration& value) const override {
        return korv::Duration::TryParse(text, value);
    }
    korv::Duration Max() const override { return korv::Duration::Seconds(2147483647); }
    bool LessEqual(const korv::Duration& a, const korv::Duration& b) const override { return a.value <= b.value; }
};

}  // namespace tamrows::configs
