/*
 * Runs a player's messages against the stored profile and saves what they change. Handle opens a
 * scope, which activates the profile, checks the message, runs the rule and its delayed calls, and
 * ends in SaveAnswer or HandleFailure; FinishHandle takes over when something has to be awaited.
 * Modules are read from source_ into activeModules on first use, and listChanged holds the ones
 * the next SaveChanged must compare with their stored bytes. While ruleRunning_ is set,
 * KeepRuleCopy notes a module's state before its first change, so that UndoRule can put it back.
 * Entries are referred to by pointer from both lists, so they must leave the lists before they are
 * erased.
 */
#include "shared/runtime/server_profile.h"

#include <algorithm>
#include <span>

#include "shared/contracts/event_data_models.h"
#include "shared/contracts/event_data_service.h"
#include "shared/framework/core/enumerator.h"
#include "shared/framework/core/flow_context_restorer.h"
#include "shared/framework/core/game_clock.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/detail/module_codec.h"
#include "shared/runtime/profile_updating_scope.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/request_base.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/framework/serialization/serialization.h"

namespace korv {
namespace {

std::span<const std::uint8_t> View(const Bytes& bytes) { return std::span<const std::uint8_t>(bytes); }

std::string LoadFailureMessage(const std::string& moduleName, const Bytes* bytes) {
    return "Module " + moduleName + " cannot be loaded. Dump: " + (bytes ? Base64Encode(View(*bytes)) : std::string());
}

// Makes a profile current for the handling of one message and puts the previous one back.
class CurrentProfileGuard {
public:
    explicit CurrentProfileGuard(Profile& profile) : previous_(Profile::current()) { Profile::SetCurrent(&profile); }
    // Takes over the restoring of a guard that was released: the profile current now stays.
    explicit CurrentProfileGuard(Profile* previous) : previous_(previous) {}
    // Runs on early returns and exceptions alike, so the previous profile comes back unless
    // Release handed that duty on.
    ~CurrentProfileGuard() {
        if (armed_) Profile::SetCurrent(previous_);
    }
    CurrentProfileGuard(const CurrentProfileGuard&) = delete;
    CurrentProfileGuard& operator=(const CurrentProfileGuard&) = delete;

    // Leaves the profile current and hands back the one to restore later.
    Profile* Release() noexcept {
        armed_ = false;
        return previous_;
    }

private:
    Profile* previous_;
    bool armed_ = true;
};

// The module and method a message is routed to (empty when it has no route).
const std::string& EmptyText() {
    static const std::string none;
    return none;
}

// The pair holds references into the command's route, or to the static empty text, so the command
// must outlive the result.
std::pair<const std::string&, const std::string&> RouteNames(const SharedMessage& command) {
    const MessageRoute* route = command.Route.get();
    return {route && route->Module ? *route->Module : EmptyText(), route && route->Method ? *route->Method : EmptyText()};
}

const std::string& StoredHashOrEmpty(const ProfileData& source) { return source.Hash ? *source.Hash : EmptyText(); }

// The cast from void is unchecked: each pointer must have been stored as a pointer to exactly T.
// The new pointers share ownership with the old ones, and the records are not copied.
template <class T>
std::vector<std::shared_ptr<T>> AsRecords(const std::vector<std::shared_ptr<const void>>& events) {
    std::vector<std::shared_ptr<T>> records;
    records.reserve(events.size());
    for (const auto& event : events) records.push_back(std::static_pointer_cast<T>(std::const_pointer_cast<void>(event)));
    return records;
}

}  // namespace

ProfileLoadException::ProfileLoadException(const std::string& moduleName, const Bytes* bytes,
                                           std::exception_ptr innerException)
    : std::runtime_error(LoadFailureMessage(moduleName, bytes)), inner_(std::move(innerException)), moduleName_(moduleName) {}

ServerProfile::ServerProfile() : source_(std::make_shared<ProfileData>()) {}

// source_ is set in both constructors even without a stored profile, so the other methods use it
// without a null check.
ServerProfile::ServerProfile(std::shared_ptr<ProfileData> source, std::shared_ptr<IServiceProvider> serviceProvider,
                             bool readOnly, std::optional<PlayerSessionInformation> sessionInfo)
    : source_(source ? std::move(source) : std::make_shared<ProfileData>()),
      serviceProvider_(std::move(serviceProvider)),
      readOnly_(readOnly),
      sessionInfo_(std::move(sessionInfo)) {}

ServerProfile::~ServerProfile() = default;

std::string ServerProfile::id() const { return source_->Id.value_or(std::string()); }

std::string ServerProfile::hash() const { return source_->Hash.value_or(std::string()); }

void ServerProfile::setHash(std::string_view value) { AssignHash(source_->Hash, value); }

// Modules ---------------------------------------------------------------------------------------------

void ServerProfile::RequireReadableModules(const ProfileData& data) {
    for (const auto& [name, bytes] : data.Data) {
        const ModuleTypeInfo* info = ModuleBase::GetModuleType(name);
        if (!info) continue;
        // The module read is thrown away: what counts is whether reading succeeds. Validate and
        // Deserialize are not run, and no profile's active modules are touched.
        try {
            (void)detail::ReadModule(*info, View(bytes));
        } catch (...) {
            throw ProfileLoadException(name, &bytes, std::current_exception());
        }
    }
}

// Reads or creates the module before touching activeModules, so bytes that cannot be read leave an
// already loaded module in place. An existing entry is reused and gets the new module, which keeps
// pointers to the entry valid; references to map elements also survive a rehash.
ServerProfile::ActiveModule& ServerProfile::Load(const ProfileData& data, const std::string& name,
                                                 const ModuleTypeInfo& info, bool validate) {
    const Bytes* bytes = data[name];
    std::unique_ptr<ModuleBase> module = bytes ? detail::ReadModule(info, View(*bytes)) : info.factory();
    ActiveModule& entry = activeModules[info.type];
    // status_ points into the module about to be replaced. It must move to the new one before the
    // assignment below destroys the old one.
    if (entry.module && status_ == dynamic_cast<IStatusModule*>(entry.module.get())) {
        status_ = dynamic_cast<IStatusModule*>(module.get());
    }
    entry.module = std::move(module);
    entry.info = &info;
    // The new module may differ from its entry in source_: data can be another profile, and
    // ServerCreate, Validate or Deserialize can change the state.
    entry.clean = false;
    if (!bytes) entry.module->ServerCreate();
    if (validate) {
        entry.module->Validate();
        entry.module->Deserialize(SerializeMode::Server);
    }
    return entry;
}

ModuleBase& ServerProfile::GetOrCreateModule(const ProfileData& data, const std::string& name, std::type_index type,
                                             bool validate) {
    const ModuleTypeInfo* info = ModuleBase::GetModuleType(type);
    if (!info) throw KeyNotFoundException("No module is registered for the class " + TypeName(type));
    return *Load(data, name, *info, validate).module;
}

// Finds the loaded entry, or loads it from source_ with validation. When a module is passed, it
// must be the very object held in the entry: one that has since been replaced or unloaded throws
// instead of causing a load.
ServerProfile::ActiveModule& ServerProfile::Require(std::type_index type, ModuleBase* module) {
    const auto it = activeModules.find(type);
    if (it != activeModules.end() && (!module || it->second.module.get() == module)) return it->second;
    const ModuleTypeInfo* info = ModuleBase::GetModuleType(type);
    if (!info) throw KeyNotFoundException("No module is registered for the class " + TypeName(type));
    if (module) throw InvalidOperationException("Module " + info->name + " does not belong to this profile");
    try {
        ActiveModule& loaded = Load(*source_, info->name, *info, true);
        // requestGeneration_ is raised before the first rule starts, so 0 does not match a running
        // rule.
        loaded.loadedFor = ruleRunning_ ? requestGeneration_ : 0;
        return loaded;
    } catch (...) {
        // Load may fail in Validate or Deserialize, after the entry was made. Erasing it makes the
        // next use load the module again instead of finding a half-prepared one.
        activeModules.erase(type);
        throw ProfileLoadException(info->name, (*source_)[info->name], std::current_exception());
    }
}

// The caller gets a changeable reference, so the copy for the undo has to be taken before
// returning. It also comes before AppendChanged, because KeepRuleCopy records whether the module
// was marked before this call.
ModuleBase& ServerProfile::GetModule(std::type_index type, bool readOnly) {
    ActiveModule& entry = Require(type);
    if (!readOnly) {
        // Within a rule clean is left alone: SaveChanged sets it for the marked modules, and an
        // undo brings back the state it described.
        if (ruleRunning_) KeepRuleCopy(entry);
        else entry.clean = false;
        AppendChanged(entry);
    } else if (!ruleRunning_) {
        // Code outside a rule may change what it reads; the stored bytes no longer vouch for it.
        entry.clean = false;
    }
    return *entry.module;
}

// typeid on the reference gives the module's own class, not ModuleBase, and that class is the key
// of activeModules.
void ServerProfile::MarkAsDirty(ModuleBase& module) { AppendChanged(Require(typeid(module), &module)); }

// The flag on the module stands for membership in listChanged, so an entry is appended once, in
// the order of first marking. Code that replaces a module must keep flag and list in step.
void ServerProfile::AppendChanged(ActiveModule& entry) {
    if (entry.module->markedAsDirty) return;
    entry.module->markedAsDirty = true;
    listChanged.push_back(&entry);
}

// For a module that was taken read-only and is now about to change. It must be called before the
// change, as the copy holds whatever state the module has at this moment.
void ServerProfile::PrepareModuleForChange(ModuleBase& module) {
    if (ruleRunning_) KeepRuleCopy(Require(typeid(module), &module));
}

// Notes how to undo the rule's changes to one module, in the cheapest of three ways: unload it,
// reread its stored entry, or reread bytes serialized now. Later calls in the same request return
// at once. For example, in request 7 the first call stamps copiedFor with 7 and the second finds 7
// and stops; request 8 takes a new copy.
void ServerProfile::KeepRuleCopy(ActiveModule& entry) {
    if (entry.copiedFor == requestGeneration_) return;
    entry.copiedFor = requestGeneration_;
    RuleCopy copy{&entry, std::nullopt, entry.module->markedAsDirty};
    // The status module is excluded from unloading because status_ points to it and would dangle
    // once the entry is erased.
    if (entry.loadedFor == requestGeneration_ && status_ != dynamic_cast<IStatusModule*>(entry.module.get())) {
        // Loaded by this rule: unloading it is the undo, so the module need not be serialized.
        copy.unload = true;
    } else if (!entry.clean) {
        // A module saved since it last changed is its stored entry: nothing to serialize.
        copy.bytes = detail::SerializeModule(*entry.module);
    }
    ruleCopies_.push_back(std::move(copy));
}

// Restores the modules noted in ruleCopies_. Saving starts after the rule has ended, so source_
// still holds the bytes from before the rule when a copy has none of its own.
void ServerProfile::UndoRule() {
    std::vector<ActiveModule*> undone;
    std::vector<std::type_index> unloaded;
    for (RuleCopy& copy : ruleCopies_) {
        ActiveModule& entry = *copy.entry;
        if (copy.unload) {
            // The entry will be destroyed below, so its pointer has to leave listChanged even if
            // the rule marked the module.
            undone.push_back(&entry);
            unloaded.push_back(entry.info->type);
            continue;
        }
        const Bytes* bytes = copy.bytes ? &*copy.bytes : (*source_)[entry.info->name];
        if (!bytes) continue;
        std::unique_ptr<ModuleBase> restored = detail::ReadModule(*entry.info, View(*bytes));
        // Same preparation as in Load, but without Validate: the bytes describe a module that had
        // already been through it.
        restored->Deserialize(SerializeMode::Server);
        restored->markedAsDirty = copy.wasChanged;
        // Redirects status_ while the old module still exists; the next line destroys it.
        if (status_ == dynamic_cast<IStatusModule*>(entry.module.get())) status_ = dynamic_cast<IStatusModule*>(restored.get());
        entry.module = std::move(restored);
        // A module marked before the rule still has an unsaved change and stays listed. One that
        // was unmarked goes back to unmarked, so it leaves the list.
        if (!copy.wasChanged) undone.push_back(&entry);
    }
    std::erase_if(listChanged, [&](ActiveModule* entry) {
        return std::find(undone.begin(), undone.end(), entry) != undone.end();
    });
    ruleCopies_.clear();
    // Comes last: ruleCopies_ and listChanged no longer hold pointers to these entries, so erasing
    // them leaves none behind.
    for (const std::type_index type : unloaded) activeModules.erase(type);
}

// Activation -----------------------------------------------------------------------------------------

void ServerProfile::Activated(Timestamp time) {
    profileCurrentTime = time;
    // A set status_ means the session is initialised. If resolving a service or finding the status
    // module fails, status_ stays null and the next activation starts over.
    if (status_) {
        status_->ValidateTime(profileCurrentTime);
        return;
    }
    const IServiceProvider* services = serviceProvider_.get();
    eventReceiver_ = ServiceProviderServiceExtensions::Resolve<EventReceiver>(services);
    statReceiver_ = ServiceProviderServiceExtensions::Resolve<StatReceiver>(services);
    telemetryReceiver_ = ServiceProviderServiceExtensions::Resolve<TelemetryReceiver>(services);
    ServerInit();
}

void ServerProfile::ServerInit() {
    const ModuleTypeInfo* statusType = ModuleBase::GetModuleType("Status");
    // Taken for writing, which marks the status module as changed, so that the time and build set
    // below reach the next save.
    IStatusModule* found = statusType ? dynamic_cast<IStatusModule*>(&GetModule(statusType->type, false)) : nullptr;
    if (!found) throw NotSupportedException("Status module does not exist");
    status_ = found;
    profileCurrentTime = status_->GetRealtime();
    if (!readOnly_) status_->ValidateTime(profileCurrentTime);
    const std::int32_t build = BuildVersion::Parameters().build;
    const bool newBuild = status_->GetServerVersion() != build;
    // Taking a module for writing loads, validates and marks it. With an unchanged build, a stored
    // module that needs no start-up initialisation is skipped here and loads on first use; a new
    // build takes them all, so that each is validated and compared at the next save.
    for (const ModuleTypeInfo& info : ModuleBase::allModules()) {
        if (newBuild || !(*source_)[info.name] || ReflectionInitialization::NeedInitModule(info.type)) {
            GetModule(info.type, false);
        }
    }
    if (newBuild) status_->SetServerVersion(build);
    // Names are collected first because erasing an entry during the loop would invalidate the
    // iterator it stands on.
    std::vector<std::string> unknown;
    for (const auto& entry : source_->Data) {
        if (!ModuleBase::ModuleExists(entry.first)) unknown.push_back(entry.first);
    }
    // This changes source_ alone: the patch of SaveChanged is built from listChanged and does not
    // tell of the removal.
    for (const std::string& name : unknown) source_->Data.erase(name);
}

// Saving -------------------------------------------------------------------------------------------------

std::shared_ptr<ProfileData> ServerProfile::SaveChanged(const std::optional<std::string>& newHash) {
    auto patch = std::make_shared<ProfileData>();
    patch->Id = source_->Id;
    bool changed = false;
    for (ActiveModule* entry : listChanged) {
        entry->module->markedAsDirty = false;
        Bytes bytes = detail::SerializeModule(*entry->module);
        entry->clean = true;
        // Creates an empty entry for a module that was not stored before, which the new bytes are
        // then compared with.
        Bytes& stored = source_->Data[entry->info->name];
        // Being marked means the module may have changed; the bytes decide. If three modules are
        // marked and one differs, the patch holds that one.
        if (bytes == stored) continue;
        // The patch gets its copy first, since the next line moves the bytes into source_.
        patch->Data.try_emplace(entry->info->name, bytes);
        stored = std::move(bytes);
        changed = true;
    }
    listChanged.clear();
    // A given hash wins even if nothing changed. The hash goes into the patch alone; source_ keeps
    // its own here, as SaveAnswer sets that one.
    if (newHash) {
        patch->Hash = newHash;
    } else if (changed || hash().empty()) {
        patch->Hash = ObjectId::GenerateNewId().ToString();
    } else {
        patch->Hash = source_->Hash;
    }
    if (metaInfo_ && metaInfo_->IsStale()) {
        metaInfo_->Update();
        // The patch and source_ share this one object, so changing it through one shows in the
        // other.
        auto info = std::make_shared<AdditionalInfo>();
        info->Info = Serialization::SerializeToString(*metaInfo_);
        patch->AdditionalInfo = info;
        source_->AdditionalInfo = info;
    }
    return patch;
}

void ServerProfile::SetMetaInfo(std::shared_ptr<ProfileMetaInfo> info) {
    metaInfo_ = std::move(info);
    if (metaInfo_) metaInfo_->ForceStale();
}

Timestamp ServerProfile::realtime() const { return status_ ? status_->GetRealtime() : Timestamp(GameClock::RealNow()); }

void ServerProfile::SendEventStatistics(const std::vector<std::shared_ptr<const void>>& events) {
    // Before the first activation there is no receiver, and the events are dropped.
    if (!eventReceiver_) return;
    eventReceiver_->AddEvents(quarnel::ulmo::Priority::Normal, AsRecords<quarnel::ulmo::IProjectEvent>(events));
    eventReceiver_->Flush();
}

void ServerProfile::SendAnalyticsStatistics(const std::vector<std::shared_ptr<const void>>& events) {
    if (!statReceiver_) return;
    statReceiver_->AddEvents(quarnel::ulmo::Priority::Normal, AsRecords<quarnel::ulmo::UlmoAnalyticEventModel>(events));
    statReceiver_->Flush();
}

// Messages -----------------------------------------------------------------------------------------------

Task<SharedLogicResult> ServerProfile::Handle(std::shared_ptr<SharedMessage> command, std::int32_t seed) {
    (void)seed;
    // Handled like a task body: whatever the handling sets in the flow context (the request scope)
    // stays with this request and the caller's context is back on return.
    FlowContextRestorer flow;
    try {
        // Thrown inside the outer try, so the caller gets a failed task rather than an exception.
        // It bypasses HandleFailure, which needs a command to name the method.
        if (!command) throw ArgumentNullException("command");
        CurrentProfileGuard current(*this);
        online = true;
        const MessageRoute* route = command->Route.get();
        const bool login = route && route->IsAuth();
        const auto [module, method] = RouteNames(*command);
        std::shared_ptr<RequestBase<void>> request;
        bool beforeSave = true;
        try {
            // A login is timed by the profile's own clock, any other request by the session time
            // its message carries.
            const Timestamp requestTime = login ? realtime() : Timestamp(command->GameSessionTime);
            // Opening the scope activates the profile, which sets status_ on first use; the lines
            // below rely on it.
            auto scope = ProfileUpdatingScope::Begin(*this, command, command->GameSessionTime, requestTime, false);
            status_->ResetLog();
            SharedLogicBase* shared = SharedLogicBase::Instance();
            // Without a shared-logic object the lookup counts as not found and ends in
            // MethodNotExists.
            const ReflectedType* type = shared ? shared->FindRequest(module, method) : nullptr;
            if (!type) {
                throw SharedLogicException(ErrorType::MethodNotExists, "Method " + module + "." + method + " does not exist");
            }
            // Compared in place: hash() would copy the stored hash for every request.
            if (command->PreHash && *command->PreHash != StoredHashOrEmpty(*source_)) {
                // A message without a PreHash skips this check. No rule has started yet and
                // ruleCopies_ is empty, so HandleFailure has nothing to undo.
                throw SharedLogicException(login ? ErrorType::AuthDesync : ErrorType::ConcurrentConnection);
            }
            if (!login && status_->hasBan()) throw SharedLogicException(ErrorType::UserBanned, "User banned");
            request = CreateAs<RequestBase<void>>(*type, ReflectionInitialization::Find);
            if (!request) throw InvalidOperationException("Request class " + type->fullName + " cannot be created as a request");
            // dynamic_cast to void gives the start of the complete request object, which is what
            // type->id describes; the RequestBase pointer may point elsewhere within it.
            if (command->Data) Serialization::Populate(View(*command->Data), type->id, dynamic_cast<void*>(request.get()));

            // A new generation outdates the copiedFor and loadedFor stamps of all modules at once,
            // without visiting them. Recording starts here, after activation, so what activation
            // changed is not part of the undo.
            ++requestGeneration_;
            ruleCopies_.clear();
            ruleRunning_ = true;
            // Most rules finish at once: then no coroutine frame is made for the request.
            Task<void> performed = request->Perform();
            if (!performed.IsCompleted()) {
                // Request and scope move into the coroutine, which must keep them alive while the
                // rule is suspended. Release leaves this profile current until the coroutine ends.
                return FinishHandle(command, std::move(scope), std::move(request), std::move(performed), true,
                                    current.Release());
            }
            // Rethrows the rule's failure, if any, into the handler below.
            performed.GetResult();
            // ruleRunning_ is still set, so a failing delayed call undoes its own changes together
            // with those of the rule.
            Task<void> delayed = scope->PerformDelayedCalls();
            if (!delayed.IsCompleted()) {
                return FinishHandle(command, std::move(scope), std::move(request), std::move(delayed), false,
                                    current.Release());
            }
            delayed.GetResult();
            return Task<SharedLogicResult>::FromResult(SaveAnswer(*command, *scope, beforeSave));
        } catch (...) {
            // request is null when the failure came before it was created. beforeSave tells
            // whether SaveAnswer had already accepted the changes.
            return Task<SharedLogicResult>::FromException(
                HandleFailure(std::current_exception(), beforeSave, *command, request.get()));
        }
    } catch (...) {
        return Task<SharedLogicResult>::FromException(std::current_exception());
    }
}

// Takes its arguments by value because it may resume after Handle has returned; references to
// Handle's locals would dangle.
Task<SharedLogicResult> ServerProfile::FinishHandle(std::shared_ptr<SharedMessage> command,
                                                    std::shared_ptr<ProfileUpdatingScope> scope,
                                                    std::shared_ptr<RequestBase<void>> request, Task<void> pending,
                                                    bool rulePending, Profile* previous) {
    CurrentProfileGuard current(previous);
    std::exception_ptr failure;
    bool beforeSave = true;
    try {
        co_await pending;
        // With rulePending false, pending was the delayed calls themselves, and running them again
        // would repeat their work.
        if (rulePending) co_await scope->PerformDelayedCalls();
        co_return SaveAnswer(*command, *scope, beforeSave);
    } catch (...) {
        failure = std::current_exception();
    }
    std::rethrow_exception(HandleFailure(std::move(failure), beforeSave, *command, request.get()));
}

SharedLogicResult ServerProfile::SaveAnswer(const SharedMessage& command, ProfileUpdatingScope& scope,
                                            bool& beforeSave) {
    // The rule ends before the save, so modules taken while saving are no longer copied for an
    // undo.
    ruleRunning_ = false;
    ruleCopies_.clear();
    // From here on the changes stand: the copies are gone, and a failure in the save is reported
    // without an undo.
    beforeSave = false;
    // Assigned into the stored text, whose buffer a hash of the same length reuses.
    const std::string& postHash = command.PostHash ? *command.PostHash : EmptyText();
    if (source_->Hash) {
        source_->Hash->assign(postHash);
    } else {
        source_->Hash.emplace(postHash);
    }
    return scope.SaveAndDispose();
}

std::exception_ptr ServerProfile::HandleFailure(std::exception_ptr failure, bool beforeSave,
                                                const SharedMessage& command, const RequestBase<void>* request) {
    // Cleared first, so that modules used during the undo or the report are not recorded as
    // changes of a rule.
    ruleRunning_ = false;
    if (beforeSave) UndoRule();
    if (SharedLogicBase* shared = SharedLogicBase::Instance()) {
        const auto [module, method] = RouteNames(command);
        try {
            // An exception_ptr cannot be inspected directly; rethrowing it gives access to the
            // error. One that is not a std::exception goes back to the caller unreported.
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            shared->ReportExceptionThreaded(error, module + "." + method, request, id());
        } catch (...) {
        }
    }
    return failure;
}

Task<SharedLogicResult> ServerProfile::OnDisconnected() {
    online = false;
    // Read before the scope opens, because activation overwrites profileCurrentTime. With a last
    // request at 100 and a disconnect at 160, the status module must get 100. The real time stands
    // in when no request has set a time.
    const Timestamp lastTime = profileCurrentTime.IsNull() ? realtime() : profileCurrentTime;
    CurrentProfileGuard current(*this);
    auto scope = ProfileUpdatingScope::Begin(*this, nullptr, 0, realtime(), false);
    status_->Disconnected(lastTime);
    scope->Dispose();
    return Task<SharedLogicResult>::FromResult(SharedLogicResult(EmptySharedMessage(), false));
}

Task<void> ServerProfile::OnProfileSaved() {
    while (!afterProfileSaved.empty()) {
        // Taken off the queue before it runs, so a failed operation is not repeated by the next
        // call, and operations added while it runs simply join the end.
        AfterSavedOperation operation = std::move(afterProfileSaved.front());
        afterProfileSaved.pop_front();
        co_await operation();
    }
    if (eventReceiver_) eventReceiver_->Flush();
    if (statReceiver_) statReceiver_->Flush();
    needForceUpdate_ = false;
}

Task<void> ServerProfile::OnSessionDeactivated() {
    online = false;
    return OnProfileSaved();
}

Task<void> ServerProfile::OnSessionActivated() {
    online = true;
    return Task<void>::Completed();
}

Task<std::string> ServerProfile::GetId() { return Task<std::string>::FromResult(id()); }

Task<std::string> ServerProfile::GetName() {
    return Task<std::string>::FromException(std::make_exception_ptr(NotImplementedException()));
}

void ServerProfile::AddAfterProfileSaved(AfterSavedOperation operation, bool needForceUpdate) {
    afterProfileSaved.push_back(std::move(operation));
    // Once true it stays true for later additions: true followed by false still asks for the
    // update. OnProfileSaved and SetNeedForceUpdate can clear it.
    needForceUpdate_ = needForceUpdate_ || needForceUpdate;
}

void ServerProfile::UpdateFromExternalSources(const ProfileData* profile, bool isFullProfile) {
    if (!profile) return;
    std::vector<std::string> names;
    if (isFullProfile) {
        // Uses the registered names rather than those in the profile, so a module the profile
        // lacks is replaced by a newly created one.
        for (const ModuleTypeInfo& info : ModuleBase::allModules()) names.push_back(info.name);
    } else {
        for (const auto& [name, bytes] : profile->Data) names.push_back(name);
    }
    for (const std::string& name : names) {
        const ModuleTypeInfo* info = ModuleBase::GetModuleType(name);
        if (!info) throw KeyNotFoundException("No module is registered under the name '" + name + "'");
        const auto loaded = activeModules.find(info->type);
        // The entry may already be listed, and it is appended again below without AppendChanged's
        // check. Removing it first keeps it in the list once.
        if (loaded != activeModules.end()) std::erase(listChanged, &loaded->second);
        ActiveModule& entry = Load(*profile, name, *info, false);
        // The module object is new, so its mark has to be set by hand to match the list.
        entry.module->markedAsDirty = true;
        listChanged.push_back(&entry);
    }
}

std::shared_ptr<SharedMessage> ServerProfile::EmptySharedMessage() const {
    auto message = std::make_shared<SharedMessage>();
    message->Id = -1;
    message->GameSessionTime = realtime().value;
    return message;
}

Bytes ServerProfile::DumpBytes() const { return Serialization::Serialize(*source_); }

}  // namespace korv
