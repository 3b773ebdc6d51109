#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/controls.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class SocialLogin;

// One social platform's sign-in button: visible while its platform is signed in, or while it is
// offered and nothing at all is signed in; clickable only while its platform is not signed in; its
// caption reads Connected while signed in, else the caption it had at its first refresh. A click
// closes the screen that holds it and starts the sign-in; a success raises OnSuccessfulLogin.
// Main thread.
class SocialLoginButton : public engine::ui::Button {
public:
    static inline korv::localization::Lkey<> Connected = "Подключено";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    // Authored: Facebook, Gamecenter or Googleplay, and the caption.
    AuthPlatform type = AuthPlatform::Facebook;
    engine::core::ObjectRef<LText> text;
    // The platform's kind (SocialLogin::GetByType(type)), looked up when the button is created.
    SocialLogin* login = nullptr;
    // The caption at the first refresh; none before it.
    korv::localization::LStringPtr baseText;
    // Raised with this button after a successful sign-in (the owning screen listens).
    std::function<void(SocialLoginButton&)> OnSuccessfulLogin;
    // Whether a click closes the screen that holds it. The partner sign-in screen clears it: that
    // screen stays until the sign-in has succeeded.
    bool closesScreen = true;

    // Shows, enables and captions the button as the class comment says; returns whether its
    // platform is signed in.
    bool Refresh();
    // Ignored while signed in; else closes the containing screen (unless closesScreen is clear)
    // and signs in.
    void Click();
    // A left click while the button takes input runs onClick, then Click.
    void OnPointerClick(engine::ui::PointerData& data) override;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(SocialLoginButton, (engine::ui::Button), (type, text), (), ())

private:
    bool refreshed_ = false;
};

// The settings screen's platform game service button: "Подключено" and not clickable while the
// profile flag is set, else "Подключить" and clickable. Main thread.
class PlayServiceButton : public engine::core::Component {
public:
    static inline korv::localization::Lkey<> Connected = "Подключено";
    static inline korv::localization::Lkey<> Connect = "Подключить";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> text;
    engine::core::ObjectRef<engine::ui::Button> button;

    // Called with GameCenterEnabled or GooglePlayGamesEnabled.
    void Refresh(ProfileFlag flag);

    BOOST_DESCRIBE_CLASS(PlayServiceButton, (), (text, button), (), ())
};

// The invitation to save the progress by linking a social account: the platform buttons, the
// promise of the one-time log-in award and, on iPhone outside the partner edition, the account
// deletion (two confirmations, then a support request). A successful sign-in thanks the player and
// restarts the client with the new identity. Main thread.
class SocialLoginScreen : public UIScreen<> {
public:
    static inline korv::localization::Lkey<> SignInText = "Ваш прогресс сохранен";
    static inline korv::localization::Lkey<> SignInHeader = "Поздравлем!";
    static inline korv::localization::Lkey<> DeleteAccountHeader = "Удалить аккаунт?";
    static inline korv::localization::Lkey<> DeleteAccountMessageBox1 =
        "Вы действительно хотите удалить аккаунт? Весь ваш прогресс будет удален. Действующие подписки потребуется "
        "отменить самостоятельно после удаления аккаунта.";
    static inline korv::localization::Lkey<> DeleteAccountMessageBox2 =
        "Ваш запрос будет отправлен в техподдержку игры, техподдержка свяжется с вами для подтверждения удаления. После "
        "подтверждения удаления ваш аккаунт будет удален";
    static inline korv::localization::Lkey<> DeleteButton = "Начать удаление";
    static inline korv::localization::Lkey<> DeleteSupportPrefill = "Хочу удалить мой аккаунт (текст сообщения в саппорт)";
    static inline korv::localization::Lkey<> Message = "Для сохранения необходимо авторизироваться";
    static inline korv::localization::Lkey<> MessageSaved = "Прогресс сохранен";
    static inline korv::localization::Lkey<> RewardText = "Награда за сохранение прогресса";
    // The last-open key, the support tag and the event of a deletion request.
    static constexpr const char* kOpenTimerKey = "SocialLoginScreen";
    static constexpr const char* kDeleteSupportTag = "tmwt: req: delete acc (auto)";
    static constexpr const char* kDeleteEvent = "ProfileResetRequestSend";
    static korv::localization::StaticKeyClass KeyClass();

    // Authored.
    engine::core::ObjectRef<engine::core::SceneObject> deletionGroup, saveAndGetRewardBlock, deleteButton;
    engine::core::ObjectRef<LText> saveHeader, rewardAmount;
    std::vector<engine::core::ObjectRef<SocialLoginButton>> buttons;

    static GUIPromise<SocialLoginScreen> Show();
    // The log-in award is not collected, the level is 6 or more, and a day has passed since the
    // screen was last opened (never opened counts as passed).
    static bool ShouldShowLogInIndication();

    void FirstRefresh() override;
    void Refresh() override;
    // The thanks box, then the restart with the new identity.
    void OnLogInSuccess(SocialLoginButton& button);
    korv::Task<void> OnLogInSuccessFlow();
    // The two confirmations; only "Начать удаление" in both sends the request and opens the chat.
    void DeleteAccountClick();
    korv::Task<void> DeleteAccountFlow();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(SocialLoginScreen, (), (deletionGroup, saveHeader, saveAndGetRewardBlock, rewardAmount, deleteButton, buttons), (), ())

private:
    ButtonClickListener deleteClick_;
};

// The social-login screen's component types.
void RegisterSocialLoginTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
