#include "tools/soak/route_probe.h"

#include <filesystem>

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

// 2027-01-01 00:00 UTC.
constexpr std::int32_t kProbeTime = 1'798'761'600;
// What the client's run fails with for a rule that runs on the server only: an asynchronous
// request, and the rules that replace the whole profile.
constexpr std::string_view kServerOnly[] = {"A request run locally must complete synchronously", "This is not a server thread",
                                            "needs a server profile"};

korv::Random& ProbeHashes() {
    static korv::Random hashes(4242);
    return hashes;
}

}  // namespace

RouteProbe::RouteProbe(std::uint32_t seed) {
    StartSoak({});
    folder_ = std::filesystem::temp_directory_path() / fmt::format("tamrows-soak-probe-{}-{}", ::getpid(), seed);
    std::filesystem::create_directories(folder_);
    twins_ = std::make_unique<detail::TwinProfiles>(folder_, fmt::format("probe-{}", seed), korv::Duration::Zero, ProbeHashes());
    twins_->SetTime(korv::Timestamp(kProbeTime));
    twins_->Login(nullptr);
    start_ = korv::ProfileDataUtilities::Clone(twins_->stored());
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
    if (outcome.difference->kind == "error") {
        for (const std::string_view serverOnly : kServerOnly) {
            if (outcome.difference->report.find(serverOnly) != std::string::npos) return std::nullopt;
        }
    }
    return outcome.difference->kind + " on " + module + "." + method + ":\n" + outcome.difference->report;
}

}  // namespace tamrows::soak
