/*
 * Keeps the run's two directories and its launch parameters, and serves the parameters' text as
 * the one resource it knows.
 */
#include "client/localhost/detail/host_seams.h"

namespace tamrows::client::detail {

HostFolders::HostFolders(std::filesystem::path persistent, std::filesystem::path package, std::string launchParameters)
    : persistent_(std::move(persistent)), package_(std::move(package)), launchParameters_(std::move(launchParameters)) {}

std::optional<std::vector<std::uint8_t>> HostFolders::LoadResource(std::string_view name) const {
    // Any other name yields nullopt rather than an error.
    if (name != "LaunchParameters") return std::nullopt;
    // Copies the text's bytes without a terminating zero.
    return std::vector<std::uint8_t>(launchParameters_.begin(), launchParameters_.end());
}

std::string HostFolders::LaunchParameters() { return R"({"parameters": {"version": "local", "build": 1}})"; }

}  // namespace tamrows::client::detail
