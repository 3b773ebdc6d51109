#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/framework/core/profile_data.h"
#include "shared/framework/core/random.h"
#include "shared/framework/core/shared_error.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/client_profile.h"
#include "shared/runtime/server_profile.h"
#include "tools/soak/generators/generator.h"

namespace tamrows::soak::detail {

// What differs after one request or one whole-profile check: the kind ("body", "error", "patch",
// "profile", "file"), the modules concerned and a readable account.
struct Difference {
    std::string kind;
    // A divergence the shared logic is known to allow (see KnownDivergence), not a fault found.
    bool known = false;
    std::vector<std::string> modules;
    std::string report;
};

// What one request did on the server, and what differed from the client's run.
struct Outcome {
    bool serverOk = false;
    // The server's error, as "<type> \"<message>\"", when it failed.
    std::string serverError;
    // Both sides failed alike, but the client's run had changed modules before its failure: the
    // client took the server's whole profile, as a client does after the error answer.
    bool resyncedAfterFailure = false;
    std::optional<Difference> difference;
};

// A player's client profile and server profile side by side in one process, over the game's entry
// point in local-server mode and the local service stubs. The server profile is current only inside
// Handle; the client profile is current otherwise. The clock is the run's: the device clock reads
// it, so the server's real time and the client's frame time follow it. One run per process at a
// time; main thread.
class TwinProfiles {
public:
    // A new player logging in with the device id as a test account with the timezone, the profile
    // files in the folder, profile hashes drawn from `hashes`.
    TwinProfiles(std::filesystem::path profiles, std::string deviceId, korv::Duration timezone, korv::Random& hashes);
    ~TwinProfiles();
    TwinProfiles(const TwinProfiles&) = delete;
    TwinProfiles& operator=(const TwinProfiles&) = delete;

    // Moves the run's clock to `now` (never back): the device clock and the client's frame time.
    void SetTime(korv::Timestamp now);
    korv::Timestamp time() const { return now_; }

    // A session start: a new server profile over `stored` (a new player when null), the login
    // handled by it and a new client profile loaded from the login answer's whole profile (then the
    // modules its validation changed validated by the server too).
    void Login(std::shared_ptr<korv::ProfileData> stored);

    // One request: a synchronous one runs on the client first as the connection runs it (captured,
    // with the message's game-session time as seed), then the server handles the same message and
    // the answers are compared (body bytes, error type and message, the patch module by module
    // byte for byte, "SDebug" left out); an asynchronous one runs on the server only. Without a
    // difference the client applies the server's patch; with one (or after a failure both sides
    // share but the client's run had changed modules first) the client takes the server's whole
    // profile. `duringLocalRun` (may be empty) runs inside the client's run, after the rule.
    Outcome Run(const SoakRequest& request, const std::function<void()>& duringLocalRun);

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

private:
    std::string NewHash();
    std::shared_ptr<korv::SharedMessage> Message(const SoakRequest& request);
    // The client takes the server's whole stored profile.
    void Resync();
    // After a load: the modules the client's validation changed are validated by the server too
    // (Status.ValidateModules, handled by the server only), as the connection asks after a login.
    void ValidateFlagged();

    std::filesystem::path profiles_;
    std::string deviceId_;
    korv::Duration timezone_;
    korv::Random& hashes_;
    korv::Timestamp now_;
    std::int32_t nextId_ = 1;
    std::shared_ptr<korv::ProfileData> source_;
    std::shared_ptr<korv::IPlayerContext> player_;
    korv::ServerProfile* server_ = nullptr;
    std::unique_ptr<korv::ClientProfile> client_;
};

// The name of the known divergence the modules' differences all belong to, or none: "slot order"
// when every module holds the same elements as on the other side in another order. A persisted map
// reuses the slot a removal freed, and only the side that removed holds that slot: the other side
// read the map afresh from a patch, so its next insertion appends. The client's own desync check
// compares modules as BSON data and takes the same elements in another order as equal, and the
// server's patch then gives the client the server's order.
std::optional<std::string> KnownDivergence(const korv::ProfileData& a, const korv::ProfileData& b,
                                           const std::vector<std::string>& modules);

// The module the client keeps for itself; never compared.
inline constexpr std::string_view kClientOnlyModule = "SDebug";

}  // namespace tamrows::soak::detail
