/*
 * Turns a left click into an opened page, trying the app's link first and the web page second.
 * Open picks the scheme by platform, asks the replaceable AppInstalled test and passes the address
 * to the native helper. RefreshVisible is separate from the click path and decides from the
 * current locale's name whether the button's object is active.
 */
#include "client/account/settings/community_link_button.h"

#include <algorithm>

#include <boost/describe/enum_from_string.hpp>

#include "client/kernel/user_device_info.h"
#include "client/sdk/plugins/mobile_native.h"
#include "engine/content/content_types.h"
#include "shared/configs/live/offers/xsolla_web_data.h"
#include "shared/framework/core/logger.h"
#include "shared/localization/locale.h"

namespace tamrows::client {
namespace {

// Opens the address through the native helper; false when it did not open.
bool OpenCommunityPage(const std::string& address) {
    // An empty address counts as a failed opening, which lets Open go on to the web page.
    if (address.empty()) return false;
    MobileNative::Init();
    MobileNative* native = MobileNative::instance();
    return native != nullptr && native->OpenURL(address);
}

// Whether the name is one of the platform's language names.
bool IsCommunityLanguageName(const std::string& name) {
    // The parsed value is unused; what matters is whether an enumerator has this name.
    configs::XSollaWebData::SystemLanguage language{};
    return boost::describe::enum_from_string(name.c_str(), language);
}

}  // namespace

std::function<bool(const std::string& scheme)>& CommunityLinkButton::AppInstalled() {
    // One function shared by the buttons; assigning through the returned reference replaces the
    // test for them all.
    static std::function<bool(const std::string&)> test = [](const std::string& scheme) { return AppChecker::IsAppInstalled(scheme); };
    return test;
}

const std::string& CommunityLinkButton::AppLink() const {
    return UserDeviceInfo::Facts().platform == DevicePlatform::Android ? googleUrl : iosUrl;
}

void CommunityLinkButton::Open() {
    const DevicePlatform platform = UserDeviceInfo::Facts().platform;
    // Platforms other than these two have no scheme and go straight to the web page.
    const std::string* scheme = platform == DevicePlatform::Android  ? &appSchemeAndroid
                                : platform == DevicePlatform::IPhone ? &appSchemeIos
                                                                     : nullptr;
    // The order matters: the pointer is tested before it is read, and the function before its
    // call, since calling an empty std::function throws.
    const bool inApp = scheme != nullptr && !scheme->empty() && AppInstalled() && AppInstalled()(*scheme);
    const std::string& target = inApp ? AppLink() : url;
    if (OpenCommunityPage(target)) return;
    // Compares addresses, not text: when the target already was url, it is not tried twice. A
    // failed googleUrl leads to one attempt at url.
    if (&target != &url && OpenCommunityPage(url)) return;
    korv::Logger::Current().LogWarning("[CommunityLinkButton] The page did not open: " + url);
}

void CommunityLinkButton::RefreshVisible() {
    const std::string& name = korv::localization::Locale::currentName();
    const bool listed = IsCommunityLanguageName(name) &&
                        std::find(excludeLocales.begin(), excludeLocales.end(), name) != excludeLocales.end();
    // With inverseFilter false, a listed language gives true == false and hides the button; with
    // it true, the same language shows it.
    Owner().SetActive(listed == inverseFilter);
}

void CommunityLinkButton::OnPointerClick(engine::ui::PointerData& data) {
    // Tested before the base call, so an ignored click neither runs onClick nor opens a page.
    if (data.button != engine::ui::PointerButton::Left || !IsInteractable()) return;
    engine::ui::Button::OnPointerClick(data);
    Open();
}

void RegisterCommunityLinkTypes(engine::content::ContentTypes& types) { types.Component<CommunityLinkButton>("CommunityLinkButton"); }

}  // namespace tamrows::client
