/*
 * Carries messages from native code to scene objects and answers native calls from scripted
 * functions. Named messages and advertising id answers are posted to the main-thread queue, so
 * their handlers do not run inside the call that asked. A scripted class handle owns its methods
 * and shares the call log, so it still works after its bridge is gone; separate locks guard the
 * log and the methods.
 */
#include "engine/platform/device_bridge.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"

namespace engine::platform {

std::string NativeValue::Describe() const {
    if (const std::string* text = Text()) return "\"" + *text + "\"";
    if (const double* number = Number()) {
        char buffer[40];
        // Whole numbers below 1e15 print without point or exponent, so 3.0 gives "3". Others get
        // up to 17 significant digits: 0.5 gives "0.5", but 0.1 gives "0.10000000000000001". NaN
        // is unequal to itself and takes the second branch.
        if (std::nearbyint(*number) == *number && std::fabs(*number) < 1e15) {
            std::snprintf(buffer, sizeof buffer, "%.0f", *number);
        } else {
            std::snprintf(buffer, sizeof buffer, "%.17g", *number);
        }
        return buffer;
    }
    if (const bool* flag = Flag()) return *flag ? "true" : "false";
    if (Callback() != nullptr) return "callback";
    return "none";
}

void DeviceBridge::RequestAdvertisingId(std::function<void(AdvertisingId)> done) {
    queue_.Post([done = std::move(done)] { done(AdvertisingId{{}, false, "no advertising id on this platform"}); });
}

void DeviceBridge::SendNamed(std::string object, std::string method, std::string argument) {
    // The table, not the bridge: a bridge gone before the next frame leaves nothing dangling.
    queue_.Post([&table = table_, object = std::move(object), method = std::move(method), argument = std::move(argument)] {
        Deliver(table, object, method, argument);
    });
}

void DeviceBridge::Deliver(core::ObjectTable& table, const std::string& object, const std::string& method,
                           const std::string& argument) {
    for (const core::SceneHandle scene : table.Scenes()) {
        for (core::SceneObject* root : table.Roots(scene)) {
            if (root->name != object || !root->ActiveInHierarchy() || !root->IsAlive()) continue;
            // Gathered before any handler runs, so a handler that adds or removes components does
            // not disturb the loop over them.
            std::vector<NativeMessageReceiver*> receivers;
            for (core::Component* component : root->Components()) {
                if (!component->ActiveAndEnabled()) continue;
                if (auto* receiver = dynamic_cast<NativeMessageReceiver*>(component)) receivers.push_back(receiver);
            }
            // A matching root without an enabled receiver does not end the search; a later root of
            // the same name may still take the message.
            if (receivers.empty()) continue;
            for (NativeMessageReceiver* receiver : receivers) {
                core::RunLogged([&] { receiver->OnNativeMessage(method, argument); },
                                [&] { return "[DeviceBridge] " + object + "." + method; });
            }
            return;
        }
    }
    core::Log::Warning("[DeviceBridge] no receiver \"" + object + "\" for " + method + "(" + argument + ")");
}

class ScriptedDeviceBridge::ScriptedClass : public NativeClass {
public:
    ScriptedClass(std::shared_ptr<CallLog> log, std::string name) : log_(std::move(log)), name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }

    NativeValue CallStatic(std::string_view method, std::vector<NativeValue> args) override {
        std::string call = name_ + "." + std::string(method) + "(";
        for (std::size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + args[i].Describe();
        {
            std::lock_guard guard(log_->lock);
            // Recorded before the lookup, so a call to a method that was never scripted is in the
            // log too.
            log_->calls.push_back(call + ")");
        }
        Method fn;
        {
            std::lock_guard guard(lock_);
            const auto found = methods_.find(method);
            if (found == methods_.end()) return {};
            // Copied so that the lock is released before the call; a scripted function that calls
            // this class again would otherwise block on a mutex its own thread holds.
            fn = found->second;
        }
        NativeValue answer;
        core::RunLogged([&] { answer = fn(args); }, [&] { return "[DeviceBridge] " + name_ + "." + std::string(method); });
        return answer;
    }

    void Set(const std::string& method, Method fn) {
        std::lock_guard guard(lock_);
        methods_[method] = std::move(fn);
    }

private:
    std::shared_ptr<CallLog> log_;
    std::string name_;
    std::mutex lock_;
    std::map<std::string, Method, std::less<>> methods_;
};

void ScriptedDeviceBridge::ScriptMethod(const std::string& className, const std::string& method, NativeClass::Method fn) {
    std::shared_ptr<ScriptedClass>& entry = classes_[className];
    // A new name starts as a null entry and is filled here. An existing class is reused, so
    // handles already given out see the new method too.
    if (!entry) entry = std::make_shared<ScriptedClass>(log_, className);
    entry->Set(method, std::move(fn));
}

std::shared_ptr<NativeClass> ScriptedDeviceBridge::Class(std::string_view name) {
    const auto found = classes_.find(name);
    return found == classes_.end() ? nullptr : found->second;
}

void ScriptedDeviceBridge::RequestAdvertisingId(std::function<void(AdvertisingId)> done) {
    // The answer is copied now: changing `advertisingId` after the request does not change what
    // `done` gets.
    queue_.Post([done = std::move(done), answer = advertisingId] { done(answer); });
}

std::vector<std::string> ScriptedDeviceBridge::Calls() const {
    std::lock_guard guard(log_->lock);
    return log_->calls;
}

}  // namespace engine::platform
