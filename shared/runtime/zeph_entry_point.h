#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "shared/framework/core/cancellation.h"
#include "shared/framework/core/service_provider.h"
#include "shared/framework/core/task.h"
#include "shared/runtime/host_contract.h"

namespace korv {

// The object a backend host creates from the shared-logic library (and the client's in-process
// local server): reads the deployment settings ("Production", "chinese", "Configs"), sets the build
// version, loads "configs.bin", starts the shared logic and creates the per-player contexts.
// Expected order: construct, Configure, InitContext, then contexts. Start-up calls run on the
// host's start-up thread.
class ZEPHEntryPoint : public IGameContext, public IInitializableContext {
public:
    // Installs the framework logger resolved from the services (failing when none is registered)
    // and, unless localServerMode, sets the version up from the settings.
    ZEPHEntryPoint(std::shared_ptr<IContextConfigurations> contextConfigurations, std::shared_ptr<IServiceProvider> globalServiceProvider);
    ZEPHEntryPoint(std::shared_ptr<IContextConfigurations> contextConfigurations, bool localServerMode,
                   std::shared_ptr<IServiceProvider> globalServiceProvider);
    ~ZEPHEntryPoint() override;

    // The deployment is a production server (setting "Production").
    static inline bool IsProductionServer = false;
    // The directory configurations are looked up from; the running program's directory when unset.
    static inline std::optional<std::filesystem::path> libraryDirectory;

    // Version from the resolved package information ("none" when there is none), IsProductionServer
    // from "Production", cheats unless production or the version ends with "nocheats", then
    // BuildVersion::Init and the partner-edition flag from "chinese".
    static void InitVersion(const IContextConfigurations& contextConfigurations);

    // Logs "Creating SharedLogic"; unless in local-server mode runs the start-up pass, loads
    // "configs.bin" from the directory combined with the "Configs" setting into the shared-logic
    // object's configuration and raises the shared initialisation event. A load failure fails the
    // task.
    Task<void> Configure(CancellationToken cancellation) override;
    // Marks the entry point initialized and initializes the shared-logic object. In local-server
    // mode only the first call (after construction or Dispose) initializes it: every session of the
    // local server prepares its context, and the shared-logic object is the client's too, which the
    // client thread reads meanwhile (a later initialisation rebuilt its tables under it).
    Task<void> InitContext(CancellationToken cancellation) override;
    Task<void> Init() { return Task<void>::Completed(); }

    // Every context operation fails with NotReady "Shared logic must be initialized first!" until
    // InitContext has run (and again after Dispose).
    Task<std::shared_ptr<IAuthorizationContext>> GetAuthorizationContext() override;
    // Not implemented: hosts use the form with a service provider.
    Task<std::shared_ptr<IPlayerContext>> GetPlayerContext(std::shared_ptr<ProfileData> profileData,
                                                           std::shared_ptr<IContextConfigurations> configurations) override;
    Task<std::shared_ptr<IPlayerContext>> GetPlayerContext(std::shared_ptr<ProfileData> profileData,
                                                           std::shared_ptr<IContextConfigurations> configurations,
                                                           std::shared_ptr<IServiceProvider> serviceProvider) override;
    Task<std::shared_ptr<IPlayerReadonlyContext>> GetPlayerReadonlyContext(std::shared_ptr<ProfileData> profileData,
                                                                           std::shared_ptr<IContextConfigurations> configurations) override;
    Task<std::shared_ptr<IPlayerAdminContext>> GetPlayerAdminContext(std::shared_ptr<IPlayerContext> playerContext,
                                                                     std::shared_ptr<IContextConfigurations> configurations) override;
    // Clears the initialized mark, disposes the shared-logic object and logs "Sl disposed".
    void Dispose() override;

    bool isInitialized() const noexcept { return _isInitialized; }

private:
    void AssertInitialized() const;

    std::shared_ptr<IServiceProvider> globalServiceProvider;
    std::shared_ptr<IContextConfigurations> contextConfigurations;
    bool _isInitialized = false;
    bool localServerMode = false;
    // Local-server mode: the shared-logic object was initialized by this entry point.
    std::atomic<bool> localContextReady{false};
};

}  // namespace korv
