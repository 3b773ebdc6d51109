#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shared/framework/core/event.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/module.h"
#include "shared/runtime/profile.h"

namespace korv {

template <class TModule, class TResult>
class ModuleRequest;
template <class TModule, class TResult>
class ModuleAsyncRequest;

// The base of a concrete module T (class T : public Module<T>), with typed access through the
// current profile and per-class change notification. Main thread / the profile's thread only.
template <class T>
class Module : public ModuleBase {
public:
    // Request bases nested in the module: Request<> (no response), Request<TResult> and
    // AsyncRequest<TResult>; their route's module name is this module's name.
    template <class TResult = void>
    using Request = ModuleRequest<T, TResult>;
    template <class TResult>
    using AsyncRequest = ModuleAsyncRequest<T, TResult>;

    // The current profile's module, taken for writing (marked changed). Throws
    // NullReferenceException without a current profile.
    static T& Instance() { return RequireProfile().template GetModule<T>(false); }
    // The same, taken for reading (not marked).
    static T& InstanceReadonly() { return RequireProfile().template GetModule<T>(true); }

    // Subscribes to the class's changes. A null callback is refused with the error log "Adding
    // 'null' module change listener". When a current profile exists and is a loaded client
    // profile, the callback is called once at once; with a current server profile the
    // subscription fails with "This is not a client thread".
    static Subscription Changed(std::function<void()> callback, std::string handlerName = {}) {
        if (!callback) {
            Logger::Current().LogError("Adding 'null' module change listener");
            return Subscription();
        }
        Subscription token = Listeners().Subscribe(callback, std::move(handlerName));
        if (Profile::current() && Profile::clientProfile().initialized) callback();
        return token;
    }
    // Empties the class's listener list.
    static void ClearEvents() { Listeners().Clear(); }

    // Calls every listener over a copy of the list, so a listener may subscribe or unsubscribe
    // while it runs; a failing one is logged ("Exception in NotifyChanges for module <name> in
    // handler <handler>", then the exception) and the rest still run. The copy goes into the
    // instance's listenersBuffer, detached while in use (a nested notification fills a buffer of
    // its own), so a notification allocates nothing once the buffer is large enough.
    void NotifyChanges() override {
        if (Listeners().Count() == 0) return;
        Event<>::Snapshot buffer = std::move(listenersBuffer);
        listenersBuffer.clear();
        Listeners().CopyListenersInto(buffer);
        for (const auto& listener : buffer) {
            try {
                listener->callback();
            } catch (const std::exception& error) {
                Logger::Current().LogError("Exception in NotifyChanges for module " + std::string(name()) +
                                           " in handler " + listener->name);
                Logger::Current().LogException(error);
            }
        }
        buffer.clear();
        if (buffer.capacity() >= listenersBuffer.capacity()) listenersBuffer = std::move(buffer);
    }

    // The instance's form of Changed: subscribes to the class's list.
    Subscription OnChange(std::function<void()> callback, std::string handlerName = {}) override {
        return Changed(std::move(callback), std::move(handlerName));
    }
    void RemoveOnChange(Subscription& token) override { token.Reset(); }

    std::string_view name() const override { return StaticName(); }
    static const std::string& StaticName() {
        static const std::string moduleName = ModuleNameOf<T>();
        return moduleName;
    }

private:
    // The reusable copy of the listener list for NotifyChanges (run time, not persisted).
    Event<>::Snapshot listenersBuffer;

    static Profile& RequireProfile() {
        Profile* profile = Profile::current();
        if (!profile) throw NullReferenceException("There is no current profile");
        return *profile;
    }
    static Event<>& Listeners() {
        static Event<> listeners = [] {
            AddClearCall([] { Listeners().Clear(); });
            return Event<>();
        }();
        return listeners;
    }
};

}  // namespace korv
