#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/object_table.h"
#include "engine/core/scene_object.h"
#include "engine/loop/main_thread_queue.h"
#include "engine/platform/device_info.h"

namespace engine::platform {

struct NativeValue;
// A callback handed to native code; it may be called on any thread.
using NativeCallback = std::function<NativeValue(const std::vector<NativeValue>& args)>;

// One argument or answer of a native call: none, a text, a number, a flag or a callback.
struct NativeValue {
    std::variant<std::monostate, std::string, double, bool, NativeCallback> value;

    NativeValue() = default;
    NativeValue(std::string text) : value(std::move(text)) {}
    NativeValue(const char* text) : value(std::string(text)) {}
    NativeValue(double number) : value(number) {}
    NativeValue(int number) : value(static_cast<double>(number)) {}
    NativeValue(std::int64_t number) : value(static_cast<double>(number)) {}
    NativeValue(bool flag) : value(flag) {}
    NativeValue(NativeCallback callback) : value(std::move(callback)) {}

    bool None() const { return std::holds_alternative<std::monostate>(value); }
    const std::string* Text() const { return std::get_if<std::string>(&value); }
    const double* Number() const { return std::get_if<double>(&value); }
    const bool* Flag() const { return std::get_if<bool>(&value); }
    const NativeCallback* Callback() const { return std::get_if<NativeCallback>(&value); }
    // For records: "none", the text in quotes, the number, "true"/"false" or "callback".
    std::string Describe() const;
};

// A native class's static side, as a handle: its static methods by name.
class NativeClass {
public:
    using Method = std::function<NativeValue(const std::vector<NativeValue>& args)>;
    virtual ~NativeClass() = default;
    virtual const std::string& Name() const = 0;
    // Calls the static `method`; none when the class has no such method or the call failed (a
    // throwing call is logged as "[DeviceBridge] Class.method: ...").
    virtual NativeValue CallStatic(std::string_view method, std::vector<NativeValue> args = {}) = 0;
};

// How an earlier process of the application ended, as the platform keeps it.
struct ExitRecord {
    int reason = 0;             // the platform's exit reason code
    int status = 0;             // its exit status or signal
    std::int64_t pss = 0;       // proportional memory figure
    std::int64_t rss = 0;       // resident memory figure
    std::int64_t timestampMs = 0;  // when it ended, ms since the Unix epoch on the platform's clock
    bool operator==(const ExitRecord&) const = default;
};

// The advertising identifier answer.
struct AdvertisingId {
    std::string identifier;
    bool trackingEnabled = false;
    std::string error;
};

// Implemented by a component that takes messages the native side sends to its object by name.
class NativeMessageReceiver {
public:
    virtual ~NativeMessageReceiver() = default;
    virtual void OnNativeMessage(const std::string& method, const std::string& argument) = 0;
};

// What only the device's operating system knows: the platform kind, its API level, how earlier
// processes ended, native classes, the advertising id; and the way back from native code, which
// sends named messages to scene objects. The desktop has none of the native side.
class DeviceBridge {
public:
    // Delivers named messages through `queue` to the roots of `table` (both must outlive the
    // messages sent; the bridge itself need not).
    DeviceBridge(loop::MainThreadQueue& queue, core::ObjectTable& table) : queue_(queue), table_(table) {}
    virtual ~DeviceBridge() = default;

    virtual DeviceInfo::PlatformKind Platform() const { return DeviceInfo::PlatformKind::LinuxDesktop; }
    // The platform's API level (0 without one).
    virtual int ApiLevel() const { return 0; }
    // How the application's earlier processes ended (none without such records).
    virtual std::vector<ExitRecord> ExitRecords() const { return {}; }
    // The static side of the native class `name`, or null when there is none.
    virtual std::shared_ptr<NativeClass> Class(std::string_view /*name*/) { return nullptr; }
    // Asks for the advertising identifier; `done` gets the answer on the main thread.
    virtual void RequestAdvertisingId(std::function<void(AdvertisingId)> done);

    // Native side to engine: calls `method` with `argument` on the NativeMessageReceiver
    // components of the first active root named `object`, in the main-thread phase of the next
    // frame. Any thread. No such object or receiver: logged as a warning, nothing else.
    void SendNamed(std::string object, std::string method, std::string argument);

protected:
    loop::MainThreadQueue& queue_;

private:
    static void Deliver(core::ObjectTable& table, const std::string& object, const std::string& method,
                        const std::string& argument);
    core::ObjectTable& table_;
};

// A bridge whose native side is a script: its platform, API level, exit records, advertising id
// and classes are what the test set, and every native call is recorded.
class ScriptedDeviceBridge : public DeviceBridge {
public:
    using DeviceBridge::DeviceBridge;

    DeviceInfo::PlatformKind platform = DeviceInfo::PlatformKind::Android;
    int apiLevel = 0;
    std::vector<ExitRecord> exitRecords;
    AdvertisingId advertisingId;

    // Adds (or replaces) the static `method` of class `className`.
    void ScriptMethod(const std::string& className, const std::string& method, NativeClass::Method fn);
    // Every call made, in order: "Class.method(arg, ...)". Any thread.
    std::vector<std::string> Calls() const;

    DeviceInfo::PlatformKind Platform() const override { return platform; }
    int ApiLevel() const override { return apiLevel; }
    std::vector<ExitRecord> ExitRecords() const override { return exitRecords; }
    std::shared_ptr<NativeClass> Class(std::string_view name) override;
    void RequestAdvertisingId(std::function<void(AdvertisingId)> done) override;

private:
    class ScriptedClass;
    // Shared with the class handles, which may outlive the bridge.
    struct CallLog {
        std::mutex lock;
        std::vector<std::string> calls;
    };
    std::shared_ptr<CallLog> log_ = std::make_shared<CallLog>();
    std::map<std::string, std::shared_ptr<ScriptedClass>, std::less<>> classes_;
};

}  // namespace engine::platform
