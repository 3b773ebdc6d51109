/*
 * Chooses the download addresses and the bundle hash for this start, then hands a configured
 * provider to the services, which start the bundle system. The hash comes from the connection's
 * data hash in builds that download bundles, and otherwise from an optional override file in the
 * data folder.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/bundles/bundle_seams.h"
#include "client/bundles/bundler_provider_regular.h"
#include "client/kernel/connection.h"
#include "client/kernel/engine_seams.h"
#include "client/startup/initialization.h"
#include "client/startup/startup_services.h"
#include "client/startup/tamrows_bundler_notifications.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/build_version.h"
#include "shared/profile/status.h"

namespace tamrows::client {

namespace {

// The folder name of a bundle platform on the download addresses.
const char* PlatformFolder(korv::BundlesPlatform platform) {
    switch (platform) {
        case korv::BundlesPlatform::None: return "None";
        case korv::BundlesPlatform::Android: return "Android";
        case korv::BundlesPlatform::iOS: return "iOS";
        case korv::BundlesPlatform::Wsa: return "Wsa";
        case korv::BundlesPlatform::Standalone: return "Standalone";
        case korv::BundlesPlatform::Webgl: return "Webgl";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "None";
}

// The text of the bundle override file in the persistent data folder, when it exists. A text that
// is not empty names a file of the bundle cache, so it must be one path component.
std::optional<std::string> ReadBundlesOverride() {
    const std::string path = Engine::Folders().dataFolder() + "/use_bundles_hash";
    std::error_code error;
    // The error_code overload does not throw on a file system error; an unreadable path counts as
    // no override.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The text is used exactly as read, so a trailing line break in the file would be part of the
    // name.
    if (!text.empty()) quarnel::bundler::CheckPathComponent(text, "The bundle override");
    return text;
}

}  // namespace

// Not a coroutine: everything up to StartBundler runs before it returns, so metadata is not needed
// by this function afterwards, and an exception here reaches the caller directly rather than
// through the task.
korv::Task<void> Initialization::InitBundler(std::optional<std::string> dataHash, std::shared_ptr<TimedLoadingProgress> progress,
                                             const TamrowsStandMetadata& metadata) {
    const korv::BuildVersion& parameters = korv::BuildVersion::Parameters();
    std::vector<std::string> addresses = parameters.bundlesUrl;
    const auto connection = Connection::Instance();
    Country country = connection ? connection->geoCountry : Country::Unknown;
    // The country reported by the connection wins; the device's is asked for only when that one is
    // unknown or there is no connection.
    if (country == Country::Unknown) country = Status::ParseCountry(Services().DeviceCountry());
    // Inserted before the loop so that it gets the platform folder too. On Android, "b/" with the
    // override "r/" becomes "r/Android/", "b/Android/". No slash is put before the folder, so each
    // base address must end with one.
    if (country == Country::RU && !metadata.ruCdnOverride.empty()) addresses.insert(addresses.begin(), metadata.ruCdnOverride);
    for (auto& address : addresses) address += std::string(PlatformFolder(parameters.bundlesPlatform)) + "/";

    const auto& notifications = TamrowsBundlerNotifications::Instance();
    notifications->Reinitialized(progress, addresses);

    std::shared_ptr<quarnel::bundler::providers::BundlerProviderRegular> provider;
    // Both conditions are needed; when either fails, dataHash is ignored and only the override
    // file counts.
    if (korv::BuildVersion::HasFlag(korv::BuildVersion::Flags::DownloadBundles) && !parameters.announceUrl.empty()) {
        provider = std::make_shared<quarnel::bundler::providers::BundlerProviderRegular>(dataHash.value_or(""), addresses, true);
    } else {
        const std::optional<std::string> overridden = ReadBundlesOverride();
        if (overridden) korv::Logger::Current().Log("Loading overriden bundles " + *overridden);
        provider = std::make_shared<quarnel::bundler::providers::BundlerProviderRegular>(overridden.value_or(""), addresses, true);
        provider->cleanCacheEmbedded = false;
    }
    provider->notifications = notifications;
    provider->progressTimeout = 3;
    return Services().StartBundler(provider);
}

}  // namespace tamrows::client
