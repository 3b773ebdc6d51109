#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The platform's native classes as the kernel calls them: a class found by name, its static
// methods and fields, instance methods of the objects they answer, and callback objects the
// native side calls back. The engine layer installs an implementation over the platform bridge
// (Engine::SetNativeCalls); without one there is no class at all, as on a desktop.
namespace tamrows::client {

class INativeObject;
class INativeCallback;

// A value passed to or answered by a native call: none (a null reference, or no answer), a
// boolean, an integer, a floating-point number, a text, a native object, a callback object or an
// array of integers (a native long array, such as a vibration pattern).
using NativeValue = std::variant<std::monostate, bool, std::int64_t, double, std::string,
                                 std::shared_ptr<INativeObject>, std::shared_ptr<INativeCallback>,
                                 std::vector<std::int64_t>>;
using NativeArguments = std::vector<NativeValue>;

// A native object (an instance). Its calls may throw when the native side fails.
class INativeObject {
public:
    virtual ~INativeObject() = default;
    // Calls the instance method; none for a method without a result.
    virtual NativeValue Call(std::string_view method, const NativeArguments& arguments) = 0;
};

// A native class: its static methods and fields. Calls may throw when the native side fails.
class INativeClass {
public:
    virtual ~INativeClass() = default;
    virtual NativeValue CallStatic(std::string_view method, const NativeArguments& arguments) = 0;
    virtual NativeValue GetStatic(std::string_view field) = 0;
};

// An object the native side calls back, possibly on a thread of its own.
class INativeCallback {
public:
    virtual ~INativeCallback() = default;
    virtual void Invoke(std::string_view method, const NativeArguments& arguments) = 0;
};

// Finds native classes by their full name. Any thread.
class INativeCalls {
public:
    virtual ~INativeCalls() = default;
    // The class, or null when the platform has no such class.
    virtual std::shared_ptr<INativeClass> FindClass(std::string_view name) = 0;
};

// The classes the kernel asks for.
struct NativeClassNames {
    static constexpr std::string_view Player = "com.tamrows.player.PlayerActivity";
    static constexpr std::string_view BuildVersion = "android.os.Build$VERSION";
    static constexpr std::string_view System = "java.lang.System";
    static constexpr std::string_view AnrSupervisor = "ANRSupervisor";
    static constexpr std::string_view MemoryInfo = "AndroidMemoryInfo";
};

// Readers of answers: the value when it has that kind (an integer also reads as a float), else none.
std::optional<std::int64_t> NativeInteger(const NativeValue& value);
std::optional<double> NativeNumber(const NativeValue& value);
std::shared_ptr<INativeObject> NativeObjectOf(const NativeValue& value);

// The installed calls' class (Engine::NativeCalls), or null without calls or without the class.
std::shared_ptr<INativeClass> FindNativeClass(std::string_view name);

}  // namespace tamrows::client
