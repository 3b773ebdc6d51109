#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shared/configs/live/global/global_documents.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

// The client offer of the double invitation bonus as the invitation screens read it: whether its
// state is active, and its end.
struct DoubleInviteOfferState {
    bool active = false;
    korv::Timestamp ends;
};

// What the account screens need of libraries above them, each with a neutral default that the
// client program replaces at start-up. Main thread.
struct AccountServices {
    // The user id the loading screen shows before login: the one stored at the previous run's
    // login ("LoadingScreenLastUserId"). Default: none.
    std::function<std::string()> cachedUserId = [] { return std::string{}; };
    // Whether the web shop's requirement is met for the player (the settings screen shows its hub
    // button then). Default: never, so the button stays hidden.
    std::function<bool()> webShopAvailable = [] { return false; };
    // Opens the web shop (the commerce's shop system). Default: nothing opens.
    std::function<void()> gotoShop = [] {};
    // Whether the client plays against its own in-process server (the loading screen's build
    // lines say so). Default: no.
    std::function<bool()> localServer = [] { return false; };
    // The client offer of the double invitation bonus (the commerce's offers), or none while the
    // player has no such offer. Default: none, so invitations are never doubled.
    std::function<std::optional<DoubleInviteOfferState>()> doubleInviteOffer = [] {
        return std::optional<DoubleInviteOfferState>();
    };

    // The client's own news item announcing a newer client, shown first in the news tab while
    // there is one (the start-up chores' new-version news). Default: none.
    std::function<std::optional<configs::ClientNews>()> newVersionNews = [] { return std::optional<configs::ClientNews>(); };

    static AccountServices& Current();
    // Back to the defaults (tests, and the program when a run ends).
    static void Reset();
};

}  // namespace tamrows::client
