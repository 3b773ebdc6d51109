/*
 * Keeps the process-wide build parameters, derives version numbers and switches from them, and
 * builds announce URLs from environment settings. Init copies the parameters into one static
 * object and sets the derived fields; Parameters and HasFlag read that object, so before Init they
 * see default values. The URL lists do not depend on Init: hosts are looked up by line name, then
 * turned into URLs.
 */
#include "shared/runtime/build_version.h"

#include <cstdlib>

#include "shared/framework/core/arithmetic.h"
#include "shared/framework/versioning/dotted_version.h"

namespace korv {
namespace {

BuildVersion& Installed() {
    // Built on the first call, so it is ready even when used during static initialization
    // elsewhere.
    static BuildVersion parameters;
    return parameters;
}

std::optional<std::string> ReadEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // Unset and set-but-empty differ here, though ReadAnnounceHosts turns both into an empty host.
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::string TrimTrailingSlash(std::string host) {
    // Strips repeated slashes too, so "host//" becomes "host" and the path added later starts with
    // a single slash.
    while (!host.empty() && host.back() == '/') {
        host.pop_back();
    }
    return host;
}

std::vector<std::string> AnnounceUrlsOf(std::string_view line) {
    return BuildVersion::MakeAnnounceUrls(BuildVersion::ReadAnnounceHosts(line));
}

#if defined(__ANDROID__)
constexpr bool kDesktopDevice = false;
#else
constexpr bool kDesktopDevice = true;
#endif

}  // namespace

const BuildVersion& BuildVersion::Parameters() { return Installed(); }

void BuildVersion::Init(const BuildVersion& parameters) { Init(parameters, kDesktopDevice); }

void BuildVersion::Init(const BuildVersion& parameters, bool desktop) {
    Installed() = parameters;
    Server = false;
    Client = true;
    Cheats = (parameters.flags & Flags::Cheats) != Flags::None;
    // Uses Cheats as just set above, and Chinese as it stands when Init is called.
    SoftCheats = Chinese || Cheats;
    fullVersion = parameters.version + "/" + std::to_string(parameters.build);
    Desktop = desktop;
    profileVersion = StringVersionToProfileVersion(parameters.version);
}

bool BuildVersion::HasFlag(Flags flag) { return (Installed().flags & flag) != Flags::None; }

std::int32_t BuildVersion::StringVersionToProfileVersion(std::string_view version) {
    const std::size_t dash = version.find('-');
    // Cuts a suffix, so "2.15-beta" is parsed as "2.15". A dash in first place is left for the
    // parser to judge.
    if (dash != std::string_view::npos && dash > 0) {
        version = version.substr(0, dash);
    }
    const auto parsed = DottedVersion::TryParse(version);
    if (!parsed) {
        return 0;
    }
    // Major 2 and minor 15 give 215. ProfileVersionToText reverses this for a minor from 0 to 99.
    return WrapAdd(WrapMul(parsed->major, 100), parsed->minor);
}

std::string BuildVersion::ProfileVersionToText(std::int32_t version) {
    // The minor part is not padded: 205 becomes "2.5".
    return std::to_string(version / 100) + "." + std::to_string(version % 100);
}

// The announce host's URL comes before the static host's. An empty host adds no entry, so the list
// can be empty.
std::vector<std::string> BuildVersion::MakeAnnounceUrls(const AnnounceHosts& hosts) {
    std::vector<std::string> urls;
    if (!hosts.announceHost.empty()) {
        urls.push_back(TrimTrailingSlash(hosts.announceHost) + "/Stands");
    }
    if (!hosts.staticHost.empty()) {
        urls.push_back(TrimTrailingSlash(hosts.staticHost) + "/dynamic/stands-info.json");
    }
    return urls;
}

AnnounceHosts BuildVersion::ReadAnnounceHosts(std::string_view line, const SettingLookup& lookup) {
    // An empty lookup falls back to the environment. The conditional yields a temporary, which the
    // reference keeps alive until the function ends.
    const SettingLookup& read = lookup ? lookup : SettingLookup(ReadEnvironment);
    // For the line "DEV" the first name read is TAMROWS_DEV_ANNOUNCE_HOST.
    const std::string prefix = "TAMROWS_" + std::string(line) + "_";
    AnnounceHosts hosts;
    hosts.announceHost = read(prefix + "ANNOUNCE_HOST").value_or("");
    hosts.staticHost = read(prefix + "STATIC_HOST").value_or("");
    return hosts;
}

const std::vector<std::string>& BuildVersion::DEV_ANNOUNCE_URL() {
    // The environment is read once, on the first call, so later changes to it do not show in this
    // list.
    static const std::vector<std::string> urls = AnnounceUrlsOf("DEV");
    return urls;
}

const std::vector<std::string>& BuildVersion::PROD_ANNOUNCE_URL() {
    static const std::vector<std::string> urls = AnnounceUrlsOf("PROD");
    return urls;
}

const std::vector<std::string>& BuildVersion::CHINA_ANNOUNCE_URL() {
    static const std::vector<std::string> urls = AnnounceUrlsOf("CHINA");
    return urls;
}

std::vector<std::string> BuildVersion::DefaultBundlesUrl() {
    // Read afresh on each call, unlike the cached lists above.
    std::string host = ReadAnnounceHosts("DEV").staticHost;
    if (host.empty()) {
        return {};
    }
    return {TrimTrailingSlash(std::move(host))};
}

}  // namespace korv
