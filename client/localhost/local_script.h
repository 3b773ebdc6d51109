#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shared/framework/core/duration.h"
#include "shared/framework/core/profile_data.h"
#include "shared/runtime/async_request_traits.h"
#include "shared/runtime/request_base.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client {

// One command of the host's script: its route, its BSON body and when it applies.
struct ScriptCommand {
    std::string name;
    std::string service, module, method;
    korv::Bytes body;
    // The session's first command, sent without a profile hash.
    bool login = false;
    // Whether the command applies to the profile as it stands (null: always). A command that does
    // not apply is skipped, so a continued profile never repeats what may happen only once.
    std::function<bool(const korv::ProfileData&)> applies;
    // A new request object of the command, with the serialized fields, for sending through the
    // client's connection.
    std::function<std::shared_ptr<korv::RequestBase<void>>()> make;
    // The request's rule may wait on outside services (a Module<T>::AsyncRequest): the client never
    // runs it locally.
    bool async = false;
    // The command moves the test account's clock: the client's clock follows the server's answer
    // only at its next frame, which the kernel host waits for before the next command.
    bool movesClock = false;
    // After the command the session logs in again (the link drops once the server has caught up,
    // and the reconnection's login runs the session start anew); the next command waits for it.
    bool relogin = false;
    // Rebuilds the body (and make) from the profile as it stands just before the command is sent
    // (null: the body is fixed when the script is made).
    std::function<void(ScriptCommand&, const korv::ProfileData&)> prepare;

    // The route as "<service>/<module>/<method>".
    std::string Route() const { return service + "/" + module + "/" + method; }

    // The command of a request object: its route parts and its serialized fields.
    template <class TRequest>
    static ScriptCommand Of(std::string name, const TRequest& request) {
        ScriptCommand command;
        command.name = std::move(name);
        command.service = request.service();
        command.module = request.module().value_or("");
        command.method = request.name();
        command.body = korv::Serialization::Serialize(request);
        command.async = korv::IsAsyncRequest<TRequest>;
        command.make = [body = command.body]() -> std::shared_ptr<korv::RequestBase<void>> {
            auto made = std::make_shared<TRequest>();
            korv::Serialization::Deserialize(body, *made);
            return made;
        };
        return command;
    }

    // The command of a request that `fill` sets from the profile as it stands when the command is
    // sent.
    template <class TRequest>
    static ScriptCommand Prepared(std::string name, std::function<void(const korv::ProfileData&, TRequest&)> fill) {
        ScriptCommand command = Of(std::move(name), TRequest{});
        command.prepare = [fill = std::move(fill)](ScriptCommand& self, const korv::ProfileData& profile) {
            TRequest request;
            fill(profile, request);
            ScriptCommand fresh = Of(self.name, request);
            self.body = std::move(fresh.body);
            self.make = std::move(fresh.make);
        };
        return command;
    }
};

// The scripted session of a test account logging in with the device id: the Status login first,
// then valid requests in order: settings, a profile flag, the log-in one-time award while it is
// not collected, a purchase for soft currency while the player can afford it; the sample
// content's global documents: the news gift and the promo code taken, and the compensation's mail
// accepted while the mailbox holds it (a compensation reaches only accounts created before it
// started, so a fresh account has none); the day's quests
// generated, the season opened while its dates hold, the passport started and the relations with
// two characters begun; the order-wagon event started, so the clearing that follows drops its
// crates; the home scene: an obstacle cleared in two steps and its cell unlocked, a
// dynamite thrown and the scene's fixed dynamite set off on the cell beyond, and the respawnable
// obstacle cleared, sped up and respawned, then cleared again, waited for (the test account's clock
// is moved on by Cheat.UpdateTimeDiff) and respawned; the clearing quest collected, the season's
// first reward taken and its advantage used, a character gift collected; the sample expedition
// played once (started, entered through its access node, its scene's reeds cleared until the
// clearing node completes by their events, the rest and the expedition completed, its shut-down
// timer waited for and the trip closed); the wagon's timer started, its order filled with the
// crates and the full wagon launched; the home's production (a decoration bought from the build
// shop and moved, a path laid, the field harvested, seeded and harvested for cash, two crafts
// queued and collected, fuel added, the animal collected from, the fox collected); the shop (an
// offer started, activated and its pack bought through the local billing, the store transaction
// sent again, a purchase paid with web tokens, the lucky draw bought, its tries used up, a try
// bought and used, the draw finished); the Tamrower step the purchases earned, its gift and the
// compensation collected, the return bonus activated and proceeded with a code; a party with a
// character started, its progress reported and finished; the season's ticket and the passport
// bought through the local billing and the passport's opening exercise completed; the order
// board: two orders collected while the player holds what they ask; the order quest and the
// sprint's reward collected; level ups while the experience allows them; an order thrown away
// once the level allows it; the avatar, social,
// timed home and ad steps; the game event and the rating played, the clock moved to the events'
// end and both events stopped, the rating finished; the clock moved beyond the comeback absence,
// the session logged in again and the comeback bonus collected; the daily bonus reset, its reward
// and score day collected, the clock moved on to the next bonus day and both collected again; the
// online bonus started, its time reported, its first step collected, its end waited for and the
// bonus finished; last the clock moved past the season's end and the season finished. A step that
// may happen only once applies only while
// it can. Reads the sample configs: call after start-up.
std::vector<ScriptCommand> LocalScript(const std::string& deviceId);

// The stored time shift of the profile's test account (Status.timeDiff); zero without a profile
// or a Status module.
korv::Duration StoredTimeDiff(const korv::ProfileData* profile);

}  // namespace tamrows::client
