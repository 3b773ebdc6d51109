/*
 * Takes a host's settings and services through start-up, then hands out per-player contexts over
 * one shared-logic object. The constructor installs the logger and, outside local-server mode,
 * publishes the build version; Configure then loads the configurations and InitContext initializes
 * the object. The object is not created here: it is looked up through SharedLogicBase::Instance
 * and must have been started beforehand. InitContext sets the mark that the implemented context
 * operations check first, and Dispose clears it.
 */
#include "shared/runtime/zeph_entry_point.h"

#include "shared/framework/core/error_type.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/server_profile.h"
#include "shared/runtime/shared_initialization.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace korv {
namespace {

constexpr char kNotInitialized[] = "Shared logic must be initialized first!";

// Looks the instance up on each call instead of keeping a pointer, so a missing object becomes an
// exception at the point of use. Dispose asks Instance directly, because there a missing object is
// no error.
SharedLogicBase& Shared() {
    SharedLogicBase* instance = SharedLogicBase::Instance();
    if (instance == nullptr) {
        throw InvalidOperationException("The game's shared-logic object must be started (SharedLogicBase::Start) first");
    }
    return *instance;
}

// Follows the Linux link to the running executable, so the result does not depend on the working
// directory: /opt/host/server gives /opt/host. The current directory is used only when the link
// cannot be read.
std::filesystem::path ProgramDirectory() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : program.parent_path();
}

}  // namespace

ZEPHEntryPoint::ZEPHEntryPoint(std::shared_ptr<IContextConfigurations> configurations, std::shared_ptr<IServiceProvider> services)
    : ZEPHEntryPoint(std::move(configurations), false, std::move(services)) {}

ZEPHEntryPoint::ZEPHEntryPoint(std::shared_ptr<IContextConfigurations> configurations, bool localServer,
                               std::shared_ptr<IServiceProvider> services)
    : globalServiceProvider(std::move(services)), contextConfigurations(std::move(configurations)) {
    // Resolves from the member, since the services parameter has already been moved from.
    Logger::InitLogger(ServiceProviderServiceExtensions::Resolve<ILogger>(globalServiceProvider.get()));
    if (localServer) {
        localServerMode = true;
    } else {
        // Dereferences the settings, so they must not be null here; in local-server mode neither
        // this constructor nor Configure touches them.
        InitVersion(*contextConfigurations);
    }
}

ZEPHEntryPoint::~ZEPHEntryPoint() = default;

void ZEPHEntryPoint::InitVersion(const IContextConfigurations& settings) {
    const auto package = settings.Resolve<SharedLogicPackageInfo>();
    const StringVersion version = package && package->Version ? *package->Version : StringVersion("none", std::string(), 0, std::string());
    IsProductionServer = settings.Get<bool>("Production");
    // With "Production" off, a version value of "1.4" allows cheats and "1.4-nocheats" does not;
    // with it on, neither does.
    const bool cheats = !IsProductionServer && !version.Value().ends_with("nocheats");
    BuildVersion parameters;
    parameters.version = version.Value().empty() ? "Unknown" : version.Value();
    parameters.build = version.Pipeline();
    parameters.flags = cheats ? BuildVersion::Flags::Cheats : BuildVersion::Flags::None;
    BuildVersion::Init(parameters);
    BuildVersion::stringVersion = version;
    BuildVersion::Chinese = settings.Get<bool>("chinese");
}

Task<void> ZEPHEntryPoint::Configure(CancellationToken) {
    Logger::Current().Log("Creating SharedLogic");
    if (localServerMode) {
        return Task<void>::Completed();
    }
    try {
        ReflectionInitialization::Initialize();
        const std::filesystem::path directory = libraryDirectory.value_or(ProgramDirectory());
        Logger::Current().Log("SL Assembly directory " + directory.string());
        // An absolute "Configs" value replaces the directory: with /opt/host, "configs" gives
        // /opt/host/configs, but "/data/configs" gives /data/configs.
        const std::filesystem::path basePath = directory / contextConfigurations->Get<std::string>("Configs");
        Logger::Current().Log("Configs base path " + basePath.string());
        Shared().configs.LoadConfigsFromFile(basePath / "configs.bin");
        SharedInitialization::DispatchInitializationEvent();
    } catch (...) {
        // Configure is not a coroutine, so the exception has to be put into the returned task by
        // hand.
        return Task<void>::FromException(std::current_exception());
    }
    return Task<void>::Completed();
}

Task<void> ZEPHEntryPoint::InitContext(CancellationToken) {
    _isInitialized = true;
    if (localServerMode && localContextReady.load()) co_return;
    co_await Shared().Init(globalServiceProvider);
    // Stored only once Init has completed: an Init that throws leaves the flag false, and the next
    // local-server call tries again.
    if (localServerMode) localContextReady.store(true);
}

void ZEPHEntryPoint::AssertInitialized() const {
    if (!_isInitialized) {
        throw SharedLogicException(ErrorType::NotReady, std::string(kNotInitialized));
    }
}

Task<std::shared_ptr<IAuthorizationContext>> ZEPHEntryPoint::GetAuthorizationContext() {
    AssertInitialized();
    co_return co_await Shared().GetAuthorizationContext();
}

Task<std::shared_ptr<IPlayerContext>> ZEPHEntryPoint::GetPlayerContext(std::shared_ptr<ProfileData>,
                                                                       std::shared_ptr<IContextConfigurations>) {
    // A coroutine, so the failure reaches the caller through the task like every other one.
    throw NotSupportedException("The method or operation is not implemented.");
    // Never reached, but needed: without a co_return in the body this would be an ordinary
    // function and the throw would leave it directly.
    co_return nullptr;
}

Task<std::shared_ptr<IPlayerContext>> ZEPHEntryPoint::GetPlayerContext(std::shared_ptr<ProfileData> profileData,
                                                                       std::shared_ptr<IContextConfigurations>,
                                                                       std::shared_ptr<IServiceProvider> serviceProvider) {
    AssertInitialized();
    const auto sessionData = ServiceProviderServiceExtensions::Resolve<ISessionData>(serviceProvider.get());
    // Id is read before profileData is moved into the profile below; a profile without an Id is
    // looked up with an empty string.
    PlayerSessionInformation information = co_await sessionData->GetPlayerSessionInformation(profileData->Id.value_or(std::string()));
    co_return std::make_shared<ServerProfile>(std::move(profileData), std::move(serviceProvider), false,
                                              std::move(information));
}

Task<std::shared_ptr<IPlayerReadonlyContext>> ZEPHEntryPoint::GetPlayerReadonlyContext(std::shared_ptr<ProfileData> profileData,
                                                                                       std::shared_ptr<IContextConfigurations>) {
    AssertInitialized();
    // Uses the global services and passes no session information, so this form needs no session
    // lookup.
    co_return std::make_shared<ServerProfile>(std::move(profileData), globalServiceProvider, true, std::nullopt);
}

Task<std::shared_ptr<IPlayerAdminContext>> ZEPHEntryPoint::GetPlayerAdminContext(std::shared_ptr<IPlayerContext> playerContext,
                                                                                 std::shared_ptr<IContextConfigurations>) {
    AssertInitialized();
    co_return co_await Shared().GetPlayerAdminContext(std::move(playerContext));
}

void ZEPHEntryPoint::Dispose() {
    _isInitialized = false;
    // Lets the next local-server InitContext initialize the object again instead of returning
    // early.
    localContextReady.store(false);
    if (SharedLogicBase* instance = SharedLogicBase::Instance()) {
        instance->Dispose();
    }
    Logger::Current().Log("Sl disposed");
}

}  // namespace korv
