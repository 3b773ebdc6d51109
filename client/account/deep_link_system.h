#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/object.hpp>

#include "client/gui/core/auto_screens.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/slot_map.h"
#include "shared/framework/core/task.h"
#include "shared/profile/system.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

// A link text split as an absolute URI: a scheme, then everything after its ':' up to the query,
// the query (from its '?', in the escaped form the link carries; empty when none) and the
// fragment (from its '#'; empty when none). Nothing is unescaped.
struct DeepLinkUri {
    std::string scheme;
    std::string rest;
    std::string query;
    std::string fragment;

    // The URI of `text`, or none with `why` saying what keeps the text from being an absolute URI:
    // an empty text, no scheme (letters first, then letters, digits, '+', '-' or '.', then ':'),
    // or a character that a URI cannot carry unescaped (a control character, a space, a byte
    // outside ASCII, or one of "<>\"\\^`{|}").
    static std::optional<DeepLinkUri> Parse(std::string_view text, std::string& why);
};

// The deep links: every link that opens the game and every deferred link the attribution layer
// reports merge into one process-wide set of named parameters, which goes out with every login
// request. After each initialisation the system offers the in-game action the set names ("open",
// or the first legacy key present) and the gift code ("gift") to the popup queue. The static set
// lives from pre-initialisation to the end of the process and is never cleared; the system object
// is created afresh on every initialisation event (order 50). Main thread only.
class DeepLinkSystem final : public System<DeepLinkSystem>, public IShowLaterScreen {
public:
    // The one-time popup that claims a gift code as a promo code and shows what it brought.
    class DeepLinkReward final : public IShowLaterScreen {
    public:
        explicit DeepLinkReward(std::string giftCode) : code(std::move(giftCode)) {}

        // Completes at once for an empty or blank code. Otherwise, under a screen lock, sends
        // Mailbox.ClaimPromoCode with the code trimmed of white space and in upper case, and, when
        // the answer lists rewards, opens the reward screen with them (title GlobalKeys::Reward,
        // the box animation) without waiting for it. Only the answer's rewards are shown; its result
        // code is not. A failed request fails the task after the lock is released.
        korv::Task<void> ShowScreen() override;
        std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Reward); }

        std::string code;
    };

    // The legacy bare keys, in the order they are tried when "open" is absent.
    static inline const std::vector<std::string> oldLinks = {"battlepass", "cart", "labyrinth", "expedition"};

    // The text of the last link OnDeepLinkReceived stored (none before), and its parse as an
    // absolute URI (none when it is no absolute URI).
    static inline std::optional<std::string> deepLinkString;
    static inline std::optional<DeepLinkUri> deepLinkUri;
    // Parameter name to value, both texts compared by their bytes; a later value replaces an
    // earlier one. Only grows or changes; never cleared.
    static inline korv::SlotMap<std::string, std::string> DeepLinkParameters;

    // Merges a link: an empty text is ignored; otherwise logs "Deep link activated: <link>" and
    // stores it as deepLinkString. A text that is no absolute URI is logged once with the reason
    // and merges nothing. Otherwise the query (without its '?') is split on '&', keeping empty
    // pieces, and each piece on '=': the key before the first '=', the value between the first and
    // a second '=' (the empty text without '='); each pair replaces an earlier value. No query
    // changes nothing and raises nothing; a merge raises deepLinkChanged on the current system.
    static void OnDeepLinkReceived(const std::string& link);
    // Merges a deferred link's map: each entry with a value other than null is stored with the
    // value's text form (a text as it stands, a number in its shortest exact form, true and false
    // as "True" and "False", an object or array as its JSON); then raises deepLinkChanged.
    static void OnDeferredDeepLinkReceived(const boost::json::object& deepLink);

    // The value of the key, or none when the key is absent.
    static std::optional<std::string> GetDeepLinkArgument(const std::string& key);
    // Whether the key is present; its value in `value` when it is.
    static bool TryGetDeepLinkArgument(const std::string& key, std::string& value);
    // "invite" when deepLinkString begins with the configured invitation link (compared ignoring
    // ASCII case; no invitation config or an empty link never matches); otherwise the value of
    // "deep_link_value", or none.
    static std::optional<std::string> DeepLinkValue();
    // The values of "deep_link_sub1" and "deep_link_sub2", or none.
    static std::optional<std::string> DeepLinkArgument();
    static std::optional<std::string> DeepLinkArgument2();
    // Whether "hidden" is present (any value); setting true stores "hidden" with the empty value,
    // false removes it.
    static bool allowHiddenVersions();
    static void setAllowHiddenVersions(bool allow);

    // Fills the connection's deep-link parameters (a copy of the set at each login) and the
    // attribution layer's deferred-link handler (OnDeferredDeepLinkReceived). Start-up, after the
    // connection's seams are set.
    static void InstallSeams();

    // Makes the created system the one each merge raises deepLinkChanged on.
    DeepLinkSystem();

    int order() const override { return 50; }
    // Base set-up; then picks currentLink ("open" when present, even empty, else the first of
    // oldLinks present) and offers this system to the popup queue when one is picked, and offers a
    // DeepLinkReward when "gift" is present (both main screen only, not urgent).
    void Init() override;
    // Starts the in-game action currentLink names (IngameActions::OpenIngameAction) and completes:
    // the action waits for the popup queue to be free as every action does, so the popup step does
    // not wait for it. Without the in-game actions system the action is logged and dropped.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::UserAction); }

    // Raised after every merge while this system is the current one.
    korv::Event<> deepLinkChanged;
    // The in-game action text picked at Init, or none.
    std::optional<std::string> currentLink;

    // Forgets the process-wide state, for a program that runs several clients one after the other
    // in one process (tests, the client program's end of run); a running client never clears it.
    static void ResetProcessState();

private:
    // Raises deepLinkChanged on the current system; set once a system exists. Kept apart so that
    // the set's own code names no member of the system object.
    static inline void (*raiseChanged_)() = nullptr;
};

// Declares DeepLinkSystem to the start-up's reflection pass (once per process), so the system
// manager creates it on every initialisation event.
void RegisterDeepLinkSystem();

// A gift or promo code as it is claimed: surrounding white space removed, ASCII letters in upper
// case, other characters as they are; a blank code gives the empty text.
std::string DeepLinkGiftCode(std::string_view code);

}  // namespace tamrows::client
