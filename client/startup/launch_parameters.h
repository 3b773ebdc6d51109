#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/runtime/build_version.h"
#include "shared/profile/status.h"

namespace tamrows::client {

// The launch parameters of a build: the built-in resource "LaunchParameters", a JSON record of the
// fields below by name (a missing field keeps its default, a wrong one is logged and kept at its
// default).
struct LaunchParameters {
    // The deployment settings of the SDK plug-ins (client/sdk/plugins), empty by default: the
    // partner edition's support mailbox, the support-chat web help page, the consent ruleset id,
    // and the support chat's domain with its iOS and other platforms' ids, and the partner
    // edition's domain and id.
    struct SdkSettings {
        std::string supportMailbox;
        std::string supportHelpPage;
        std::string consentRulesetId;
        std::string supportChatDomain;
        std::string supportChatIosPlatformId;
        std::string supportChatPlatformId;
        std::string partnerSupportChatDomain;
        std::string partnerSupportChatPlatformId;
        // The terms screen's documents: the privacy policy in Russian and in English, the terms of
        // use, and the partner edition's own two pages.
        std::string privacyPolicyRuPage;
        std::string privacyPolicyEnPage;
        std::string termsOfUsePage;
        std::string partnerPrivacyPolicyPage;
        std::string partnerTermsOfUsePage;
    };

    // The deployment addresses of the retention prompts, empty by default: the app's package
    // identifier in its store (the rate-the-app prompt's store page), and the game's Facebook and
    // VK pages, each as a web address and as an in-app address ("fb://page/<id>", "vk://<page>").
    struct AppPages {
        std::string packageIdentifier;
        std::string facebookPageUrl;
        std::string facebookPageId;
        std::string vkPageUrl;
        std::string vkPagePageId;
    };

    // The build parameters record as stored; ToBuildVersion gives what BuildVersion::Init takes.
    struct Parameters {
        korv::BundlesPlatform bundlesPlatform = korv::BundlesPlatform::Standalone;
        std::vector<std::string> announceUrl;
        std::string stand;
        std::string version;
        std::vector<std::string> bundlesUrl;
        korv::BuildVersion::Flags flags = korv::BuildVersion::Flags::DefaultNoBundles;
        std::int32_t build = 1;

        korv::BuildVersion ToBuildVersion() const;
    };

    Parameters parameters;
    // When set, the login uses this player instead of the device's identity.
    std::string playerId;
    bool customAuth = false;
    tamrows::AuthPlatform tokenType = tamrows::AuthPlatform::Device;
    bool allowHiddenVersions = false;
    std::string deepLink;
    SdkSettings sdkSettings;
    AppPages appPages;

    // The resource, read at every call; null when the package has none. A resource that is not
    // JSON raises engine::content::ContentError naming it.
    static std::shared_ptr<LaunchParameters> Get();
    // The record in a resource's bytes (as Get reads them).
    static LaunchParameters FromJson(std::string_view bytes);
};

BOOST_DESCRIBE_STRUCT(LaunchParameters::Parameters, (),
                      (bundlesPlatform, announceUrl, stand, version, bundlesUrl, flags, build))
BOOST_DESCRIBE_STRUCT(LaunchParameters::SdkSettings, (), (supportMailbox, supportHelpPage, consentRulesetId, supportChatDomain,
                                                             supportChatIosPlatformId, supportChatPlatformId,
                                                             partnerSupportChatDomain, partnerSupportChatPlatformId,
                                                             privacyPolicyRuPage, privacyPolicyEnPage, termsOfUsePage,
                                                             partnerPrivacyPolicyPage, partnerTermsOfUsePage))
BOOST_DESCRIBE_STRUCT(LaunchParameters::AppPages, (), (packageIdentifier, facebookPageUrl, facebookPageId, vkPageUrl, vkPagePageId))
BOOST_DESCRIBE_STRUCT(LaunchParameters, (), (parameters, playerId, customAuth, tokenType, allowHiddenVersions, deepLink,
                                             sdkSettings, appPages))

}  // namespace tamrows::client
