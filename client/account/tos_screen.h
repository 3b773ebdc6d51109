#pragma once

#include <functional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// The document addresses the terms screen links to. They are deployment data: the launch
// parameters' SDK settings hold them (an empty address opens nothing).
struct TosDocuments {
    std::string partnerPrivacyPolicy, partnerTermsOfUse;
    std::string privacyPolicyRu, privacyPolicyEn;
    std::string termsOfUse;
};

// The privacy-policy address: the partner edition's page in the partner edition; otherwise the
// Russian page for the locale "ru", else the English one.
std::string PrivacyPolicyAddress(const TosDocuments& documents, bool partner, const std::string& localeIso);
// The terms address: the partner edition's page in the partner edition, else the maker's page.
std::string TermsOfUseAddress(const TosDocuments& documents, bool partner);

// Asks the player to accept the privacy policy and the terms of use. Its result is true when the
// player declined; the accept button closes it with the default false. The decline button shows
// only when declining is allowed. It cannot be dismissed otherwise: a click outside and the back
// key do nothing. Main thread.
class TosScreen : public UIScreen<bool> {
public:
    static inline korv::localization::Lkey<> MustAcceptTos =
        "Нужно согласиться с политикой конфиденциальности и правилами использования чтобы играть";
    static inline korv::localization::Lkey<> MustAcceptTosInitial =
        "Нужно согласиться с политикой конфиденциальности и правилами использования чтобы играть";
    static inline korv::localization::Lkey<> Accept = "Accept";
    static inline korv::localization::Lkey<> Decline = "Decline";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();
    // The addresses in use (default: the SDK host's settings).
    static TosDocuments Documents();

    // Authored.
    engine::core::ObjectRef<engine::core::SceneObject> declineButton, acceptButton, privacyPolicyButton, termsOfUseButton;

    // Opens the screen; awaiting it gives true for declined, false for accepted.
    static GUIPromise<TosScreen> Show(bool canDecline);
    // Shows or hides the decline button.
    void SetData(bool canDecline);
    void DeclineClick() { CloseWithResult(true); }
    void AcceptClick() { CloseWithResult(false); }
    // Open the documents with the native helper's URL opener; the screen stays open.
    void OpenPrivacyPolicy();
    void OpenTermsOfUse();
    void OutsideClick() override {}
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(TosScreen, (), (declineButton, acceptButton, privacyPolicyButton, termsOfUseButton), (), ())

private:
    ButtonClickListener declineClick_, acceptClick_, privacyClick_, termsClick_;
};

// Tells the player the account was opened elsewhere and waits for OK. OK does not close the
// screen: the restart that follows replaces it. A click outside and the back key do nothing.
// Main thread.
class AccountWarningScreen : public UIScreen<void> {
public:
    // Authored.
    engine::core::ObjectRef<engine::core::SceneObject> okButton;
    // Run when OK is pressed.
    std::function<void()> waitCallback;

    static GUIPromise<AccountWarningScreen> Show();
    // Completes at the next press of OK.
    korv::Task<void> Result();
    void OnOkClick();
    void OutsideClick() override {}
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(AccountWarningScreen, (), (okButton), (), ())

private:
    ButtonClickListener okClick_;
};

// The terms and account-warning screens' component types.
void RegisterTosScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
