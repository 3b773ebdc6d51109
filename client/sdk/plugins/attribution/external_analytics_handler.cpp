/*
 * Receives the attribution SDK's callbacks and turns conversion data into profile requests. The
 * text is converted to a map, stored in conversionData and passed to the deferred deep links, and
 * SendEvents then runs at once or at the next initialisation. SendEvents reads the stored map and
 * the profile flag at the time it runs, lets ReadConversionData decide what is wanted, and starts
 * the requests one after another. The failure and app-open callbacks only write to the log.
 */
#include "client/sdk/plugins/attribution/external_analytics_handler.h"

#include <memory>

#include "client/sdk/plugins/attribution/attribution_services.h"
#include "client/sdk/plugins/attribution/external_analytics.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status_reporting.h"
#include "shared/profile/status_requests.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/runtime/shared_initialization.h"

namespace tamrows::client {
namespace {

// The integer and floating kinds share the name "number", since the log compares broad types. The
// return after the switch covers a value that matches no case.
const char* ConversionKindName(boost::json::kind kind) {
    switch (kind) {
        case boost::json::kind::null: return "null";
        case boost::json::kind::bool_: return "boolean";
        case boost::json::kind::int64:
        case boost::json::kind::uint64:
        case boost::json::kind::double_: return "number";
        case boost::json::kind::string: return "text";
        case boost::json::kind::array: return "list";
        case boost::json::kind::object: return "map";
    }
    return "value";
}

void LogConversionTypeMismatch(std::string_view key, const boost::json::value& value, std::string_view expected) {
    korv::Logger::Current().LogWarning("[AppsFlyer] Conversion data \"" + std::string(key) + "\" is a " +
                                       ConversionKindName(value.kind()) + ", not a " + std::string(expected) + "; skipped");
}

template <class TRequest>
void RunConversionRequest(std::shared_ptr<TRequest> request) {
    // A std::exception thrown while a request is started is logged here, so SendEvents still goes
    // on to the requests after it.
    try {
        korv::RequestClientExtensions::Run(*request);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

}  // namespace

void ExternalAnalyticsHandler::onConversionDataSuccess(const std::string& conversionDataStr) {
    korv::Logger::Current().Log("ConversionDataSuccess: " + conversionDataStr);
    std::optional<boost::json::object> data;
    // Without an SDK the data stays empty, and the call below then clears any earlier map.
    if (const auto& sdk = ExternalAnalytics::InstalledSdk()) data = sdk->CallbackStringToDictionary(conversionDataStr);
    HandleConversionData(std::move(data));
}

void ExternalAnalyticsHandler::HandleConversionData(std::optional<boost::json::object> data) {
    // The store comes before the check on purpose: a text that was no map replaces the previous
    // map with none, so SendEvents cannot send old data again.
    conversionData = std::move(data);
    if (!conversionData) return;
    AttributionServices::DeferredDeepLinkReceived(*conversionData);
    // Before the first initialisation the work is postponed. The postponed call reads
    // conversionData when it runs, so it sees the map stored last.
    if (korv::SharedInitialization::firstInitCompleted()) {
        SendEvents();
        return;
    }
    // The handler lives with the hidden global object for the whole process.
    korv::SharedInitialization::OnNextInitialization([this] { SendEvents(); });
}

// Each key is read on its own, so a wrong type in one leaves the others in force. For example,
// "af_status": 1 is logged while "is_first_launch": true still asks for the install.
ExternalAnalyticsHandler::ConversionRequests ExternalAnalyticsHandler::ReadConversionData(const boost::json::object& data,
                                                                                         bool nonOrganicFlagSet) {
    ConversionRequests requests;
    if (const boost::json::value* status = data.if_contains("af_status")) {
        if (!status->is_string()) {
            LogConversionTypeMismatch("af_status", *status, "text");
        } else {
            // "Non-organic" asks for the flag only while it is unset, so a profile that already
            // has it gets no second request.
            requests.setNonOrganic = status->get_string() == "Non-organic" && !nonOrganicFlagSet;
        }
    }
    if (const boost::json::value* firstLaunch = data.if_contains("is_first_launch")) {
        if (!firstLaunch->is_bool()) {
            LogConversionTypeMismatch("is_first_launch", *firstLaunch, "boolean");
        } else {
            requests.sendInstall = firstLaunch->get_bool();
        }
    }
    // A null media source counts as absent and is not logged, unlike a null under the other two
    // keys, which is logged as a mismatch.
    if (const boost::json::value* source = data.if_contains("media_source"); source != nullptr && !source->is_null()) {
        if (source->is_string() || source->is_number()) {
            // A number is accepted and turned into text, so 7 becomes "7".
            requests.mediaSource = ExternalAnalytics::ValueText(*source);
        } else {
            LogConversionTypeMismatch("media_source", *source, "text");
        }
    }
    return requests;
}

void ExternalAnalyticsHandler::SendEvents() {
    // The postponed call may come when no profile is current, and the flag read below needs one.
    if (!conversionData || korv::Profile::current() == nullptr) return;
    const ConversionRequests requests =
        ReadConversionData(*conversionData, ProfileExtra::InstanceReadonly().HasFlag(ProfileFlag::IsNonOrganicUser));
    if (requests.setNonOrganic) {
        auto request = std::make_shared<ProfileExtra::SetFlagRequest>();
        request->flag = ProfileFlag::IsNonOrganicUser;
        request->value = true;
        RunConversionRequest(std::move(request));
    }
    if (requests.sendInstall) RunConversionRequest(std::make_shared<Status::SendInstall>());
    if (requests.mediaSource) {
        auto request = std::make_shared<Status::SetMediaSource>();
        request->source = requests.mediaSource;
        RunConversionRequest(std::move(request));
    }
}

// conversionData is left as it was, so a failure does not discard a map received earlier.
void ExternalAnalyticsHandler::onConversionDataFail(const std::string& error) {
    korv::Logger::Current().Log("ConversionDataFail: " + error);
}

void ExternalAnalyticsHandler::onAppOpenAttribution(const std::string& attributionData) {
    korv::Logger::Current().Log("OpenAttribution: " + attributionData);
}

void ExternalAnalyticsHandler::onAppOpenAttributionFailure(const std::string& error) {
    korv::Logger::Current().Log("OpenAttributionFailure: " + error);
}

}  // namespace tamrows::client
