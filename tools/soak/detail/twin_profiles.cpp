/*
 * Plays one player's requests against two copies of a profile, a client held here and a server
 * behind ServerSide, and reports where they part. A login must come first: its answer goes through
 * the wire form and becomes a new client. Each request then runs on the client when its rule
 * allows that, next on the server, and errors, response bodies and changed modules are compared in
 * that order. A difference or a server error ends in a new login, so later requests start from
 * equal state. From time to time the whole profiles can be compared too, and sent through a
 * profile file. The client, its clock hooks and the current profile are process-wide state, set up
 * and taken down with TwinProfiles.
 */
#include "tools/soak/detail/twin_profiles.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "client/network/contract/helpers.h"
#include "client/network/contract/profile_files.h"
#include "shared/framework/core/game_clock.h"
#include "shared/framework/core/message_route.h"
#include "shared/framework/core/shared_logic_result.h"
#include "shared/runtime/profile_data_utilities.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/framework/serialization/bson_equality.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/status.h"
#include "shared/profile/status_requests.h"

namespace tamrows::soak::detail {

namespace {

// The route's package label: the soak runs one package.
constexpr const char* kPackage = "soak";

// Two absent bodies are equal, but an absent body and a present one of zero bytes are not.
bool SameBody(const std::optional<korv::Bytes>& a, const std::optional<korv::Bytes>& b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
}

std::string BodyText(const std::optional<korv::Bytes>& body) {
    return body ? korv::ProfileDataUtilities::DebugText(&*body) : "<none>";
}

// Gives the numeric type and the quoted message: type 7 with message "x" reads 7 "x", and without
// a message 7 "".
std::string ErrorText(const std::optional<korv::SharedError>& error) {
    if (!error) return "none";
    return std::to_string(static_cast<std::int32_t>(error->Type)) + " \"" + error->Message.value_or("") + "\"";
}

// The modules whose bytes differ, "SDebug" left out.
std::vector<std::string> DifferingModules(const korv::ProfileData& a, const korv::ProfileData& other) {
    static const std::vector<std::string> ignore{std::string(kClientOnlyModule)};
    return korv::ProfileDataUtilities::DifferingModules(a, other, ignore);
}

// The account of differing modules: the diff text, and for each module its stored bytes on both
// sides before the request (when given) and, for modules equal as BSON data but not byte for byte,
// both sides' bytes.
std::string PatchReport(const korv::ProfileData& local, const korv::ProfileData& remote, const korv::ProfileData* before,
                        const std::vector<std::string>& modules, std::string_view localName, std::string_view remoteName,
                        const korv::ProfileData* clientBefore = nullptr) {
    const std::vector<std::string> ignore{std::string(kClientOnlyModule)};
    std::string report = korv::ProfileDataUtilities::CompareDiff(local, remote, before, localName, remoteName, ignore).value_or("");
    for (const std::string& name : modules) {
        const korv::Bytes* mine = local[name];
        const korv::Bytes* theirs = remote[name];
        // Relies on the exact heading CompareDiff writes for a module. A listed module that both
        // sides hold but the diff text does not mention is taken to differ in element order only,
        // so the bytes of both sides are printed. If that heading were worded differently, this
        // note would be added for modules with real differences as well.
        if (mine && theirs && report.find("Difference in " + name + ":") == std::string::npos) {
            report += "Module " + name + " holds the same elements in another order:\n" + std::string(localName) + ": " +
                      korv::ProfileDataUtilities::DebugText(mine) + "\n" + std::string(remoteName) + ": " +
                      korv::ProfileDataUtilities::DebugText(theirs) + "\n";
        }
        // Run passes both earlier profiles. CheckWhole has no single request to look back to and
        // passes none, which leaves this part out.
        if (before && clientBefore) {
            report += "Before the request, " + name + " stored on the server: " + korv::ProfileDataUtilities::DebugText((*before)[name]) +
                      "\nand on the client: " + korv::ProfileDataUtilities::DebugText((*clientBefore)[name]) + "\n";
        }
    }
    return report;
}

korv::ProfileData Empty() { return korv::ProfileData(); }

// Whether the client may run the request itself: not an asynchronous one (it waits on an outside
// service), and not one whose rule reads the global documents the server is fed (promo codes,
// news, administrator offers), which the client never holds.
bool RunsOnClient(const SoakRequest& request) {
    // When this is false, Run makes no comparison and brings the client up to date with the
    // server's patch.
    return !request.async && std::find(std::begin(kServerFedRoutes), std::end(kServerFedRoutes), request.Route()) == std::end(kServerFedRoutes);
}

}  // namespace

namespace {

// Whether two elements hold the same value byte for byte (a document or array by its bytes).
bool SameRawValue(const bson_iter_t& a, const bson_iter_t& b) {
    // The types must match before the branches below, which test only `a` and then read `b` as the
    // same kind.
    if (bson_iter_type(&a) != bson_iter_type(&b)) return false;
    std::uint32_t lengthA = 0, lengthB = 0;
    const std::uint8_t* dataA = nullptr;
    const std::uint8_t* dataB = nullptr;
    // Nested values are compared by their bytes, so order counts: {p:1, q:2} and {q:2, p:1} have
    // the same length but are different here. KnownDivergence needs this strictness to find the
    // field whose inner order differs.
    if (BSON_ITER_HOLDS_DOCUMENT(&a)) {
        bson_iter_document(&a, &lengthA, &dataA);
        bson_iter_document(&b, &lengthB, &dataB);
    } else if (BSON_ITER_HOLDS_ARRAY(&a)) {
        bson_iter_array(&a, &lengthA, &dataA);
        bson_iter_array(&b, &lengthB, &dataB);
    } else {
        return korv::BsonValuesEqual(a, b);
    }
    // The length test comes first, so std::equal does not read past the end of the second value.
    return lengthA == lengthB && std::equal(dataA, dataA + lengthA, dataB);
}

}  // namespace

// Names the top-level fields that differ, first those of `a` that `b` lacks or holds with another
// value, then those only `b` has. For a = {x:1, y:2} and b = {y:3, z:4} the result is x, y, z.
// Fields are looked up by key, so a different order of the top-level fields alone gives an empty
// list.
std::vector<std::string> DifferingFields(const korv::Bytes& a, const korv::Bytes& b) {
    // bson_init_static does not copy: both documents read straight from `a` and `b` and need no
    // bson_destroy.
    bson_t documentA, documentB;
    bson_iter_t iterA, iterB;
    if (!bson_init_static(&documentA, a.data(), a.size()) || !bson_init_static(&documentB, b.data(), b.size()) ||
        !bson_iter_init(&iterA, &documentA) || !bson_iter_init(&iterB, &documentB))
        return {"(unreadable)"};
    std::vector<std::string> fields;
    while (bson_iter_next(&iterA)) {
        bson_iter_t other;
        if (!bson_iter_init_find(&other, &documentB, bson_iter_key(&iterA)) || !SameRawValue(iterA, other))
            fields.emplace_back(bson_iter_key(&iterA));
    }
    // Values were already compared in the first pass, so this one looks only for missing keys and
    // names no field twice for a changed value.
    while (bson_iter_next(&iterB)) {
        bson_iter_t other;
        if (!bson_iter_init_find(&other, &documentA, bson_iter_key(&iterB))) fields.emplace_back(bson_iter_key(&iterB));
    }
    return fields;
}

// Recognises one tolerated difference and gives its label, or nullopt for anything else. The
// module must be the only one that differs, so a real difference beside it is not hidden.
std::optional<std::string> KnownDivergence(const korv::ProfileData& a, const korv::ProfileData& b,
                                           const std::vector<std::string>& modules) {
    if (modules.size() != 1 || modules.front() != kSlotOrderModule) return std::nullopt;
    const korv::Bytes* mine = a[modules.front()];
    const korv::Bytes* theirs = b[modules.front()];
    // The two checks work together: the module must be equal as BSON data, and the byte-wise
    // comparison must then name the slot order field and no other. A changed value fails the first
    // check, a reordering in a second field fails the next.
    if (!mine || !theirs || !korv::BsonDataEquals(mine, theirs)) return std::nullopt;
    if (DifferingFields(*mine, *theirs) != std::vector<std::string>{std::string(kSlotOrderField)}) return std::nullopt;
    return "slot order";
}

TwinProfiles::TwinProfiles(std::filesystem::path profiles, std::string deviceId, korv::Duration timezone, korv::Random& hashes,
                           Account account, const ServerPlace& place)
    : profiles_(std::move(profiles)),
      deviceId_(std::move(deviceId)),
      timezone_(timezone),
      hashes_(hashes),
      account_(account),
      server_(MakeServerSide(place)) {
    // The lambda reads now_ at each call, so SetTime moves the device clock without installing it
    // again. It holds `this`, which is why the destructor must remove it.
    korv::GameClock::SetDeviceClock([this] { return static_cast<std::int64_t>(now_.value); });
    // The client's clock counts no seconds of its own: its frame time is the run's clock.
    korv::ClientProfile::SetElapsedClock([] { return std::int64_t{0}; });
}

TwinProfiles::~TwinProfiles() {
    // The body runs before the members are destroyed, so the current profile and the clock are let
    // go while client_ and now_ still exist.
    korv::Profile::SetCurrent(nullptr);
    korv::GameClock::SetDeviceClock({});
    korv::ClientProfile::SetElapsedClock({});
}

// Time does not go back: after 100, a call with 90 leaves now_ at 100, and both sides are set to
// 100 again. LoadClient uses this by passing now_ itself, to bring a new client to the run's
// clock.
void TwinProfiles::SetTime(korv::Timestamp now) {
    if (now.value > now_.value) now_ = now;
    server_->SetTime(now_);
    if (client_) {
        // Only the client gets the skew: with a clockSkew of 3 it is synced to 103 seconds when
        // the server stands at 100.
        client_->SyncWithServerTime(now_ + korv::Duration::Seconds(account_.clockSkew), false);
        client_->UpdateCurrentFrameTime();
    }
}

// Each call takes twelve bytes from hashes_, so one more or one fewer call shifts the hashes drawn
// after it.
std::string TwinProfiles::NewHash() {
    std::array<std::uint8_t, 12> bytes{};
    hashes_.NextBytes(bytes);
    return korv::ObjectId(bytes).ToString();
}

// Builds the message both sides work from. Ids rise by one with each message, logins included. The
// time is the client's own, skew and all, once there is a client. PostHash is left for the caller
// to set.
std::shared_ptr<korv::SharedMessage> TwinProfiles::Message(const SoakRequest& request) {
    auto message = std::make_shared<korv::SharedMessage>();
    message->Id = nextId_++;
    message->Route = std::make_shared<korv::MessageRoute>(kPackage, request.service, request.module, request.method);
    message->Data = request.body;
    message->GameSessionTime = client_ ? client_->time().value : now_.value;
    if (client_) message->PreHash = client_->hash();
    return message;
}

void TwinProfiles::Login(std::shared_ptr<korv::ProfileData> stored,
                         const std::function<void(korv::SharedMessage& answer)>& rewriteAnswer) {
    LogIn(std::move(stored), false, rewriteAnswer);
}

// Shared by Login, which brings a profile or null for a new player, and Resync, which sets `again`
// so that the server uses its own stored profile.
void TwinProfiles::LogIn(std::shared_ptr<korv::ProfileData> stored, bool again,
                         const std::function<void(korv::SharedMessage& answer)>& rewriteAnswer) {
    Status::AuthRequest login;
    login.auth = AuthData::Device(deviceId_);
    login.platform = "Standalone";
    login.lastId = deviceId_;
    login.cheater = account_.cheater;
    login.timezone = timezone_;
    // Moving the client out makes Message stamp the login with now_ instead of the old client's
    // time. The old client is kept alive until LoadClient has made its successor the global one.
    std::unique_ptr<korv::ClientProfile> previous = std::move(client_);
    auto message = Message(SoakRequest::Of(login));
    message->PreHash.reset();
    message->PostHash = NewHash();
    const std::shared_ptr<korv::SharedMessage> answered = server_->Login(message, std::move(stored), again);
    korv::SharedMessage answer = *answered;
    if (rewriteAnswer) {
        // Copying the message copies only the pointer to its profile, so the profile is cloned
        // before the callback may change it; otherwise the server side's answer would change too.
        answer.ProfileData = std::make_shared<korv::ProfileData>(korv::ProfileDataUtilities::Clone(*answer.ProfileData));
        rewriteAnswer(answer);
    }
    LoadClient(answer);
    previous.reset();
}

void TwinProfiles::LoadClient(const korv::SharedMessage& answer) {
    // The round trip through the wire form gives the client objects of its own and shows up
    // anything that serialization loses.
    const std::shared_ptr<korv::SharedMessage> received =
        quarnel::zeph::Helpers::DeserializeSharedMessage(quarnel::zeph::Helpers::SerializeSharedMessage(answer));
    if (!received || !received->ProfileData) throw std::runtime_error("[Soak] The answer lost its profile on the wire");
    auto fresh = std::make_unique<korv::ClientProfile>();
    fresh->SetAsGlobal();
    fresh->LoadFromServer(received->ProfileData);
    fresh->setHash(server_->hash());
    // Must come before the next two calls: SetTime skips the client while client_ is null, and
    // ValidateFlagged uses it without a check.
    client_ = std::move(fresh);
    SetTime(now_);
    ValidateFlagged();
}

// A freshly loaded client may name modules the server has to validate; with none named, nothing is
// sent. Marking the request async makes RunsOnClient refuse it, so Run applies the server's patch.
void TwinProfiles::ValidateFlagged() {
    const std::optional<std::vector<std::string>> flagged = client_->GetModulesThatNeedServerValidation();
    if (!flagged || flagged->empty()) return;
    Status::ValidateModules validate;
    validate.validateList = flagged;
    SoakRequest request = SoakRequest::Of(validate);
    // Sent as the connection sends it after a load: not run locally, its patch applied.
    request.async = true;
    (void)Run(request, {});
}

const korv::ProfileData& TwinProfiles::stored() const { return server_->stored(); }

void TwinProfiles::Resync() {
    // An error answer or a desync ends the session: the player logs in again, the server's context
    // starts afresh from the stored profile and the client loads the login answer's.
    LogIn(nullptr, true, {});
}

// Needs a logged-in client. The outcome holds at most one difference, the first found, and on
// return the client is either in step with the server or newly logged in.
Outcome TwinProfiles::Run(const SoakRequest& request, const std::function<void()>& duringLocalRun,
                          const std::function<void(korv::ProfileData&)>& rewriteLocalPatch) {
    auto message = Message(request);
    message->PostHash = NewHash();
    // Both copies are taken before either side runs, since handling the request changes the stored
    // profiles. They serve as the base for modules that only one patch holds, and for the report.
    const korv::ProfileData before = korv::ProfileDataUtilities::Clone(server_->stored());
    const korv::ProfileData clientBefore = korv::ProfileDataUtilities::Clone(client_->GetRawSource());

    korv::SharedMessage local;
    std::shared_ptr<korv::ProfileData> localPatch;
    std::optional<korv::SharedError> localError;
    const bool onClient = RunsOnClient(request);
    if (onClient) {
        client_->SetAsGlobal();
        client_->BeginCaptureForClientChanges();
        // An exception from duringLocalRun is caught here as well and counts as the client's
        // error. Nothing leaves this block by exception, so the capture begun above is ended
        // either way.
        try {
            const std::shared_ptr<korv::RequestBase<void>> object = request.make();
            object->clientInfo->executedOffline = true;
            object->PerformOffline(message, local, message->GameSessionTime);
            if (duringLocalRun) duringLocalRun();
        } catch (...) {
            localError = korv::SharedError(std::current_exception());
        }
        localPatch = client_->EndCaptureForClientChanges();
        // Runs ahead of the comparison, so the patch as rewritten is the one compared with the
        // server's.
        if (rewriteLocalPatch && localPatch) rewriteLocalPatch(*localPatch);
    }

    ServerReply reply = server_->Handle(message);
    const std::shared_ptr<korv::SharedMessage> answer = std::move(reply.answer);
    const std::optional<korv::SharedError> serverError = std::move(reply.error);
    // A server in this process shares its globals with the client, so the client is made global
    // again before it is used further.
    client_->SetAsGlobal();

    Outcome outcome;
    outcome.serverOk = !serverError;
    if (serverError) outcome.serverError = ErrorText(serverError);
    const korv::ProfileData none = Empty();
    // An answer without a profile counts as an empty patch, so a module the client changed alone
    // still shows as a difference.
    const korv::ProfileData& remotePatch = answer && answer->ProfileData ? *answer->ProfileData : none;
    if (onClient) {
        if (localError || serverError) {
            // Failing alike is agreement: the same type and message on both sides gives no
            // difference, only the new login below. An error on one side alone, or two that are
            // not the same, is a difference.
            const bool sameError = localError && serverError && localError->Type == serverError->Type &&
                                   localError->Message == serverError->Message;
            if (!sameError) {
                outcome.difference = Difference{"error", false, {}, {}, "Client error: " + ErrorText(localError) + "\nServer error: " +
                                                                 ErrorText(serverError) + "\n"};
            }
        } else if (!SameBody(local.Data, answer->Data)) {
            outcome.difference = Difference{"body", false, {}, {}, "Client response:\n" + BodyText(local.Data) + "\n\nServer response:\n" +
                                                            BodyText(answer->Data) + "\n"};
        } else if (const auto changed = DifferingModules(*localPatch, remotePatch); !changed.empty()) {
            // A module only one side's patch holds is compared with the other side's stored bytes.
            korv::ProfileData localSide = korv::ProfileDataUtilities::Clone(clientBefore);
            korv::ProfileData remoteSide = korv::ProfileDataUtilities::Clone(before);
            // Suppose the client's patch holds module A and the server's does not: localSide gets
            // A from the patch, while remoteSide keeps A as the server stored it before. If those
            // bytes are equal, A is still listed as changed but no field of it is named.
            for (const auto& [name, bytes] : localPatch->Data) localSide.Set(name, bytes);
            for (const auto& [name, bytes] : remotePatch.Data) remoteSide.Set(name, bytes);
            const auto known = KnownDivergence(localSide, remoteSide, changed);
            std::vector<std::string> fields;
            for (const std::string& name : changed) {
                const korv::Bytes* mine = localSide[name];
                const korv::Bytes* theirs = remoteSide[name];
                // A module missing on one side is read as an empty BSON document, so every field
                // of the other side is named, each as module.field.
                for (const std::string& field : DifferingFields(mine ? *mine : korv::Bytes{5, 0, 0, 0, 0}, theirs ? *theirs : korv::Bytes{5, 0, 0, 0, 0}))
                    fields.push_back(name + "." + field);
            }
            // A known divergence gets its own label and flag but is still reported, and still
            // leads to a new login.
            outcome.difference = Difference{known.value_or("patch"), known.has_value(), changed, std::move(fields),
                                            PatchReport(*localPatch, remotePatch, &before, changed, "local", "remote", &clientBefore)};
        }
    }

    // The server undoes a failed rule by reading the modules it touched afresh; the client keeps
    // its own state until the error answer ends the session and both start afresh, as here.
    outcome.resyncedAfterFailure = serverError && !outcome.difference;
    if (outcome.difference || outcome.resyncedAfterFailure) {
        Resync();
    } else if (!serverError) {
        // As the connection does: a confirmed local run keeps the client's own state (its patch
        // equals the server's), only a request the server alone ran brings the server's patch.
        if (!onClient) client_->ApplyClientPatch(remotePatch);
        // The next message sends this hash as its PreHash, so it has to follow the server after
        // each request that succeeded.
        client_->setHash(server_->hash());
    }
    return outcome;
}

// The client neither runs the request nor receives its patch, and keeps its old hash, so the two
// sides may stay apart until the next login. The message therefore carries the server's hash in
// place of the client's.
bool TwinProfiles::HandleOnServer(const SoakRequest& request) {
    auto message = Message(request);
    message->PreHash = server_->hash();
    message->PostHash = NewHash();
    const ServerReply reply = server_->Handle(message);
    return !reply.error && reply.answer != nullptr;
}

// Compares the complete profiles, then saves the server's to a file and starts a new session from
// the copy read back. Both steps can add a difference, so the result holds none, one or two.
std::vector<Difference> TwinProfiles::CheckWhole() {
    std::vector<Difference> found;
    // The client's record of every module's bytes against the server's stored profile, as the
    // server holds it.
    korv::ProfileData whole = server_->Whole();
    // Later comparisons rest on stored(), so a copy that no longer matches what the server holds
    // stops the run with an exception and is not reported as a difference.
    if (DifferingModules(whole, server_->stored()) != std::vector<std::string>{})
        throw std::runtime_error("[Soak] The server's stored profile differs from the changes its answers reported");
    const korv::ProfileData& mine = client_->GetRawSource();
    if (const auto changed = DifferingModules(mine, whole); !changed.empty()) {
        const auto known = KnownDivergence(mine, whole, changed);
        found.push_back(Difference{known.value_or("profile"), known.has_value(), changed, {},
                                   PatchReport(mine, whole, nullptr, changed, "client", "server")});
        // This replaces client_, so the report is built beforehand and `mine` is not read after
        // this point. The server's profile is fetched again because its context has started
        // afresh.
        Resync();
        whole = server_->Whole();
    }

    const quarnel::zeph::ProfileFiles files(profiles_);
    files.Save(whole);
    std::shared_ptr<korv::ProfileData> loaded = files.Load(whole.Id.value_or(""));
    if (!loaded) throw std::runtime_error("[Soak] The profile file was not written");
    std::vector<std::string> changed = DifferingModules(*loaded, whole);
    std::vector<std::string> loadedOrder, storedOrder;
    for (const auto& [name, bytes] : loaded->Data) loadedOrder.push_back(name);
    for (const auto& [name, bytes] : whole.Data) storedOrder.push_back(name);
    std::string report;
    if (loaded->Id != whole.Id || loaded->Hash != whole.Hash || loaded->IsCheater != whole.IsCheater)
        report += "The id, hash or cheater flag changed on the way through the file\n";
    // Order is checked by itself: modules saved as A, B and loaded as B, A are reported even when
    // their bytes match, and the difference then lists no modules.
    if (loadedOrder != storedOrder) report += "The modules come back in another order\n";
    if (!changed.empty() || !report.empty())
        found.push_back(Difference{"file", false, changed, {}, report + PatchReport(*loaded, whole, nullptr, changed, "file", "stored")});

    // The run goes on from the copy read back, as a new session of the player.
    Login(std::move(loaded));
    return found;
}

}  // namespace tamrows::soak::detail
