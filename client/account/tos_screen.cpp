/*
 * Implements the terms screen, which returns the player's choice, and the account warning, which
 * only reports that OK was pressed. On the terms screen the accept and decline buttons close it
 * with a result, while the link buttons work out an address from the SDK settings, the edition and
 * the locale and pass it to the native helper. The warning hands its press to whoever last called
 * Result and stays open.
 */
#include "client/account/tos_screen.h"

#include <memory>
#include <utility>

#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/sdk_host.h"
#include "engine/content/content_types.h"
#include "shared/framework/core/logger.h"
#include "shared/localization/locale.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client {
namespace {

// Opens a document address through the native helper; an empty one (not configured) opens nothing.
void OpenTosDocument(const std::string& address) {
    if (address.empty()) {
        korv::Logger::Current().LogWarning("[TosScreen] No document address is configured");
        return;
    }
    // Comes before instance() is asked for; if there is still no helper, the click opens nothing
    // and logs nothing.
    MobileNative::Init();
    if (MobileNative* native = MobileNative::instance()) native->OpenURL(address);
}

std::string TosLocaleIso() {
    const std::shared_ptr<korv::localization::Locale> locale = korv::localization::Locale::current();
    return locale ? locale->isoCode : std::string();
}

}  // namespace

std::string PrivacyPolicyAddress(const TosDocuments& documents, bool partner, const std::string& localeIso) {
    // The edition is tested first, so the locale has no say in the partner edition.
    if (partner) return documents.partnerPrivacyPolicy;
    // An exact match: "ru" gives the Russian page, while "ru-RU" or "de" gives the English one.
    return localeIso == "ru" ? documents.privacyPolicyRu : documents.privacyPolicyEn;
}

std::string TermsOfUseAddress(const TosDocuments& documents, bool partner) {
    return partner ? documents.partnerTermsOfUse : documents.termsOfUse;
}

// ---- TosScreen ----

korv::localization::StaticKeyClass TosScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "TosScreen";
    type.fields = {StaticKeyField::Key("MustAcceptTos", MustAcceptTos),
                   StaticKeyField::Key("MustAcceptTosInitial", MustAcceptTosInitial), StaticKeyField::Key("Accept", Accept),
                   StaticKeyField::Key("Decline", Decline)};
    return type;
}

TosDocuments TosScreen::Documents() {
    // Read anew on each call, so changed settings apply from the next click on a link.
    const SdkSettings settings = SdkHost::Settings();
    TosDocuments documents;
    documents.partnerPrivacyPolicy = settings.partnerPrivacyPolicyPage;
    documents.partnerTermsOfUse = settings.partnerTermsOfUsePage;
    documents.privacyPolicyRu = settings.privacyPolicyRuPage;
    documents.privacyPolicyEn = settings.privacyPolicyEnPage;
    documents.termsOfUse = settings.termsOfUsePage;
    return documents;
}

GUIPromise<TosScreen> TosScreen::Show(bool canDecline) {
    return ShowRaw<TosScreen>([canDecline](TosScreen& screen) { screen.SetData(canDecline); });
}

void TosScreen::SetData(bool canDecline) {
    // Sets the state both ways, because a screen shown again may still have the button hidden from
    // last time. Without a decline button it does nothing.
    if (engine::core::SceneObject* button = declineButton.Get()) button->SetActive(canDecline);
}

void TosScreen::OpenPrivacyPolicy() {
    OpenTosDocument(PrivacyPolicyAddress(Documents(), korv::BuildVersion::Chinese, TosLocaleIso()));
}

void TosScreen::OpenTermsOfUse() { OpenTosDocument(TermsOfUseAddress(Documents(), korv::BuildVersion::Chinese)); }

void TosScreen::OnCreated() {
    UIScreen<bool>::OnCreated();
    // The listeners are members of the screen, and their handlers capture this.
    declineClick_.Listen(declineButton, [this] { DeclineClick(); });
    acceptClick_.Listen(acceptButton, [this] { AcceptClick(); });
    privacyClick_.Listen(privacyPolicyButton, [this] { OpenPrivacyPolicy(); });
    termsClick_.Listen(termsOfUseButton, [this] { OpenTermsOfUse(); });
}

// ---- AccountWarningScreen ----

GUIPromise<AccountWarningScreen> AccountWarningScreen::Show() { return ShowRaw<AccountWarningScreen>(); }

korv::Task<void> AccountWarningScreen::Result() {
    korv::TaskCompletionSource<> pressed;
    // Captures the completion source by value, so it lives on in the callback after this method
    // returns. A further call replaces the callback, and OK then completes only the newer task.
    waitCallback = [pressed] { pressed.SetResult(); };
    return pressed.GetTask();
}

void AccountWarningScreen::OnOkClick() {
    // Empty until Result has been called; a press before that has no effect.
    if (waitCallback) waitCallback();
}

void AccountWarningScreen::OnCreated() {
    UIScreen<void>::OnCreated();
    okClick_.Listen(okButton, [this] { OnOkClick(); });
}

void RegisterTosScreenTypes(engine::content::ContentTypes& types) {
    // The names are plain strings, so renaming a class does not change the name it is registered
    // under.
    types.Component<TosScreen>("TosScreen");
    types.Component<AccountWarningScreen>("AccountWarningScreen");
}

}  // namespace tamrows::client
