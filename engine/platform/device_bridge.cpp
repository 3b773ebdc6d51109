#include "engine/platform/device_bridge.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"

namespace engine::platform {

std::string NativeValue::Describe() const {
    if (const std::string* text = Text()) return "\"" + *text + "\"";
    if (const double* number = Number()) {
        char buffer[40];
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
    queue_.Post([this, object = std::move(object), method = std::move(method), argument = std::move(argument)] {
        Deliver(object, method, argument);
    });
}

void DeviceBridge::Deliver(const std::string& object, const std::string& method, const std::string& argument) {
    for (const core::SceneHandle scene : table_.Scenes()) {
        for (core::SceneObject* root : table_.Roots(scene)) {
            if (root->name != object || !root->ActiveInHierarchy() || !root->IsAlive()) continue;
            std::vector<NativeMessageReceiver*> receivers;
            for (core::Component* component : root->Components()) {
                if (!component->ActiveAndEnabled()) continue;
                if (auto* receiver = dynamic_cast<NativeMessageReceiver*>(component)) receivers.push_back(receiver);
            }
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
    ScriptedClass(ScriptedDeviceBridge& bridge, std::string name) : bridge_(bridge), name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }

    NativeValue CallStatic(std::string_view method, std::vector<NativeValue> args) override {
        std::string call = name_ + "." + std::string(method) + "(";
        for (std::size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + args[i].Describe();
        bridge_.Record(call + ")");
        Method fn;
        {
            std::lock_guard guard(lock_);
            const auto found = methods_.find(method);
            if (found == methods_.end()) return {};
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
    ScriptedDeviceBridge& bridge_;
    std::string name_;
    std::mutex lock_;
    std::map<std::string, Method, std::less<>> methods_;
};

void ScriptedDeviceBridge::ScriptMethod(const std::string& className, const std::string& method, NativeClass::Method fn) {
    std::shared_ptr<ScriptedClass>& entry = classes_[className];
    if (!entry) entry = std::make_shared<ScriptedClass>(*this, className);
    entry->Set(method, std::move(fn));
}

std::shared_ptr<NativeClass> ScriptedDeviceBridge::Class(std::string_view name) {
    const auto found = classes_.find(name);
    return found == classes_.end() ? nullptr : found->second;
}

void ScriptedDeviceBridge::RequestAdvertisingId(std::function<void(AdvertisingId)> done) {
    queue_.Post([done = std::move(done), answer = advertisingId] { done(answer); });
}

void ScriptedDeviceBridge::Record(std::string call) {
    std::lock_guard guard(lock_);
    calls_.push_back(std::move(call));
}

std::vector<std::string> ScriptedDeviceBridge::Calls() const {
    std::lock_guard guard(lock_);
    return calls_;
}

}  // namespace engine::platform
