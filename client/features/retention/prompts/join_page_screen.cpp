/*
 * Fills an invitation screen and sends the player to one of two social pages chosen by the
 * profile's login country. SetData settles the page addresses and the visible button, and
 * JoinButtonOnClick works out the segment again at the tap, then picks the app or web address and
 * hands it to OpenPromptLink. A link that does not open is only logged; the screen closes with
 * true either way.
 */
#include "client/features/retention/prompts/join_page_screen.h"

#include <memory>
#include <utility>

#include "client/features/retention/prompts/prompt_links.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/startup/launch_parameters.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/status.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

void JoinPageTake(std::string& field, const std::string& deployed) {
    if (field.empty()) field = deployed;
}

}  // namespace

GUIPromise<JoinPageScreen> JoinPageScreen::Show(const configs::ItemStack& reward) { return ShowRaw<JoinPageScreen>(reward); }

// Without a current profile the answer is false before Status is read, which leads to the Facebook
// button and page.
bool JoinPageScreen::IsRuSegment() {
    return korv::Profile::current() != nullptr && Status::InstanceReadonly().loginCountry == Country::RU;
}

std::function<bool(const std::string&)>& JoinPageScreen::AppInstalled() {
    static std::function<bool(const std::string&)> installed = [](const std::string& scheme) { return AppChecker::IsAppInstalled(scheme); };
    return installed;
}

void JoinPageScreen::SetData(configs::ItemStack reward) {
    if (const std::shared_ptr<LaunchParameters> parameters = LaunchParameters::Get()) {
        JoinPageTake(FacebookPageUrl, parameters->appPages.facebookPageUrl);
        JoinPageTake(FacebookPageId, parameters->appPages.facebookPageId);
        JoinPageTake(VKPageUrl, parameters->appPages.vkPageUrl);
        JoinPageTake(VKPagePageId, parameters->appPages.vkPagePageId);
    }
    if (ItemStackView* view = rewardView.Get()) view->SetData(std::move(reward));
    const bool ru = IsRuSegment();
    if (engine::core::SceneObject* button = VkButton.Get()) button->SetActive(ru);
    if (engine::core::SceneObject* button = FacebookButton.Get()) button->SetActive(!ru);
}

void JoinPageScreen::JoinButtonOnClick() {
    // A tap arriving after the screen closed (or while it closes) does nothing.
    if (!IsFullyOpened()) return;
    const bool ru = IsRuSegment();
    const std::string scheme = ru ? "vk://" : "fb://";
    // An emptied checker counts as not installed, because calling an empty std::function throws.
    const bool installed = AppInstalled() && AppInstalled()(scheme);
    const std::string& address = ru ? (installed ? VKPagePageId : VKPageUrl) : (installed ? FacebookPageId : FacebookPageUrl);
    if (!OpenPromptLink(address)) {
        korv::Logger::Current().LogWarning("[JoinPageScreen] The page did not open: " + address);
    }
    CloseWithResult(true);
}

}  // namespace tamrows::client
