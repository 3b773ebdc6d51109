#pragma once

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "shared/contracts/message_box.h"
#include "shared/framework/core/service_provider.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/host_contract.h"
#include "shared/runtime/reflected_type.h"
#include "shared/runtime/shared_logic_config_provider.h"

namespace korv {

// The base of the game's shared-logic object: one per process, owning the loaded configuration,
// the map from (module name, method name) to request class and the host's global services.
// Created and started on the start-up thread; read by every profile afterwards.
class SharedLogicBase {
public:
    using RequestKey = std::pair<std::string, std::string>;
    // Orders the keys by module name, then method name; a route's names are looked up as they
    // stand, without building a key.
    struct RequestKeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& left, const B& right) const {
            const int module = std::string_view(left.first).compare(std::string_view(right.first));
            return module != 0 ? module < 0 : std::string_view(left.second) < std::string_view(right.second);
        }
    };

    SharedLogicBase() = default;
    SharedLogicBase(const SharedLogicBase&) = delete;
    SharedLogicBase& operator=(const SharedLogicBase&) = delete;
    virtual ~SharedLogicBase() = default;

    // The process's shared-logic object, or null.
    static SharedLogicBase* Instance() noexcept { return instance_.get(); }
    // Makes the object the process's Instance.
    static void Start(std::shared_ptr<SharedLogicBase> instance) { instance_ = std::move(instance); }

    // Builds the request map from every request class the start-up pass registered under
    // RequestBase (key: the simple name of the class it is nested in, or "" when not nested, and
    // its own simple name), keeps the services and resolves the message-box message serializer
    // from them. Two classes with one key, or no registered serializer, fail the task with
    // InvalidOperationException; nothing is kept then.
    virtual Task<void> Init(std::shared_ptr<IServiceProvider> serviceLocator);
    // Logs a request's failure; the game's object reports it further.
    virtual void ReportExceptionThreaded(const std::exception& exception, const std::string& request, const void* requestBody,
                                         const std::string& id);
    virtual Task<std::shared_ptr<IAuthorizationContext>> GetAuthorizationContext() = 0;
    virtual Task<std::shared_ptr<IPlayerAdminContext>> GetPlayerAdminContext(std::shared_ptr<IPlayerContext> playerContext) = 0;
    // Unregisters the object when it is Instance, disposes the configuration and drops the services.
    virtual void Dispose();

    // The request class of a route, or null.
    const ReflectedType* FindRequest(const std::string& module, const std::string& method) const;
    // The services of the current profile's player when the current profile is a server profile
    // (the global services when that profile was made without any); the global services otherwise.
    // Rules resolve the host's services through it, so a request reaches its own player's services.
    std::shared_ptr<IServiceProvider> contextServiceLocator() const;
    // The host service T of contextServiceLocator(). Fails with InvalidOperationException "No
    // service for type 'T' has been registered." when it has none, and with ArgumentNullException
    // for "provider" when there is no shared-logic object or it has no services.
    template <class T>
    static std::shared_ptr<T> ContextService() {
        const SharedLogicBase* shared = Instance();
        const std::shared_ptr<IServiceProvider> locator = shared ? shared->contextServiceLocator() : nullptr;
        return ServiceProviderServiceExtensions::Resolve<T>(locator.get());
    }

    SharedLogicConfigProvider configs;
    std::map<RequestKey, const ReflectedType*, RequestKeyLess> requests;
    std::shared_ptr<IServiceProvider> globalServiceLocator;
    // The backend platform's serializer of player message-box messages, resolved by Init.
    std::shared_ptr<quarnel::pmb::IZEPHMessageSerializer> zephMessageSerializer;

private:
    static inline std::shared_ptr<SharedLogicBase> instance_;
};

}  // namespace korv
