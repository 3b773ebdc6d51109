/*
 * Lets the player link the game to a social platform, shows the one-time award for doing so, and
 * takes account deletion requests. On each refresh the screen has its buttons update themselves
 * first and derives its own header from the outcome. A click on a button starts the platform's
 * sign-in, and a success travels back through the button's callback to the screen, which shows a
 * thanks box and then reinitialises the client. The profile's LogIn award flag and the stored time
 * of the last opening decide whether the screen advertises itself elsewhere.
 */
#include "client/account/social_login_screen.h"

#include <memory>
#include <optional>
#include <string>

#include "client/account/log_in_system.h"
#include "client/account/social_login.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/kernel/kernel_stores.h"
#include "client/kernel/user_device_info.h"
#include "client/widgets/one_purchase.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "client/sdk/plugins/plugin_types.h"
#include "engine/content/content_types.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lstring_values.h"
#include "shared/runtime/build_version.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

using korv::localization::Lkey;
using korv::localization::StaticKeyClass;
using korv::localization::StaticKeyField;

// Labels and message boxes take keys by shared pointer while the keys here are static members, so
// each use gets its own heap copy and no shared pointer ever owns a static.
std::shared_ptr<Lkey<>> SocialLoginKeyCopy(const Lkey<>& key) { return std::make_shared<Lkey<>>(key); }

bool SocialLoginAwardCollected() {
    return korv::Module<ProfileExtra>::InstanceReadonly().OneTimeAwardCollected(OneTimeAward::LogIn);
}

// One deletion box: true only when the player pressed "Начать удаление" (its cancel button); the
// OK button reads "Отмена" and every other way of closing gives the default, true.
korv::Task<bool> SocialLoginDeletionConfirmed(const Lkey<>& text) {
    auto p = std::make_shared<MessageBoxPopupParams>(SocialLoginKeyCopy(text), SocialLoginKeyCopy(SocialLoginScreen::DeleteAccountHeader));
    p->ok = SocialLoginKeyCopy(GlobalKeys::Cancel);
    p->cancel = SocialLoginKeyCopy(SocialLoginScreen::DeleteButton);
    // The result is inverted below, so this has to stay true: with false, closing the box without
    // a choice would count as consent to the deletion.
    p->defaultResult = true;
    MessageBoxPopup* box = co_await MessageBoxPopup::Show(p).ShowTask();
    // Without a box nobody was asked, which counts as a refusal.
    if (box == nullptr) co_return false;
    const bool okOrDismissed = co_await *box;
    co_return !okOrDismissed;
}

}  // namespace

// ---- SocialLoginButton ----

StaticKeyClass SocialLoginButton::KeyClass() {
    StaticKeyClass type;
    type.name = "SocialLoginButton";
    type.fields = {StaticKeyField::Key("Connected", Connected)};
    return type;
}

void SocialLoginButton::OnCreated() {
    engine::ui::Button::OnCreated();
    login = SocialLogin::GetByType(type);
}

bool SocialLoginButton::Refresh() {
    // Repeats the lookup from OnCreated in case it found nothing then; while it still finds
    // nothing, the button stays hidden.
    if (login == nullptr) login = SocialLogin::GetByType(type);
    const bool signedIn = login != nullptr && login->IsLoggedIn();
    // Once some login is active the other platforms are no longer offered, so only a button whose
    // own platform is signed in remains visible.
    const bool offered = login != nullptr && login->IsAvailable() && SocialLogin::Active() == nullptr;
    Owner().SetActive(signedIn || offered);
    interactable = !signedIn;
    LText* caption = text.Get();
    // Has to run before the first SetText below. A capture on a later refresh could pick up
    // Connected as the base caption, and the button would then keep that text after a sign-out.
    if (!refreshed_) {
        refreshed_ = true;
        if (caption != nullptr) baseText = caption->locale();
    }
    if (caption != nullptr) {
        if (signedIn) {
            caption->SetText(SocialLoginKeyCopy(Connected));
        } else {
            caption->SetText(baseText);
        }
    }
    return signedIn;
}

void SocialLoginButton::OnPointerClick(engine::ui::PointerData& data) {
    if (data.button != engine::ui::PointerButton::Left || !IsInteractable()) return;
    engine::ui::Button::OnPointerClick(data);
    Click();
}

void SocialLoginButton::Click() {
    if (login == nullptr) login = SocialLogin::GetByType(type);
    // Click is public and can be called without a pointer event, so it checks the sign-in state
    // itself rather than relying on interactable.
    if (login == nullptr || login->IsLoggedIn()) return;
    if (closesScreen) {
        if (UIScreen<>* screen = FindInParents<UIScreen<>>(true)) screen->Close();
    }
    // The sign-in can end long after the click, when the button may be gone along with its closed
    // screen. The callback therefore holds an ObjectRef and checks it instead of capturing this. A
    // failed sign-in ends silently here.
    const engine::core::ObjectRef<SocialLoginButton> self(this);
    login->LogIn([self](bool success) {
        if (!success) return;
        SocialLoginButton* button = self.Get();
        if (button != nullptr && button->OnSuccessfulLogin) button->OnSuccessfulLogin(*button);
    });
}

// ---- PlayServiceButton ----

StaticKeyClass PlayServiceButton::KeyClass() {
    StaticKeyClass type;
    type.name = "PlayServiceButton";
    type.fields = {StaticKeyField::Key("Connected", Connected), StaticKeyField::Key("Connect", Connect)};
    return type;
}

// Goes by the stored profile flag alone, not by the platform's login state, so it needs another
// call after the flag changes. Either reference may be unset.
void PlayServiceButton::Refresh(ProfileFlag flag) {
    const bool connected = korv::Module<ProfileExtra>::InstanceReadonly().HasFlag(flag);
    if (LText* caption = text.Get()) caption->SetText(SocialLoginKeyCopy(connected ? Connected : Connect));
    if (engine::ui::Button* clickable = button.Get()) clickable->interactable = !connected;
}

// ---- SocialLoginScreen ----

StaticKeyClass SocialLoginScreen::KeyClass() {
    StaticKeyClass type;
    type.name = "SocialLoginScreen";
    // The list is kept by hand: a static key added to the class is missing from it until it gets
    // an entry here.
    type.fields = {StaticKeyField::Key("SignInText", SignInText),
                   StaticKeyField::Key("SignInHeader", SignInHeader),
                   StaticKeyField::Key("DeleteAccountHeader", DeleteAccountHeader),
                   StaticKeyField::Key("DeleteAccountMessageBox1", DeleteAccountMessageBox1),
                   StaticKeyField::Key("DeleteAccountMessageBox2", DeleteAccountMessageBox2),
                   StaticKeyField::Key("DeleteButton", DeleteButton),
                   StaticKeyField::Key("DeleteSupportPrefill", DeleteSupportPrefill),
                   StaticKeyField::Key("Message", Message),
                   StaticKeyField::Key("MessageSaved", MessageSaved),
                   StaticKeyField::Key("RewardText", RewardText)};
    return type;
}

GUIPromise<SocialLoginScreen> SocialLoginScreen::Show() { return ShowRaw<SocialLoginScreen>(); }

bool SocialLoginScreen::ShouldShowLogInIndication() {
    if (SocialLoginAwardCollected()) return false;
    if (korv::Module<Inventory>::InstanceReadonly().level < 6) return false;
    const korv::Timestamp opened = LastScreenOpenTimer::Get(kOpenTimerKey);
    if (opened.IsNull()) return true;
    // The bound is inclusive: opened at 10:00, the indication stays off until 10:00 the next day
    // and is on from that very moment. FirstRefresh writes the time read here.
    return opened + korv::Duration::Days(1) <= korv::Timestamp::Now();
}

void SocialLoginScreen::OnCreated() {
    UIScreen<>::OnCreated();
    for (const engine::core::ObjectRef<SocialLoginButton>& ref : buttons) {
        if (SocialLoginButton* button = ref.Get()) {
            // Each button has a single callback slot, so this assignment replaces whatever was set
            // before. The screen is held by ObjectRef because a button closes it by default before
            // the sign-in starts.
            button->OnSuccessfulLogin = [self = engine::core::ObjectRef<SocialLoginScreen>(this)](SocialLoginButton& signedIn) {
                if (SocialLoginScreen* screen = self.Get()) screen->OnLogInSuccess(signedIn);
            };
        }
    }
    deleteClick_.Listen(deleteButton, [this] { DeleteAccountClick(); });
}

void SocialLoginScreen::FirstRefresh() {
    // Restarts the one-day wait that ShouldShowLogInIndication measures, whether or not the player
    // signs in.
    LastScreenOpenTimer::SetCurrent(kOpenTimerKey);
    if (engine::core::SceneObject* group = deletionGroup.Get()) {
        group->SetActive(UserDeviceInfo::Facts().platform == DevicePlatform::IPhone && !korv::BuildVersion::Chinese);
    }
    const bool collected = SocialLoginAwardCollected();
    if (engine::core::SceneObject* block = saveAndGetRewardBlock.Get()) block->SetActive(!collected);
    if (!collected) {
        // Remains 0, and is shown as 0, when there are no global configs or their award list is
        // too short to hold the LogIn entry.
        std::int32_t amount = 0;
        if (const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance()) {
            const std::size_t index = static_cast<std::size_t>(OneTimeAward::LogIn);
            if (index < global->oneTimeAwards.size()) {
                // The label has room for one number, so only the main stack's amount appears even
                // if the award holds several stacks.
                amount = ItemStackExtensions::GetMainStack(global->oneTimeAwards[index].awards).amount;
            }
        }
        if (LText* label = rewardAmount.Get()) label->SetText(std::make_shared<korv::localization::Lint>(amount));
    }
    UIScreen<>::FirstRefresh();
}

void SocialLoginScreen::Refresh() {
    UIScreen<>::Refresh();
    bool anySignedIn = false;
    bool anyShown = false;
    for (const engine::core::ObjectRef<SocialLoginButton>& ref : buttons) {
        SocialLoginButton* button = ref.Get();
        if (button == nullptr) continue;
        // The button's Refresh sets its active state, so it must come before the ActiveSelf check;
        // the other order would read the state of the previous refresh.
        if (button->Refresh()) anySignedIn = true;
        if (button->Owner().ActiveSelf()) anyShown = true;
    }
    if (LText* header = saveHeader.Get()) {
        // Example: of three buttons one is signed in and the other two are hidden, so both flags
        // are true and the header reads MessageSaved. With no button visible the header is hidden
        // too.
        header->SetText(SocialLoginKeyCopy(anySignedIn ? MessageSaved : Message));
        header->Owner().SetActive(anyShown);
    }
}

void SocialLoginScreen::OnLogInSuccess(SocialLoginButton& /*button*/) { RunLogged(OnLogInSuccessFlow()); }

korv::Task<void> SocialLoginScreen::OnLogInSuccessFlow() {
    auto p = std::make_shared<MessageBoxPopupParams>(SocialLoginKeyCopy(SignInText), SocialLoginKeyCopy(SignInHeader));
    // How the box is closed makes no difference, and if none could be shown the flow goes straight
    // on. The reinitialisation waits for the box so that the player can read it first.
    if (MessageBoxPopup* box = co_await MessageBoxPopup::Show(p).ShowTask()) co_await *box;
    LogInSystem::UpdateAndReinitialize();
}

void SocialLoginScreen::DeleteAccountClick() { RunLogged(DeleteAccountFlow()); }

korv::Task<void> SocialLoginScreen::DeleteAccountFlow() {
    // The second question is asked only after a yes to the first, and a refusal of either ends the
    // flow before anything is sent.
    if (!co_await SocialLoginDeletionConfirmed(DeleteAccountMessageBox1)) co_return;
    if (!co_await SocialLoginDeletionConfirmed(DeleteAccountMessageBox2)) co_return;
    // Nothing is deleted here: the event only reports the request, its outcome is not awaited, and
    // the support chat opens right after it.
    auto request = std::make_shared<Status::SendEvent>();
    request->action = kDeleteEvent;
    korv::RequestClientExtensions::Run(*request);
    // The locale's text; its source text when the locale has none.
    std::string prefill = DeleteSupportPrefill.ToString();
    if (prefill.empty()) prefill = DeleteSupportPrefill.placeholder();
    OptionalPlugin<Helpshift>::Instance().Show(prefill, std::string(kDeleteSupportTag));
}

void RegisterSocialLoginTypes(engine::content::ContentTypes& types) {
    // The names are spelled out as strings, so renaming a class leaves its registered name
    // unchanged.
    types.Component<SocialLoginScreen>("SocialLoginScreen");
    types.Component<SocialLoginButton>("SocialLoginButton");
    types.Component<PlayServiceButton>("PlayServiceButton");
}

}  // namespace tamrows::client
