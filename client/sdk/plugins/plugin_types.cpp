/*
 * Builds the links of the default support screen and answers whether telemetry may be sent.
 * Helpshift::Show chooses a mail link or a web page by edition, has the variable parts escaped and
 * hands the finished link to the native helper. The consent check asks whichever UserCentrics
 * instance is current, so its answer can change once a wrapper registers.
 */
#include "client/sdk/plugins/plugin_types.h"

#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/sdk_host.h"
#include "shared/localization/locale.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

std::string EscapeSupportText(const std::string& text) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        // A plain char may be negative for the bytes of non-ASCII text; the shift below would then
        // index outside the digit table.
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                          byte == '-' || byte == '_' || byte == '.' || byte == '~';
        if (kept) {
            escaped += c;
        } else if (byte == ' ') {
            escaped += "%20";
        } else {
            escaped += '%';
            // High half first: '/' is 0x2F, so 2 and 15 give "%2F". A Chinese character of three
            // UTF-8 bytes becomes three such groups.
            escaped += kHexDigits[byte >> 4];
            escaped += kHexDigits[byte & 0xF];
        }
    }
    return escaped;
}

std::string PartnerSupportMailLink(const std::string& mailbox, const std::string& playerId, const std::string& fullVersion) {
    const std::string body = "玩家ID : " + playerId + "\n游戏版本 : " + fullVersion;
    return "mailto:" + mailbox + "?subject=" + EscapeSupportText("支持") + "&body=" + EscapeSupportText(body);
}

void Helpshift::Show(const std::optional<std::string>& /*prefill*/, const std::optional<std::string>& /*tag*/) {
    // Must come before instance() is dereferenced below; a repeated Init keeps the existing
    // helper.
    MobileNative::Init();
    const SdkSettings settings = SdkHost::Settings();
    std::string url;
    if (korv::BuildVersion::Chinese) {
        const korv::Profile* profile = korv::Profile::current();
        url = PartnerSupportMailLink(settings.supportMailbox, profile != nullptr ? profile->id() : std::string(),
                                     korv::BuildVersion::fullVersion);
        korv::Logger::Current().Log("Url " + url);
    } else {
        const std::shared_ptr<korv::localization::Locale> locale = korv::localization::Locale::current();
        const std::string& page = settings.supportHelpPage;
        // A page that already has a query is extended: "/faq" gets "?l=", "/faq?a=1" gets "&l=".
        // Without a locale the value stays empty.
        url = page + (page.find('?') == std::string::npos ? "?" : "&") + "l=" +
              EscapeSupportText(locale ? locale->isoCode : std::string());
    }
    MobileNative::instance()->OpenURL(url);
}

bool TelemetryConsentAllows() {
    const UserCentrics& consent = OptionalPlugin<UserCentrics>::Instance();
    // Where GDPR does not apply, the ad user data answer is not asked for.
    return !consent.appliesGdpr() || consent.adUserDataEnabled();
}

}  // namespace tamrows::client
