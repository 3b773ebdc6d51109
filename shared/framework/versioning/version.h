#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "shared/framework/versioning/number_text.h"
#include "shared/framework/versioning/version_errors.h"

namespace korv {

namespace detail {

// The pieces of a version text split at "-": prefix (absent for two parts), value, pipeline text.
struct VersionTextParts {
    std::optional<std::string> prefix;
    std::string value;
    std::string pipeline;
};

// Splits a version text. Two parts: value, pipeline; three: prefix, value, pipeline; more: the
// prefix is before the first "-", the pipeline after the last, the value (dashes kept) between.
// Throws FormatException "Failed to parse version '{0}' - contain '{1}' parts" without a "-".
VersionTextParts SplitVersionText(std::string_view text);

// Parses a signed 32-bit decimal integer (surrounding white space and a sign allowed); throws
// FormatException otherwise.
std::int32_t ParseInt32(std::string_view text);

// True for an absent, empty or all-white-space text.
bool IsNullOrWhiteSpace(std::string_view text);

inline void HashCombine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace detail

// One version label: an optional prefix naming a line of builds, the value proper, the pipeline
// (build) number and an optional display alias. Immutable. The text form is "value-pipeline" or
// "prefix-value-pipeline"; the alias is never printed, parsed or compared.
template <class T>
class Version {
public:
    // The separator of the text form.
    static constexpr char SEPARATOR = '-';

    Version(T value, std::optional<std::string> prefix, std::int32_t pipeline,
            std::optional<std::string> alias)
        : prefix_(std::move(prefix)), value_(std::move(value)), pipeline_(pipeline), alias_(std::move(alias)) {}
    virtual ~Version() = default;
    Version(const Version&) = default;
    Version& operator=(const Version&) = default;

    // Equal when prefixes (absent equals absent), values and pipelines are equal; alias ignored.
    bool Equals(const Version& other) const {
        return prefix_ == other.prefix_ && value_ == other.value_ && pipeline_ == other.pipeline_;
    }
    bool operator==(const Version& other) const { return Equals(other); }

    // A hash consistent with Equals.
    std::size_t GetHashCode() const {
        std::size_t seed = 0;
        if (!IsAbsentOrWhiteSpace(prefix_)) {
            detail::HashCombine(seed, std::hash<std::string>{}(*prefix_));
        }
        detail::HashCombine(seed, HashValue(value_));
        detail::HashCombine(seed, std::hash<std::int32_t>{}(pipeline_));
        return seed;
    }

    // Orders by pipeline (-1, 0, 1); subclasses may order by value instead.
    virtual int CompareTo(const Version& other) const {
        return pipeline_ < other.pipeline_ ? -1 : (pipeline_ > other.pipeline_ ? 1 : 0);
    }
    // Throws ArgumentException naming "other" for an absent comparand.
    int CompareTo(const Version* other) const {
        if (other == nullptr) {
            throw ArgumentException("other", "Value cannot be null. (Parameter 'other')");
        }
        return CompareTo(*other);
    }

    // "value-pipeline", or "prefix-value-pipeline" when the prefix is not blank.
    std::string ToString() const {
        std::string result;
        if (!IsAbsentOrWhiteSpace(prefix_)) {
            result = *prefix_;
            result += SEPARATOR;
        }
        result += ValueText(value_);
        result += SEPARATOR;
        result += std::to_string(pipeline_);
        return result;
    }

    // Parses a version text (see detail::SplitVersionText); parseValue converts the value part and
    // creator builds the concrete version from (value, prefix, pipeline, alias). The alias is absent.
    template <class Creator, class ParseValue>
    static auto FromString(std::string_view version, Creator&& creator, ParseValue&& parseValue) {
        detail::VersionTextParts parts = detail::SplitVersionText(version);
        T value = parseValue(parts.value);
        const std::int32_t pipeline = ParseInt32(parts.pipeline);
        return creator(std::move(value), std::move(parts.prefix), pipeline, std::optional<std::string>{});
    }

    // The line of builds, absent when none.
    const std::optional<std::string>& Prefix() const noexcept { return prefix_; }
    // The version proper.
    const T& Value() const noexcept { return value_; }
    // The build number of the pipeline that produced it.
    std::int32_t Pipeline() const noexcept { return pipeline_; }
    // A display name; absent after parsing.
    const std::optional<std::string>& Alias() const noexcept { return alias_; }

private:
    std::optional<std::string> prefix_;
    T value_;
    std::int32_t pipeline_;
    std::optional<std::string> alias_;

    template <class U>
    static std::size_t HashValue(const U& value) {
        if constexpr (requires { value.GetHashCode(); }) {
            return value.GetHashCode();
        } else {
            return std::hash<U>{}(value);
        }
    }
    template <class U>
    static std::string ValueText(const U& value) {
        if constexpr (std::is_same_v<U, std::string>) {
            return value;
        } else if constexpr (requires { value.ToString(); }) {
            return value.ToString();
        } else {
            return std::to_string(value);
        }
    }
};

}  // namespace korv
