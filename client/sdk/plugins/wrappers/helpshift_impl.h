#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/enum.hpp>
#include <boost/json/object.hpp>

#include "client/sdk/plugins/plugin_types.h"
#include "shared/framework/core/task.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client {

class HelpshiftImpl;

// Why the support-chat SDK could not authenticate its user.
enum class HelpshiftAuthenticationFailureReason : std::int32_t { AUTH_TOKEN_NOT_PROVIDED = 0, INVALID_AUTH_TOKEN = 1, UNKNOWN = 2 };
BOOST_DESCRIBE_ENUM(HelpshiftAuthenticationFailureReason, AUTH_TOKEN_NOT_PROVIDED, INVALID_AUTH_TOKEN, UNKNOWN)

// The support-chat SDK's event listener: one process-wide object (Global) that the wrapper points
// at itself when it installs the SDK and hands to the SDK. Main thread.
class HelpshiftListener {
public:
    // The process-wide listener.
    static const std::shared_ptr<HelpshiftListener>& Global();

    // Logs "Helpshift event <eventName>"; for "receivedUnreadMessageCount" with a "count" holding
    // a 64-bit integer sets the target's unread flag to count > 0. A "count" of another type, or
    // none, is logged as a warning and skipped; other events are only logged.
    void HandleHelpshiftEvent(const std::string& eventName, const boost::json::object& eventData);
    // Logs the warning "Helpshift authentication failed for user with reason <reason's name>".
    void AuthenticationFailedForUser(HelpshiftAuthenticationFailureReason reason);

    // The wrapper it reports to; none before Init (events then change nothing).
    HelpshiftImpl* target = nullptr;
};

// The Helpshift plug-in over the support-chat SDK (HelpshiftImpl::Sdk): installs the SDK once,
// keeps the unread-reply flag and opens the chat with the player's description and the client
// logs, uploaded as a zip to a link the backend gives or embedded as text. Registered only where
// an Sdk is installed. Main thread.
class HelpshiftImpl : public Helpshift {
public:
    // The install configuration's "screenOrientation".
    static constexpr std::int32_t SCREEN_ORIENTATION_SENSOR = 4;
    // The most bytes of the text logs a ticket carries.
    static constexpr std::uintmax_t MaxTextLogBytes = 100'000;

    // The calls the wrapper makes of the support-chat SDK.
    class Sdk {
    public:
        virtual ~Sdk() = default;
        // Installs the SDK for the platform id and domain with the install configuration.
        virtual void Install(const std::string& platformId, const std::string& domain, const boost::json::object& config) = 0;
        // The object the SDK reports its events to.
        virtual void SetEventListener(std::shared_ptr<HelpshiftListener> listener) = 0;
        // Asks for the unread-message count (fetched from the server when `fromServer`); the answer
        // arrives as the "receivedUnreadMessageCount" event.
        virtual void RequestUnreadMessagesCount(bool fromServer) = 0;
        virtual void RegisterPushToken(const std::string& token) = 0;
        virtual void Login(const boost::json::object& userData) = 0;
        virtual void Logout() = 0;
        virtual void SetLanguage(const std::string& language) = 0;
        // The conversation screen and the FAQ screen, each with the conversation configuration.
        virtual void ShowConversation(const boost::json::object& config) = 0;
        virtual void ShowFAQs(const boost::json::object& config) = 0;
    };

    static std::string ClassName() { return "HelpshiftImpl"; }
    // The SDK the wrapper calls (none installed by this build: then RegisterSdkWrappers leaves the
    // wrapper out).
    static void InstallSdk(std::shared_ptr<Sdk> sdk);
    static const std::shared_ptr<Sdk>& InstalledSdk();

    ~HelpshiftImpl() override;

    // Installs the SDK once (not in the editor): platform id and domain from the settings (the
    // partner edition's pair, else the standard domain with the iOS or the other platforms' id),
    // the listener, the unread count, and on Android with analytics available the push token.
    void Init() override;
    // Opens the chat (not awaited by callers): clears the unread flag; without an installed SDK
    // stops there. Logs the support user in for the current profile (out first when another was
    // logged in), sets the language, then under the screen lock awaits the logs and opens the
    // conversation (a prefill or a tag given) or the FAQ screen.
    void Show(const std::optional<std::string>& prefill, const std::optional<std::string>& tag) override;
    bool HasNewConversations() override { return hasUnreadMessages; }
    void ReceiveUnreadMessageCount(std::int64_t count) { hasUnreadMessages = count > 0; }

    // The conversation configuration: "font", "enableContactUs", "customMetadata",
    // "initialUserMessage" (with a prefill only), "tags" and "cifs", in that order.
    boost::json::object GetConversationConfig(const std::string& logs, const std::optional<std::string>& prefill,
                                              const std::optional<std::string>& tag) const;
    // Registers the analytics plug-in's push token with the SDK once it arrives (an empty one is
    // not registered).
    korv::Task<void> QueryFirebaseToken();
    // The body of Show after its first step.
    korv::Task<void> ShowAsync(std::optional<std::string> prefill, std::optional<std::string> tag);

    // Sends Status.GenerateUploadFileLink through the connection and yields its answer; a failed
    // request fails the task.
    static korv::Task<UploadFileLinkResponse> GetUploadUrlTask();
    // The logs for a ticket: with the connection up and uploadHsLogs set, the link request raced
    // against one second of engine time, the zip dump (mask 15) sent by PUT to its uploadUrl and
    // its linkUrl returned; otherwise, or when any of that fails, the text dump (mask 7), at most
    // its last MaxTextLogBytes from a line start; the empty text when even that fails.
    static korv::Task<std::string> GetLogsOrUrl();
    // The text of the file from the first line start within its last MaxTextLogBytes (the whole
    // file when it is no longer). Throws when the file cannot be read.
    static std::string ReadLogTail(const std::filesystem::path& file);
    // The payment tag of the current profile: the last entry of the payment settings'
    // helpshiftPaymentTags whose key does not exceed the period's sum, "ex-payer" for a past
    // payer with nothing in the period; none without settings or when the sum lies below the first
    // key.
    static std::optional<std::string> PaymentTag();

    bool hasUnreadMessages = false;
    std::optional<std::string> loggedUserId;
    // The installed SDK once Init ran; none before.
    std::shared_ptr<Sdk> support;

private:
    // GetConversationConfig without the wrapper, which the opening may outlive.
    static boost::json::object ConversationConfig(const std::string& logs, const std::optional<std::string>& prefill,
                                                  const std::optional<std::string>& tag);
    static korv::Task<std::optional<std::string>> UploadLogs();
    static std::string TextLogs();
};

}  // namespace tamrows::client
