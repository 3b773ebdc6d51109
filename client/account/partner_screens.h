#pragma once

#include <string>

#include <boost/describe/class.hpp>

#include "client/account/social_login_screen.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/startup/chinese_requirements.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text_input.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// The partner edition's sign-in before the login request: one sign-in button, and the screen
// stays until the Apple sign-in reports a signed-in user. The button keeps the screen open while
// it signs in, so a cancelled or failed sign-in leaves the player here to try again. A click
// outside (and the back key) closes it only in debug builds. Main thread.
class ChinaLoginScreen : public UIScreen<> {
public:
    // Authored: the sign-in button (the Apple kind in the partner's scene).
    engine::core::ObjectRef<SocialLoginButton> signInButton;

    // Opens the screen; the compliance service awaits its closing.
    static GUIPromise<ChinaLoginScreen> Show();
    // Wired to the button's success: closes the screen when the Apple kind is signed in.
    void LogInSuccess(SocialLoginButton& button);
    void Refresh() override;
    void OutsideClick() override;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ChinaLoginScreen, (), (signInButton), (), ())
};

// The partner edition's real-name form: the player's legal name and resident id number, either
// before the first game start on this device (pre-start mode) or to confirm an account deletion
// (`isValidation`). The compliance service (ChineseRequirements) judges the input, closes the
// screen or reports an error through ShowError. While a check runs further OK clicks are
// ignored. Main thread.
class ChinaRealIdScreen : public UIScreen<>, public ChineseRequirements::IRealIdScreen {
public:
    static inline korv::localization::Lkey<> DescText = "Real ID check pre start game";
    static inline korv::localization::Lkey<> DescTextValidate = "Real ID check delete account";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    // Authored.
    engine::core::ObjectRef<engine::ui::TextInput> userName, userRealId;
    engine::core::ObjectRef<LText> error, description;
    engine::core::ObjectRef<engine::core::SceneObject> okButton;
    // A check is running: OK clicks are ignored until it ends.
    bool inProgress = false;
    // The screen confirms an account deletion (else it is the pre-start check).
    bool isValidation = false;

    // Opens the screen in its mode.
    static GUIPromise<ChinaRealIdScreen> Show(bool isValidation);
    // The explanation of the mode, no check running, the error hidden.
    void FirstRefresh() override;
    // Passes the two inputs and the screen to the compliance service, once per check.
    void OkClick();
    // Shows the message and ends the running check, so that OK submits again.
    void ShowError(korv::localization::LStringPtr errorMessage);
    // The compliance service's error, a text shown as it stands.
    void ShowError(const std::string& text) override;
    void Close() override { UIScreen<>::Close(); }
    // Deletion mode: the deletion is not confirmed and the screen closes. Pre-start mode: an
    // ordinary player's profile id goes to the clipboard; a test account with an empty name gets
    // a test identity filled in.
    void OutsideClick() override;
    // The test identity of the QA request filled into the two fields; a failed request leaves
    // them as they are (logged).
    korv::Task<void> FillTestIdentity();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ChinaRealIdScreen, (), (userName, userRealId, error, description, okButton), (), ())

private:
    ButtonClickListener okClick_;
    bool fillingTestIdentity_ = false;
};

// The partner screens' component types.
void RegisterPartnerScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
