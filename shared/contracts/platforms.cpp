#include "shared/contracts/platforms.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

#include "shared/contracts/errors.h"

namespace quarnel::platforms {
namespace {

template <class E>
struct Member {
    E value;
    std::string_view name;
};

constexpr std::array<Member<Platform>, 7> kPlatforms{{{Platform::Ios, "Ios"},
                                                      {Platform::Android, "Android"},
                                                      {Platform::Windows, "Windows"},
                                                      {Platform::MacOs, "MacOs"},
                                                      {Platform::Linux, "Linux"},
                                                      {Platform::Web, "Web"},
                                                      {Platform::Editor, "Editor"}}};
constexpr std::array<Member<Store>, 2> kStores{{{Store::Apple, "Apple"}, {Store::Google, "Google"}}};
constexpr std::array<Member<AuthPlatform>, 5> kAuthPlatforms{{{AuthPlatform::Device, "Device"},
                                                              {AuthPlatform::Googleplay, "Googleplay"},
                                                              {AuthPlatform::Gamecenter, "Gamecenter"},
                                                              {AuthPlatform::Facebook, "Facebook"},
                                                              {AuthPlatform::Account, "Account"}}};
constexpr std::array<Member<BillingPlatform>, 3> kBillingPlatforms{
    {{BillingPlatform::Fake, "Fake"}, {BillingPlatform::Google, "Google"}, {BillingPlatform::Ios, "Ios"}}};
constexpr std::array<Member<ClientType>, 3> kClientTypes{
    {{ClientType::Bot, "Bot"}, {ClientType::Editor, "Editor"}, {ClientType::Device, "Device"}}};

template <class E>
std::int32_t Raw(E value) {
    return static_cast<std::int32_t>(value);
}

template <class E, std::size_t N>
std::string NameOf(const std::array<Member<E>, N>& members, E value) {
    for (const auto& member : members) {
        if (member.value == value) return std::string(member.name);
    }
    return std::to_string(Raw(value));
}

std::string_view Trim(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A whole signed decimal integer in 32-bit range, or nothing.
std::optional<std::int32_t> ParseRawValue(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The set operations of a flag-set enumeration with its declared members and its type name.
template <class E, std::size_t N>
struct FlagSet {
    const std::array<Member<E>, N>& members;
    std::string_view typeName;

    E Any() const {
        std::int32_t all = 0;
        for (const auto& member : members) all |= Raw(member.value);
        return static_cast<E>(all);
    }

    std::vector<E> ToArray(E set) const {
        std::vector<E> result;
        for (const auto& member : members) {
            if ((Raw(member.value) & ~Raw(set)) == 0) result.push_back(member.value);
        }
        return result;
    }

    std::vector<std::string> ToStringArray(E set) const {
        std::vector<std::string> result;
        for (const auto& member : members) {
            if ((Raw(member.value) & ~Raw(set)) == 0) result.emplace_back(member.name);
        }
        return result;
    }

    [[noreturn]] void FailConvert(std::string_view text) const {
        throw InvalidEnumArgumentException("Can not convert '" + std::string(text) + "' to " + std::string(typeName) + ".");
    }

    E FromString(const std::optional<std::string>& text) const {
        if (!text) FailConvert("null");
        const std::string_view whole = Trim(*text);
        if (whole.empty()) FailConvert(*text);
        if (const auto raw = ParseRawValue(whole)) return static_cast<E>(*raw);
        std::int32_t result = 0;
        std::string_view rest = whole;
        while (true) {
            const auto comma = rest.find(',');
            const std::string_view name = Trim(rest.substr(0, comma));
            bool found = false;
            for (const auto& member : members) {
                if (member.name == name) {
                    result |= Raw(member.value);
                    found = true;
                    break;
                }
            }
            if (!found) FailConvert(*text);
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        return static_cast<E>(result);
    }

    E FromStringArray(const std::optional<std::vector<std::string>>& values) const {
        if (!values) {
            throw ArgumentNullException("values", "Can not convert null array to " + std::string(typeName) + ".");
        }
        if (values->empty()) {
            throw ArgumentException("", "Can not convert empty array to " + std::string(typeName) + ".");
        }
        std::string joined;
        for (std::size_t i = 0; i < values->size(); ++i) {
            if (i > 0) joined += ", ";
            joined += (*values)[i];
        }
        return FromString(joined);
    }
};

constexpr FlagSet<Platform, 7> kPlatformSet{kPlatforms, "Platform"};
constexpr FlagSet<Store, 2> kStoreSet{kStores, "Store"};

}  // namespace

std::string ToString(Platform value) { return NameOf(kPlatforms, value); }
std::string ToString(Store value) { return NameOf(kStores, value); }
std::string ToString(AuthPlatform value) { return NameOf(kAuthPlatforms, value); }
std::string ToString(BillingPlatform value) { return NameOf(kBillingPlatforms, value); }
std::string ToString(ClientType value) { return NameOf(kClientTypes, value); }

std::optional<AuthPlatform> ParseAuthPlatform(const std::string& name) {
    for (const auto& member : kAuthPlatforms) {
        if (member.name == name) return member.value;
    }
    return std::nullopt;
}

Platform PlatformExtensions::Include(Platform set, Platform member) { return set | member; }
void PlatformExtensions::IncludeRef(Platform& set, Platform member) { set = set | member; }
Platform PlatformExtensions::Exclude(Platform set, Platform member) { return set ^ member; }
void PlatformExtensions::ExcludeRef(Platform& set, Platform member) { set = set ^ member; }
std::vector<Platform> PlatformExtensions::ToArray(Platform set) { return kPlatformSet.ToArray(set); }
std::vector<std::string> PlatformExtensions::ToStringArray(Platform set) { return kPlatformSet.ToStringArray(set); }
Platform PlatformExtensions::FromString(const std::optional<std::string>& text) { return kPlatformSet.FromString(text); }
Platform PlatformExtensions::FromStringArray(const std::optional<std::vector<std::string>>& values) {
    return kPlatformSet.FromStringArray(values);
}
Platform PlatformExtensions::Any() { return kPlatformSet.Any(); }
bool PlatformExtensions::IsAny(Platform set) { return set == Any(); }

Store StoreExtensions::Include(Store set, Store member) { return set | member; }
void StoreExtensions::IncludeRef(Store& set, Store member) { set = set | member; }
Store StoreExtensions::Exclude(Store set, Store member) { return set ^ member; }
void StoreExtensions::ExcludeRef(Store& set, Store member) { set = set ^ member; }
std::vector<Store> StoreExtensions::ToArray(Store set) { return kStoreSet.ToArray(set); }
std::vector<std::string> StoreExtensions::ToStringArray(Store set) { return kStoreSet.ToStringArray(set); }
Store StoreExtensions::FromString(const std::optional<std::string>& text) { return kStoreSet.FromString(text); }
Store StoreExtensions::FromStringArray(const std::optional<std::vector<std::string>>& values) {
    return kStoreSet.FromStringArray(values);
}
Store StoreExtensions::Any() { return kStoreSet.Any(); }
bool StoreExtensions::IsAny(Store set) { return set == Any(); }

Platform PlatformAttributeOf(Store store) {
    switch (store) {
        case Store::Apple: return Platform::Ios | Platform::MacOs;
        case Store::Google: return Platform::Android;
    }
    return static_cast<Platform>(0);
}

BillingPlatform BillingAttributeOf(Store store) {
    switch (store) {
        case Store::Apple: return BillingPlatform::Ios;
        case Store::Google: return BillingPlatform::Google;
    }
    return BillingPlatform::Fake;
}

std::vector<AuthPlatform> AuthAttributeOf(Store store) {
    switch (store) {
        case Store::Apple: return {AuthPlatform::Facebook, AuthPlatform::Gamecenter};
        case Store::Google: return {AuthPlatform::Facebook, AuthPlatform::Googleplay};
    }
    return {};
}

}  // namespace quarnel::platforms
