#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/enum.hpp>

#include "shared/framework/versioning/string_version.h"

namespace korv {

// Which platform's asset bundles the build loads.
enum class BundlesPlatform : std::int32_t { None = 0, Android = 1, iOS = 2, Wsa = 3, Standalone = 4, Webgl = 5 };

// The store build this program was made for.
enum class BuildKind : std::int32_t { Android = 0, Ios = 1, IosChina = 2, Huawei = 3, Amazon = 4, Samsung = 5, Windows = 6 };

// The hosts of one line of announcement deployments; empty when not configured.
struct AnnounceHosts {
    std::string announceHost;  // the announcement service, e.g. "https://announce.example"
    std::string staticHost;    // the static-content host
};

// The build parameters of the running build (one instance, installed with Init) and the static
// build state derived from them. Init runs once on the start-up thread; the statics are read-only
// afterwards.
class BuildVersion {
public:
    enum class Flags : std::int32_t {
        None = 0,
        Cheats = 1,
        DebugScripts = 4,
        DownloadBundles = 8,
        FatBuild = 16,
        DefaultNoBundles = 5,
        DefaultWithBundles = 13,
    };
    enum class Build : std::int32_t { Global = 1, China = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(Build, Global, China)

    BundlesPlatform bundlesPlatform = BundlesPlatform::Standalone;
    // The announcement service addresses to try, in order.
    std::vector<std::string> announceUrl;
    // The preselected backend stand.
    std::string stand;
    // The version text, for example "1.45.0" with an optional "-" suffix.
    std::string version;
    // Where downloadable bundles live; by default the development static-content host when one is
    // configured (see DevStaticHost), else empty.
    std::vector<std::string> bundlesUrl = DefaultBundlesUrl();
    Flags flags = Flags::DefaultNoBundles;
    std::int32_t build = 1;

    // The parameters in force (the defaults before Init).
    static const BuildVersion& Parameters();
    static inline bool Cheats = false;
    static inline bool SoftCheats = false;
    // The partner edition: set by the build (TAMROWS_PARTNER_EDITION) or by the server's entry point.
    static inline bool Chinese =
#ifdef TAMROWS_PARTNER_EDITION
        true;
#else
        false;
#endif
    static inline bool Debug =
#ifdef TAMROWS_DEBUG_BUILD
        true;
#else
        false;
#endif
    static inline bool Server = false;
    static inline bool Client = false;
    static inline bool Desktop = false;
    // The shared-logic package version; set by the server's entry point.
    static inline std::optional<StringVersion> stringVersion;
    // version + "/" + build number, set by Init.
    static inline std::string fullVersion;
    // StringVersionToProfileVersion(version), set by Init.
    static inline std::int32_t profileVersion = 0;

    // Stores the parameters and derives the static state: Server false, Client true, Cheats from the
    // Cheats flag, SoftCheats = Chinese or Cheats, fullVersion, profileVersion; Desktop from the
    // device type (desktop builds report true).
    static void Init(const BuildVersion& parameters);
    // As Init, with the device type given.
    static void Init(const BuildVersion& parameters, bool desktop);

    // Whether the parameters' flags share a bit with flag.
    static bool HasFlag(Flags flag);

    // The store build; this is the Android build, so every store predicate is false.
    static constexpr ::korv::BuildKind GetBuildKind() { return ::korv::BuildKind::Android; }
    static constexpr bool IsIosBuild() { return false; }
    static constexpr bool IsHuawei() { return false; }
    static constexpr bool IsAmazon() { return false; }
    static constexpr bool IsSamsung() { return false; }
    static constexpr bool IsWsa() { return false; }

    // Cuts the text at the first "-" after position 0 and reads the rest as a dotted version of two
    // to four numbers: major * 100 + minor, or 0 when it does not parse ("1.45.2-1203" gives 145).
    static std::int32_t StringVersionToProfileVersion(std::string_view version);
    // (version / 100) "." (version % 100): 145 gives "1.45".
    static std::string ProfileVersionToText(std::int32_t version);

    // The announcement lists of the development, production and partner-edition deployments: the
    // stands endpoint (announce host + "/Stands"), then the static stands file (static host +
    // "/dynamic/stands-info.json"). Hosts come from the environment variables
    // TAMROWS_{DEV,PROD,CHINA}_{ANNOUNCE,STATIC}_HOST, read once; an unset host leaves its entry out.
    static const std::vector<std::string>& DEV_ANNOUNCE_URL();
    static const std::vector<std::string>& PROD_ANNOUNCE_URL();
    static const std::vector<std::string>& CHINA_ANNOUNCE_URL();

    // The announcement list of the given hosts, as above.
    static std::vector<std::string> MakeAnnounceUrls(const AnnounceHosts& hosts);
    // Reads the hosts of one deployment line ("DEV", "PROD" or "CHINA") through the lookup
    // (environment variables by default).
    using SettingLookup = std::function<std::optional<std::string>(const std::string& name)>;
    static AnnounceHosts ReadAnnounceHosts(std::string_view line, const SettingLookup& lookup = {});

private:
    static std::vector<std::string> DefaultBundlesUrl();
};

constexpr BuildVersion::Flags operator|(BuildVersion::Flags a, BuildVersion::Flags b) {
    return static_cast<BuildVersion::Flags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr BuildVersion::Flags operator&(BuildVersion::Flags a, BuildVersion::Flags b) {
    return static_cast<BuildVersion::Flags>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

}  // namespace korv
