#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/profile.h"

namespace korv {

// The client's copy of the player's profile: built from the whole profile of the login answer,
// with every module loaded, following the server's clock, applying the patches of the server's
// answers in place and capturing exactly the module changes of a request run locally, so the
// local result can be compared with the server's answer. Main thread only.
class ClientProfile : public Profile {
public:
    // Empty; the game time starts at the device clock.
    ClientProfile();

    bool IsClient() const noexcept override { return true; }
    // Makes this the current profile.
    void SetAsGlobal() { Profile::SetCurrent(this); }

    // True once the profile has been loaded from the server.
    bool initialized = false;
    // Module names that may still appear in server data after their module was removed from the
    // client; their patch entries are kept in source without a complaint. Process-wide.
    static inline std::vector<std::string> KnownDeletedModules;

    // Loads every registered module of the login answer's profile (other names are skipped), keeps
    // their server bytes as source and validates each; a module whose validated state differs from
    // the server's is logged and listed for server validation.
    void LoadFromServer(std::shared_ptr<const ProfileData> data);
    // Reads one module from data into the loaded modules. Throws InvalidOperationException "Module
    // of type <full class name> does not exists on the server" when data lacks it.
    void LoadModuleFromServer(std::type_index moduleType, const ProfileData& data);

    std::string id() const override;
    using Profile::GetModule;
    // The loaded module, else loaded from the login profile (the missing-module error when there is
    // none or it lacks it); marked unless readOnly.
    ModuleBase& GetModule(std::type_index type, bool readOnly) override;
    // The game time of the current frame.
    Timestamp time() const override { return currentFrameTime_; }
    std::string hash() const override;
    void setHash(std::string_view value) override;

    // The names listed at load for server validation, once: later calls give none.
    std::optional<std::vector<std::string>> GetModulesThatNeedServerValidation();

    // Applies a server patch in place: every entry is stored in source; loaded modules are filled in
    // place and, once all are filled, told (Deserialize(ClientUpdate), NotifyChanges) in patch order;
    // then AnyModuleChange. An unknown name is logged as an error unless it is a known deleted
    // module. The hash is not changed.
    virtual void ApplyClientPatch(const ProfileData& patch);

    // Clears the marks of every loaded module before a local run.
    void BeginCaptureForClientChanges();
    // The patch of the marked modules whose bytes differ (as BSON data) from source, with source's
    // id and hash; those bytes become source's. The marks stay.
    std::shared_ptr<ProfileData> EndCaptureForClientChanges();
    // For a patch that this profile's EndCaptureForClientChanges returned and the caller still
    // holds: its modules, in the patch's order, when it is the last capture's patch and no module
    // has been loaded or replaced since; otherwise null, and the caller finds the modules by name.
    // (A live patch of an earlier capture cannot share the last one's address.) Spares the
    // connection a lookup per changed module.
    const std::vector<ModuleBase*>* CapturedModules(const ProfileData& patch) const noexcept {
        return &patch == capturedPatch_ ? &capturedModules_ : nullptr;
    }

    // Follows the server clock: frozen keeps the given time, else the time at the application's
    // start (the given time minus the whole seconds elapsed since then).
    void SyncWithServerTime(Timestamp currentServerTime, bool frozen);
    // Moves the frame time on; true when it changed. A step back of at most 5 seconds is ignored.
    bool UpdateCurrentFrameTime();

    ProfileData& GetRawSource() noexcept { return source_; }
    // source's id and hash with every loaded module freshly serialized (diagnostics dumps).
    std::shared_ptr<ProfileData> DumpClientProfile() const;

    Timestamp serverSyncedTime() const noexcept { return serverSyncedTime_; }
    bool timeIsFrozen() const noexcept { return timeIsFrozen_; }

    // Replaces the monotonic clock of whole seconds since the application started (tests); an empty
    // function restores the real one.
    static void SetElapsedClock(std::function<std::int64_t()> clock);

private:
    ModuleBase* Find(std::type_index type) const;

    std::unordered_map<std::type_index, std::unique_ptr<ModuleBase>> modules;
    // Loaded modules in load order.
    std::vector<ModuleBase*> loadOrder;
    ProfileData source_;
    std::shared_ptr<const ProfileData> serverSource;
    Timestamp serverSyncedTime_;
    Timestamp currentFrameTime_;
    bool timeIsFrozen_ = false;
    std::optional<std::vector<std::string>> modulesNeedServerValidation;
    // The last capture's patch and its modules (CapturedModules).
    const ProfileData* capturedPatch_ = nullptr;
    std::vector<ModuleBase*> capturedModules_;
};

}  // namespace korv
