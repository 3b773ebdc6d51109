/*
 * Holds the player's modules as live objects beside source_, the byte documents that local changes
 * are measured against. A load builds all modules first and only then validates and notifies them.
 * After that, server patches overwrite modules in place, while a local run is bracketed by
 * BeginCaptureForClientChanges and EndCaptureForClientChanges, which turn marked modules into a
 * patch. Loading, patching and capturing all update source_, so each capture reports only what
 * differs from the latest known bytes. Game time is kept separately, as a server-derived base plus
 * the seconds elapsed since start.
 */
#include "shared/runtime/client_profile.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <span>

#include "shared/framework/core/game_clock.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/service_provider.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/detail/module_codec.h"
#include "shared/framework/serialization/serialization.h"

namespace korv {
namespace {

const std::chrono::steady_clock::time_point kApplicationStart = std::chrono::steady_clock::now();

// The replacement clock shared by all profiles of the process; while it is empty,
// SecondsSinceStart measures from kApplicationStart.
std::function<std::int64_t()>& ElapsedClock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

std::int32_t SecondsSinceStart() {
    if (const auto& clock = ElapsedClock()) return static_cast<std::int32_t>(clock());
    const auto elapsed = std::chrono::steady_clock::now() - kApplicationStart;
    return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
}

std::string MissingModule(std::type_index type) {
    return "Module of type " + TypeName(type) + " does not exists on the server";
}

std::span<const std::uint8_t> View(const Bytes& bytes) { return std::span<const std::uint8_t>(bytes); }

}  // namespace

ClientProfile::ClientProfile() : currentFrameTime_(GameClock::RealNow()) {}

void ClientProfile::SetElapsedClock(std::function<std::int64_t()> clock) { ElapsedClock() = std::move(clock); }

std::string ClientProfile::id() const { return source_.Id.value_or(std::string()); }

std::string ClientProfile::hash() const { return source_.Hash.value_or(std::string()); }

void ClientProfile::setHash(std::string_view value) { AssignHash(source_.Hash, value); }

// Returns a borrowed pointer, or null when the type is not loaded; it never triggers a load,
// unlike GetModule.
ModuleBase* ClientProfile::Find(std::type_index type) const {
    const auto it = modules.find(type);
    return it == modules.end() ? nullptr : it->second.get();
}

void ClientProfile::LoadModuleFromServer(std::type_index moduleType, const ProfileData& data) {
    const ModuleTypeInfo* info = ModuleBase::GetModuleType(moduleType);
    if (!info) throw KeyNotFoundException("No module is registered for the class " + TypeName(moduleType));
    const Bytes* bytes = data[info->name];
    if (!bytes) throw InvalidOperationException(MissingModule(moduleType));
    // Read before the map is touched, so bytes that fail to parse leave the loaded modules and
    // loadOrder as they were.
    std::unique_ptr<ModuleBase> module = detail::ReadModule(*info, View(*bytes));
    auto& slot = modules[moduleType];
    // A replaced module may be one of the last capture's.
    capturedPatch_ = nullptr;
    // loadOrder holds raw pointers, so a replaced module's entry must be switched, in its old
    // position, before the assignment below destroys the old object.
    if (!slot) loadOrder.push_back(module.get());
    else std::replace(loadOrder.begin(), loadOrder.end(), slot.get(), module.get());
    slot = std::move(module);
}

void ClientProfile::LoadFromServer(std::shared_ptr<const ProfileData> data) {
    if (!data) throw ArgumentNullException("data");
    initialized = true;
    source_.Id = data->Id;
    // Kept so that GetModule can still load a module on demand from the same login data.
    serverSource = data;
    capturedPatch_ = nullptr;
    modules.clear();
    loadOrder.clear();
    for (const auto& [name, bytes] : data->Data) {
        const ModuleTypeInfo* info = ModuleBase::GetModuleType(name);
        if (info && !Find(info->type)) LoadModuleFromServer(info->type, *data);
    }
    ILogger& logger = Logger::Current();
    logger.Log("Modules deserialized");
    // A second pass, so that a module's Validate or Deserialize can already reach the other
    // modules loaded above.
    for (ModuleBase* module : loadOrder) {
        const std::string name(module->name());
        const Bytes& serverBytes = data->Data.at(name);
        // The server's bytes become the baseline even when validation changes the module, so a
        // later capture of that module compares with what the server sent.
        source_.Set(name, serverBytes);
        module->Validate();
        const Bytes validated = detail::SerializeModule(*module);
        if (!BsonDataEquals(View(validated), View(serverBytes))) {
            if (!modulesNeedServerValidation) modulesNeedServerValidation.emplace();
            modulesNeedServerValidation->push_back(name);
            logger.Log("Server validation is required for module " + name +
                       "\nServer data: " + Serialization::ToDebugString(serverBytes) +
                       "\nData after validation: " + Serialization::ToDebugString(validated));
        }
        // Runs after the comparison above, so the logged difference comes from reading and
        // validating alone.
        module->Deserialize(SerializeMode::ClientFull);
        module->NotifyChanges();
    }
    logger.Log("Profile loaded from server");
}

ModuleBase& ClientProfile::GetModule(std::type_index type, bool readOnly) {
    ModuleBase* module = Find(type);
    if (!module) {
        if (!serverSource) throw InvalidOperationException(MissingModule(type));
        LoadModuleFromServer(type, *serverSource);
        module = Find(type);
    }
    // The mark only means the module may have changed; EndCaptureForClientChanges decides by
    // comparing bytes.
    if (!readOnly) module->markedAsDirty = true;
    return *module;
}

std::optional<std::vector<std::string>> ClientProfile::GetModulesThatNeedServerValidation() {
    return std::exchange(modulesNeedServerValidation, std::nullopt);
}

void ClientProfile::ApplyClientPatch(const ProfileData& patch) {
    std::vector<ModuleBase*> populated;
    for (const auto& [name, bytes] : patch.Data) {
        source_.Set(name, bytes);
        const ModuleTypeInfo* info = ModuleBase::GetModuleType(name);
        ModuleBase* module = info ? Find(info->type) : nullptr;
        if (module) {
            // Filling the existing object keeps its address, so the pointers in loadOrder and
            // capturedModules_ stay valid.
            detail::PopulateModule(*module, View(bytes));
            populated.push_back(module);
        } else if (std::find(KnownDeletedModules.begin(), KnownDeletedModules.end(), name) == KnownDeletedModules.end()) {
            // The bytes stay in the source either way.
            Logger::Current().LogError("Module " + name + " not exists but appears in patch");
        }
    }
    // Notified only after the whole patch is filled in, so no module reacts while another still
    // holds values from before the patch.
    for (ModuleBase* module : populated) {
        module->Deserialize(SerializeMode::ClientUpdate);
        module->NotifyChanges();
    }
    ModuleBase::ProfileChanged();
}

void ClientProfile::BeginCaptureForClientChanges() {
    for (ModuleBase* module : loadOrder) module->markedAsDirty = false;
}

std::shared_ptr<ProfileData> ClientProfile::EndCaptureForClientChanges() {
    auto patch = std::make_shared<ProfileData>();
    patch->Id = source_.Id;
    patch->Hash = source_.Hash;
    capturedModules_.clear();
    for (ModuleBase* module : loadOrder) {
        if (!module->markedAsDirty) continue;
        const std::string name(module->name());
        Bytes bytes = detail::SerializeModule(*module);
        const Bytes* known = source_[name];
        // A module fetched for writing but left unchanged is dropped here; one with no entry in
        // source_ yet goes into the patch.
        if (known && BsonDataEquals(View(bytes), View(*known))) continue;
        patch->Set(name, bytes);
        // The patch has taken its copy by now, so the bytes can be moved; as the new baseline they
        // keep the next capture from reporting this change again.
        source_.Set(name, std::move(bytes));
        capturedModules_.push_back(module);
    }
    // Kept for address comparison in CapturedModules, without ownership; loading a module resets
    // it.
    capturedPatch_ = patch.get();
    return patch;
}

void ClientProfile::SyncWithServerTime(Timestamp currentServerTime, bool frozen) {
    timeIsFrozen_ = frozen;
    // With server time 1000 received 40 seconds after start, 960 is stored; at 65 seconds
    // UpdateCurrentFrameTime adds them back and gets 1025.
    serverSyncedTime_ = frozen ? currentServerTime : Timestamp(currentServerTime.value - SecondsSinceStart());
}

bool ClientProfile::UpdateCurrentFrameTime() {
    Timestamp candidate;
    // Tested first, because a frozen time is used as given, with no elapsed seconds added.
    if (timeIsFrozen_) {
        candidate = serverSyncedTime_;
    } else if (serverSyncedTime_.IsNull()) {
        candidate = Timestamp(GameClock::RealNow());
    } else {
        candidate = Timestamp(serverSyncedTime_.value + SecondsSinceStart());
    }
    // Small steps back (clock jitter between server syncs) would replay timers; only a real jump
    // back of more than 5 seconds is taken.
    if (candidate <= currentFrameTime_ && static_cast<std::int64_t>(candidate.value) >=
                                              static_cast<std::int64_t>(currentFrameTime_.value) - 5) {
        return false;
    }
    currentFrameTime_ = candidate;
    return true;
}

std::shared_ptr<ProfileData> ClientProfile::DumpClientProfile() const {
    auto dump = std::make_shared<ProfileData>();
    dump->Id = source_.Id;
    dump->Hash = source_.Hash;
    // Serializes the live modules and leaves source_ and the marks alone, so a dump in the middle
    // of a capture does not alter its result.
    for (ModuleBase* module : loadOrder) dump->Set(std::string(module->name()), detail::SerializeModule(*module));
    return dump;
}

}  // namespace korv
