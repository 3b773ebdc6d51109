#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/service_provider.h"
#include "shared/framework/core/shared_logic_result.h"
#include "shared/framework/core/shared_message.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/host_contract.h"
#include "shared/runtime/host_records.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/profile_meta_info.h"
#include "shared/runtime/status_module_interface.h"

namespace quarnel::ulmo {
template <class T>
class IUlmoEventReceiver;
template <class T>
class IUlmoEventsService;
class IProjectEvent;
struct UlmoAnalyticEventModel;
namespace client_telemetry::v2 {
struct TelemetryEvent;
}
}  // namespace quarnel::ulmo

namespace korv {

// A stored module could not be read: "Module <name> cannot be loaded. Dump: <Base64 of the stored
// bytes>" (nothing after the colon but a blank when there are none), with the cause kept.
class ProfileUpdatingScope;
template <class TResp>
class RequestBase;

class ProfileLoadException : public std::runtime_error {
public:
    ProfileLoadException(const std::string& moduleName, const Bytes* bytes, std::exception_ptr innerException);
    const std::exception_ptr& InnerException() const noexcept { return inner_; }
    // The module that could not be read.
    const std::string& ModuleName() const noexcept { return moduleName_; }

private:
    std::exception_ptr inner_;
    std::string moduleName_;
};

// The authoritative side of a player's profile. The host creates one per session over the stored
// profile (source, shared with the host, which persists it) and passes it the player's messages
// one at a time: Handle finds the request, checks the profile hash and the ban, runs the rule and
// its delayed operations, saves the changed modules into source and answers with their patch.
// Modules load lazily on first use. A rule that fails leaves the profile as it was before the rule:
// the modules it changed get back their state from before its first change (what activation and
// validation did before the rule stays). One message, disconnect or after-save run at a time.
class ServerProfile : public Profile, public IPlayerContext {
public:
    using AfterSavedOperation = std::function<Task<void>()>;
    using EventReceiver = quarnel::ulmo::IUlmoEventReceiver<quarnel::ulmo::IProjectEvent>;
    using StatReceiver = quarnel::ulmo::IUlmoEventReceiver<quarnel::ulmo::UlmoAnalyticEventModel>;
    using TelemetryReceiver = quarnel::ulmo::IUlmoEventsService<quarnel::ulmo::client_telemetry::v2::TelemetryEvent>;

    // An empty stored profile without services (profiles that never activate, such as fakes).
    ServerProfile();
    // Over the host's stored profile (a null one becomes empty); nothing is loaded yet.
    ServerProfile(std::shared_ptr<ProfileData> source, std::shared_ptr<IServiceProvider> serviceProvider, bool readOnly,
                  std::optional<PlayerSessionInformation> sessionInfo);
    ~ServerProfile() override;


    // Profile ---------------------------------------------------------------------------------------
    bool IsServer() const noexcept override { return true; }
    std::string id() const override;
    using Profile::GetModule;
    // The module, loaded or created (and validated) on first use; marked changed unless readOnly.
    // Throws ProfileLoadException when its stored bytes cannot be read, KeyNotFoundException for an
    // unregistered class.
    ModuleBase& GetModule(std::type_index type, bool readOnly) override;
    // When not yet marked: marks it and appends it to the changed list.
    void MarkAsDirty(ModuleBase& module) override;
    void PrepareModuleForChange(ModuleBase& module) override;
    // The game time of the message being handled.
    Timestamp time() const override { return profileCurrentTime; }
    std::string hash() const override;
    void setHash(std::string_view value) override;
    // Keeps the meta information and marks it stale, so the next save writes it.
    void SetMetaInfo(std::shared_ptr<ProfileMetaInfo> info) override;

    // Host contract ------------------------------------------------------------------------------
    Task<std::string> GetId() override;
    // Fails with NotImplementedException.
    Task<std::string> GetName() override;
    // Handles one message (the seed argument is not used: the seed is the message's game-session
    // time). Failures, reported through the shared-logic object first: MethodNotExists (1003)
    // "Method M.N does not exist"; a stale PreHash AuthDesync (1004) on a login ("Auth" service),
    // ConcurrentConnection (1001) otherwise; UserBanned (5) "User banned" except on a login; the
    // rule's own failure. The profile is current while the message is handled.
    Task<SharedLogicResult> Handle(std::shared_ptr<SharedMessage> command, std::int32_t seed) override;
    // The player went offline: status.Disconnected at the last request's time; saves nothing.
    Task<SharedLogicResult> OnDisconnected() override;
    // Runs the after-save queue in order (also what is queued meanwhile), then flushes the
    // statistics receivers and clears NeedForceUpdate. A failing operation fails the task and
    // leaves the rest queued.
    Task<void> OnProfileSaved() override;
    Task<void> OnSessionDeactivated() override;
    Task<void> OnSessionActivated() override;
    // Sets the disposed mark; nothing else.
    void Dispose() override { _disposed = true; }

    // Used by the request scopes -------------------------------------------------------------------
    // Called when a scope opens, with the request's time. The first activation resolves the
    // statistics and telemetry receivers (an unregistered service fails) and initialises the session;
    // later ones let the status module correct the time.
    virtual void Activated(Timestamp time);
    // Serializes the changed modules; those whose bytes differ from source go into source and into
    // the returned patch. The patch hash is newHash, else a fresh object id when anything changed,
    // else source's hash (fresh when empty). Writes stale meta information too.
    virtual std::shared_ptr<ProfileData> SaveChanged(const std::optional<std::string>& newHash);
    virtual bool NeedForceUpdate() const { return needForceUpdate_; }
    void SetNeedForceUpdate(bool value) noexcept { needForceUpdate_ = value; }
    // The status module's real time when known, else the device clock.
    virtual Timestamp realtime() const;
    // Hand one request's statistics to the event receiver (flat records, each an IProjectEvent) or
    // the statistics receiver (UlmoAnalyticEventModel records) as one Normal batch, then flush.
    virtual void SendEventStatistics(const std::vector<std::shared_ptr<const void>>& events);
    virtual void SendAnalyticsStatistics(const std::vector<std::shared_ptr<const void>>& events);

    // Further operations -------------------------------------------------------------------------------
    // Reads every stored module of a registered name as the client reads it when it loads the
    // profile from the login's answer (the document's framing, its UTF-8 texts, then the module's
    // own fields), so that a profile the client would refuse is refused before it is served or
    // saved again. Names no module is registered for are left, as the client leaves them. Needs the
    // registries and configs the modules read against; any thread. Throws ProfileLoadException for
    // the first module that cannot be read.
    static void RequireReadableModules(const ProfileData& data);
    // Loads the module of that name from data (or creates it with ServerCreate when data lacks it)
    // into the active modules; with validate, Validate and Deserialize(Server) follow.
    ModuleBase& GetOrCreateModule(const ProfileData& data, const std::string& name, std::type_index type, bool validate);
    // True when TModule is loaded and marked changed.
    template <class TModule>
    bool Dirty() const {
        const auto it = activeModules.find(std::type_index(typeid(TModule)));
        return it != activeModules.end() && it->second.module->markedAsDirty;
    }
    template <class TModule>
    TModule& GetModuleInstance() {
        return static_cast<TModule&>(GetModule(std::type_index(typeid(TModule)), true));
    }
    // Queues an operation for OnProfileSaved; NeedForceUpdate becomes true when needForceUpdate is.
    void AddAfterProfileSaved(AfterSavedOperation operation, bool needForceUpdate = false);
    // Session initialisation, run by the first activation and again after a full replacement of the
    // profile: takes the "Status" module (NotSupportedException "Status module does not exist"
    // when it is not a status module), sets the time to its real time (corrected unless read-only),
    // takes every module for writing after a build change, and the missing and start-up ones in any
    // case, stamps the build, and drops stored entries of modules that no longer exist.
    void ServerInit();
    // Replaces modules from the given profile (every registered module when isFullProfile, else those
    // it holds), without validation, and marks them changed. Nothing for a null profile; an
    // unregistered name throws KeyNotFoundException.
    void UpdateFromExternalSources(const ProfileData* profile, bool isFullProfile);
    // A message with Id -1 and GameSessionTime = the real time.
    std::shared_ptr<SharedMessage> EmptySharedMessage() const;
    // source as a profile document.
    Bytes DumpBytes() const;

    const ProfileData& source() const noexcept { return *source_; }
    // The host's services of this player (the entry point's global services for a read-only context).
    const std::shared_ptr<IServiceProvider>& serviceProvider() const noexcept { return serviceProvider_; }
    IStatusModule* status() const noexcept { return status_; }
    const std::shared_ptr<ProfileMetaInfo>& metaInfo() const noexcept { return metaInfo_; }
    const std::optional<PlayerSessionInformation>& sessionInfo() const noexcept { return sessionInfo_; }
    const std::shared_ptr<TelemetryReceiver>& telemetryReceiver() const noexcept { return telemetryReceiver_; }
    bool disposed() const noexcept { return _disposed; }
    bool online = false;

private:
    struct ActiveModule {
        std::unique_ptr<ModuleBase> module;
        const ModuleTypeInfo* info = nullptr;
        // The module's state equals its entry in source (true after a save).
        bool clean = false;
        // The request generation whose rule last took a copy of it.
        std::uint64_t copiedFor = 0;
        // The request generation whose rule first loaded it from source (0: loaded outside a rule).
        std::uint64_t loadedFor = 0;
    };
    // A module's state from before the running rule first changed it.
    struct RuleCopy {
        ActiveModule* entry;
        // Null: the state is the module's entry in source.
        std::optional<Bytes> bytes;
        bool wasChanged;
        // The running rule loaded the module: before it the profile had not loaded it, so the undo
        // unloads it and the next use loads it from source again.
        bool unload = false;
    };

    ActiveModule& Load(const ProfileData& data, const std::string& name, const ModuleTypeInfo& info, bool validate);
    ActiveModule& Require(std::type_index type, ModuleBase* module = nullptr);
    void KeepRuleCopy(ActiveModule& entry);
    void UndoRule();
    void AppendChanged(ActiveModule& entry);
    // The rest of Handle once the rule (pending: still running) or its delayed calls did not
    // finish at once; restores previous as the current profile when it ends.
    Task<SharedLogicResult> FinishHandle(std::shared_ptr<SharedMessage> command,
                                         std::shared_ptr<ProfileUpdatingScope> scope,
                                         std::shared_ptr<RequestBase<void>> request, Task<void> pending,
                                         bool rulePending, Profile* previous);
    // Ends the rule, stores the command's post-hash and saves: the answer. beforeSave turns false
    // once the rule's changes are kept.
    SharedLogicResult SaveAnswer(const SharedMessage& command, ProfileUpdatingScope& scope, bool& beforeSave);
    // Undoes the rule (unless it was kept) and reports the failure; answers the failure to rethrow.
    std::exception_ptr HandleFailure(std::exception_ptr failure, bool beforeSave, const SharedMessage& command,
                                     const RequestBase<void>* request);

    bool _disposed = false;
    std::unordered_map<std::type_index, ActiveModule> activeModules;
    std::deque<AfterSavedOperation> afterProfileSaved;
    std::vector<ActiveModule*> listChanged;
    std::shared_ptr<EventReceiver> eventReceiver_;
    std::shared_ptr<StatReceiver> statReceiver_;
    std::shared_ptr<TelemetryReceiver> telemetryReceiver_;
    std::shared_ptr<ProfileData> source_;
    std::shared_ptr<IServiceProvider> serviceProvider_;
    bool needForceUpdate_ = false;
    IStatusModule* status_ = nullptr;
    Timestamp profileCurrentTime;
    bool readOnly_ = false;
    std::shared_ptr<ProfileMetaInfo> metaInfo_;
    std::optional<PlayerSessionInformation> sessionInfo_;
    // The rule of the message being handled is running; its changes can be undone.
    bool ruleRunning_ = false;
    std::uint64_t requestGeneration_ = 0;
    std::vector<RuleCopy> ruleCopies_;
};

}  // namespace korv
