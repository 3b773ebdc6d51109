#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/framework/core/profile_data.h"

namespace tamrows::soak {

namespace detail {
class TwinProfiles;
}

// Any body sent to any registered route on both profiles from one state: the profile a soak run of
// the seed has played for kPlayedSteps steps is kept, and every probe starts a new session of both
// profiles from a copy of it. Both sides must fail with the same error
// type or succeed with equal bytes (body and patch). Needs the content folder of local play; main
// thread; one probe at a time.
class RouteProbe {
public:
    // The steps of the soak run whose profile the probes start from.
    static constexpr std::int64_t kPlayedSteps = 2'000;

    explicit RouteProbe(std::uint32_t seed = 1);
    ~RouteProbe();
    RouteProbe(const RouteProbe&) = delete;
    RouteProbe& operator=(const RouteProbe&) = delete;

    // Every registered route as "<module>.<method>", in the request map's order (the login left out).
    const std::vector<std::string>& routes() const { return routes_; }

    // Sends the body to the route (an index into routes(), taken modulo their count) on both
    // profiles: the account of what differed, or none. A route whose rule cannot finish at once
    // (an asynchronous request) is handled by the server only and answers none.
    std::optional<std::string> Probe(std::size_t route, const korv::Bytes& body);

    // The played profile every probe starts from.
    const korv::ProfileData& start() const { return start_; }

private:
    std::vector<std::string> routes_;
    std::vector<std::pair<std::string, std::string>> keys_;
    std::filesystem::path folder_;
    std::unique_ptr<detail::TwinProfiles> twins_;
    korv::ProfileData start_;
};

}  // namespace tamrows::soak
