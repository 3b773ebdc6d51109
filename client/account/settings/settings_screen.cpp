/*
 * Runs the settings screen: binds its tabs, switches and buttons, fills them from the profile's
 * flags and carries out the account actions behind them. The switch and button handlers test
 * IsOpen first, so a press on a closing screen does nothing, and those that wait for an answer
 * mostly start a coroutine through RunLogged. FirstRefresh decides which controls this build and
 * platform show, while Refresh reads the values again. Deleting the account, declining the terms
 * and resetting the profile all end in the function held by SettingsReInitialize.
 */
#include "client/account/settings/settings_screen.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "client/account/account_services.h"
#include "client/account/deep_link_system.h"
#include "client/account/log_in_system.h"
#include "client/account/settings/community_link_button.h"
#include "client/account/settings/invite_friend_screen.h"
#include "client/account/settings/language_select_screen.h"
#include "client/account/social_login.h"
#include "client/account/tos_screen.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/show_part.h"
#include "client/kernel/user_device_info.h"
#include "client/presentation/main_audio.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "client/sdk/plugins/plugin_types.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/sdk/plugins/wrappers/play_services_helper.h"
#include "client/startup/chinese_requirements.h"
#include "client/startup/initialization.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/content/content_types.h"
#include "engine/host/host.h"
#include "engine/loop/routine_task.h"
#include "shared/configs/catalog/progression/invitations.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/localization/locale.h"
#include "shared/localization/lstring_values.h"
#include "shared/profile/cheat.h"
#include "shared/profile/status_reporting.h"
#include "shared/profile/status_requests.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

using korv::localization::Lkey;
using korv::localization::StaticKeyClass;
using korv::localization::StaticKeyField;

// The keys are static objects, while labels, tooltips and message boxes take shared pointers; a
// copy gives them one they can own.
std::shared_ptr<Lkey<>> SettingsKeyCopy(const Lkey<>& key) { return std::make_shared<Lkey<>>(key); }

// Empty while there is no current profile.
std::string SettingsPlayerId() {
    const korv::Profile* profile = korv::Profile::current();
    return profile != nullptr ? profile->id() : std::string();
}

bool SettingsFlag(ProfileFlag flag) { return korv::Module<ProfileExtra>::InstanceReadonly().HasFlag(flag); }

// The value is that of the flag and not of the switch. For the "...Disabled" flags the two are
// opposites, and the caller does the turning.
std::shared_ptr<ProfileExtra::SetFlagRequest> SettingsFlagRequest(ProfileFlag flag, bool value) {
    auto request = std::make_shared<ProfileExtra::SetFlagRequest>();
    request->flag = flag;
    request->value = value;
    return request;
}

// Holds a screen lock until it goes out of scope, also when the flow fails.
class SettingsLock {
public:
    SettingsLock() : lock_(ScreenController::LockScreen()) {}
    ~SettingsLock() {
        if (lock_) lock_->Dispose();
    }
    // A copy would dispose of the same lock a second time, so copying is ruled out.
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    std::shared_ptr<LockInstance> lock_;
};

// The result is set by a destructor instead of a line after the wait. If the routine is destroyed
// halfway, the flow awaiting the task is still resumed and does not hang with its screen lock
// held.
engine::loop::RoutineTask SettingsCompleteAfter(float seconds, korv::TaskCompletionSource<bool> done) {
    struct Exit {
        korv::TaskCompletionSource<bool> done;
        ~Exit() { done.SetResult(true); }
    } exit{done};
    co_yield engine::loop::Seconds(seconds);
}

// `seconds` of engine time on the screen's routines (at once without a GUI context or when the
// routine cannot start).
korv::Task<bool> SettingsWait(engine::core::Component& host, float seconds) {
    // The result is true on each path, so a caller cannot tell a full wait from one that was cut
    // short or never began.
    korv::TaskCompletionSource<bool> done;
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr || !context->routines().Start(host, SettingsCompleteAfter(seconds, done))) done.SetResult(true);
    return done.GetTask();
}

// Shared by the copy button and the hub button, so both put the id on the clipboard and show the
// same tooltip at the id block.
void SettingsCopyIdAndTell(SettingsScreen& screen) {
    if (engine::host::Host* host = SdkHost::Current().host) (void)host->Clipboard().Set(SettingsPlayerId());
    (void)TextTooltip::Show(SettingsKeyCopy(SettingsScreen::IdCopied), screen.idBlock.Get());
}

}  // namespace

// ---- PromoCodeMessages ----

StaticKeyClass PromoCodeMessages::KeyClass() {
    // Pairs each key's name with its static object for the reflection entry. A new message needs a
    // line here and a case in Of.
    StaticKeyClass type;
    type.name = "PromoCodeMessages";
    type.fields = {StaticKeyField::Key("Success", Success),
                   StaticKeyField::Key("NotFound", NotFound),
                   StaticKeyField::Key("ConditionsNotMet", ConditionsNotMet),
                   StaticKeyField::Key("NoMoreActivations", NoMoreActivations),
                   StaticKeyField::Key("Overdue", Overdue),
                   StaticKeyField::Key("AlreadyClaimed", AlreadyClaimed)};
    return type;
}

// Maps a claim result to its message. NotFound leaves the switch by `break`, so it shares the last
// return with any value that has no case; without a default label a compiler can still warn when
// the enum grows. The result refers to a static key, which callers copy before handing it on.
const Lkey<>& PromoCodeMessages::Of(modules::ClaimPromoCodeResult result) {
    switch (result) {
        case modules::ClaimPromoCodeResult::Success: return Success;
        case modules::ClaimPromoCodeResult::ConditionsNotMet: return ConditionsNotMet;
        case modules::ClaimPromoCodeResult::NoMoreActivations: return NoMoreActivations;
        case modules::ClaimPromoCodeResult::Overdue: return Overdue;
        case modules::ClaimPromoCodeResult::AlreadyClaimed: return AlreadyClaimed;
        case modules::ClaimPromoCodeResult::NotFound: break;
    }
    return NotFound;
}

// ---- SettingsScreen ----

bool SettingsScreen::IsOpen() const { return !shouldClose && !IsCompleted(); }

// A replaceable slot: it starts out calling Initialization::ReInitializeAsync, and since a mutable
// reference is returned, a caller can put another function in its place. The argument is the
// reason for starting over, such as "delete_account".
std::function<korv::Task<void>(const std::string&)>& SettingsReInitialize() {
    static std::function<korv::Task<void>(const std::string&)> slot = [](const std::string& reason) {
        return Initialization::ReInitializeAsync(reason);
    };
    return slot;
}

StaticKeyClass SettingsScreen::KeyClass() {
    StaticKeyClass type;
    type.name = "SettingsScreen";
    type.fields = {StaticKeyField::Key("YourId", YourId), StaticKeyField::Key("IdCopied", IdCopied),
                   StaticKeyField::Key("FriendInviteLimitHeader", FriendInviteLimitHeader),
                   StaticKeyField::Key("FriendInviteLimitMessage", FriendInviteLimitMessage)};
    return type;
}

GUIPromise<SettingsScreen> SettingsScreen::Show(bool newsPage) {
    // The tab is chosen through SetSelected and not by setting a field, so opening on the news tab
    // also binds the rows and sends the event. FirstRefresh reads the chosen tab for the news
    // mark.
    return ShowRaw<SettingsScreen>([newsPage](SettingsScreen& screen) { screen.SetSelected(newsPage ? kNewsTab : kSettingsTab); });
}

void SettingsScreen::OnCreated() {
    // The handlers below capture `this`, so their subscriptions and listeners are kept in members
    // of the screen.
    UIScreen<>::OnCreated();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (Tab* tab = tabs[i].Get()) {
            // The index in `tabs` is the tab's number, the same that SetSelected compares with
            // kNewsTab and kSocialTab, so the authored order has to match those constants.
            subscriptions_.push_back(tab->selectCode.Subscribe([this, i](Tab*) { SetSelected(static_cast<std::int32_t>(i)); }));
        }
    }
    // Takes the handler as a pointer to member, so all five switches share one null check and one
    // way of subscribing.
    const auto bindSwitch = [this](const engine::core::ObjectRef<CheckButton>& ref, void (SettingsScreen::*action)(bool)) {
        if (CheckButton* check = ref.Get()) {
            subscriptions_.push_back(check->manualValueChanged.Subscribe([this, action](bool value) { (this->*action)(value); }));
        }
    };
    bindSwitch(music, &SettingsScreen::ToggleMusic);
    bindSwitch(sound, &SettingsScreen::ToggleSound);
    bindSwitch(vibration, &SettingsScreen::ToggleVibration);
    bindSwitch(cashConfirm, &SettingsScreen::ToggleCashConfirm);
    bindSwitch(pushNotifications, &SettingsScreen::TogglePushNotifications);
    if (engine::ui::TextInput* field = promoCode.Get()) {
        controlSubscriptions_.push_back(field->changed.Subscribe([this](const std::string&) { UpdatePromocode(); }));
    }
    if (engine::ui::Button* apply = applyPromoCodeButton.Get()) applyClick_.Listen(&apply->Owner(), [this] { ApplyPromocode(); });
    copyClick_.Listen(copyIdButton, [this] { CopyId(); });
    helpClick_.Listen(helpButton, [this] { HelpClick(); });
    facebookClick_.Listen(facebookButton, [this] { FacebookLogin(); });
    tosClick_.Listen(tosButton, [this] { ShowTosScreenWithDecline(); });
    privacyClick_.Listen(privacyButton, [this] { OpenPrivacyPolicy(); });
    resetClick_.Listen(resetProfileButton, [this] { DoResetProfile(); });
    localeClick_.Listen(buttonLocale, [this] { ChangeLocale(); });
    signInClick_.Listen(buttonSignIn, [this] { OnSignInButtonClick(); });
    deleteClick_.Listen(buttonDeleteAccount, [this] { DeleteAccountClick(); });
    hubClick_.Listen(gotoHubButton, [this] { GoToHubPressed(); });
    inviteClick_.Listen(buttonInvite, [this] { OpenInvites(); });
    // The service widget and the button inside it are both optional, and the click is bound only
    // when both are there.
    if (PlayServiceButton* service = gameCenter.Get()) {
        if (engine::ui::Button* b = service->button.Get()) gameCenterClick_.Listen(&b->Owner(), [this] { ActivateGameCenter(); });
    }
    if (PlayServiceButton* service = playGames.Get()) {
        if (engine::ui::Button* b = service->button.Get()) playGamesClick_.Listen(&b->Owner(), [this] { ActivateGooglePlayGames(); });
    }
}

void SettingsScreen::SetSelected(std::int32_t tab) {
    // Stored for FirstRefresh, which must not bring the news mark back when the screen opens on
    // the news tab.
    selected_ = tab;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (Tab* t = tabs[i].Get()) t->SetSelected(static_cast<std::int32_t>(i) == tab);
    }
    if (tab == kNewsTab) {
        // The order counts: this fills newNews_, which the step started next goes through at the
        // end of the frame.
        RefreshNews();
        StartKnownNewsStep();
        // The mark goes as soon as the tab opens, while the items become known one by one as their
        // rows come into view.
        ShowPart(newsExcMark, false);
        auto request = std::make_shared<Status::SendEvent>();
        request->action = "WindowsOpened";
        request->detail = kNewsEvent;
        korv::RequestClientExtensions::Run(*request);
    } else if (tab == kSocialTab) {
        RefreshSocialLinks();
    }
}

void SettingsScreen::FirstRefresh() {
    // In this build the language and sign-in buttons give way to the delete button; in others it
    // is the reverse.
    const bool partner = korv::BuildVersion::Chinese;
    ShowPart(buttonLocale, !partner);
    ShowPart(buttonSignIn, !partner);
    ShowPart(buttonDeleteAccount, partner);
    // One test drives two controls in opposite directions: an iPhone shows the vibration switch
    // and hides the promo codes, any other platform does the opposite.
    const bool iPhone = UserDeviceInfo::Facts().platform == DevicePlatform::IPhone;
    ShowPart(promoCodes, !iPhone);
    if (CheckButton* check = vibration.Get()) check->Owner().SetActive(iPhone);
    if (PlayServiceButton* service = gameCenter.Get()) {
        // The button's state is refreshed only when the service is on offer; otherwise the whole
        // widget is hidden.
        const bool offered = SocialLogin::Apple().IsAvailable();
        service->Owner().SetActive(offered);
        if (offered) service->Refresh(ProfileFlag::GameCenterEnabled);
    }
    if (PlayServiceButton* service = playGames.Get()) {
        const bool offered = SocialLogin::Google().IsAvailable();
        service->Owner().SetActive(offered);
        if (offered) service->Refresh(ProfileFlag::GooglePlayGamesEnabled);
    }
    const configs::InvitationData* invitations = configs::InvitationData::Instance();
    ShowPart(buttonInvite, invitations != nullptr && invitations->IsEnabledOnCurrentPlatform());
    ShowPart(gotoHubButton, AccountServices::Current().webShopAvailable());
    // Opened on the news tab, the mark is already hidden: the tab marks the news as seen.
    ShowPart(newsExcMark, selected_ != kNewsTab && HasNewNews());
    // IsDoubleBonusActive takes this as an argument, but only its yes or no is used here.
    korv::Timestamp doubleEnds;
    ShowPart(friendInviteDoubleBonus, InviteFriendScreen::IsDoubleBonusActive(doubleEnds));
    ShowPart(supportExcMark, OptionalPlugin<Helpshift>::Instance().HasNewConversations());
    ShowPart(loginExcMark, SocialLoginScreen::ShouldShowLogInIndication());
    if (LText* label = clientVersion.Get()) {
        label->SetText(std::make_shared<korv::localization::Lprimitive>(korv::BuildVersion::fullVersion));
    }
    UIScreen<>::FirstRefresh();
}

void SettingsScreen::Refresh() {
    UIScreen<>::Refresh();
    // The id is passed as the argument of the YourId key, so the label keeps a localised text and
    // not a finished string.
    if (LText* label = idText.Get()) label->SetText(YourId[std::make_shared<korv::localization::Lprimitive>(SettingsPlayerId())]);
    if (LText* label = langText.Get()) {
        // With no current locale the label keeps the text it had.
        if (const std::shared_ptr<korv::localization::Locale> locale = korv::localization::Locale::current()) {
            label->SetText(std::make_shared<Lkey<>>(locale->key));
        }
    }
    const auto show = [](const engine::core::ObjectRef<CheckButton>& ref, bool value) {
        if (CheckButton* check = ref.Get()) check->SetValue(value);
    };
    // Music, sound, vibration and push notifications are stored as "disabled" flags, so a profile
    // with no flag set shows them on. The cash confirmation is stored the other way round and
    // shows off.
    show(music, !SettingsFlag(ProfileFlag::MusicDisabled));
    show(sound, !SettingsFlag(ProfileFlag::SoundDisabled));
    show(vibration, !SettingsFlag(ProfileFlag::VibrationDisabled));
    show(cashConfirm, SettingsFlag(ProfileFlag::CashSpendConfirmEnabled));
    show(pushNotifications, !SettingsFlag(ProfileFlag::PushNotificationsDisabled));
    // The apply button depends on the text field and not on the profile, so it is brought up to
    // date separately.
    UpdatePromocode();
}

void SettingsScreen::ToggleMusic(bool enabled) {
    if (!IsOpen()) return;
    RunLogged(ToggleAudioFlow(ProfileFlag::MusicDisabled, enabled, static_cast<std::int32_t>(MainAudio::VolumeControl::Music)));
}

void SettingsScreen::ToggleSound(bool enabled) {
    if (!IsOpen()) return;
    RunLogged(ToggleAudioFlow(ProfileFlag::SoundDisabled, enabled, static_cast<std::int32_t>(MainAudio::VolumeControl::Sound)));
}

// Stores the flag first and changes the audio second: if the request throws, the volume stays as
// it was, and the lock is still released. Switching music off passes `enabled` false and so stores
// MusicDisabled as true. `control` carries a MainAudio::VolumeControl as an integer and is cast
// back here. Nothing after the wait touches the screen.
korv::Task<void> SettingsScreen::ToggleAudioFlow(ProfileFlag flag, bool enabled, std::int32_t control) {
    SettingsLock lock;
    auto request = SettingsFlagRequest(flag, !enabled);
    co_await korv::RequestClientExtensions::GetAwaiter(*request);
    if (MainAudio* audio = MainAudio::Instance()) audio->SetAudioControl(enabled, static_cast<MainAudio::VolumeControl>(control));
}

void SettingsScreen::ToggleVibration(bool enabled) {
    if (!IsOpen()) return;
    RunLogged(ToggleVibrationFlow(enabled));
}

korv::Task<void> SettingsScreen::ToggleVibrationFlow(bool enabled) {
    // Held until the answer arrives, so the switch cannot be pressed again in the meantime.
    SettingsLock lock;
    auto request = SettingsFlagRequest(ProfileFlag::VibrationDisabled, !enabled);
    co_await korv::RequestClientExtensions::GetAwaiter(*request);
}

void SettingsScreen::ToggleCashConfirm(bool enabled) {
    if (!IsOpen()) return;
    // This flag says "enabled", so the switch's value goes in unchanged, unlike in the push
    // notification handler below.
    korv::RequestClientExtensions::Run(*SettingsFlagRequest(ProfileFlag::CashSpendConfirmEnabled, enabled));
}

void SettingsScreen::TogglePushNotifications(bool enabled) {
    if (!IsOpen()) return;
    korv::RequestClientExtensions::Run(*SettingsFlagRequest(ProfileFlag::PushNotificationsDisabled, !enabled));
}

void SettingsScreen::RefreshSocialLinks() {
    engine::ui::GridGroup* grid = socialGrid.Get();
    if (grid == nullptr) return;
    std::int32_t shown = 0;
    // Every link under the grid, hidden ones included, decides again whether it shows.
    for (engine::core::SceneObject* child : grid->Owner().Children()) {
        if (CommunityLinkButton* link = child->Get<CommunityLinkButton>()) link->RefreshVisible();
        // Counted after RefreshVisible, so a link that has just been shown or hidden is counted
        // correctly. A child without a link component counts too if it is active.
        if (child->ActiveSelf()) ++shown;
    }
    // Up to four entries use two columns; a fifth switches to three. So 4 entries make two rows of
    // 2, and 5 make a row of 3 and one of 2, with the cell width changed to match.
    const bool three = shown > 4;
    grid->columns = three ? 3 : 2;
    grid->cellSize.x = three ? socialGridElementWidth3 : socialGridElementWidth2;
    // The column count and the cell width were written straight into the fields, so the layout is
    // asked to rebuild.
    if (auto* rect = grid->Owner().Get<engine::ui::UiRect>()) engine::ui::Layout::MarkForRebuild(*rect);
}

void SettingsScreen::CopyId() {
    if (!IsOpen()) return;
    SettingsCopyIdAndTell(*this);
}

void SettingsScreen::GoToHubPressed() {
    if (!IsOpen()) return;
    RunLogged(GoToHubFlow());
}

korv::Task<void> SettingsScreen::GoToHubFlow() {
    SettingsCopyIdAndTell(*this);
    {
        // The block limits the lock to the one-second wait, during which the tooltip can be read.
        // It is released before the shop opens.
        SettingsLock lock;
        (void)co_await SettingsWait(*this, 1.0f);
    }
    AccountServices::Current().gotoShop();
}

void SettingsScreen::FacebookLogin() {
    if (!IsOpen()) return;
    // The screen closes before the login starts. The callback captures nothing from it and can run
    // long after it has gone; a failed login changes nothing.
    Close();
    OptionalPlugin<FaceBook>::Instance().LogIn([](bool success) {
        if (success) LogInSystem::UpdateAndReinitialize();
    });
}

void SettingsScreen::OnSignInButtonClick() {
    if (!IsOpen()) return;
    // Hidden on the press itself, whatever comes of the sign-in; the next FirstRefresh decides
    // about the mark afresh.
    ShowPart(loginExcMark, false);
    (void)SocialLoginScreen::Show();
}

void SettingsScreen::ActivateGooglePlayGames() {
    if (!IsOpen()) return;
    // The answer can come after the screen has gone, so the callback holds an object reference and
    // looks the screen up instead of capturing `this`.
    PlayServicesHelper::ActivateGooglePlayGames([self = engine::core::ObjectRef<SettingsScreen>(this)] {
        if (SettingsScreen* screen = self.Get()) screen->Refresh();
    });
}

void SettingsScreen::ActivateGameCenter() {
    if (!IsOpen()) return;
    OptionalPlugin<GameCenter>::Instance().ActivateGameCenter([self = engine::core::ObjectRef<SettingsScreen>(this)] {
        SettingsScreen* screen = self.Get();
        if (screen == nullptr) return;
        // Only this service's button is brought up to date here, not the whole screen as after the
        // Google Play Games activation.
        if (PlayServiceButton* service = screen->gameCenter.Get()) service->Refresh(ProfileFlag::GameCenterEnabled);
    });
}

void SettingsScreen::HelpClick() {
    if (!IsOpen()) return;
    ShowPart(supportExcMark, false);
    OptionalPlugin<Helpshift>::Instance().Show(std::nullopt, std::nullopt);
}

void SettingsScreen::ChangeLocale() {
    if (!IsOpen()) return;
    (void)LanguageSelectScreen::Show();
}

// Adds only the test for an open screen. DoOpenInvites itself is static and is also called from
// the home screen, where no settings screen needs to exist.
void SettingsScreen::OpenInvites() {
    if (!IsOpen()) return;
    DoOpenInvites();
}

void SettingsScreen::OpenUrl(const std::string& url) {
    if (MobileNative* native = MobileNative::instance()) native->OpenURL(url);
}

// ---- The promo code and the account actions ----

void SettingsScreen::UpdatePromocode() {
    // Runs on each change of the field, on Refresh and after a successful claim. The button can be
    // pressed only while the field holds text; spaces alone count as text, and a missing field
    // disables it.
    engine::ui::Button* apply = applyPromoCodeButton.Get();
    if (apply == nullptr) return;
    const engine::ui::TextInput* field = promoCode.Get();
    apply->interactable = field != nullptr && !field->text().empty();
}

void SettingsScreen::ApplyPromocode() {
    // One claim at a time: a second press before the answer sends nothing.
    if (!IsOpen() || claiming_) return;
    RunLogged(ApplyPromocodeFlow());
}

korv::Task<void> SettingsScreen::ApplyPromocodeFlow() {
    engine::ui::TextInput* field = promoCode.Get();
    if (field == nullptr) co_return;
    // Sets claiming_ and clears it on each way out, exceptions included. It goes through an object
    // reference because the screen may be destroyed before this coroutine ends. It is declared
    // before the lock and therefore destroyed after it, so the screen is unlocked before another
    // claim is allowed.
    struct Claiming {
        engine::core::ObjectRef<SettingsScreen> screen;
        explicit Claiming(SettingsScreen& s) : screen(&s) { s.claiming_ = true; }
        ~Claiming() {
            if (SettingsScreen* s = screen.Get()) s->claiming_ = false;
        }
    } claiming(*this);
    SettingsLock lock;
    auto request = std::make_shared<modules::Mailbox::ClaimPromoCode>();
    request->code = DeepLinkGiftCode(field->text());
    const std::shared_ptr<modules::Mailbox::ClaimPromoCodeResponse> response = co_await *request;
    // Without an answer nothing is shown and the typed code stays. The guard has cleared
    // claiming_, so the player can press again.
    if (!response) co_return;
    const std::shared_ptr<Lkey<>> message = SettingsKeyCopy(PromoCodeMessages::Of(response->result));
    // The screen may have gone while the answer was on its way.
    field = promoCode.Get();
    // A refused code leaves the text in the field for correcting, and the reason appears as a
    // tooltip at the field.
    if (response->result != modules::ClaimPromoCodeResult::Success) {
        (void)TextTooltip::Show(message, field != nullptr ? field->Owner().Get<engine::ui::UiRect>() : nullptr);
        co_return;
    }
    if (field != nullptr) field->SetText({});
    UpdatePromocode();
    // A code can succeed without giving any items; a plain message then takes the place of the
    // reward screen.
    if (response->rewards.empty()) {
        (void)MessageBoxPopup::Show(std::make_shared<MessageBoxPopupParams>(message, SettingsKeyCopy(GlobalKeys::Completed)));
    } else {
        (void)RewardScreen::Show(response->rewards, message, nullptr, RewardAnimation::Box);
    }
}

void SettingsScreen::DeleteAccountClick() {
    if (!IsOpen()) return;
    RunLogged(DeleteAccountFlow());
}

korv::Task<void> SettingsScreen::DeleteAccountFlow() {
    auto p = std::make_shared<MessageBoxPopupParams>(SettingsKeyCopy(SocialLoginScreen::DeleteAccountMessageBox1),
                                                     SettingsKeyCopy(SocialLoginScreen::DeleteAccountHeader));
    // The button roles are swapped: ok keeps the account and cancel deletes it. With a default
    // result of true, the flow goes on only after an explicit press on the delete button.
    p->ok = SettingsKeyCopy(GlobalKeys::Cancel);
    p->cancel = SettingsKeyCopy(SocialLoginScreen::DeleteButton);
    p->defaultResult = true;
    MessageBoxPopup* box = co_await MessageBoxPopup::Show(p).ShowTask();
    if (box == nullptr) co_return;
    // True: "Отмена", or the box closed any other way.
    if (co_await *box) co_return;
    if (korv::BuildVersion::Chinese) {
        // In this build a further check has to pass first. If it is refused, the flow ends before
        // either deletion call is made.
        if (!co_await ChineseRequirements::Instance().CheckDeleteUserAccount()) co_return;
        ChineseRequirements::Instance().DeleteUserAccount();
    }
    auto request = std::make_shared<Status::DeleteUserAccount>();
    co_await korv::RequestClientExtensions::GetAwaiter(*request);
    // Reached only once the request has been answered; if it throws, the game is not started over
    // and RunLogged gets the failure.
    co_await SettingsReInitialize()("delete_account");
}

void SettingsScreen::ShowTosScreenWithDecline() {
    if (!IsOpen()) return;
    RunLogged(TosDeclineFlow());
}

korv::Task<void> SettingsScreen::TosDeclineFlow() {
    TosScreen* tos = co_await TosScreen::Show(true).ShowTask();
    if (tos == nullptr) co_return;
    // False from the terms screen ends the flow with nothing changed; true leads on to the
    // warning.
    if (!co_await *tos) co_return;
    auto p = std::make_shared<MessageBoxPopupParams>(SettingsKeyCopy(TosScreen::MustAcceptTos), SettingsKeyCopy(GlobalKeys::Warning));
    p->ok = SettingsKeyCopy(TosScreen::Accept);
    p->cancel = SettingsKeyCopy(TosScreen::Decline);
    MessageBoxPopup* box = co_await MessageBoxPopup::Show(p).ShowTask();
    // A warning that does not open asks nothing: the terms stay as they were.
    if (box == nullptr) co_return;
    // Here ok is Accept, so true means the player has thought better of it and nothing is sent.
    if (co_await *box) co_return;
    auto request = std::make_shared<Status::AcceptTos>();
    // Declining goes through the same request as accepting, with 0 as the version.
    request->version = 0;
    co_await korv::RequestClientExtensions::GetAwaiter(*request);
    if (korv::BuildVersion::Chinese) {
        // No return follows, so the lines below still run if the process does not end at once.
        if (MobileNative* native = MobileNative::instance()) native->QuitApplication();
    }
    co_await SettingsReInitialize()("tos_decline");
}

void SettingsScreen::OpenPrivacyPolicy() {
    if (!IsOpen()) return;
    if (korv::BuildVersion::Chinese) {
        // The terms screen takes the place of an outside page in this build, with the same decline
        // flow behind it as the terms button.
        ShowTosScreenWithDecline();
        return;
    }
    const std::shared_ptr<korv::localization::Locale> locale = korv::localization::Locale::current();
    // Without a current locale the language code is passed as an empty string.
    const std::string address = PrivacyPolicyAddress(TosScreen::Documents(), false, locale ? locale->isoCode : std::string());
    // With no address there is nothing to open, so the press ends in a log entry.
    if (address.empty()) {
        korv::Logger::Current().LogWarning("[SettingsScreen] No privacy policy address is set");
        return;
    }
    OpenUrl(address);
}

void SettingsScreen::DoResetProfile() {
    if (!IsOpen()) return;
    RunLogged(ResetProfileFlow());
}

korv::Task<void> SettingsScreen::ResetProfileFlow() {
    auto request = std::make_shared<Cheat::ResetProfile>();
    co_await korv::RequestClientExtensions::GetAwaiter(*request);
    // Started as a task of its own and not awaited, unlike in the delete and decline flows, so
    // this flow ends here and a failure while starting over is logged separately.
    RunLogged(SettingsReInitialize()("profile_reset"));
}

void RegisterSettingsScreenTypes(engine::content::ContentTypes& types) {
    types.Component<SettingsScreen>("SettingsScreen");
}

}  // namespace tamrows::client
