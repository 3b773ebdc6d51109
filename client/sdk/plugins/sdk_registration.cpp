/*
 * Puts the wrappers of installed SDKs into their plug-in slots and completes the device record
 * with identifiers from those SDKs and the native helper. Registration reads the build flags and
 * the installed SDKs when it runs, so both must be set beforehand. Refresh starts from the inner
 * platform's facts and lays the identifiers over them at each call.
 */
#include "client/sdk/plugins/sdk_registration.h"

#include "client/sdk/plugins/attribution/external_analytics.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/sdk/plugins/wrappers/facebook_impl.h"
#include "client/sdk/plugins/wrappers/firebase_impl.h"
#include "client/sdk/plugins/wrappers/game_center_impl.h"
#include "client/sdk/plugins/wrappers/google_sign_in_impl.h"
#include "client/sdk/plugins/wrappers/usercentrics_impl.h"

namespace tamrows::client {

// Run once per registry: registration does not look for duplicates, so a second run would append
// the wrappers again. The order here is also the order of their Init and broadcasts.
void RegisterSdkWrappers() {
    const SdkHost& host = SdkHost::Current();
    if (!host.huaweiBuild && !host.amazonBuild && FirebaseImpl::InstalledSdk()) {
        OptionalPlugin<FireBase>::RegisterImplementation<FirebaseImpl>();
    }
    if (UsercentricsImpl::InstalledSdk()) OptionalPlugin<UserCentrics>::RegisterImplementation<UsercentricsImpl>();
    if (FaceBookImpl::InstalledSdk()) OptionalPlugin<FaceBook>::RegisterImplementation<FaceBookImpl>();
    if (GoogleSignInImpl::InstalledSdk()) OptionalPlugin<GoogleSignIn>::RegisterImplementation<GoogleSignInImpl>();
    if (GameCenterImpl::InstalledSdk()) OptionalPlugin<GameCenter>::RegisterImplementation<GameCenterImpl>();
}

DeviceFacts MobileDevicePlatform::Facts() const { return inner_ ? inner_->Facts() : DeviceFacts(); }

ChangingDeviceFacts MobileDevicePlatform::Refresh() const {
    ChangingDeviceFacts facts = inner_ ? inner_->Refresh() : ChangingDeviceFacts();
    if (MobileNative* helper = MobileNative::instance()) {
        facts.advertisingId = helper->GetIdentifierForAdvertising();
        // The vendor id query may throw, for example when there is no activity; the id then stays
        // as `inner` gave it and the remaining identifiers are still filled in.
        try {
            facts.vendorId = helper->GetIdentifierForVendor();
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
    }
    // Taken even when it is none, so without a FireBase wrapper it clears a value from `inner`;
    // the attribution id below replaces one only when it is not empty.
    facts.firebaseId = OptionalPlugin<FireBase>::Instance().firebaseId();
    if (std::string id = ExternalAnalytics::appsflyerId(); !id.empty()) facts.appsflyerId = std::move(id);
    return facts;
}

}  // namespace tamrows::client
