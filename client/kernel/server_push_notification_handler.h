#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <boost/describe/class.hpp>

#include "shared/framework/core/task.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client {

// What the push handlers call in systems outside the kernel. An empty function does nothing. Install
// at start-up; main thread only.
struct ServerPushSeams {
    // Refreshes the admin offers (sends the offers' update request and processes its list).
    std::function<void()> updateAdminOffers;
    // Refreshes the player's mailbox and processes it; awaited by a detached routine.
    std::function<korv::Task<void>()> refreshMail;

    // The installed seams.
    static ServerPushSeams& Current();
};

// The base of every handler of a server push. A push names a handler type (its route module) and an
// operation of it (its route method); its body may hold the handler serialized as BSON. Handlers are
// found only in the registry below, and operations only in their type's method table.
class ServerPushNotificationHandler {
public:
    using Operation = std::function<void(ServerPushNotificationHandler&)>;
    // One registered handler type: how to make one, how to read one from a body, its operations.
    struct HandlerType {
        std::function<std::shared_ptr<ServerPushNotificationHandler>()> create;
        // Reads a handler from a body with the validating reader; throws for bytes it cannot read.
        std::function<std::shared_ptr<ServerPushNotificationHandler>(std::span<const std::uint8_t>)> read;
        std::map<std::string, Operation, std::less<>> operations;
    };

    virtual ~ServerPushNotificationHandler() = default;

    // The registered handler types by type name; the kernel's three handlers are registered on
    // first use. Main thread.
    static const std::map<std::string, HandlerType, std::less<>>& notificationTypes();

    // Registers (or replaces) the handler type T under its type name with its operations by name.
    // T is default-constructible and readable by the serializer. Start-up, main thread.
    template <class T>
    static void Register(std::string typeName, std::map<std::string, void (T::*)(), std::less<>> methods) {
        HandlerType type;
        type.create = [] { return std::make_shared<T>(); };
        type.read = [](std::span<const std::uint8_t> bytes) {
            auto handler = std::make_shared<T>();
            korv::Serialization::Deserialize(bytes, *handler);
            return std::shared_ptr<ServerPushNotificationHandler>(std::move(handler));
        };
        for (auto& [name, method] : methods) {
            type.operations.emplace(name, [method = method](ServerPushNotificationHandler& handler) {
                (static_cast<T&>(handler).*method)();
            });
        }
        MutableTypes()[std::move(typeName)] = std::move(type);
    }

    // Handles one push: logs "Got server push: <type>.<method>", then runs the named operation of
    // the named type on the handler read from the body (or, with no body, on a fresh one). Unknown
    // types and operations do nothing more; a failure is logged as "Problem with handle push
    // message!" followed by its message. Never throws. Main thread, inside the receive loop.
    static void HandleMessage(const std::optional<std::string>& notificationTypeName,
                              const std::optional<std::vector<std::uint8_t>>& data,
                              const std::optional<std::string>& methodName) noexcept;

private:
    static std::map<std::string, HandlerType, std::less<>>& MutableTypes();
};

// Refreshes the admin offers.
class AdminOfferPushNotificationHandler final : public ServerPushNotificationHandler {
public:
    void UpdateOffers();
    BOOST_DESCRIBE_CLASS(AdminOfferPushNotificationHandler, (), (), (), ())
};

// Global data changed: the admin offers are refreshed; the other kinds need nothing here.
class UpdateGlobalDataPushNotificationHandler final : public ServerPushNotificationHandler {
public:
    void UpdateAdminOffersData();
    void UpdateCompensationData() {}
    void UpdateNewsData() {}
    void UpdatePromoCodesData() {}
    void UpdateMetaData() {}
    BOOST_DESCRIBE_CLASS(UpdateGlobalDataPushNotificationHandler, (), (), (), ())
};

// New mail: starts a detached refresh of the mailbox.
class UpdateMailPushNotificationHandler final : public ServerPushNotificationHandler {
public:
    void UpdateMail();
    BOOST_DESCRIBE_CLASS(UpdateMailPushNotificationHandler, (), (), (), ())
};

}  // namespace tamrows::client

template <>
struct korv::SerializationTraits<tamrows::client::AdminOfferPushNotificationHandler> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::client::UpdateGlobalDataPushNotificationHandler> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::client::UpdateMailPushNotificationHandler> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
