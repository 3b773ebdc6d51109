#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/random.h"
#include "shared/framework/core/shared_error.h"
#include "shared/framework/core/shared_message.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/client_profile.h"
#include "tools/soak/detail/server_side.h"
#include "tools/soak/generators/generator.h"

namespace tamrows::soak::detail {

// What differs after one request or one whole-profile check: the kind ("body", "error", "patch",
// "profile", "file"), the modules concerned and a readable account.
struct Difference {
    std::string kind;
    // A divergence the shared logic is known to allow (see KnownDivergence), not a fault found.
    bool known = false;
    std::vector<std::string> modules;
    // The top-level fields that differ in those modules, as "<module>.<field>" (patch differences).
    std::vector<std::string> fields;
    std::string report;
};

// What one request did on the server, and what differed from the client's run.
struct Outcome {
    bool serverOk = false;
    // The server's error, as "<type> \"<message>\"", when it failed.
    std::string serverError;
    // The server failed the request (the client alike): the session started afresh, as a
    // client's does after the error answer.
    bool resyncedAfterFailure = false;
    std::optional<Difference> difference;
};

// What the server accepts of a normal account's request time: from this many seconds behind its own
// clock to this many ahead; beyond, it clamps the time to the nearer bound.
inline constexpr std::int32_t kEarliestSkew = -10;
inline constexpr std::int32_t kLatestSkew = 5;

// How the player logs in: a test account (cheats allowed, request times never clamped) or a
// normal one, and how far the client's clock runs ahead of the server's (behind when negative).
struct Account {
    bool cheater = true;
    std::int32_t clockSkew = 0;
};

// A player's client profile and server profile side by side, the server side (ServerSide) in this
// process or in a child process of its own. The clock is the run's: the server's real time follows
// it, and so do this process's device clock and the client's frame time. In this process the
// server profile is current only inside its handling, the client profile otherwise. One run per
// process at a time; main thread.
class TwinProfiles {
public:
    // A new player logging in with the device id as the account says with the timezone, the
    // profile files in the folder, profile hashes drawn from `hashes`.
    TwinProfiles(std::filesystem::path profiles, std::string deviceId, korv::Duration timezone, korv::Random& hashes,
                 Account account = {}, const ServerPlace& place = {});
    ~TwinProfiles();
    TwinProfiles(const TwinProfiles&) = delete;
    TwinProfiles& operator=(const TwinProfiles&) = delete;

    // Moves the run's clock to `now` (never back): the device clock (the server's time) and the
    // client's frame time, which runs the account's skew ahead of it.
    void SetTime(korv::Timestamp now);
    korv::Timestamp time() const { return now_; }

    // A session start: a new server profile over `stored` (a new player when null), the login
    // handled by it, its answer given the whole stored profile as the local server gives it and
    // sent through its wire form, and a new client profile loaded from the answer's profile data
    // as the connection loads it (then the modules its validation changed validated by the server
    // too). `rewriteAnswer` (may be empty) changes the answer before it is sent.
    void Login(std::shared_ptr<korv::ProfileData> stored,
               const std::function<void(korv::SharedMessage& answer)>& rewriteAnswer = {});

    // One request: a synchronous one runs on the client first as the connection runs it (captured,
    // with the message's game-session time as seed), then the server handles the same message and
    // the answers are compared (body bytes, error type and message, the patch module by module
    // byte for byte, "SDebug" left out); an asynchronous one, and one of kServerFedRoutes, runs on
    // the server only. As the
    // connection does, a confirmed local run keeps the client's own state and the patch of a
    // request the server alone ran is applied; after a difference (or a failure both sides share
    // but the client's run had changed modules first) the client takes the server's whole
    // profile. `duringLocalRun` (may be empty) runs inside the client's run, after the rule;
    // `rewriteLocalPatch` (may be empty) changes the client's patch before it is compared.
    Outcome Run(const SoakRequest& request, const std::function<void()>& duringLocalRun,
                const std::function<void(korv::ProfileData&)>& rewriteLocalPatch = {});

    // The server alone handles the request (the client is left as it is): true when it succeeded.
    // For measuring the server's share of a step.
    bool HandleOnServer(const SoakRequest& request);

    // Every module of both profiles compared byte for byte ("SDebug" left out); then the stored
    // profile written to its profile file and read back, compared, and a new session started from
    // the copy read back. The differences found, in that order.
    std::vector<Difference> CheckWhole();

    // The server's stored profile: the bytes of every module as of the last save.
    const korv::ProfileData& stored() const;
    korv::ClientProfile& client() { return *client_; }
    ServerSide& server() { return *server_; }

private:
    // A login: from `stored` (a new player when null), or from the server's own stored profile
    // when `again`.
    void LogIn(std::shared_ptr<korv::ProfileData> stored, bool again,
               const std::function<void(korv::SharedMessage& answer)>& rewriteAnswer);
    std::string NewHash();
    std::shared_ptr<korv::SharedMessage> Message(const SoakRequest& request);
    // A new session: the server's context over its stored profile, the client from the login
    // answer (the whole profile in its wire form).
    void Resync();
    // A new client profile loaded from the answer's profile data after a trip through the wire form.
    void LoadClient(const korv::SharedMessage& answer);
    // After a load: the modules the client's validation changed are validated by the server too
    // (Status.ValidateModules, handled by the server only), as the connection asks after a login.
    void ValidateFlagged();

    std::filesystem::path profiles_;
    std::string deviceId_;
    korv::Duration timezone_;
    korv::Random& hashes_;
    Account account_;
    korv::Timestamp now_;
    std::int32_t nextId_ = 1;
    std::unique_ptr<ServerSide> server_;
    std::unique_ptr<korv::ClientProfile> client_;
};

// The one module and field of the known divergence.
inline constexpr std::string_view kSlotOrderModule = "Payments";
inline constexpr std::string_view kSlotOrderField = "pendingPayments";

// The name of the known divergence the modules' differences belong to, or none: "slot order" when
// the only module that differs is Payments and the only field of it that differs is
// pendingPayments, holding the same elements as on the other side in another order. The pending
// payments are a keyed collection that reuses the slot a removal freed, and the removal runs on
// the server alone (the store payment is processed there only): the client read the collection
// afresh from the server's patch, so its next announcement appends. The client's own desync check
// compares modules as BSON data, for which that order does not count, and the server's patch then
// gives the client the server's order. Any other reorder is a mismatch.
std::optional<std::string> KnownDivergence(const korv::ProfileData& a, const korv::ProfileData& b,
                                           const std::vector<std::string>& modules);

// The top-level fields of two module documents whose values differ byte for byte (a field only one
// side holds too), in the first document's order; "(unreadable)" when either is no document.
std::vector<std::string> DifferingFields(const korv::Bytes& a, const korv::Bytes& b);

// The routes whose rules read the global documents the server is fed (promo codes, news,
// administrator offers): the client holds none of them, so it never runs these itself (the
// connection sends them to the server alone) and takes the server's patch.
inline constexpr std::string_view kServerFedRoutes[] = {"Mailbox.ClaimPromoCode", "Mailbox.ClaimNewsReward", "Offers.UpdateAdminOffers"};

// The module the client keeps for itself; never compared.
inline constexpr std::string_view kClientOnlyModule = "SDebug";

}  // namespace tamrows::soak::detail
