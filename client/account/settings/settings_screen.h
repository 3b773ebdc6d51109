#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/account/settings/news_element.h"
#include "client/account/social_login_screen.h"
#include "client/gui/components/simple_list.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/local_storage_set.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/profile/profile_extra.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// The texts of the promo-code claim results, by result.
struct PromoCodeMessages {
    static inline korv::localization::Lkey<> Success = "Промо-код успешно применен";
    static inline korv::localization::Lkey<> NotFound = "Промо-код не найден или давно протух";
    static inline korv::localization::Lkey<> ConditionsNotMet = "Этот промо-код не для вас";
    static inline korv::localization::Lkey<> NoMoreActivations = "Достигнут лимит активаций промокода";
    static inline korv::localization::Lkey<> Overdue = "Время действия промо-кода истекло";
    static inline korv::localization::Lkey<> AlreadyClaimed = "Вы уже применяли этот промо-код";
    static korv::localization::StaticKeyClass KeyClass();
    // The text of a result (NotFound's for a value outside the list).
    static const korv::localization::Lkey<>& Of(modules::ClaimPromoCodeResult result);
};

// The settings screen: three tabs (the settings, the news, the social links), the player's id, the
// audio, vibration, spending and push switches, the sign-in and game-service buttons, the promo-code
// field and the account actions. The music, sound and vibration switches lock the screen until the
// profile answers; the spending and push switches do not wait. Every click on a screen that is no
// longer open returns at once. Main thread.
class SettingsScreen : public UIScreen<> {
public:
    static inline korv::localization::Lkey<korv::localization::LStringPtr> YourId = "Your ID: [id]";
    static inline korv::localization::Lkey<> IdCopied = "Ваш ID скопирован в буфер";
    static inline korv::localization::Lkey<> FriendInviteLimitHeader = "Достигнут лимит приглашений";
    static inline korv::localization::Lkey<> FriendInviteLimitMessage = "Больше ты друзей не пригласишь";
    // The analytics detail of the news tab's opening.
    static constexpr const char* kNewsEvent = "NewsTab";
    static korv::localization::StaticKeyClass KeyClass();

    // The tabs, by index: 0 the settings, 1 the news, 2 the social links.
    static constexpr std::int32_t kSettingsTab = 0, kNewsTab = 1, kSocialTab = 2;
    std::vector<engine::core::ObjectRef<Tab>> tabs;
    // Blocks and buttons the first refresh shows or hides.
    engine::core::ObjectRef<engine::core::SceneObject> buttonLocale, buttonSignIn, buttonDeleteAccount, promoCodes,
        buttonInvite, gotoHubButton, newsExcMark, supportExcMark, loginExcMark, friendInviteDoubleBonus;
    // The switches.
    engine::core::ObjectRef<CheckButton> music, sound, vibration, cashConfirm, pushNotifications;
    engine::core::ObjectRef<PlayServiceButton> gameCenter, playGames;
    engine::core::ObjectRef<LText> idText, langText, serverVersion, clientVersion;
    engine::core::ObjectRef<engine::ui::UiRect> idBlock;
    // The social links' grid and its cell widths for two and for three columns.
    engine::core::ObjectRef<engine::ui::GridGroup> socialGrid;
    float socialGridElementWidth2 = 660, socialGridElementWidth3 = 440;
    // The promo-code field and its apply button.
    engine::core::ObjectRef<engine::ui::TextInput> promoCode;
    engine::core::ObjectRef<engine::ui::Button> applyPromoCodeButton;
    // The plain buttons, each bound to its action.
    engine::core::ObjectRef<engine::core::SceneObject> copyIdButton, helpButton, facebookButton, tosButton, privacyButton,
        resetProfileButton;

    // The news tab: the rows, their scroll view, the list block and the block shown without news.
    SimpleList<NewsElement> news;
    engine::core::ObjectRef<engine::ui::ScrollView> newsScroll;
    engine::core::ObjectRef<engine::core::SceneObject> newsBody, noNewsBody;

    // The ids of the news items seen in the list, stored as "SettingsScreen.KnownNewsSet".
    struct KnownNewsSet : LocalStorageData<KnownNewsSet, LocalStorageSet<korv::ObjectId>> {
        static constexpr std::string_view owner = "SettingsScreen";
        static constexpr std::string_view name = "KnownNewsSet";
    };
    static LocalStorageSet<korv::ObjectId>& KnownNews();
    // The items the news tab shows: the new-version item first when there is one
    // (AccountServices::newVersionNews), then the last login answer's items that are visible, in
    // their order. One list, rebuilt on every call.
    static const std::vector<configs::ClientNews>& VisibleNews();
    // Some shown item is not in the known-news set; never before the new-player experience's
    // push-notification step is completed.
    static bool HasNewNews();
    // Shows the list block with the rows bound to VisibleNews, or the no-news block; the rows
    // marked new become newNews.
    void RefreshNews();
    // Adds the ids of the newNews rows that lie inside the scroll view's viewport to the known set;
    // the others keep their mark.
    void UpdateNewNews();
    // The known-news step: UpdateNewNews at the end of the current frame.
    void StartKnownNewsStep();
    const std::vector<engine::core::ObjectRef<NewsElement>>& newNews() const { return newNews_; }

    // Opens the screen on the settings tab, or the news tab.
    static GUIPromise<SettingsScreen> Show(bool newsPage);

    std::int32_t selected() const { return selected_; }
    // Selects a tab: the news tab sends the "NewsTab" event, the social tab lays out its links.
    void SetSelected(std::int32_t tab);

    void FirstRefresh() override;
    void Refresh() override;

    // The switches (music and sound switch their audio control after the profile's answer).
    void ToggleMusic(bool enabled);
    void ToggleSound(bool enabled);
    void ToggleVibration(bool enabled);
    void ToggleCashConfirm(bool enabled);
    void TogglePushNotifications(bool enabled);
    korv::Task<void> ToggleAudioFlow(ProfileFlag flag, bool enabled, std::int32_t control);
    korv::Task<void> ToggleVibrationFlow(bool enabled);

    // The social links: each CommunityLinkButton under the grid decides whether it shows; more
    // than 4 shown give 3 columns of socialGridElementWidth3, else 2 of socialGridElementWidth2.
    void RefreshSocialLinks();

    void CopyId();
    void GoToHubPressed();
    korv::Task<void> GoToHubFlow();
    void FacebookLogin();
    void OnSignInButtonClick();
    void ActivateGooglePlayGames();
    void ActivateGameCenter();
    void HelpClick();
    void ChangeLocale();
    void OpenUrl(const std::string& url);
    // The invite button: DoOpenInvites.
    void OpenInvites();
    // The invitations' entry (this screen, the energy bank and the energy decoration): below the
    // invitations' level a box "Required level [value]", at the invitee limit a box "Больше ты
    // друзей не пригласишь", otherwise the invitation screen (invite_friend_screen.cpp).
    static void DoOpenInvites();

    // The promo code and the account actions.
    void UpdatePromocode();
    void ApplyPromocode();
    korv::Task<void> ApplyPromocodeFlow();
    void DeleteAccountClick();
    korv::Task<void> DeleteAccountFlow();
    void ShowTosScreenWithDecline();
    korv::Task<void> TosDeclineFlow();
    void OpenPrivacyPolicy();
    void DoResetProfile();
    korv::Task<void> ResetProfileFlow();

    // On the screen stack and not closing: a click on a screen that is not returns at once.
    bool IsOpen() const;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(SettingsScreen, (),
                         (tabs, buttonLocale, buttonSignIn, buttonDeleteAccount, promoCodes, buttonInvite, gotoHubButton,
                          newsExcMark, supportExcMark, loginExcMark, friendInviteDoubleBonus, music, sound, vibration,
                          cashConfirm, pushNotifications, gameCenter, playGames, idText, langText, serverVersion,
                          clientVersion, idBlock, socialGrid, socialGridElementWidth2, socialGridElementWidth3, promoCode,
                          applyPromoCodeButton, copyIdButton, helpButton, facebookButton, tosButton, privacyButton,
                          resetProfileButton, news, newsScroll, newsBody, noNewsBody),
                         (), ())

private:
    std::int32_t selected_ = kSettingsTab;
    std::vector<engine::core::ObjectRef<NewsElement>> newNews_;
    // A promo-code claim is on its way.
    bool claiming_ = false;
    std::vector<korv::Subscription> subscriptions_;
    std::vector<engine::core::Subscription> controlSubscriptions_;
    ButtonClickListener applyClick_, copyClick_, helpClick_, facebookClick_, tosClick_, privacyClick_, resetClick_,
        localeClick_, signInClick_, deleteClick_, hubClick_, gameCenterClick_, playGamesClick_, inviteClick_;
};

// Every re-initialisation the account actions start ("delete_account", "tos_decline",
// "profile_reset"). Default: the start-up's re-initialisation; tests record it.
std::function<korv::Task<void>(const std::string& reason)>& SettingsReInitialize();

// The settings screen's component types.
void RegisterSettingsScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
