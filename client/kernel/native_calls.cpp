/*
 * Reads typed answers out of the native value variant and wraps calls on one native class so that
 * failures become empty answers. The handle looks its class up once, at construction, and every
 * static call or field read then passes through one guard. A handle without a class answers none,
 * which the readers turn into nullopt or null, so callers need a single fallback path.
 */
#include "client/kernel/native_calls.h"

#include <exception>

#include "client/kernel/detail/native_class_handle.h"
#include "client/kernel/engine_seams.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

std::optional<std::int64_t> NativeInteger(const NativeValue& value) {
    // Matches the exact alternative: a bool or a double gives none and is not converted.
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    return std::nullopt;
}

std::optional<double> NativeNumber(const NativeValue& value) {
    if (const auto* number = std::get_if<double>(&value)) return *number;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
    return std::nullopt;
}

std::shared_ptr<INativeObject> NativeObjectOf(const NativeValue& value) {
    if (const auto* object = std::get_if<std::shared_ptr<INativeObject>>(&value)) return *object;
    return nullptr;
}

std::shared_ptr<INativeClass> FindNativeClass(std::string_view name) {
    const auto calls = Engine::NativeCalls();
    return calls ? calls->FindClass(name) : nullptr;
}

namespace detail {

NativeClassHandle::NativeClassHandle(std::string_view className, std::string prefix) : prefix_(std::move(prefix)) {
    try {
        class_ = FindNativeClass(className);
    } catch (const std::exception& error) {
        // Logged only when the lookup throws; a class that is simply absent leaves class_ null
        // without a message.
        korv::Logger::Current().LogError(prefix_ + " Cannot find native class " + std::string(className) + ": " + error.what());
    }
}

template <class Fn>
NativeValue NativeClassHandle::Guarded(std::string_view member, Fn&& call) {
    if (!class_) return {};
    try {
        return call(*class_);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(prefix_ + " Native call " + std::string(member) + " failed: " + error.what());
    } catch (...) {
        korv::Logger::Current().LogError(prefix_ + " Native call " + std::string(member) + " failed");
    }
    // Dropping the class after a failure makes later calls return at the null check, so a broken
    // class is called and logged once per handle.
    class_.reset();
    return {};
}

NativeValue NativeClassHandle::CallStatic(std::string_view method, const NativeArguments& arguments) {
    return Guarded(method, [&](INativeClass& native) { return native.CallStatic(method, arguments); });
}

NativeValue NativeClassHandle::GetStatic(std::string_view field) {
    return Guarded(field, [&](INativeClass& native) { return native.GetStatic(field); });
}

}  // namespace detail

}  // namespace tamrows::client
