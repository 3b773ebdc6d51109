#pragma once

#include <optional>
#include <string>

#include <boost/json/object.hpp>

namespace tamrows::client {

// The attribution SDK's conversion-data listener, a component of the hidden global object
// (GlobalScripts) for the whole process. Conversion data goes to the deferred deep links at once
// and becomes the profile requests (the non-organic flag, the install statistic, the media source)
// after the first initialisation. Values are read by type: a value of another type is logged and
// skipped. Main thread (the SDK calls back there).
class ExternalAnalyticsHandler {
public:
    // What a conversion map asks of the profile.
    struct ConversionRequests {
        bool setNonOrganic = false;
        bool sendInstall = false;
        std::optional<std::string> mediaSource;
        bool operator==(const ConversionRequests&) const = default;
    };

    // The last conversion data; none before any, or when the last text was no map.
    std::optional<boost::json::object> conversionData;

    // Converts the text with the SDK's converter (none without an SDK), keeps it, hands it to the
    // deferred deep links and runs SendEvents now after the first initialisation, else once at the
    // next one.
    void onConversionDataSuccess(const std::string& conversionDataStr);
    void onConversionDataFail(const std::string& error);
    void onAppOpenAttribution(const std::string& attributionData);
    void onAppOpenAttributionFailure(const std::string& error);

    // The profile requests the conversion data asks for, in order, not awaited: the non-organic
    // flag ("af_status" the text "Non-organic" while the flag is unset), the install statistic
    // ("is_first_launch" the boolean true), the media source ("media_source" a text or a number).
    // Nothing without conversion data or a profile.
    void SendEvents();

    // The requests the map asks for, given whether the non-organic flag is set; values of another
    // type than their key's are logged and skipped. Any thread.
    static ConversionRequests ReadConversionData(const boost::json::object& data, bool nonOrganicFlagSet);

    // Handles a converted map as onConversionDataSuccess does after the conversion (the fuzzer's
    // and the tests' entry).
    void HandleConversionData(std::optional<boost::json::object> data);
};

}  // namespace tamrows::client
