#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <tuple>
#include <vector>

#include <boost/describe/enum.hpp>

#include "shared/framework/core/event.h"
#include "shared/framework/serialization/bson_document.h"

namespace korv {

// Why a module is being deserialized.
enum class SerializeMode : std::int32_t {
    // Server load or creation.
    Server = 0,
    // The client loaded the whole profile from the server.
    ClientFull = 1,
    // The client applied a server patch.
    ClientUpdate = 2,
};
BOOST_DESCRIBE_ENUM(SerializeMode, Server, ClientFull, ClientUpdate)

// One server event as the all-events observers see it: its dispatch type and a pointer to it.
class ServerEvent {
public:
    ServerEvent(std::type_index type, const void* data) : type_(type), data_(data) {}
    std::type_index Type() const noexcept { return type_; }
    // The event as T when T is its dispatch type, else null.
    template <class T>
    const T* As() const noexcept {
        return type_ == std::type_index(typeid(T)) ? static_cast<const T*>(data_) : nullptr;
    }

private:
    std::type_index type_;
    const void* data_;
};

// A module that observes every server event. Set changed when the module's state was altered.
class IAllEventsObserver {
public:
    virtual ~IAllEventsObserver() = default;
    virtual void Event(const ServerEvent& event, bool& changed) = 0;
};

// A module that observes server events of type T (the type named in the dispatch call).
template <class T>
class IServerEventObserver {
public:
    virtual ~IServerEventObserver() = default;
    virtual void Event(const T& data, bool& changed) = 0;
};

// A configuration object that checks an event of type T against a progress record of its own;
// not delivered by the framework.
template <class T, class TState>
class IServerEventObserverWithState {
public:
    virtual ~IServerEventObserverWithState() = default;
    virtual void CheckEvent(TState& state, const T& data, bool& changed) = 0;
};

template <class T = void>
class Module;

// What the registry knows of one module class.
struct ModuleTypeInfo {
    std::string name;
    std::type_index type;
    // Creates a fresh, empty instance.
    std::function<std::unique_ptr<Module<>>()> factory;
};

// The base of every module: one class of persisted profile state with one instance per profile.
template <>
class Module<void> {
public:
    virtual ~Module() = default;

    // Set when the module is taken for writing or an observer reports a change; the owning profile
    // clears it when it captures or saves changes.
    bool markedAsDirty = false;

    // Called on the server when the module is created fresh; the base calls Validate().
    virtual void ServerCreate() { Validate(); }
    // Called after the fields were filled from stored bytes; rebuilds derived state.
    virtual void Deserialize(SerializeMode mode) { (void)mode; }
    // Tells the module class's listeners that it changed.
    virtual void NotifyChanges() {}
    // The data-format version (0 for every module).
    virtual std::int32_t _v() const { return 0; }
    // Upgrade hook for stored data of an older format version `from`; the base does nothing.
    // Nothing calls it while every module is at version 0: stored documents carry no version.
    virtual void VersionUpdate(std::int32_t from, BsonDocument data) {
        (void)from;
        (void)data;
    }
    // Subscribes `callback` to this module's changes; the token unsubscribes. The base calls the
    // callback once at once and keeps nothing (an empty token); Module<T> subscribes to the class's
    // Changed list.
    virtual Subscription OnChange(std::function<void()> callback, std::string handlerName = {}) {
        (void)handlerName;
        if (callback) callback();
        return Subscription();
    }
    // Removes a subscription made with OnChange; the base does nothing, Module<T> unsubscribes.
    virtual void RemoveOnChange(Subscription& token) { (void)token; }
    // Repairs or completes the state against the current configuration.
    virtual void Validate() {}

    // The module's name: its registered (simple class) name.
    virtual std::string_view name() const = 0;

    // Registers module class T under its simple name (or T::kModuleName), with the event lists it
    // observes: T implementing IAllEventsObserver joins the all-events list, and every type in
    // T::ObservedEvents (a std::tuple of event types) gets T in its observer list. Registering a
    // class twice keeps the first registration. Called by the start-up registration pass.
    template <class T>
    static void Register();

    // The registered class for a name, or null.
    static const ModuleTypeInfo* GetModuleType(std::string_view name);
    static const ModuleTypeInfo* GetModuleType(std::type_index type);
    static bool ModuleExists(std::string_view name) { return GetModuleType(name) != nullptr; }
    // Every registered module class, in registration order.
    static const std::vector<ModuleTypeInfo>& allModules();
    // The simple name of a type: the last component of its qualified name.
    static std::string GetModuleName(std::type_index type);

    // The all-events observers, in registration order.
    static const std::vector<std::type_index>& ModulesHandlingAllEvents();
    // The observers registered for an event type (empty when none).
    static const std::vector<std::type_index>& GetModulesHandlingEvent(std::type_index eventType);

    // Forwards to the current profile; requires one.
    template <class T>
    static void DispatchServerEvent(const T& data);

    // Empties every module class's change listeners and AnyModuleChange.
    static void ClearAllEventListeners();
    // Raises AnyModuleChange (after a server patch was applied on the client).
    static void ProfileChanged();
    // Subscribes to AnyModuleChange; the token unsubscribes.
    static Subscription AnyModuleChange(std::function<void()> callback);

    // Removes every registration (tests and re-initialisation only).
    static void ResetRegistry();

protected:
    // Each Module<T> class adds its ClearEvents here the first time it is used.
    static void AddClearCall(std::function<void()> clear);

private:
    static void AddModuleType(ModuleTypeInfo info, bool allEvents, std::vector<std::type_index> events);
};

using ModuleBase = Module<void>;

// The simple name of T: T::kModuleName when declared, else its unqualified class name.
template <class T>
std::string ModuleNameOf() {
    if constexpr (requires { T::kModuleName; }) {
        return std::string(T::kModuleName);
    } else {
        return ModuleBase::GetModuleName(typeid(T));
    }
}

namespace detail {
template <class Tuple>
struct EventTypes;
template <class... E>
struct EventTypes<std::tuple<E...>> {
    static std::vector<std::type_index> List() { return {std::type_index(typeid(E))...}; }
};
}  // namespace detail

template <class T>
void ModuleBase::Register() {
    std::vector<std::type_index> events;
    if constexpr (requires { typename T::ObservedEvents; }) {
        events = detail::EventTypes<typename T::ObservedEvents>::List();
    }
    AddModuleType(ModuleTypeInfo{ModuleNameOf<T>(), std::type_index(typeid(T)),
                                 [] { return std::unique_ptr<ModuleBase>(new T()); }},
                  std::is_base_of_v<IAllEventsObserver, T>, std::move(events));
}

}  // namespace korv
