#pragma once

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "shared/framework/core/service_provider.h"
#include "shared/framework/core/task.h"
#include "shared/framework/extended/host_contract.h"
#include "shared/framework/extended/reflected_type.h"
#include "shared/framework/extended/shared_logic_config_provider.h"

namespace korv {

// The base of the game's shared-logic object: one per process, owning the loaded configuration,
// the map from (module name, method name) to request class and the host's global services.
// Created and started on the start-up thread; read by every profile afterwards.
class SharedLogicBase {
public:
    using RequestKey = std::pair<std::string, std::string>;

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
    // its own simple name) and keeps the services. Two classes with one key fail the task with
    // InvalidOperationException.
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
    // The services of the current profile's player when it is a server profile with services of its
    // own; the global services otherwise.
    std::shared_ptr<IServiceProvider> contextServiceLocator() const { return globalServiceLocator; }

    SharedLogicConfigProvider configs;
    std::map<RequestKey, const ReflectedType*> requests;
    std::shared_ptr<IServiceProvider> globalServiceLocator;

private:
    static inline std::shared_ptr<SharedLogicBase> instance_;
};

}  // namespace korv
