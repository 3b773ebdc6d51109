#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "shared/framework/core/service_provider.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/host_contract.h"

namespace quarnel::zeph {

// The service provider of local play: one process-wide registry from a service class to the stub
// that answers it, filled on first use with one object per backend service (account-id mapping,
// message box, logger, statistics receivers and senders, leaderboards, read-only profiles, global
// data, sessions, test identities, tokens, promo codes, billing). Every instance reads the same
// registry. As context configuration it holds no settings and no objects. Thread-safe.
class ServiceLocatorStub final : public korv::IServiceProvider, public korv::IContextConfigurations {
public:
    using Entry = std::pair<std::type_index, std::shared_ptr<void>>;

    // Registers the object under each of TTypes (its interfaces, its own class and its bases, as
    // the caller lists them); an existing entry for a type is replaced and keeps its place.
    // The default stubs are registered first, so a later registration here replaces them.
    template <class TObject, class... TTypes>
    static void RegisterStub(const std::shared_ptr<TObject>& object) {
        EnsureFilled();
        Add<TObject, TTypes...>(object);
    }

    // Removes the entries of each of TTypes (those registered keep their order); an absent one is
    // skipped.
    template <class... TTypes>
    static void RemoveStub() {
        EnsureFilled();
        (Remove(std::type_index(typeid(TTypes))), ...);
    }
    // Local play over a profile folder: the account-id mapping and the read-only profiles of that
    // folder (IdMapperStub, ProfileReadonlyRepositoryStub over `game`) replace the folderless ones.
    static void UseProfileFolder(const std::filesystem::path& folder, std::weak_ptr<korv::IGameContext> game);

    // The object registered for T. Throws korv::KeyNotFoundException when there is none.
    template <class T>
    std::shared_ptr<T> Resolve() const {
        auto service = GetService(std::type_index(typeid(T)));
        if (!service) throw korv::KeyNotFoundException("The given key '" + korv::TypeName(typeid(T)) + "' was not present in the dictionary.");
        return std::static_pointer_cast<T>(std::move(service));
    }

    // The object registered for the class, or null.
    std::shared_ptr<void> GetService(std::type_index type) const override;
    // No configured objects and no settings.
    std::shared_ptr<void> ResolveObject(std::type_index) const override { return nullptr; }
    std::optional<std::string> GetSetting(const std::string&) const override { return std::nullopt; }

    // Every (class, object) pair of the registry, in registration order.
    std::vector<Entry> Entries() const;

private:
    template <class TObject, class... TTypes>
    static void Add(const std::shared_ptr<TObject>& object) {
        (Put(std::type_index(typeid(TTypes)), std::static_pointer_cast<void>(std::static_pointer_cast<TTypes>(object))), ...);
    }
    static void Put(std::type_index type, std::shared_ptr<void> object);
    static void Remove(std::type_index type);
    static void EnsureFilled();
    static void RegisterDefaultStubs();
    template <class T>
    static void AddNullReceiver();
    template <class T>
    static void AddNullService();
};

}  // namespace quarnel::zeph
