/*
 * Does time arithmetic in whole seconds on 32-bit values: sums and products wrap, divisors of zero
 * and minus one have fixed answers, and scaling by a float truncates. The operators and unit
 * factories rely on the helpers of arithmetic.h and two guarded divisions instead of raw signed
 * operations. Text output goes through one process-wide formatter, replaceable at run time under a
 * mutex, with a plain day-to-second form when none is set. Parsing accepts one number followed by
 * one unit letter.
 */
#include "shared/framework/core/duration.h"

#include <charconv>
#include <limits>
#include <mutex>

#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/timestamp.h"

namespace korv {
namespace {

// Built on first use, so it is ready even when called during the static initialization of another
// source file.
std::mutex& FormatterMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<std::string(Duration)>& Formatter() {
    static std::function<std::string(Duration)> formatter;
    return formatter;
}

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The runtime's integer style: optional surrounding white space and one leading sign.
bool ParseInt32(std::string_view text, std::int32_t& result) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
        // Stops long input before the 64-bit magnitude can overflow. 2147483648 itself passes,
        // since it is valid after a minus sign; without one, the range check below rejects it.
        if (magnitude > 2147483648LL) return false;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) return false;
    result = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

std::int32_t SafeDivide(std::int32_t a, std::int32_t b) noexcept {
    if (b == 0) return 0;
    // INT32_MIN / -1 does not fit in an int32 and is undefined in C++; the wrapping negation
    // returns INT32_MIN.
    if (b == -1) return WrapNeg(a);
    return a / b;
}

std::int32_t SafeRemainder(std::int32_t a, std::int32_t b) noexcept {
    if (b == 0) return a;
    // INT32_MIN % -1 is undefined as well, though the remainder by -1 is mathematically 0.
    if (b == -1) return 0;
    return a % b;
}

Duration Duration::Minutes(std::int32_t n) noexcept { return Duration(WrapMul(n, 60)); }
Duration Duration::Hours(std::int32_t n) noexcept { return Duration(WrapMul(n, 3600)); }
Duration Duration::Days(std::int32_t n) noexcept { return Duration(WrapMul(n, 86400)); }

std::int32_t Duration::DivideRoundUp(std::int32_t b) const noexcept {
    if (value <= 0) return 0;
    // For a positive b, 6 by 3 gives 5 / 3 + 1 = 2 and 7 by 3 gives 6 / 3 + 1 = 3.
    return WrapAdd(SafeDivide(value - 1, b), 1);
}

Duration Duration::ClampFromNow(Timestamp maxTime) const noexcept {
    // The clock is read once, so the comparison and the difference use the same instant.
    const Timestamp now = Timestamp::Now();
    if (now + *this > maxTime) {
        return maxTime - now;
    }
    return *this;
}

Duration Duration::Lerp(Duration a, Duration b, float p) noexcept {
    // Each product is truncated to whole seconds before the sum: 3 and 5 at 0.5 give 1 + 2 = 3.
    return ((1.0f - p) * a) + (b * p);
}

std::string Duration::ToString() const {
    std::function<std::string(Duration)> formatter;
    {
        // Only the copy is made under the lock. The formatter runs after its release, so it may
        // itself call ToString or SetFormatter without deadlock.
        std::lock_guard lock(FormatterMutex());
        formatter = Formatter();
    }
    return formatter ? formatter(*this) : PlainText(*this);
}

void Duration::SetFormatter(std::function<std::string(Duration)> formatter) {
    std::lock_guard lock(FormatterMutex());
    Formatter() = std::move(formatter);
}

std::string Duration::PlainText(Duration duration) {
    // Widened to 64 bits so that negating INT32_MIN below cannot overflow.
    std::int64_t rest = duration.value;
    std::string text;
    if (rest < 0) {
        text = "-";
        rest = -rest;
    }
    const std::pair<std::int64_t, char> units[] = {{86400, 'd'}, {3600, 'h'}, {60, 'm'}, {1, 's'}};
    bool first = true;
    for (const auto& [size, letter] : units) {
        const std::int64_t count = rest / size;
        rest %= size;
        // Units with a zero count are left out: 86460 gives "1d 1m", and a zero duration gives
        // empty text.
        if (count == 0) continue;
        if (!first) text += ' ';
        text += std::to_string(count);
        text += letter;
        first = false;
    }
    return first ? std::string() : text;
}

bool Duration::TryParse(std::string_view text, Duration& result) {
    result = Zero;
    if (text.empty()) return false;
    std::int32_t number = 0;
    // The last character is the unit and the rest is the number, so "5 m" is accepted and a lone
    // "d" fails.
    if (!ParseInt32(text.substr(0, text.size() - 1), number)) return false;
    std::int32_t multiplier = 0;
    switch (text.back()) {
        case 'd': case 'D': multiplier = 86400; break;
        case 'h': case 'H': multiplier = 3600; break;
        case 'm': case 'M': multiplier = 60; break;
        case 's': case 'S': multiplier = 1; break;
        default: return false;
    }
    // Large counts wrap instead of failing: "25000d" is 2160000000 seconds and becomes
    // -2134967296.
    result = Duration(WrapMul(number, multiplier));
    return true;
}

Duration operator+(Duration a, Duration b) noexcept { return Duration(WrapAdd(a.value, b.value)); }
Duration operator-(Duration a, Duration b) noexcept { return Duration(WrapSub(a.value, b.value)); }
Duration operator-(Duration a) noexcept { return Duration(WrapNeg(a.value)); }
Duration operator*(Duration a, std::int32_t b) noexcept { return Duration(WrapMul(a.value, b)); }
Duration operator*(std::int32_t a, Duration b) noexcept { return Duration(WrapMul(a, b.value)); }
Duration operator*(Duration a, float b) noexcept {
    const float product = static_cast<float>(a.value) * b;
    // NaN and products outside the int32 range become INT32_MIN.
    return Duration(TruncToInt32(product));
}
Duration operator*(float a, Duration b) noexcept { return b * a; }
std::int32_t operator/(Duration a, Duration b) noexcept {
    // Counts how many whole b fit into a, with nothing fitting into a zero or negative duration.
    if (a.value <= 0) return 0;
    return SafeDivide(a.value, b.value);
}
Duration operator/(Duration a, std::int32_t b) noexcept { return Duration(SafeDivide(a.value, b)); }
Duration operator%(Duration a, Duration b) noexcept { return Duration(SafeRemainder(a.value, b.value)); }

}  // namespace korv
