/*
 * Defines the two StartupServices defaults that use the bundler and the duration format, so the
 * header needs neither include and only forward-declares BundlerProvider.
 */
#include "client/startup/startup_services.h"

#include "client/bundles/bundler.h"
#include "shared/localization/duration_format.h"

namespace tamrows::client {

korv::Task<void> StartupServices::StartBundler(std::shared_ptr<quarnel::bundler::BundlerProvider> provider) {
    return quarnel::bundler::Bundler::Initialize(std::move(provider));
}

std::string StartupServices::TimeLeftText(korv::Timestamp expiration) {
    return korv::localization::DurationFormat::Long().ToString(expiration.TimeLeft());
}

}  // namespace tamrows::client
