/*
 * Runs two account forms as UI screens: a sign-in that stays open until the Apple login reports a
 * user, and a name-and-id form whose verdict comes from ChineseRequirements. In the second,
 * OkClick hands the typed text and the screen itself to that service, which answers through
 * ShowError or by closing the screen. The inProgress flag spans that round trip. Work that can
 * outlive a screen, such as the login callback and the test identity request, holds an ObjectRef
 * and looks the screen up again before touching it.
 */
#include "client/account/partner_screens.h"

#include <exception>
#include <memory>
#include <utility>

#include "client/account/social_login.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/widgets/one_purchase.h"
#include "engine/content/content_types.h"
#include "engine/host/host.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/cheat.h"
#include "shared/profile/status.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/module.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

using korv::localization::StaticKeyClass;
using korv::localization::StaticKeyField;

// Whether the current profile is a test account (a profile without a Status module is not).
bool PartnerProfileIsTestAccount() {
    try {
        return korv::Module<Status>::InstanceReadonly().cheater;
    } catch (const std::exception&) {
        return false;
    }
}

void PartnerCopyToClipboard(const std::string& text) {
    engine::host::Host* host = SdkHost::Current().host;
    // The null test comes first, so a missing host and a refused copy both end in the same warning
    // and never reach the caller.
    if (host == nullptr || !host->Clipboard().Set(text)) {
        korv::Logger::Current().LogWarning("[ChinaRealIdScreen] The profile id could not be copied");
    }
}

}  // namespace

// ---- ChinaLoginScreen ----

GUIPromise<ChinaLoginScreen> ChinaLoginScreen::Show() { return ShowRaw<ChinaLoginScreen>(); }

void ChinaLoginScreen::OnCreated() {
    UIScreen<>::OnCreated();
    if (SocialLoginButton* button = signInButton.Get()) {
        // The button must not close the screen by itself, because LogInSuccess decides that after
        // checking the Apple login.
        button->closesScreen = false;
        // The callback holds a reference rather than a bare this, so a sign-in that ends after the
        // screen is gone does nothing.
        button->OnSuccessfulLogin = [self = engine::core::ObjectRef<ChinaLoginScreen>(this)](SocialLoginButton& signedIn) {
            if (ChinaLoginScreen* screen = self.Get()) screen->LogInSuccess(signedIn);
        };
    }
}

void ChinaLoginScreen::Refresh() {
    UIScreen<>::Refresh();
    if (SocialLoginButton* button = signInButton.Get()) (void)button->Refresh();
}

void ChinaLoginScreen::LogInSuccess(SocialLoginButton& /*button*/) {
    // The Apple login state is tested, not the button that reported success, so a success that
    // leaves Apple signed out keeps the screen open.
    if (SocialLogin::Apple().IsLoggedIn()) Close();
}

void ChinaLoginScreen::OutsideClick() {
    if (korv::BuildVersion::Debug) Close();
}

// ---- ChinaRealIdScreen ----

StaticKeyClass ChinaRealIdScreen::KeyClass() {
    StaticKeyClass type;
    type.name = "ChinaRealIdScreen";
    type.fields = {StaticKeyField::Key("DescText", DescText), StaticKeyField::Key("DescTextValidate", DescTextValidate)};
    return type;
}

GUIPromise<ChinaRealIdScreen> ChinaRealIdScreen::Show(bool isValidation) {
    // The mode is stored on the screen itself because FirstRefresh, OkClick and OutsideClick all
    // branch on it.
    return ShowRaw<ChinaRealIdScreen>([isValidation](ChinaRealIdScreen& screen) { screen.isValidation = isValidation; });
}

void ChinaRealIdScreen::OnCreated() {
    UIScreen<>::OnCreated();
    okClick_.Listen(okButton, [this] { OkClick(); });
}

void ChinaRealIdScreen::FirstRefresh() {
    if (LText* label = description.Get()) {
        label->SetText(std::make_shared<korv::localization::Lkey<>>(isValidation ? DescTextValidate : DescText));
    }
    inProgress = false;
    if (LText* label = error.Get()) label->Owner().SetActive(false);
    UIScreen<>::FirstRefresh();
}

void ChinaRealIdScreen::OkClick() {
    if (inProgress) return;
    // Set before the service is called, since it may answer through ShowError during the call;
    // setting it afterwards would overwrite that reset and leave OK blocked.
    inProgress = true;
    // A missing input field counts as empty text, which is still passed on for the service to
    // judge.
    const std::string name = userName.Get() != nullptr ? userName.Get()->text() : std::string();
    const std::string realId = userRealId.Get() != nullptr ? userRealId.Get()->text() : std::string();
    try {
        ChineseRequirements& requirements = ChineseRequirements::Instance();
        if (isValidation) {
            requirements.ValidateAccount(name, realId, *this);
        } else {
            requirements.InputUserRealId(name, realId, *this);
        }
    } catch (const std::exception& failure) {
        // A service that is missing or throws ends this check; the player may try again.
        korv::Logger::Current().LogException(failure);
        inProgress = false;
    }
}

void ChinaRealIdScreen::ShowError(korv::localization::LStringPtr errorMessage) {
    if (LText* label = error.Get()) {
        label->SetText(std::move(errorMessage));
        label->Owner().SetActive(true);
    }
    // Outside the label check, so OK works again even when the scene has no error label.
    inProgress = false;
}

void ChinaRealIdScreen::ShowError(const std::string& text) { ShowError(korv::localization::LString::FromText(text)); }

void ChinaRealIdScreen::OutsideClick() {
    if (isValidation) {
        // The refusal is recorded before the screen closes.
        ChineseRequirements::Instance().SetValidationResult(false);
        Close();
        return;
    }
    if (!PartnerProfileIsTestAccount()) {
        if (const korv::Profile* profile = korv::Profile::current()) PartnerCopyToClipboard(profile->id());
        return;
    }
    const engine::ui::TextInput* nameInput = userName.Get();
    // A name already typed is left alone, and the task runs on its own while this click returns.
    if (nameInput != nullptr && nameInput->text().empty()) RunLogged(FillTestIdentity());
}

korv::Task<void> ChinaRealIdScreen::FillTestIdentity() {
    // A second outside click during a running request ends here, so one request is in flight per
    // screen.
    if (fillingTestIdentity_) co_return;
    fillingTestIdentity_ = true;
    const engine::core::ObjectRef<ChinaRealIdScreen> self(this);
    // The coroutine's own pointer keeps the request alive while it is awaited.
    auto request = std::make_shared<Cheat::ChineseGenerateFakeRidAndPassport>();
    std::shared_ptr<Cheat::ChineseFakePassport> identity;
    try {
        identity = co_await korv::RequestClientExtensions::GetAwaiter(*request);
    } catch (const std::exception& failure) {
        korv::Logger::Current().LogException(failure);
    }
    // The screen may have been destroyed during the wait, so from here on members are reached
    // through the looked-up pointer, not through this.
    ChinaRealIdScreen* screen = self.Get();
    if (screen == nullptr) co_return;
    // Cleared before the identity check, so a failed request can be tried again with another
    // click.
    screen->fillingTestIdentity_ = false;
    if (!identity) co_return;
    if (engine::ui::TextInput* input = screen->userName.Get()) input->SetText(identity->name.value_or(""));
    if (engine::ui::TextInput* input = screen->userRealId.Get()) input->SetText(identity->rin.value_or(""));
}

void RegisterPartnerScreenTypes(engine::content::ContentTypes& types) {
    types.Component<ChinaLoginScreen>("ChinaLoginScreen");
    types.Component<ChinaRealIdScreen>("ChinaRealIdScreen");
}

}  // namespace tamrows::client
