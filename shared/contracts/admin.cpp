/*
 * Builds, hashes and compares the admin records. Routes and permissions share one text hash, and
 * their hash codes draw only on values their equality compares, so equal objects hash alike. The
 * blank-text check is shared as well: it rejects a route without a service and decides whether a
 * message counts as successful.
 */
#include "shared/contracts/admin.h"

#include <typeinfo>

#include "shared/contracts/errors.h"
#include "shared/framework/core/arithmetic.h"

namespace quarnel::admin {
namespace {

// Absent, empty or only white space (the ASCII blanks: space, tab, line feed, vertical tab, form
// feed, carriage return).
bool IsAbsentOrWhiteSpace(const std::optional<std::string>& text) {
    if (!text) return true;
    return text->find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

}  // namespace

std::int32_t TextHash(const std::optional<std::string>& text) {
    if (!text) return 0;
    std::uint32_t hash = 2166136261u;
    for (const char c : *text) {
        // The cast stops bytes above 127 from sign-extending where char is signed, which would
        // alter the upper 24 bits and make the hash differ between platforms.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

AdminMessageRoute::AdminMessageRoute(std::optional<std::string> service, std::optional<std::string> method)
    : Service(std::move(service)), Method(std::move(method)) {
    // Tests the member because the parameter has already been moved from.
    if (IsAbsentOrWhiteSpace(Service)) {
        throw ArgumentNullException("service", "The first SharedMessage route part is missed.");
    }
}

AdminMessageRoute::AdminMessageRoute(std::optional<std::string> service, std::optional<std::string> method,
                                     AdminMessageRouteDirection direction)
    : AdminMessageRoute(std::move(service), std::move(method)) {
    Direction = direction;
}

std::string AdminMessageRoute::ToString() const { return Service.value_or("") + "." + Method.value_or(""); }

std::int32_t AdminMessageRoute::GetHashCode() const {
    // The factor makes the order of the parts count; a plain XOR would give 0 whenever service and
    // method are equal.
    return korv::WrapMul(TextHash(Service), 397) ^ TextHash(Method);
}

// The result points into Items, so it is valid only until that list is changed or destroyed.
const PageSubmitModel::PageSubmitModelItem* PageSubmitModel::operator[](std::string_view controlId) const {
    if (!Items) return nullptr;
    for (const auto& item : *Items) {
        if (item.ControlId && *item.ControlId == controlId) return &item;
    }
    return nullptr;
}

bool Permission::Equals(const Permission& other) const {
    return this == &other || (typeid(*this) == typeid(other) && name_ == other.name_);
}

bool Permission::Equals(const std::shared_ptr<const Permission>& a, const std::shared_ptr<const Permission>& b) {
    // Settles two nulls as well as one shared object, leaving the next line to reject a single
    // null before dereferencing.
    if (a == b) return true;
    return a && b && a->Equals(*b);
}

std::int32_t Permission::GetHashCode(const std::shared_ptr<const Permission>& permission) {
    return permission ? permission->GetHashCode() : 0;
}

namespace detail {
bool IsBlankError(const std::optional<std::string>& error) { return IsAbsentOrWhiteSpace(error); }
}  // namespace detail

}  // namespace quarnel::admin
