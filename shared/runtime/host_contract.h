#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "shared/framework/core/cancellation.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/service_provider.h"
#include "shared/framework/core/shared_logic_result.h"
#include "shared/framework/core/shared_message.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/host_records.h"
#include "shared/framework/versioning/string_version.h"

// The contract through which a backend host (or the client's in-process local server) creates and
// drives the shared logic. Every context is disposable: Dispose releases what it holds, and the
// destructor does the same for a context that was not disposed.
namespace korv {

// Marks the contract interfaces a host may call directly.
template <class T>
struct PublicContext {
    static constexpr bool IsPublic = false;
};

// Names the classes a host creates from a shared-logic library (the game's entry point).
struct SharedLogicAttribute {
    std::vector<std::string> Types;
};

class IDisposableContext {
public:
    virtual ~IDisposableContext() = default;
    virtual void Dispose() {}
};

// The host's settings and configured objects for one context.
class IContextConfigurations {
public:
    virtual ~IContextConfigurations() = default;
    // The configured object of a class, or null.
    virtual std::shared_ptr<void> ResolveObject(std::type_index type) const = 0;
    // The named setting's text, or nothing when it is not set.
    virtual std::optional<std::string> GetSetting(const std::string& name) const = 0;

    template <class T>
    std::shared_ptr<T> Resolve() const {
        return std::static_pointer_cast<T>(ResolveObject(std::type_index(typeid(T))));
    }

    // The named setting as T: std::string (empty when unset), bool ("true" in any case), or an
    // integer (0 when unset or not a number).
    template <class T>
    T Get(const std::string& name) const;
};

class IAuthorizationContext : public IDisposableContext {
public:
    virtual Task<AuthorizationData> GetAuthorizationData(std::shared_ptr<SharedMessage> message,
                                                         CancellationToken cancellation) = 0;
};

class IPlayerReadonlyContext : public IDisposableContext {
public:
    virtual Task<std::string> GetId() = 0;
    virtual Task<std::string> GetName() = 0;
    // Handles one message; the host passes a seed of its own, which the server profile may ignore.
    virtual Task<SharedLogicResult> Handle(std::shared_ptr<SharedMessage> message, std::int32_t seed) = 0;
};

class IPlayerContext : public IPlayerReadonlyContext {
public:
    virtual Task<SharedLogicResult> OnDisconnected() = 0;
    virtual Task<void> OnProfileSaved() = 0;
    virtual Task<void> OnSessionDeactivated() = 0;
    virtual Task<void> OnSessionActivated() = 0;
};

class IPlayerAdminContext : public IDisposableContext {
public:
    virtual Task<PlayerAdminSharedResultMessage> HandlePlayerAdminMessage(
        std::shared_ptr<quarnel::admin::PlayerAdminSharedMessage> message) = 0;
};

// The host's entry into the shared logic of one deployed package.
class IGameContext : public IDisposableContext {
public:
    virtual Task<std::shared_ptr<IAuthorizationContext>> GetAuthorizationContext() = 0;
    virtual Task<std::shared_ptr<IPlayerContext>> GetPlayerContext(
        std::shared_ptr<ProfileData> profileData, std::shared_ptr<IContextConfigurations> configurations) = 0;
    // With the host's service provider; by default the two-argument form.
    virtual Task<std::shared_ptr<IPlayerContext>> GetPlayerContext(
        std::shared_ptr<ProfileData> profileData, std::shared_ptr<IContextConfigurations> configurations,
        std::shared_ptr<IServiceProvider> services) {
        (void)services;
        return GetPlayerContext(std::move(profileData), std::move(configurations));
    }
    virtual Task<std::shared_ptr<IPlayerReadonlyContext>> GetPlayerReadonlyContext(
        std::shared_ptr<ProfileData> profileData, std::shared_ptr<IContextConfigurations> configurations) = 0;
    virtual Task<std::shared_ptr<IPlayerAdminContext>> GetPlayerAdminContext(
        std::shared_ptr<IPlayerContext> playerContext, std::shared_ptr<IContextConfigurations> configurations) = 0;
    // With the host's service provider; by default the two-argument form.
    virtual Task<std::shared_ptr<IPlayerAdminContext>> GetPlayerAdminContext(
        std::shared_ptr<IPlayerContext> playerContext, std::shared_ptr<IContextConfigurations> configurations,
        std::shared_ptr<IServiceProvider> services) {
        (void)services;
        return GetPlayerAdminContext(std::move(playerContext), std::move(configurations));
    }
};

template <>
struct PublicContext<IGameContext> {
    static constexpr bool IsPublic = true;
};

// The start-up steps a host runs once, in order: Configure, ConcurrentInit, InitContext.
class IInitializableContext {
public:
    virtual ~IInitializableContext() = default;
    virtual Task<void> Configure(CancellationToken cancellation) = 0;
    virtual Task<void> ConcurrentInit(CancellationToken cancellation) {
        (void)cancellation;
        return Task<void>::Completed();
    }
    virtual Task<void> InitContext(CancellationToken cancellation) = 0;
};

class IPlayerProfileReadonlyRepository {
public:
    virtual ~IPlayerProfileReadonlyRepository() = default;
    virtual Task<std::shared_ptr<IPlayerReadonlyContext>> GetPlayerContext(const std::string& profileId,
                                                                           const StringVersion& packageVersion,
                                                                           CancellationToken cancellation) = 0;
};

class IPlayerProfileSearcher {
public:
    virtual ~IPlayerProfileSearcher() = default;
    virtual Task<ProfileAdditionalInfoResults> FindUsersByAdditionalInfo(const SearchProfileInfoModel& searchModel,
                                                                         std::int32_t limit,
                                                                         std::optional<std::string> cursor,
                                                                         SortDirection sortDirection,
                                                                         CancellationToken cancellation) = 0;
    virtual Task<ProfileAdditionalInfoResults> GetUsersAdditionalInfoByIds(std::vector<std::string> ids,
                                                                           CancellationToken cancellation) = 0;
};

// The host's per-player session store.
class ISessionData {
public:
    virtual ~ISessionData() = default;
    virtual Task<void> SetUserData(const std::string& playerId, Bytes data) = 0;
    virtual Task<PlayerSessionInformation> GetPlayerSessionInformation(const std::string& playerId) = 0;
};

// Signs a payload into a token and reads it back.
class ITokenGenerator {
public:
    virtual ~ITokenGenerator() = default;
    virtual std::string GenerateToken(const std::string& payload) = 0;
    // The payload of a token this generator made; throws for any other token.
    virtual std::string DecodeToken(const std::string& token) = 0;
};

// Erases a player's stored profile.
class IProfileCleaner {
public:
    virtual ~IProfileCleaner() = default;
    virtual Task<void> EraseProfile(const std::string& playerId, CancellationToken cancellation) = 0;
};

// Issues a pair of links for one uploaded file: (upload link, download link).
class IS3FileLifetimeManager {
public:
    virtual ~IS3FileLifetimeManager() = default;
    virtual Task<std::pair<std::string, std::string>> GenerateUploadAndDownloadFileLinks(
        CancellationToken cancellation) = 0;
};

namespace detail {
bool ParseSettingBool(const std::optional<std::string>& text);
std::int64_t ParseSettingInteger(const std::optional<std::string>& text);
}  // namespace detail

template <class T>
T IContextConfigurations::Get(const std::string& name) const {
    const std::optional<std::string> text = GetSetting(name);
    if constexpr (std::is_same_v<T, std::string>) {
        return text.value_or(std::string());
    } else if constexpr (std::is_same_v<T, bool>) {
        return detail::ParseSettingBool(text);
    } else {
        static_assert(std::is_integral_v<T>, "IContextConfigurations::Get supports strings, bool and integers");
        return static_cast<T>(detail::ParseSettingInteger(text));
    }
}

// The host's server-wide data documents, each named by a fixed GUID and replaced whole on every
// write.
class ISlGlobalDataReader {
public:
    // Called with a document's new bucket whenever it changes; the reader awaits the task.
    using Handler = std::function<Task<void>(const DataBucket&, CancellationToken)>;

    virtual ~ISlGlobalDataReader() = default;
    // The current buckets of the documents, one per id in order; afterwards the handler is called
    // on every update of one of them.
    virtual Task<std::vector<DataBucket>> Subscribe(std::vector<Guid> guids, Handler handler,
                                                    CancellationToken cancellation) = 0;
    // Stops the updates of an earlier Subscribe with the same ids.
    virtual Task<void> Unsubscribe(std::vector<Guid> guids, Handler handler, CancellationToken cancellation) = 0;
    // The current buckets of the documents, one per id in order.
    virtual Task<std::vector<DataBucket>> Read(std::vector<Guid> guids, CancellationToken cancellation) = 0;
};

class ISlGlobalDataWriter {
public:
    virtual ~ISlGlobalDataWriter() = default;
    // Stores the buckets; one result number per bucket, in order.
    virtual Task<std::vector<std::uint32_t>> Write(std::vector<DataBucket> buckets, CancellationToken cancellation) = 0;
};

}  // namespace korv
