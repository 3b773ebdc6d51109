#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The vocabulary of the places a player comes from, shared by every backend service contract:
// operating platforms and app stores (flag sets), sign-in identity kinds, billing platforms and
// client kinds. Pure value code without state; callable from any thread.
namespace quarnel::platforms {

// Operating platforms, a flag set.
enum class Platform : std::int32_t {
    Ios = 1,
    Android = 2,
    Windows = 4,
    MacOs = 8,
    Linux = 16,
    Web = 32,
    Editor = 64,
};

// App stores, a flag set.
enum class Store : std::int32_t {
    Apple = 1,
    Google = 2,
};

// Kinds of sign-in identity. No member has the value 0.
enum class AuthPlatform : std::int32_t {
    Device = 1,
    Googleplay = 2,
    Gamecenter = 3,
    Facebook = 4,
    Account = 5,
};

// Billing platforms of the platform vocabulary (the billing records carry text ids instead, see
// billing_platforms.h).
enum class BillingPlatform : std::int32_t {
    Fake = 0,
    Google = 1,
    Ios = 2,
};

// Kinds of client. Part of the vocabulary only; nothing here uses it.
enum class ClientType : std::int32_t {
    Bot = 0,
    Editor = 1,
    Device = 2,
};

// Bitwise operators of the two flag sets.
constexpr Platform operator|(Platform a, Platform b) {
    return static_cast<Platform>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr Platform operator&(Platform a, Platform b) {
    return static_cast<Platform>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr Platform operator^(Platform a, Platform b) {
    return static_cast<Platform>(static_cast<std::int32_t>(a) ^ static_cast<std::int32_t>(b));
}
constexpr Platform operator~(Platform a) { return static_cast<Platform>(~static_cast<std::int32_t>(a)); }
constexpr Store operator|(Store a, Store b) {
    return static_cast<Store>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr Store operator&(Store a, Store b) {
    return static_cast<Store>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr Store operator^(Store a, Store b) {
    return static_cast<Store>(static_cast<std::int32_t>(a) ^ static_cast<std::int32_t>(b));
}
constexpr Store operator~(Store a) { return static_cast<Store>(~static_cast<std::int32_t>(a)); }

// The member name of a single declared member ("Ios"); the decimal value for anything else.
std::string ToString(Platform value);
std::string ToString(Store value);
std::string ToString(AuthPlatform value);
std::string ToString(BillingPlatform value);
std::string ToString(ClientType value);

// Parses an AuthPlatform member name (case-sensitive); nothing for any other text. The account-id
// mapping contract carries token kinds as these names.
std::optional<AuthPlatform> ParseAuthPlatform(const std::string& name);

// Set operations over Platform. Error texts name the type "Platform".
struct PlatformExtensions {
    // set OR member.
    static Platform Include(Platform set, Platform member);
    static void IncludeRef(Platform& set, Platform member);
    // set XOR member: toggles the member's bits, so excluding a member that is not in the set adds
    // it. The backend computes exclusion the same way, so both sides agree on stored sets.
    static Platform Exclude(Platform set, Platform member);
    static void ExcludeRef(Platform& set, Platform member);
    // The declared members whose bits all lie in the set, in ascending numeric order; bits of no
    // declared member are ignored.
    static std::vector<Platform> ToArray(Platform set);
    // The names of ToArray(set), same order.
    static std::vector<std::string> ToStringArray(Platform set);
    // Parses comma-separated member names (case-sensitive, blanks around names ignored) or a whole
    // signed decimal integer (taken as the raw value). An absent, empty or blank text or an unknown
    // name throws InvalidEnumArgumentException "Can not convert '{text}' to Platform." (an absent
    // text quoted as null).
    static Platform FromString(const std::optional<std::string>& text);
    // An absent sequence throws ArgumentNullException("values", "Can not convert null array to
    // Platform."); an empty one ArgumentException "Can not convert empty array to Platform.";
    // otherwise the items joined with ", " go through FromString.
    static Platform FromStringArray(const std::optional<std::vector<std::string>>& values);
    // The OR of all declared members (127).
    static Platform Any();
    // set equals Any() exactly.
    static bool IsAny(Platform set);
};

// The same set operations over Store; error texts name the type "Store". Any() is 3.
struct StoreExtensions {
    static Store Include(Store set, Store member);
    static void IncludeRef(Store& set, Store member);
    static Store Exclude(Store set, Store member);
    static void ExcludeRef(Store& set, Store member);
    static std::vector<Store> ToArray(Store set);
    static std::vector<std::string> ToStringArray(Store set);
    static Store FromString(const std::optional<std::string>& text);
    static Store FromStringArray(const std::optional<std::vector<std::string>>& values);
    static Store Any();
    static bool IsAny(Store set);
};

// The declarative tags of each store member: the operating platforms it runs on, its billing
// platform and its sign-in kinds (in the listed order). A value that is no single Store member
// yields an empty set, Fake and an empty list.
Platform PlatformAttributeOf(Store store);
BillingPlatform BillingAttributeOf(Store store);
std::vector<AuthPlatform> AuthAttributeOf(Store store);

}  // namespace quarnel::platforms
