#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/framework/core/guid.h"
#include "shared/framework/versioning/string_version.h"

// The records exchanged between the admin back office and the game backend: message routes, page
// submits, operators with their permissions, and the global and player admin messages. Plain data
// (public members, stored under their names); the shared logic wraps a player admin message with
// the result of applying it to a profile.
namespace quarnel::admin {

enum class AdminMessageRouteDirection : std::int32_t {
    Request = 0,
    Response = 1,
};
BOOST_DESCRIBE_ENUM(AdminMessageRouteDirection, Request, Response)

// The deterministic text hash of the admin records: 32-bit FNV-1a over the UTF-8 bytes (offset
// basis 2166136261, prime 16777619), read as a signed 32-bit value; an absent text hashes to 0.
std::int32_t TextHash(const std::optional<std::string>& text);

// The address of an admin message.
struct AdminMessageRoute final {
    // Both parts absent, Direction Request.
    AdminMessageRoute() = default;
    // Throws ArgumentNullException("service", "The first SharedMessage route part is missed.") when
    // the service is absent, empty or only white space. The method may be absent or empty.
    AdminMessageRoute(std::optional<std::string> service, std::optional<std::string> method);
    AdminMessageRoute(std::optional<std::string> service, std::optional<std::string> method,
                      AdminMessageRouteDirection direction);

    // The service that handles the message.
    std::optional<std::string> Service;
    // The operation within the service.
    std::optional<std::string> Method;
    AdminMessageRouteDirection Direction = AdminMessageRouteDirection::Request;

    // Service + "." + Method; an absent part contributes nothing.
    std::string ToString() const;
    // Equal when Service and Method are equal by ordinal comparison; Direction takes no part.
    friend bool operator==(const AdminMessageRoute& a, const AdminMessageRoute& b) {
        return a.Service == b.Service && a.Method == b.Method;
    }
    // (TextHash(Service) * 397) XOR TextHash(Method), wrapping in 32 bits.
    std::int32_t GetHashCode() const;
};
BOOST_DESCRIBE_STRUCT(AdminMessageRoute, (), (Service, Method, Direction))

// One submit of an admin page.
struct PageSubmitModel {
    struct PageSubmitModelItem {
        std::optional<std::string> ControlId;
        // The control's value as text.
        std::optional<std::string> Value;
        // The operator changed this control.
        bool IsChanged = false;
    };

    std::optional<std::string> PageId;
    // The control that triggered the submit.
    std::optional<std::string> CallerControlId;
    // The player being administered.
    std::optional<std::string> PlayerId;
    std::optional<std::vector<PageSubmitModelItem>> Items;

    // The first item whose ControlId equals the id (ordinal), or null.
    const PageSubmitModelItem* operator[](std::string_view controlId) const;
};

// One named right of an operator. Equal to another permission of the same run-time type with the
// same Name (ordinal); the hash is TextHash(Name).
class Permission {
public:
    explicit Permission(std::optional<std::string> name) : name_(std::move(name)) {}
    virtual ~Permission() = default;

    const std::optional<std::string>& Name() const noexcept { return name_; }

    bool Equals(const Permission& other) const;
    std::int32_t GetHashCode() const { return TextHash(name_); }

    // The comparer form: two absent permissions are equal, an absent one equals nothing else; the
    // hash of a permission is its own hash code (0 for an absent one).
    static bool Equals(const std::shared_ptr<const Permission>& a, const std::shared_ptr<const Permission>& b);
    static std::int32_t GetHashCode(const std::shared_ptr<const Permission>& permission);

private:
    std::optional<std::string> name_;
};

// The operator who sends an admin request.
struct UserAdminModel {
    korv::Guid Id;
    std::optional<std::string> Login;
    std::optional<std::string> Email;
    std::optional<std::string> FullName;
    std::optional<std::vector<std::shared_ptr<const Permission>>> Permissions;
};

// A request from an admin page.
class IAdminRequest {
public:
    virtual ~IAdminRequest() = default;
    virtual std::shared_ptr<PageSubmitModel> GetSubmitModel() const = 0;
    virtual void SetSubmitModel(std::shared_ptr<PageSubmitModel> value) = 0;
    virtual std::shared_ptr<UserAdminModel> GetUser() const = 0;
    virtual void SetUser(std::shared_ptr<UserAdminModel> value) = 0;
};

// Marks of the two admin scopes.
class IGlobalAdminRequest : public virtual IAdminRequest {};
class IPlayerAdminRequest : public virtual IAdminRequest {};

class IAdminResponse {
public:
    virtual ~IAdminResponse() = default;
    virtual std::optional<std::string> ResponseType() const = 0;
};

class IGlobalAdminResponse : public virtual IAdminResponse {};

class IPlayerAdminResponse : public virtual IAdminResponse {
public:
    virtual std::optional<std::string> GetPlayerId() const = 0;
    virtual void SetPlayerId(std::optional<std::string> value) = 0;
};

// The common view of both admin messages.
class IAdminSharedMessage {
public:
    virtual ~IAdminSharedMessage() = default;
    // True exactly when the error text is absent, empty or only white space.
    virtual bool IsOk() const = 0;
    virtual const std::optional<std::string>& GetError() const = 0;
    virtual void SetError(std::optional<std::string> value) = 0;
    virtual const std::optional<std::string>& GetRawData() const = 0;
    virtual void SetRawData(std::optional<std::string> value) = 0;
    virtual const std::shared_ptr<AdminMessageRoute>& GetRoute() const = 0;
    virtual void SetRoute(std::shared_ptr<AdminMessageRoute> value) = 0;
};

namespace detail {
// The IAdminSharedMessage accessors over a message record's public members.
template <class Derived>
class AdminMessageAccess : public IAdminSharedMessage {
public:
    bool IsOk() const override;
    const std::optional<std::string>& GetError() const override { return Self().Error; }
    void SetError(std::optional<std::string> value) override { Self().Error = std::move(value); }
    const std::optional<std::string>& GetRawData() const override { return Self().RawData; }
    void SetRawData(std::optional<std::string> value) override { Self().RawData = std::move(value); }
    const std::shared_ptr<AdminMessageRoute>& GetRoute() const override { return Self().Route; }
    void SetRoute(std::shared_ptr<AdminMessageRoute> value) override { Self().Route = std::move(value); }

private:
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
    Derived& Self() { return static_cast<Derived&>(*this); }
};
bool IsBlankError(const std::optional<std::string>& error);
template <class Derived>
bool AdminMessageAccess<Derived>::IsOk() const {
    return IsBlankError(Self().Error);
}
}  // namespace detail

// A global admin message.
struct GlobalAdminSharedMessage final : detail::AdminMessageAccess<GlobalAdminSharedMessage> {
    // The failure of the message; absent when it succeeded.
    std::optional<std::string> Error;
    // The payload as text.
    std::optional<std::string> RawData;
    std::shared_ptr<AdminMessageRoute> Route;
    std::optional<std::string> Version;
};
BOOST_DESCRIBE_STRUCT(GlobalAdminSharedMessage, (), (Error, RawData, Route, Version))

// A player admin message.
struct PlayerAdminSharedMessage final : detail::AdminMessageAccess<PlayerAdminSharedMessage> {
    std::optional<std::string> Error;
    std::optional<std::string> RawData;
    std::shared_ptr<AdminMessageRoute> Route;
    // The player concerned.
    std::optional<std::string> PlayerId;
    std::shared_ptr<korv::StringVersion> Version;
};
BOOST_DESCRIBE_STRUCT(PlayerAdminSharedMessage, (), (Error, RawData, Route, PlayerId, Version))

}  // namespace quarnel::admin

template <>
struct std::hash<quarnel::admin::AdminMessageRoute> {
    std::size_t operator()(const quarnel::admin::AdminMessageRoute& route) const {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(route.GetHashCode()));
    }
};
