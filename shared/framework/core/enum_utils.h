#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "shared/framework/versioning/number_text.h"
#include "shared/framework/versioning/version_errors.h"

namespace korv {

// Per-enumeration facts beside its BOOST_DESCRIBE_ENUM description: whether it is a flag set, and
// the editor display names of its members. Specialise for an enumeration that has either.
template <class E>
struct EnumTraits {
    static constexpr bool isFlags = false;
    // The editor display name of a declared member, or null when it has none.
    static const char* InspectorName(E /*value*/) { return nullptr; }
};

// Value tables and text parsing of an enumeration described with BOOST_DESCRIBE_ENUM and backed by
// a 32-bit integer. Tables are computed once, on first use (thread-safe).
template <class E>
class EnumUtils {
    static_assert(std::is_enum_v<E> && sizeof(std::underlying_type_t<E>) == 4,
                  "EnumUtils needs an enumeration with a 32-bit underlying integer");

public:
    // Every declared value, ascending by the unsigned value of its integer (negative values last).
    static const std::vector<E>& AllValues() { return Tables().all; }
    // The values whose integer is 0 or more, in AllValues order; the very same vector as AllValues
    // when no value is negative.
    static const std::vector<E>& NonNegativeValues() { return *Tables().nonNegative; }
    // The greatest value (signed comparison).
    static E Last() { return Tables().last; }
    // The greatest value as an integer, plus 1.
    static std::int32_t Length() { return Tables().length; }

    // The value named by text: a member name, a comma-separated list of names (combined with "|"),
    // or a decimal number (any number, declared or not); surrounding white space is ignored. Throws
    // ArgumentException for an empty or unknown text.
    static E Parse(std::string_view value, bool ignoreCase = false) {
        if (auto parsed = TryParse(value, ignoreCase)) {
            return *parsed;
        }
        if (IsNullOrWhiteSpace(value)) {
            throw ArgumentException("value", "Must specify valid information for parsing in the string.");
        }
        throw ArgumentException("value", "Requested value '" + std::string(value) + "' was not found.");
    }

    // The parsed value, or defaultValue (which may be absent) when the text does not parse.
    static std::optional<E> ParseOrDefault(std::string_view value, std::optional<E> defaultValue, bool ignoreCase = false) {
        if (auto parsed = TryParse(value, ignoreCase)) {
            return parsed;
        }
        return defaultValue;
    }

    // The text form: the member name of a declared value; for a flag set a ", "-joined list of the
    // member names making it up; otherwise the decimal number.
    static std::string ToString(E value) {
        if (const char* name = NameOf(value)) {
            return name;
        }
        if constexpr (EnumTraits<E>::isFlags) {
            if (auto names = FlagNames(value)) {
                return *names;
            }
        }
        return std::to_string(static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(value)));
    }

    // The inspector name of the value's declared member when it has one; otherwise ToString(value).
    static std::string GetInspectorName(E value) {
        if (NameOf(value) != nullptr) {
            if (const char* inspector = EnumTraits<E>::InspectorName(value)) {
                return inspector;
            }
        }
        return ToString(value);
    }

private:
    using Underlying = std::underlying_type_t<E>;

    struct Member {
        E value;
        const char* name;
    };

    struct TablesData {
        std::vector<Member> members;  // declaration order
        std::vector<E> all;
        std::vector<E> nonNegativeStorage;
        const std::vector<E>* nonNegative = nullptr;
        E last{};
        std::int32_t length = 0;
    };

    static const TablesData& Tables() {
        static const TablesData tables = [] {
            TablesData t;
            boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>(
                [&](auto d) { t.members.push_back({d.value, d.name}); });
            for (const Member& m : t.members) {
                t.all.push_back(m.value);
            }
            std::stable_sort(t.all.begin(), t.all.end(), [](E a, E b) {
                return static_cast<std::uint32_t>(static_cast<Underlying>(a)) <
                       static_cast<std::uint32_t>(static_cast<Underlying>(b));
            });
            const bool anyNegative =
                std::any_of(t.all.begin(), t.all.end(), [](E v) { return static_cast<Underlying>(v) < 0; });
            if (anyNegative) {
                std::copy_if(t.all.begin(), t.all.end(), std::back_inserter(t.nonNegativeStorage),
                             [](E v) { return static_cast<Underlying>(v) >= 0; });
                t.nonNegative = &t.nonNegativeStorage;
            } else {
                t.nonNegative = &t.all;
            }
            if (!t.all.empty()) {
                t.last = *std::max_element(t.all.begin(), t.all.end(), [](E a, E b) {
                    return static_cast<Underlying>(a) < static_cast<Underlying>(b);
                });
                t.length = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<Underlying>(t.last)) + 1U);
            }
            return t;
        }();
        return tables;
    }

    // The name of the first declared member with this value, or null.
    static const char* NameOf(E value) {
        for (const Member& m : Tables().members) {
            if (m.value == value) {
                return m.name;
            }
        }
        return nullptr;
    }

    static std::optional<std::string> FlagNames(E value) {
        auto remaining = static_cast<std::uint32_t>(static_cast<Underlying>(value));
        std::vector<const char*> names;
        const auto& all = Tables().all;
        for (auto it = all.rbegin(); it != all.rend() && remaining != 0; ++it) {
            const auto bits = static_cast<std::uint32_t>(static_cast<Underlying>(*it));
            if (bits != 0 && (remaining & bits) == bits) {
                remaining &= ~bits;
                names.push_back(NameOf(*it));
            }
        }
        if (remaining != 0 || names.empty()) {
            return std::nullopt;
        }
        std::string text;
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            text += text.empty() ? "" : ", ";
            text += *it;
        }
        return text;
    }

    static std::string_view Trim(std::string_view text) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
        return text;
    }

    static bool SameName(std::string_view a, std::string_view b, bool ignoreCase) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto ca = static_cast<unsigned char>(a[i]);
            const auto cb = static_cast<unsigned char>(b[i]);
            if (ignoreCase ? std::tolower(ca) != std::tolower(cb) : ca != cb) {
                return false;
            }
        }
        return true;
    }

    static std::optional<E> TryParse(std::string_view value, bool ignoreCase) {
        value = Trim(value);
        if (value.empty()) {
            return std::nullopt;
        }
        const char first = value.front();
        if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
            try {
                return static_cast<E>(ParseInt32(value));
            } catch (const FormatException&) {
                return std::nullopt;
            }
        }
        std::uint32_t bits = 0;
        while (true) {
            const std::size_t comma = value.find(',');
            const std::string_view name = Trim(value.substr(0, comma));
            const auto& members = Tables().members;
            const auto found = std::find_if(members.begin(), members.end(),
                                            [&](const Member& m) { return SameName(m.name, name, ignoreCase); });
            if (found == members.end()) {
                return std::nullopt;
            }
            bits |= static_cast<std::uint32_t>(static_cast<Underlying>(found->value));
            if (comma == std::string_view::npos) {
                break;
            }
            value.remove_prefix(comma + 1);
        }
        return static_cast<E>(static_cast<Underlying>(bits));
    }
};

}  // namespace korv
