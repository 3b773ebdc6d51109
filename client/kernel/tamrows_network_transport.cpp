/*
 * Picks the stand and package the client connects to and supplies the game's rules to the
 * announcement-based base transport. SelectBestVersion walks the announced stands once, keeps the
 * best package so far, and then applies the chosen stand's metadata: a forced update ends the
 * choice with an exception, otherwise the HTTP flag is worked out. The forced-update check and the
 * data hash both take this build's own parameters from BuildVersion, with static overloads that
 * accept them as arguments instead.
 */
#include "client/kernel/tamrows_network_transport.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "client/kernel/frame_schedule.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/versioning/dotted_version.h"

namespace tamrows::client {
namespace {

constexpr std::string_view kUnhealthy = "Unhealthy";

// The cast matters: std::isspace is undefined for a negative char, which bytes above 127 are where
// char is signed.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Returns a view into the same text, without copying, so it is valid only as long as the caller's
// string.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// These names are what the part after the underscore in a forceUpdateClients entry is compared
// with, so changing one changes which entries match.
std::string_view BuildKindName(korv::BuildKind kind) {
    switch (kind) {
        case korv::BuildKind::Android: return "Android";
        case korv::BuildKind::Ios: return "Ios";
        case korv::BuildKind::IosChina: return "IosChina";
        case korv::BuildKind::Huawei: return "Huawei";
        case korv::BuildKind::Amazon: return "Amazon";
        case korv::BuildKind::Samsung: return "Samsung";
        case korv::BuildKind::Windows: return "Windows";
    }
    return {};
}

}  // namespace

TamrowsNetworkTransport::TamrowsNetworkTransport(std::vector<std::string> announceUrl, std::string stand,
                                                 std::string version, bool allowHidden,
                                                 std::shared_ptr<quarnel::zeph::NetworkContext> context)
    : Base(std::move(announceUrl), context ? std::move(context) : MainThreadNetworkContext()),
      allowHidden(allowHidden),
      version(std::move(version)),
      stand(std::move(stand)) {
    ignoreMaintenance = allowHidden;
}

std::shared_ptr<quarnel::zeph::NetworkContext> TamrowsNetworkTransport::MainThreadNetworkContext() {
    // A function-local static gives one context for the process, and its initialisation is
    // thread-safe. Completions are passed to FrameSchedule rather than run where they arise.
    static const auto context = std::make_shared<quarnel::zeph::NetworkContext>(quarnel::zeph::NetworkContext::Options{
        nullptr, [](std::function<void()> completion) { FrameSchedule::ExecuteInMainThread(Action(std::move(completion))); }});
    return context;
}

korv::Task<TamrowsNetworkTransport::Selection> TamrowsNetworkTransport::SelectBestVersion(const AnnounceRoot& announcement) {
    // With a version number, the best version starts as the requested one: a package of the same
    // major and minor number that is greater takes over; one that is not greater competes by
    // pipeline. Without one, the version text must match exactly (or be empty).
    const std::optional<korv::DottedVersion> requested = korv::DottedVersion::TryParse(version);
    // Stays empty when the version text doesn't parse; it is dereferenced below only when
    // requested has a value.
    std::optional<korv::DottedVersion> best = requested;
    // Both pointers refer into the announcement and are set together, so the stand is the one that
    // holds the package.
    const PackageInfo* selectedPackage = nullptr;
    const StandInfo* selectedStand = nullptr;
    bool anyUnhealthy = false;

    for (const StandInfo& candidateStand : announcement.stands) {
        if (!stand.empty() && stand != candidateStand.name) continue;
        // Noted before the stand's packages are looked at, and used only if nothing gets selected:
        // an unhealthy stand can still supply the package.
        if (candidateStand.standStatus == kUnhealthy) anyUnhealthy = true;
        for (const PackageInfo& package : candidateStand.versions) {
            if (package.isHidden && !allowHidden) continue;
            if (requested) {
                const auto parsed = korv::DottedVersion::TryParse(package.version.value);
                // Taking over a greater version never changes the major and minor pair, since only
                // packages that pass this test get that far. For a requested 1.4.2, 1.4.7 passes
                // and 1.5.0 is skipped.
                if (!parsed || parsed->major != best->major || parsed->minor != best->minor) continue;
                if (parsed->CompareTo(*best) > 0) {
                    best = parsed;
                    selectedPackage = &package;
                    selectedStand = &candidateStand;
                    continue;
                }
            } else if (!version.empty() && version != package.version.value) {
                continue;
            }
            // The strict comparison keeps the earlier package when pipelines are equal, so the
            // announcement's order settles ties.
            if (!selectedPackage || selectedPackage->version.pipeline < package.version.pipeline) {
                selectedPackage = &package;
                selectedStand = &candidateStand;
            }
        }
    }

    if (!selectedPackage) {
        if (anyUnhealthy) throw korv::SharedLogicException(korv::ErrorType::Maintenance);
        co_return Selection{};
    }
    const TamrowsStandMetadata& metadata = selectedStand->metadata;
    // Only the chosen stand's list counts; entries of other stands have no effect on this client.
    if (IsForceUpdateRequired(metadata.forceUpdateClients)) throw korv::SharedLogicException(korv::ErrorType::UpdateRequired);
    // The country is the previous announcement's (Connect stores it after this choice), so the
    // "ru" rule applies from a reconnection on.
    const bool useHttp = !metadata.enableHttp.empty() &&
                         (metadata.enableHttp == "all" || (metadata.enableHttp == "ru" && geoCountry() == "RU"));
    // Copies the package and stand, so the selection doesn't depend on the announcement's
    // lifetime.
    co_return Selection{std::make_shared<PackageInfo>(*selectedPackage), std::make_shared<StandInfo>(*selectedStand),
                        quarnel::zeph::ConnectionInfo{useHttp}};
}

std::optional<std::string> TamrowsNetworkTransport::GetDataHash(const TamrowsPackageProperties& properties) const {
    return DataHashFor(properties, korv::BuildVersion::Parameters().bundlesPlatform);
}

std::string TamrowsNetworkTransport::DataHashFor(const TamrowsPackageProperties& properties, korv::BundlesPlatform platform) {
    switch (platform) {
        case korv::BundlesPlatform::Android: return properties.dataAndroid;
        case korv::BundlesPlatform::iOS: return properties.dataIos;
        case korv::BundlesPlatform::Wsa: return properties.dataWsa;
        default: return properties.dataStandalone;
    }
}

bool TamrowsNetworkTransport::IsForceUpdateRequired(const std::string& clientsToUpdate) {
    return IsForceUpdateRequired(clientsToUpdate, korv::BuildVersion::Parameters().build, korv::BuildVersion::GetBuildKind());
}

bool TamrowsNetworkTransport::IsForceUpdateRequired(const std::string& clientsToUpdate, std::int32_t build,
                                                    korv::BuildKind kind) {
    // The build number is compared as text, so "0101_Ios" doesn't name build 101.
    const std::string buildText = std::to_string(build);
    const std::string_view kindName = BuildKindName(kind);
    std::string_view rest = clientsToUpdate;
    // For "100_android; 101_Ios" with build 101 and kind Ios, the first entry fails on the number;
    // the second loses its leading space and matches.
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of(",;");
        const std::string_view entry = Trim(rest.substr(0, end));
        // After the last entry there is no separator, so the rest becomes empty and the loop ends.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t underscore = entry.find('_');
        // An entry needs exactly one underscore; "101" and "101_Ios_x" are both skipped, as is a
        // blank entry.
        if (underscore == std::string_view::npos || entry.find('_', underscore + 1) != std::string_view::npos) continue;
        if (entry.substr(0, underscore) == buildText && EqualsIgnoreCase(entry.substr(underscore + 1), kindName)) return true;
    }
    return false;
}

}  // namespace tamrows::client
