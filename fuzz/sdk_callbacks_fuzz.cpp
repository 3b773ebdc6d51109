// Feeds JSON-decoded maps to the SDK callbacks: the attribution SDK's conversion data (read into
// the profile requests it asks for, and handed to the deferred deep links) and its deferred deep
// links (DumpArgs, the "click_event" choice). Nothing crashes; a request is asked for only when its
// key holds a value of the right type; a deep link passes on only with the status FOUND, and then
// exactly its "click_event" map when it holds one, else the whole map.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/parse.hpp>

#include "client/sdk/plugins/attribution/attribution_services.h"
#include "client/sdk/plugins/attribution/external_analytics.h"
#include "client/sdk/plugins/attribution/external_analytics_handler.h"
#include "fuzz/fuzz_check.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/runtime/shared_initialization.h"

namespace {

using tamrows::client::AttributionServices;
using tamrows::client::ExternalAnalytics;
using tamrows::client::ExternalAnalyticsHandler;

void CheckConversionRequests(const boost::json::object& map) {
    for (const bool flagSet : {false, true}) {
        const ExternalAnalyticsHandler::ConversionRequests requests = ExternalAnalyticsHandler::ReadConversionData(map, flagSet);
        const boost::json::value* status = map.if_contains("af_status");
        Check(requests.setNonOrganic == (!flagSet && status != nullptr && status->is_string() && status->get_string() == "Non-organic"));
        const boost::json::value* firstLaunch = map.if_contains("is_first_launch");
        Check(requests.sendInstall == (firstLaunch != nullptr && firstLaunch->is_bool() && firstLaunch->get_bool()));
        const boost::json::value* source = map.if_contains("media_source");
        Check(!requests.mediaSource || (source != nullptr && (source->is_string() || source->is_number())));
    }
}

void CheckDeepLinks(const boost::json::object& map) {
    std::vector<std::string> passed;
    AttributionServices::Current().deferredDeepLinkReceived = [&passed](const boost::json::object& link) {
        passed.push_back(ExternalAnalytics::DumpArgs(link));
    };
    const boost::json::value* click = map.if_contains("click_event");
    const std::string expected = ExternalAnalytics::DumpArgs(click != nullptr && click->is_object() ? click->get_object() : map);
    using Status = ExternalAnalytics::DeepLinkStatus;
    for (const Status status : {Status::NOT_FOUND, Status::ERROR, Status::FOUND}) {
        passed.clear();
        const ExternalAnalytics::DeepLinkEventsArgs args{status, "value", map};
        ExternalAnalytics::AppsFlyerOnOnDeepLinkReceived(&args);
        Check(passed.size() == (status == Status::FOUND ? 1u : 0u));
        Check(passed.empty() || passed.front() == expected);
    }
    const ExternalAnalytics::DeepLinkEventsArgs withoutMap{Status::FOUND, "value", std::nullopt};
    passed.clear();
    ExternalAnalytics::AppsFlyerOnOnDeepLinkReceived(&withoutMap);
    ExternalAnalytics::AppsFlyerOnOnDeepLinkReceived(nullptr);
    Check(passed.empty());

    // The conversion data goes to the deferred deep links whole; without a profile nothing is sent.
    passed.clear();
    ExternalAnalyticsHandler handler;
    handler.HandleConversionData(map);
    Check(passed.size() == 1u && passed.front() == ExternalAnalytics::DumpArgs(map));
    AttributionServices::Current() = AttributionServices();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        // Conversion data after the first initialisation is handled at once, not kept for later.
        if (!korv::SharedInitialization::firstInitCompleted()) korv::SharedInitialization::DispatchInitializationEvent();
        return true;
    }();
    (void)ready;
    boost::json::error_code error;
    const boost::json::value value =
        boost::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (error || !value.is_object()) return 0;
    const boost::json::object& map = value.get_object();
    CheckConversionRequests(map);
    CheckDeepLinks(map);
    (void)ExternalAnalytics::ValueText(value);
    return 0;
}
