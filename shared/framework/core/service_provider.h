#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace korv {

// The host's service provider: a map from class to service object.
class IServiceProvider {
public:
    virtual ~IServiceProvider() = default;
    // The service registered for the class, or null.
    virtual std::shared_ptr<void> GetService(std::type_index type) const = 0;
};

// A plain map-backed provider (hosts, local server, tests).
class ServiceCollection final : public IServiceProvider {
public:
    template <class T>
    void Add(std::shared_ptr<T> service) {
        services_[std::type_index(typeid(T))] = std::move(service);
    }
    std::shared_ptr<void> GetService(std::type_index type) const override;

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

// Lookups in a service provider.
class ServiceProviderServiceExtensions {
public:
    // Throws ArgumentNullException for "provider" when it is null, InvalidOperationException
    // "No service for type '<name>' has been registered." when nothing is registered.
    static std::shared_ptr<void> Resolve(const IServiceProvider* provider, std::type_index type);
    template <class T>
    static std::shared_ptr<T> Resolve(const IServiceProvider* provider) {
        return std::static_pointer_cast<T>(Resolve(provider, std::type_index(typeid(T))));
    }
    static void ThrowIfNull(const void* argument, const std::string& paramName);
    static void ThrowInvalidOperationIfNull(const std::shared_ptr<void>& service, std::type_index serviceType);
};

// The readable (demangled) name of a type.
std::string TypeName(std::type_index type);

}  // namespace korv
