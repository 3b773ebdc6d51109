#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "shared/framework/core/game_clock.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module.h"

namespace korv {

class ClientProfile;
class ServerProfile;
class ProfileMetaInfo;

// The abstract set of a player's modules in one role. Exactly one profile is current per process;
// all module access goes through it. One thread of control uses it at a time.
class Profile : public IGameTimeSource {
public:
    ~Profile() override;

    // The current profile, or null.
    static Profile* current() noexcept;
    // Makes the profile current (null: none) and the game-time source. The profile must stay alive
    // while current; a destroyed current profile clears itself.
    static void SetCurrent(Profile* profile) noexcept;

    // The current profile as a client profile; throws InvalidOperationException "This is not a
    // client thread" when there is none or it is not one.
    static ClientProfile& clientProfile();
    // Throw InvalidOperationException "This is not a client thread" / "This is not a server
    // thread" unless the current profile has that role.
    static void AssertClient();
    static void AssertServer();

    virtual std::string id() const = 0;
    // The profile's instance of the module class; with readOnly false it is also marked changed.
    // Throws KeyNotFoundException for a class that is not registered.
    virtual ModuleBase& GetModule(std::type_index type, bool readOnly) = 0;
    // Sets markedAsDirty.
    virtual void MarkAsDirty(ModuleBase& module) { module.markedAsDirty = true; }
    // The profile's current game time.
    Timestamp time() const override = 0;
    virtual std::string hash() const = 0;
    // Every request sets a new hash of the same length; taking a view lets a profile write it over
    // the previous text instead of allocating a copy each time.
    virtual void setHash(std::string_view value) = 0;

    // Keeps searchable meta information beside the modules; the base does nothing (the server
    // profile writes it with its next save).
    virtual void SetMetaInfo(std::shared_ptr<ProfileMetaInfo> info) { (void)info; }
    // Called with a module taken read-only just before code that may change it without taking it
    // for writing (an event observer); the server profile keeps a copy to undo a failed rule.
    virtual void PrepareModuleForChange(ModuleBase& module) { (void)module; }

    // The role of the profile.
    virtual bool IsClient() const noexcept { return false; }
    virtual bool IsServer() const noexcept { return false; }

    template <class T>
    T& GetModule(bool readOnly) {
        return static_cast<T&>(GetModule(std::type_index(typeid(T)), readOnly));
    }
    // By registered name; throws KeyNotFoundException for an unknown name.
    ModuleBase& GetModule(std::string_view name, bool readOnly);
    // Takes every registered module for writing, in registry order, and marks it.
    void MarkAllAsDirty();

    // Delivers a server event: first to every all-events observer, then to the observers of the
    // event type T (not of the value's run-time class). Modules are taken read-only; an observer
    // that sets changed marks its module. Synchronous; a failing observer fails the caller.
    template <class T>
    void DispatchServerEvent(const T& data) {
        const ServerEvent event(typeid(T), &data);
        for (const std::type_index& type : ModuleBase::ModulesHandlingAllEvents()) {
            ModuleBase& module = GetModule(type, true);
            if (auto* observer = dynamic_cast<IAllEventsObserver*>(&module)) {
                PrepareModuleForChange(module);
                bool changed = false;
                observer->Event(event, changed);
                if (changed) MarkAsDirty(module);
            }
        }
        for (const std::type_index& type : ModuleBase::GetModulesHandlingEvent(typeid(T))) {
            ModuleBase& module = GetModule(type, true);
            if (auto* observer = dynamic_cast<IServerEventObserver<T>*>(&module)) {
                PrepareModuleForChange(module);
                bool changed = false;
                observer->Event(data, changed);
                if (changed) MarkAsDirty(module);
            }
        }
    }

protected:
    // Writes the hash text into the stored one, reusing its buffer.
    static void AssignHash(std::optional<std::string>& stored, std::string_view value) {
        if (stored) {
            stored->assign(value);
        } else {
            stored.emplace(value);
        }
    }
};

template <class T>
void ModuleBase::DispatchServerEvent(const T& data) {
    Profile::current()->DispatchServerEvent<T>(data);
}

}  // namespace korv

// Module access reads the client profile's loaded flag, so its full declaration comes with this one.
#include "shared/runtime/client_profile.h"
