#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "shared/framework/core/logger.h"

namespace tamrows::client {

// Marker of analytics event records.
struct IAnalyticsEvent {};

// A plug-in that receives the analytics records of type T (exactly T: a receiver of a base record
// type does not hear its derived ones).
template <class T>
class IAnalyticsEventReceiver {
public:
    virtual ~IAnalyticsEventReceiver() = default;
    virtual void EventReceived(const T& data) = 0;
};

template <class T = void>
class OptionalPlugin;

// The base of every plug-in and the registry of the registered wrappers (OptionalPlugin<>):
// registration, the one initialisation, the player-loaded and pause fan-outs and the analytics
// broadcast. Every call the registry makes into a plug-in is guarded: an exception is logged with
// its stack and goes no further; the plug-in stays registered. Main thread only.
template <>
class OptionalPlugin<void> {
public:
    virtual ~OptionalPlugin() = default;
    // The hooks the registry calls; each does nothing by default.
    virtual void OnPause(bool /*pauseStatus*/) {}
    virtual void OnPlayerProfileLoaded() {}
    virtual void Init() {}

    // Once per process: sets initCompleted, runs every registered plug-in's Init in order, then
    // hooks the player-loaded broadcast to the shared initialisation (at once when one has
    // completed) and the pause broadcast to the scheduler's OnPause. A second call does nothing.
    static void InitAllPlugins();
    // Sets playerLoaded, then OnPlayerProfileLoaded on every plug-in in order.
    static void BroadcastOnPlayerLoaded();
    // OnPause on every plug-in in order.
    static void BroadcastOnPause(bool pauseStatus);
    // EventReceived on every plug-in that receives T, in order; the others are skipped silently.
    template <class T>
    static void BroadcastEvent(const T& data) {
        for (const std::shared_ptr<OptionalPlugin<>>& plugin : Snapshot()) {
            if (auto* receiver = dynamic_cast<IAnalyticsEventReceiver<T>*>(plugin.get())) {
                Guarded([&] { receiver->EventReceived(data); });
            }
        }
    }

    // The registered plug-ins in registration order.
    static const std::vector<std::shared_ptr<OptionalPlugin<>>>& allPlugins();
    static bool initCompleted();
    static bool playerLoaded();
    // Forgets every registration, every plug-in type's instance and both flags (tests; a
    // broadcast hooked before reaches nothing afterwards).
    static void ResetRegistry();

protected:
    // Appends the plug-in; after InitAllPlugins has started also runs its Init and, once a player
    // has loaded, its OnPlayerProfileLoaded (each guarded).
    static void RegisterPlugin(std::shared_ptr<OptionalPlugin<>> plugin);
    // Registers what ResetRegistry calls to forget one plug-in type's instance.
    static void AddInstanceReset(std::function<void()> reset);
    // Runs `call`; an exception is logged as an exception and swallowed.
    static void Guarded(const std::function<void()>& call);

private:
    // A copy of allPlugins: a plug-in registered during a broadcast is not visited by it.
    static std::vector<std::shared_ptr<OptionalPlugin<>>> Snapshot() { return allPlugins(); }
};

// The plug-in type T's static side (T derives from OptionalPlugin<T>): the registered wrapper or,
// without one, a default T. Main thread only.
template <class T>
class OptionalPlugin : public OptionalPlugin<> {
public:
    // The registered wrapper; without one a default T, created at the first call and kept. The
    // default is never registered: it gets no hooks and no events.
    static T& Instance() {
        std::shared_ptr<T>& slot = Slot();
        if (!slot) slot = std::make_shared<T>();
        return *slot;
    }
    // Creates a TImpl, logs "Registered optional implementation <TImpl> for <T>", makes it the
    // instance (replacing any earlier one, a default too) and registers it.
    template <class TImpl>
    static TImpl& RegisterImplementation() {
        auto implementation = std::make_shared<TImpl>();
        korv::Logger::Current().Log("Registered optional implementation " + TImpl::ClassName() + " for " + T::ClassName());
        Slot() = implementation;
        RegisterPlugin(implementation);
        return *implementation;
    }
    // Whether this object is the default (its exact type is T), not a wrapper.
    bool IsMockImplementation() const { return typeid(*this) == typeid(T); }

private:
    static std::shared_ptr<T>& Slot() {
        static std::shared_ptr<T> slot = [] {
            AddInstanceReset([] { Slot().reset(); });
            return std::shared_ptr<T>();
        }();
        return slot;
    }
};

using OptionalPluginBase = OptionalPlugin<>;

}  // namespace tamrows::client
