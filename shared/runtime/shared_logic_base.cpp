/*
 * Turns the reflected request classes into the route map that FindRequest searches, and holds the
 * host's services for the rest of the process. Init works on locals and stores them in the members
 * only once the steps that can fail are done. contextServiceLocator chooses between a player's
 * services and the global ones at each call, so its answer follows the current profile.
 */
#include "shared/runtime/shared_logic_base.h"

#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/request_base.h"
#include "shared/runtime/server_profile.h"

namespace korv {

Task<void> SharedLogicBase::Init(std::shared_ptr<IServiceProvider> serviceLocator) {
    std::map<RequestKey, const ReflectedType*, RequestKeyLess> map;
    for (const auto& [shortName, type] : ReflectionInitialization::GetSubTypes(std::type_index(typeid(RequestBase<void>)))) {
        std::string module;
        // A class Buy nested in Shop gets the key ("Shop", "Buy"); one that is not nested, or
        // whose enclosing id is not found, gets ("", "Buy").
        if (type->enclosingId) {
            if (const ReflectedType* enclosing = ReflectionInitialization::Find(*type->enclosingId)) module = enclosing->name;
        }
        RequestKey key{module, type->name};
        // emplace leaves an existing entry alone and reports false, which is how a second class
        // with the same key is noticed. The error travels in the returned task, not as a throw.
        if (!map.emplace(key, type).second) {
            return Task<void>::FromException(std::make_exception_ptr(InvalidOperationException(
                "An item with the same key has already been added. Key: (" + key.first + ", " + key.second + ")")));
        }
    }
    std::shared_ptr<quarnel::pmb::IZEPHMessageSerializer> serializer;
    try {
        serializer = ServiceProviderServiceExtensions::Resolve<quarnel::pmb::IZEPHMessageSerializer>(serviceLocator.get());
    } catch (...) {
        return Task<void>::FromException(std::current_exception());
    }
    // Must stay after the resolve above, which still reads serviceLocator before it is moved from
    // here.
    requests = std::move(map);
    globalServiceLocator = std::move(serviceLocator);
    zephMessageSerializer = std::move(serializer);
    return Task<void>::Completed();
}

std::shared_ptr<IServiceProvider> SharedLogicBase::contextServiceLocator() const {
    // dynamic_cast of a null pointer gives null, so having no current profile also ends at the
    // global services.
    const auto* server = dynamic_cast<const ServerProfile*>(Profile::current());
    if (server && server->serviceProvider()) return server->serviceProvider();
    return globalServiceLocator;
}

void SharedLogicBase::ReportExceptionThreaded(const std::exception& exception, const std::string&, const void*,
                                              const std::string&) {
    Logger::Current().LogException(exception);
}

void SharedLogicBase::Dispose() {
    // Moving out of instance_ makes Instance() return null before the configuration is torn down.
    if (instance_.get() == this) {
        // Keep this object alive until Dispose returns.
        auto self = std::move(instance_);
        configs.Dispose();
        globalServiceLocator.reset();
        zephMessageSerializer.reset();
        return;
    }
    configs.Dispose();
    globalServiceLocator.reset();
    zephMessageSerializer.reset();
}

const ReflectedType* SharedLogicBase::FindRequest(const std::string& module, const std::string& method) const {
    // The pair of views works as a key because RequestKeyLess is transparent; no strings are
    // copied for a lookup.
    const auto it = requests.find(std::pair<std::string_view, std::string_view>(module, method));
    return it == requests.end() ? nullptr : it->second;
}

}  // namespace korv
