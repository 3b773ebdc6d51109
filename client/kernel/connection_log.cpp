#include <string>

#include <fmt/format.h>

#include "client/kernel/connection.h"
#include "client/kernel/detail/login_redaction.h"
#include "shared/framework/core/error_type.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/shared_error.h"
#include "shared/runtime/profile_data_utilities.h"
#include "shared/framework/serialization/serialization.h"

// The connection's message log.
namespace tamrows::client {
namespace {

// One builder for every message log line; the connection runs on the main thread only.
std::string logBuilder;

korv::LogLevel ResponseLevel(const korv::SharedMessage& message, bool forceError) {
    if (message.Error) return korv::LogLevel::Warning;
    return forceError ? korv::LogLevel::Error : korv::LogLevel::Info;
}

}  // namespace

bool Connection::LogsResponse(const korv::SharedMessage& message, bool forceError) {
    return korv::Logger::IsEnabled(ResponseLevel(message, forceError));
}

void Connection::LogResponse(const korv::SharedMessage& message, const std::string& text, bool forceError,
                             double latency) {
    // The body's and the patch's debug texts are the dear part of a request's road.
    if (!LogsResponse(message, forceError)) return;
    if (message.Error) {
        const korv::SharedError& error = *message.Error;
        korv::Logger::Current().LogWarning(fmt::format("{0} {1} {2} {3}", text, korv::ErrorTypeName(error.Type),
                                                       error.Message.value_or(""), error.StackTrace.value_or("")));
        return;
    }
    logBuilder.clear();
    logBuilder += text;
    logBuilder += "\npstate: ";
    logBuilder += message.PreHash.value_or("");
    logBuilder += " => ";
    logBuilder += message.PostHash.value_or("");
    logBuilder += '\n';
    if (!message.Data) {
        logBuilder += "No response data";
    } else if (message.Route && message.Route->IsAuth()) {
        // The support dump is uploaded: the login's identities never reach it.
        logBuilder += korv::Serialization::ToDebugString(detail::RedactLoginBody(*message.Data, HiddenValueMarker));
    } else {
        logBuilder += korv::Serialization::ToDebugString(*message.Data);
    }
    logBuilder += "\n\nProfile patch:\n";
    logBuilder += message.ProfileData ? korv::ProfileDataUtilities::ToString(*message.ProfileData) : std::string("null");
    if (latency >= 0) {
        logBuilder += "\nlatency: ";
        logBuilder += fmt::format("{}", latency);
    }
    if (forceError) {
        korv::Logger::Current().LogError(logBuilder);
    } else {
        korv::Logger::Current().Log(logBuilder);
    }
}

}  // namespace tamrows::client
