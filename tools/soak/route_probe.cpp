#include "tools/soak/route_probe.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include <unistd.h>

#include <fmt/format.h>

#include "shared/framework/core/random.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile_data_utilities.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/framework/serialization/serialization.h"
#include "tools/soak/detail/twin_profiles.h"
#include "tools/soak/soak_run.h"

namespace tamrows::soak {

namespace {

// What the client's run fails with for a rule that runs on the server only: an asynchronous
// request, and the rules that replace the whole profile.
constexpr std::string_view kServerOnly[] = {"A request run locally must complete synchronously", "This is not a server thread",
                                            "needs a server profile"};

// Fields only the server writes, after a rule, in a delayed operation that the client drops: the
// leaderboard update gives the player the leaderboard it joined once its score is high enough.
constexpr std::string_view kServerOnlyFields[] = {"Ratings.leaderboardId"};

bool IsServerOnlyField(const std::string& field) {
    return std::find(std::begin(kServerOnlyFields), std::end(kServerOnlyFields), field) != std::end(kServerOnlyFields);
}

korv::Random& ProbeHashes() {
    static korv::Random hashes(4242);
    return hashes;
}

}  // namespace

RouteProbe::RouteProbe(std::uint32_t seed) {
    StartSoak({});
    SoakOptions played;
    played.seed = seed;
    played.steps = kPlayedSteps;
    played.checkEvery = kPlayedSteps;
    // The probe's own sessions are a test account's in this process (its bodies need no top-ups,
    // and the fuzzer runs many); the played profile comes from the same kind of run.
    played.cheater = true;
    played.serverProcess = false;
    korv::Timestamp end;
    played.onFinished = [this, &end](const korv::ProfileData& stored, korv::Timestamp time) {
        start_ = korv::ProfileDataUtilities::Clone(stored);
        end = time;
    };
    (void)RunSoak(played);
    folder_ = std::filesystem::temp_directory_path() / fmt::format("tamrows-soak-probe-{}-{}", ::getpid(), seed);
    std::filesystem::create_directories(folder_);
    // The player of the run logs in again: the same device id finds the same player id.
    twins_ = std::make_unique<detail::TwinProfiles>(folder_, fmt::format("soak-{}", seed), korv::Duration::Zero, ProbeHashes());
    twins_->SetTime(end);
    twins_->Login(std::make_shared<korv::ProfileData>(korv::ProfileDataUtilities::Clone(start_)));
    // The request map is built once the entry point is initialised (by the first session).
    for (const auto& [key, type] : korv::SharedLogicBase::Instance()->requests) {
        if (key.second == "AuthRequest") continue;
        keys_.push_back(key);
        routes_.push_back(key.first + "." + key.second);
    }
}

RouteProbe::~RouteProbe() {
    twins_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::optional<std::string> RouteProbe::Probe(std::size_t route, const korv::Bytes& body) {
    if (keys_.empty()) return std::nullopt;
    const auto& [module, method] = keys_[route % keys_.size()];
    twins_->Login(std::make_shared<korv::ProfileData>(korv::ProfileDataUtilities::Clone(start_)));

    SoakRequest request;
    request.module = module;
    request.method = method;
    request.body = body;
    const korv::ReflectedType* type = korv::SharedLogicBase::Instance()->FindRequest(module, method);
    request.make = [type, body]() -> std::shared_ptr<korv::RequestBase<void>> {
        auto made = korv::CreateAs<korv::RequestBase<void>>(*type, korv::ReflectionInitialization::Find);
        if (!made) throw korv::InvalidOperationException("Request class " + type->fullName + " cannot be created as a request");
        korv::Serialization::Populate(body, type->id, dynamic_cast<void*>(made.get()));
        return made;
    };
    if (type) {
        if (auto made = korv::CreateAs<korv::RequestBase<void>>(*type, korv::ReflectionInitialization::Find)) request.service = made->service();
    }
    const detail::Outcome outcome = twins_->Run(request, {});
    if (!outcome.difference) return std::nullopt;
    if (outcome.difference->kind == "patch" && !outcome.difference->fields.empty() &&
        std::all_of(outcome.difference->fields.begin(), outcome.difference->fields.end(),
                    [](const std::string& field) { return IsServerOnlyField(field); }))
        return std::nullopt;
    if (outcome.difference->kind == "error") {
        for (const std::string_view serverOnly : kServerOnly) {
            if (outcome.difference->report.find(serverOnly) != std::string::npos) return std::nullopt;
        }
    }
    return outcome.difference->kind + " on " + module + "." + method + ":\n" + outcome.difference->report;
}

}  // namespace tamrows::soak
