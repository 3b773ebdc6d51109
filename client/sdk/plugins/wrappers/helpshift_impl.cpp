/*
 * Connects the game to a support-chat SDK and builds the player description sent with each opened
 * chat. Init has to run first: it copies the installed SDK into support, and Show opens nothing
 * while that is empty. Events return through the process-wide HelpshiftListener, whose raw target
 * pointer Init sets and the destructor clears. Show settles login and language at once, then the
 * coroutine ShowAsync awaits the logs and passes ConversationConfig's result to the SDK.
 */
#include "client/sdk/plugins/wrappers/helpshift_impl.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <cstdio>
#include <span>

#include <boost/describe/enum_to_string.hpp>
#include <boost/json/array.hpp>

#include "client/gui/core/screen_controller.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/lock_instance.h"
#include "client/kernel/utils.h"
#include "client/sdk/plugins/attribution/external_analytics.h"
#include "client/sdk/plugins/sdk_host.h"
#include "engine/host/host.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/framework/serialization/bson_text.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/localization/locale.h"
#include "shared/profile/status.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/client_profile.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

std::shared_ptr<HelpshiftImpl::Sdk>& SupportChatSdkSlot() {
    static std::shared_ptr<HelpshiftImpl::Sdk> sdk;
    return sdk;
}

// The running platform's name as the connection reports it ("Android" by default).
std::string SupportChatPlatformName() {
    const ConnectionSeams& seams = ConnectionSeams::Current();
    return seams.platformName ? seams.platformName() : std::string("Android");
}

bool SupportChatOnIos() { return SupportChatPlatformName() == "IPhonePlayer"; }

// Asks the host's device and not SupportChatPlatformName, whose fallback is "Android" even when
// nothing reported a platform. Without a host the answer is false.
bool SupportChatOnAndroid() {
    engine::host::Host* host = SdkHost::Current().host;
    return host != nullptr && host->Bridge().Platform() == engine::platform::DeviceInfo::PlatformKind::Android;
}

std::string SupportChatLower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 may become.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The device's current UTC offset as hours:minutes:seconds, a negative one with its minus sign.
std::string SupportChatUtcOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    long offset = local.tm_gmtoff;
    const bool negative = offset < 0;
    // The sign is taken off first so that division and remainder give no minus in the single
    // parts: -12600 becomes 12600, then 3, 30 and 0, printed as "-03:30:00".
    if (negative) offset = -offset;
    char text[32];
    std::snprintf(text, sizeof(text), "%s%02ld:%02ld:%02ld", negative ? "-" : "", offset / 3600, offset / 60 % 60, offset % 60);
    return text;
}

// The login platform's name; a value without one (0, a direct login) as its number.
std::string SupportChatAuthTypeName(std::int32_t authType) {
    const char* name = boost::describe::enum_to_string(static_cast<AuthPlatform>(authType), nullptr);
    return name != nullptr ? std::string(name) : std::to_string(authType);
}

// The shape shared by every entry of "cifs". The value is text, so numbers and bytes must be
// converted before they get here.
boost::json::object SupportChatField(const char* type, std::string value) {
    return boost::json::object{{"type", type}, {"value", std::move(value)}};
}

}  // namespace

// The static pointer keeps the listener alive until the process ends, longer than a wrapper may
// live, which is why target has to be cleared.
const std::shared_ptr<HelpshiftListener>& HelpshiftListener::Global() {
    static const std::shared_ptr<HelpshiftListener> listener = std::make_shared<HelpshiftListener>();
    return listener;
}

void HelpshiftListener::HandleHelpshiftEvent(const std::string& eventName, const boost::json::object& eventData) {
    korv::Logger::Current().Log("Helpshift event " + eventName);
    if (eventName != "receivedUnreadMessageCount") return;
    const boost::json::value* count = eventData.if_contains("count");
    // Boost.JSON keeps signed, unsigned and floating numbers apart, so a count stored as 3.0 fails
    // this test; as_int64 would throw on it.
    if (count == nullptr || !count->is_int64()) {
        korv::Logger::Current().LogWarning("[Helpshift] The unread message count is not a 64-bit integer; skipped");
        return;
    }
    if (target != nullptr) target->ReceiveUnreadMessageCount(count->as_int64());
}

void HelpshiftListener::AuthenticationFailedForUser(HelpshiftAuthenticationFailureReason reason) {
    // A value outside the enum also prints as "UNKNOWN", so the log does not tell it from the
    // enumerator of that name.
    const char* name = boost::describe::enum_to_string(reason, "UNKNOWN");
    korv::Logger::Current().LogWarning(std::string("Helpshift authentication failed for user with reason ") + name);
}

void HelpshiftImpl::InstallSdk(std::shared_ptr<Sdk> sdk) { SupportChatSdkSlot() = std::move(sdk); }

const std::shared_ptr<HelpshiftImpl::Sdk>& HelpshiftImpl::InstalledSdk() { return SupportChatSdkSlot(); }

HelpshiftImpl::~HelpshiftImpl() {
    // Another wrapper's Init may have taken over the target by now; the comparison keeps that one
    // connected.
    if (HelpshiftListener::Global()->target == this) HelpshiftListener::Global()->target = nullptr;
}

void HelpshiftImpl::Init() {
    // A filled support doubles as the mark that Init has run. Without an installed SDK it stays
    // empty, so a later Init can still succeed.
    if (support || Utils::IsNormalEditor()) return;
    std::shared_ptr<Sdk> sdk = InstalledSdk();
    if (!sdk) return;
    support = sdk;
    const SdkSettings settings = SdkHost::Settings();
    const bool chinese = korv::BuildVersion::Chinese;
    // The partner edition is tested first and wins on iOS too. Both references point into the
    // local settings copy, which lives until Init returns.
    const std::string& platformId = chinese          ? settings.partnerSupportChatPlatformId
                                    : SupportChatOnIos() ? settings.supportChatIosPlatformId
                                                         : settings.supportChatPlatformId;
    const std::string& domain = chinese ? settings.partnerSupportChatDomain : settings.supportChatDomain;
    support->Install(platformId, domain, boost::json::object{{"screenOrientation", SCREEN_ORIENTATION_SENSOR}, {"isForChina", chinese}});
    // Set before the listener is handed over and the count requested, so that an answer arriving
    // at once already finds its wrapper.
    HelpshiftListener::Global()->target = this;
    support->SetEventListener(HelpshiftListener::Global());
    support->RequestUnreadMessagesCount(true);
    if (SupportChatOnAndroid() && ExternalAnalytics::IsFirebaseAvailable()) (void)QueryFirebaseToken();
}

korv::Task<void> HelpshiftImpl::QueryFirebaseToken() {
    // Copied before the wait, so the token can be registered even if the wrapper is destroyed
    // before it arrives.
    const std::shared_ptr<Sdk> sdk = support;
    const std::optional<std::string> token = co_await OptionalPlugin<FireBase>::Instance().GetFcmTokenAsync();
    if (sdk && token && !token->empty()) sdk->RegisterPushToken(*token);
}

void HelpshiftImpl::Show(const std::optional<std::string>& prefill, const std::optional<std::string>& tag) {
    hasUnreadMessages = false;
    if (!support) return;
    // An empty loggedUserId differs from any id, so the first Show with a profile only logs in.
    // With "7" logged in, a profile "9" logs out and then in, and a further Show for "9" does
    // neither. Without a profile the earlier login stays.
    if (const korv::Profile* profile = korv::Profile::current(); profile != nullptr && profile->id() != loggedUserId) {
        if (loggedUserId) support->Logout();
        support->Login(boost::json::object{{"userId", profile->id()}});
        loggedUserId = profile->id();
    }
    const std::shared_ptr<korv::localization::Locale> locale = korv::localization::Locale::current();
    std::string language = locale ? locale->isoCode : std::string();
    if (SupportChatOnIos()) {
        // Only these two codes are replaced, and only on iOS; other codes, and the empty text when
        // no locale is set, pass unchanged.
        if (language == "zh_TW") language = "zh-Hant";
        if (language == "zh_CN") language = "zh-Hans";
    }
    support->SetLanguage(language);
    (void)ShowAsync(prefill, tag);
}

// Takes both texts by value, because the references given to Show may be dead once the coroutine
// resumes.
korv::Task<void> HelpshiftImpl::ShowAsync(std::optional<std::string> prefill, std::optional<std::string> tag) {
    // Kept apart from the wrapper, which the registry may drop while the logs are awaited.
    const std::shared_ptr<Sdk> sdk = support;
    // Lives in the coroutine's frame, so the screen stays locked during the wait for the logs and
    // is released on the exception path as well.
    const ScreenLockScope lock;
    // Show drops the returned task, so an exception leaving the coroutine would go unnoticed
    // there.
    try {
        const std::string logs = co_await GetLogsOrUrl();
        const boost::json::object config = ConversationConfig(logs, prefill, tag);
        // Tests presence and not content: an empty prefill still opens the conversation.
        if (prefill || tag) {
            sdk->ShowConversation(config);
        } else {
            sdk->ShowFAQs(config);
        }
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

boost::json::object HelpshiftImpl::GetConversationConfig(const std::string& logs, const std::optional<std::string>& prefill,
                                                         const std::optional<std::string>& tag) const {
    return ConversationConfig(logs, prefill, tag);
}

// Reads the profile, locale and host at the time of the call, which in ShowAsync is after the logs
// have arrived. Each may be absent, and its entries are then left out or hold a zero or empty
// text.
boost::json::object HelpshiftImpl::ConversationConfig(const std::string& logs, const std::optional<std::string>& prefill,
                                                      const std::optional<std::string>& tag) {
    const korv::Profile* profile = korv::Profile::current();
    const std::shared_ptr<korv::localization::Locale> locale = korv::localization::Locale::current();
    engine::host::Host* host = SdkHost::Current().host;

    boost::json::object config;
    config["font"] = "fonts/SCHelvetica-Roman.ttf";
    config["enableContactUs"] = "ALWAYS";
    const int memory = host != nullptr ? host->Device().systemMemorySize : 0;
    config["customMetadata"] = boost::json::object{{"RAM", std::to_string(memory) + " mb"}};
    if (prefill) config["initialUserMessage"] = *prefill;

    boost::json::array tags;
    // The editor wins over any platform. iOS needs its own case since its reported name would
    // become "iphoneplayer", while "Android" simply becomes "android".
    tags.emplace_back(Utils::IsNormalEditor() ? std::string("editor")
                      : SupportChatOnIos()    ? std::string("ios")
                                              : SupportChatLower(SupportChatPlatformName()));
    tags.emplace_back(korv::localization::Locale::currentName());
    tags.emplace_back("tamrows");
    // At most one store tag is added; where several conditions hold, the first in this order
    // decides.
    if (SdkHost::Current().amazonBuild) {
        tags.emplace_back("amazon");
    } else if (SdkHost::Current().huaweiBuild) {
        tags.emplace_back("huawei");
    } else if (korv::BuildVersion::IsWsa()) {
        tags.emplace_back("msstore");
    } else if (korv::BuildVersion::IsSamsung()) {
        tags.emplace_back("samsung");
    }
    if (profile != nullptr) {
        // A profile without its payments still gets its chat.
        try {
            if (std::optional<std::string> payment = PaymentTag()) tags.emplace_back(*payment);
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
    }
    if (tag) tags.emplace_back(*tag);
    config["tags"] = std::move(tags);

    const ConnectionSeams& seams = ConnectionSeams::Current();
    const AuthData auth = seams.authData ? seams.authData() : AuthData();
    boost::json::object fields;
    fields["in_game_language"] = SupportChatField("singleline", locale ? locale->isoCode : std::string());
    fields["time_zone"] = SupportChatField("singleline", "UTC +" + SupportChatUtcOffset());
    fields["device_id"] = SupportChatField("singleline", auth.deviceId.value_or(std::string()));
    // Left out only for a device login without a profile. The value joins the login's name and id,
    // so a direct login with id "42" reads "0 42".
    if (auth.authType != static_cast<std::int32_t>(AuthPlatform::Device) || profile != nullptr) {
        fields["platform_id"] =
            SupportChatField("singleline", SupportChatAuthTypeName(auth.authType) + " " + auth.authId.value_or(std::string()));
    }
    fields["curgamelogs"] = SupportChatField("multiline", logs);
    if (profile != nullptr) {
        fields["player_id"] = SupportChatField("singleline", profile->id());
        // Only a ClientProfile can be dumped; for another profile type the cast gives null and
        // "state" is left out. The serialized bytes go in as Base64 because a field holds text.
        if (const auto* client = dynamic_cast<const korv::ClientProfile*>(profile)) {
            const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(*client->DumpClientProfile());
            fields["state"] = SupportChatField("multiline", korv::Base64Encode(bytes));
        }
    }
    config["cifs"] = std::move(fields);
    return config;
}

std::optional<std::string> HelpshiftImpl::PaymentTag() {
    const configs::PaymentsData* payments = configs::PaymentsData::Instance();
    if (payments == nullptr || korv::Profile::current() == nullptr) return std::nullopt;
    std::int64_t sumInPeriod = 0;
    std::int64_t totalSum = 0;
    payments->GetHelpshiftPaymentsSum(sumInPeriod, totalSum);
    // Has to come before the loop, where an entry with key 0 would match a sum of 0 and hide the
    // past payer.
    if (sumInPeriod == 0 && totalSum > 0) return std::string("ex-payer");
    std::optional<std::string> tag;
    for (const Dependency<std::string>& entry : payments->helpshiftPaymentTags) {
        // Stopping at the first larger key relies on ascending keys. With keys 0, 10 and 100 and a
        // sum of 50, the entries 0 and 10 are taken in turn, 100 ends the loop, and the tag of 10
        // is returned.
        if (entry.key > sumInPeriod) break;
        tag = entry.value;
    }
    return tag;
}

}  // namespace tamrows::client
