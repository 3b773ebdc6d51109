/*
 * Walks the platform's object graph step by step to build exit records, and reads the API level
 * and clock the same way. Every step goes through a helper that turns a missing class, object or
 * integer into an exception naming the step, so no null is ever dereferenced further along.
 * Nothing is cached: each query looks its classes up again.
 */
#include "client/kernel/native_exit_record_source.h"

#include <stdexcept>
#include <string>

#include "client/kernel/native_calls.h"

namespace tamrows::client {

namespace {

std::shared_ptr<INativeClass> RequireClass(std::string_view name) {
    auto found = FindNativeClass(name);
    if (!found) throw std::runtime_error("No native class " + std::string(name));
    return found;
}

// The caller passes the member name in what, so the message tells which link of the chain gave no
// object.
std::shared_ptr<INativeObject> RequireObject(const NativeValue& value, std::string_view what) {
    auto object = NativeObjectOf(value);
    if (!object) throw std::runtime_error("No native object from " + std::string(what));
    return object;
}

std::int64_t RequireInteger(const NativeValue& value, std::string_view what) {
    const auto integer = NativeInteger(value);
    if (!integer) throw std::runtime_error("No integer from " + std::string(what));
    return *integer;
}

}  // namespace

// The one query that reports a missing class as an answer; the others throw for it.
bool NativeExitRecordSource::IsAndroid() const { return FindNativeClass(NativeClassNames::BuildVersion) != nullptr; }

std::int32_t NativeExitRecordSource::ApiLevel() const {
    const auto build = RequireClass(NativeClassNames::BuildVersion);
    return static_cast<std::int32_t>(RequireInteger(build->GetStatic("SDK_INT"), "SDK_INT"));
}

std::vector<PlatformExitRecord> NativeExitRecordSource::HistoricalProcessExitReasons() const {
    const auto player = RequireClass(NativeClassNames::Player);
    const auto activity = RequireObject(player->GetStatic("currentActivity"), "currentActivity");
    const auto context = RequireObject(activity->Call("getApplicationContext", {}), "getApplicationContext");
    const auto manager = RequireObject(context->Call("getSystemService", {std::string("activity")}), "getSystemService");
    // The monostate stands for the null package name, and the zeros are passed as 64-bit integers,
    // the only integer alternative of NativeValue.
    const auto list = RequireObject(
        manager->Call("getHistoricalProcessExitReasons", {std::monostate{}, std::int64_t{0}, std::int64_t{0}}),
        "getHistoricalProcessExitReasons");
    // The size is read once and bounds the loop; an empty list gives an empty vector.
    const std::int64_t size = RequireInteger(list->Call("size", {}), "size");
    std::vector<PlatformExitRecord> records;
    for (std::int64_t i = 0; i < size; ++i) {
        // A throw for one entry or one of its fields leaves the whole function, so the caller gets
        // either all records or none, never a shortened list.
        const auto info = RequireObject(list->Call("get", {i}), "get");
        PlatformExitRecord record;
        record.reason = static_cast<std::int32_t>(RequireInteger(info->Call("getReason", {}), "getReason"));
        record.status = static_cast<std::int32_t>(RequireInteger(info->Call("getStatus", {}), "getStatus"));
        record.pss = RequireInteger(info->Call("getPss", {}), "getPss");
        record.rss = RequireInteger(info->Call("getRss", {}), "getRss");
        record.timestamp = RequireInteger(info->Call("getTimestamp", {}), "getTimestamp");
        records.push_back(record);
    }
    return records;
}

std::int64_t NativeExitRecordSource::CurrentTimeMillis() const {
    const auto system = RequireClass(NativeClassNames::System);
    return RequireInteger(system->CallStatic("currentTimeMillis", {}), "currentTimeMillis");
}

}  // namespace tamrows::client
