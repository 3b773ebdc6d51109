/*
 * Checks the sign-in screen, its two-step account deletion, the log-in indication and the play
 * service button. The fixture installs test sign-in plugins, a recording support chat and a
 * recording restart, so a click can be followed to its effects. Device platform, plugin registry,
 * log-in system and opening times are process-wide state, which the constructor sets up and the
 * destructor resets. Tests set the platform and sign-in state first, then call Open, then click
 * and advance frames.
 */
#include "client/account/social_login_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/account/log_in_system.h"
#include "client/account/social_login.h"
#include "client/account/tests/support/test_sign_in_plugins.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/kernel_stores.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "engine/ui/controls.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/localization/lstring_values.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

// Records the support chat's openings.
class RecordingSupportChat final : public Helpshift {
public:
    static std::string ClassName() { return "RecordingSupportChat"; }
    // An absent argument is stored as a marker, so it can be told apart from an empty string.
    void Show(const std::optional<std::string>& prefill, const std::optional<std::string>& tag) override {
        shown.push_back({prefill.value_or("<none>"), tag.value_or("<none>")});
    }
    std::vector<std::pair<std::string, std::string>> shown;
};

class SocialLoginScreenTest : public PopupTest {
protected:
    SocialLoginScreenTest() {
        // The registry is emptied before the plugins are installed, since doing it afterwards
        // could drop them. It also removes what an earlier test may have left.
        OptionalPluginBase::ResetRegistry();
        apple = &TestSignInWithApple::Install();
        // The second value is a recognisable token. The successful sign-in test searches the log
        // for it.
        facebook = &TestFaceBook::Install("fb-user", "fb-secret-token");
        google = &TestGoogleSignIn::Install("google-user");
        chat = &OptionalPlugin<Helpshift>::RegisterImplementation<RecordingSupportChat>();
        UserDeviceInfo::SetPlatform(platform);
        LogInSystem::Reset();
        // Replaces the restart with a recorder of its reason, so tests can tell whether and when
        // one was requested. It is assigned after Reset, so that Reset cannot discard it.
        LogInSystem::ReInitializeSlot() = [this](const std::string& reason) { restarts.push_back(reason); };
        korv::Logger::SetCurrent(logger);
        // Tests change extra later and expect the screen to notice, so the profile has to work
        // with this very object and not with a snapshot of it.
        profile.Add(extra);
        // A recorded opening from an earlier test would suppress the log-in indication here.
        LastScreenOpenTimer::Instance().clear();
        InstallWidgetGuiServices(GuiServices::Current());
        screen = &Screen<SocialLoginScreen>("SocialLogin", [this](SocialLoginScreen& s, engine::core::SceneObject& o) {
            s.deletionGroup = &Part("Deletion", o);
            s.saveAndGetRewardBlock = &Part("Reward", o);
            // The amount is placed under the reward block, so the block must be assigned before
            // this line reads it back.
            s.rewardAmount = &Part("Amount", *s.saveAndGetRewardBlock.Get()).Add<LText>();
            s.saveHeader = &Part("Header", o).Add<LText>();
            const struct {
                const char* name;
                AuthPlatform type;
            } kinds[] = {{"Facebook", AuthPlatform::Facebook}, {"Apple", AuthPlatform::Gamecenter}, {"Google", AuthPlatform::Googleplay}};
            for (const auto& kind : kinds) {
                engine::core::SceneObject& object = Part(kind.name, o);
                auto& button = AddRead<SocialLoginButton>(object);
                button.type = kind.type;
                // The kind a scene's button finds when it is created from its authored type.
                button.login = SocialLogin::GetByType(kind.type);
                auto& caption = Part("Caption", object).Add<LText>();
                // The caption starts as the plain name. Signed-out buttons are expected to read
                // that name, and a signed-in one the connected text.
                caption.SetText(std::make_shared<korv::localization::Lprimitive>(std::string(kind.name)));
                button.text = &caption;
                s.buttons.emplace_back(&button);
            }
        });
        box = &world.LoadedScreen<MessageBoxPopup>("Box");
        box->header = &Part("Header", box->Owner()).Add<LText>();
        box->text = &Part("Text", box->Owner()).Add<LText>();
        box->okText = &Part("Ok", box->Owner()).Add<LText>();
        box->cancelText = &Part("Cancel", box->Owner()).Add<LText>();
    }
    // Undoes the global setup so that later tests do not meet this fixture's plugins, platform or
    // opening times. The Apple plugin is cleared through its own Install in addition to the
    // registry reset.
    ~SocialLoginScreenTest() override {
        OptionalPluginBase::ResetRegistry();
        SignInWithApple::Install(nullptr);
        UserDeviceInfo::SetPlatform(nullptr);
        LogInSystem::Reset();
        LastScreenOpenTimer::Instance().clear();
    }
    engine::core::SceneObject& Part(const std::string& name, engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = world.gui.Object(name, &parent);
        object.Add<engine::ui::UiRect>();
        return object;
    }
    // Throws when no button has the type, which GoogleTest reports as a failure, so callers may
    // use the reference without a check. Hidden buttons are found too.
    SocialLoginButton& ButtonOf(AuthPlatform type) {
        for (auto& ref : screen->buttons) {
            if (ref.Get()->type == type) return *ref.Get();
        }
        throw std::logic_error("no button");
    }
    // Falls back to the raw text when the label's value has no key. Thanks to that, one helper can
    // compare both localized captions and the plain names set in the fixture.
    static std::string KeyOf(const LText* label) {
        if (label == nullptr) return "(no label)";
        const korv::localization::LStringPtr& shown = label->locale();
        const korv::localization::ILkey* key = shown ? shown->keySource() : nullptr;
        return key != nullptr ? key->debugValue() : label->RawText();
    }
    // The result of Show is dropped because the tests look at the screen itself. Frames must pass
    // before the screen is expected on top.
    void Open() {
        (void)SocialLoginScreen::Show();
        world.Frames(30);
        ASSERT_EQ(world.controller->GetTopScreen<SocialLoginScreen>(), screen);
    }
    bool BoxOpen() const { return world.controller->GetTopScreen<MessageBoxPopup>() == box; }
    // Lists the actions of the sent status events in sending order. Requests of other types are
    // skipped, and an event without an action appears as an empty string.
    std::vector<std::string> Events() const {
        std::vector<std::string> actions;
        for (const auto& request : sender->sent) {
            if (auto* event = dynamic_cast<Status::SendEvent*>(request.get())) actions.push_back(event->action.value_or(""));
        }
        return actions;
    }

    // UserDeviceInfo is given this same object. Tests edit its facts and pass it in again before
    // they open the screen.
    std::shared_ptr<FakeDevicePlatform> platform = std::make_shared<FakeDevicePlatform>();
    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    ProfileExtra extra;
    TestSignInWithApple* apple = nullptr;
    TestFaceBook* facebook = nullptr;
    TestGoogleSignIn* google = nullptr;
    RecordingSupportChat* chat = nullptr;
    std::vector<std::string> restarts;
    SocialLoginScreen* screen = nullptr;
    MessageBoxPopup* box = nullptr;
};

// With nobody signed in, Android offers Facebook and Google, and iPhone offers Facebook and Apple.
// Once one kind is signed in, its button alone remains. The header follows any sign-in: in the
// Google case it says that progress is saved, although the hidden Facebook button keeps its plain
// caption and stays clickable. Deletion is offered in the iPhone case.
TEST_F(SocialLoginScreenTest, ButtonsAndHeaderFollowThePlatformAndTheSignedInKind) {
    const struct {
        const char* name;
        DevicePlatform device;
        bool facebookIn, googleIn;
        // Shown: Facebook, Apple, Google.
        bool shown[3];
        const char* facebookCaption;
        bool facebookClickable;
        const char* header;
        bool deletion;
    } cases[] = {
        {"Facebook signed in", DevicePlatform::Android, true, false, {true, false, false}, "Подключено", false, "Прогресс сохранен", false},
        {"nothing on Android", DevicePlatform::Android, false, false, {true, false, true}, "Facebook", true,
         "Для сохранения необходимо авторизироваться", false},
        {"Google signed in", DevicePlatform::Android, false, true, {false, false, true}, "Facebook", true, "Прогресс сохранен", false},
        {"nothing on iPhone", DevicePlatform::IPhone, false, false, {true, true, false}, "Facebook", true,
         "Для сохранения необходимо авторизироваться", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform->facts.platform = c.device;
        UserDeviceInfo::SetPlatform(platform);
        facebook->signedIn = c.facebookIn;
        google->signedIn = c.googleIn;
        // State is set before opening, since the checks describe the buttons as they stand on a
        // freshly opened screen.
        Open();
        const AuthPlatform order[] = {AuthPlatform::Facebook, AuthPlatform::Gamecenter, AuthPlatform::Googleplay};
        // The order array matches the columns of shown: Facebook, Apple, Google.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(ButtonOf(order[i]).Owner().ActiveSelf(), c.shown[i]) << i;
        SocialLoginButton& fb = ButtonOf(AuthPlatform::Facebook);
        EXPECT_EQ(KeyOf(fb.text.Get()), c.facebookCaption);
        EXPECT_EQ(fb.interactable, c.facebookClickable);
        EXPECT_EQ(KeyOf(screen->saveHeader.Get()), c.header);
        EXPECT_EQ(screen->deletionGroup.Get()->ActiveSelf(), c.deletion);
        EXPECT_TRUE(screen->saveAndGetRewardBlock.Get()->ActiveSelf()) << "the log-in award is not collected";
        // The same screen object serves the next case, so it is closed and given frames before
        // Open runs again.
        screen->Close();
        world.Frames(30);
    }
}

TEST_F(SocialLoginScreenTest, ASignedInButtonIgnoresItsClick) {
    facebook->signedIn = true;
    Open();
    // Discards calls made while the screen was opening, so the check below concerns the click
    // alone.
    facebook->calls.clear();
    ButtonOf(AuthPlatform::Facebook).Click();
    world.Frames(30);
    EXPECT_TRUE(facebook->calls.empty());
    EXPECT_TRUE(screen->visible()) << "the screen stays open";
}

// The order matters: the screen closes, the thank-you box appears, and the restart is requested
// after the box is answered. Checking restarts both before and after CloseOk pins that down.
TEST_F(SocialLoginScreenTest, ASuccessfulSignInThanksThenRestartsAndLogsNoToken) {
    platform->facts.platform = DevicePlatform::Android;
    UserDeviceInfo::SetPlatform(platform);
    Open();
    ButtonOf(AuthPlatform::Facebook).Click();
    world.Frames(30);
    EXPECT_FALSE(screen->visible()) << "the button closes its screen";
    ASSERT_TRUE(BoxOpen());
    EXPECT_EQ(KeyOf(box->text.Get()), "Ваш прогресс сохранен");
    EXPECT_EQ(KeyOf(box->header.Get()), "Поздравлем!");
    EXPECT_TRUE(restarts.empty()) << "the restart waits for the box";
    box->CloseOk();
    world.Frames(30);
    EXPECT_EQ(restarts, (std::vector<std::string>{"social_login"}));
    EXPECT_FALSE(logger->Contains("fb-secret-token"));
}

// A cancelled sign-in differs from a successful one in what follows the closing: no box and no
// restart.
TEST_F(SocialLoginScreenTest, ACancelledSignInClosesTheScreenAndDoesNothingMore) {
    facebook->cancel = true;
    Open();
    ButtonOf(AuthPlatform::Facebook).Click();
    world.Frames(30);
    EXPECT_FALSE(screen->visible());
    EXPECT_FALSE(BoxOpen());
    EXPECT_TRUE(restarts.empty());
}

// Both boxes swap the usual roles: the OK button carries the cancel caption and the cancel button
// starts the deletion. The harmless outcome thus sits on OK, and dismissing a box counts as
// declining. A request goes out only after the deletion button was pressed in both boxes.
TEST_F(SocialLoginScreenTest, DeletionNeedsTheDeleteButtonInBothBoxes) {
    enum Answer { kOk, kDelete, kDismiss };
    const struct {
        const char* name;
        std::vector<Answer> answers;
        bool sent;
    } cases[] = {
        {"OK in the first box", {kOk}, false},
        {"dismissing the first box", {kDismiss}, false},
        {"delete, then OK", {kDelete, kOk}, false},
        {"delete, then dismissing", {kDelete, kDismiss}, false},
        {"delete twice", {kDelete, kDelete}, true},
    };
    platform->facts.platform = DevicePlatform::IPhone;
    UserDeviceInfo::SetPlatform(platform);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests and chat openings from the previous case are dropped, so each case is judged on
        // its own.
        sender->sent.clear();
        chat->shown.clear();
        Open();
        screen->DeleteAccountClick();
        const char* texts[] = {"Вы действительно хотите удалить аккаунт?", "Ваш запрос будет отправлен в техподдержку"};
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            world.Frames(30);
            ASSERT_TRUE(BoxOpen()) << i;
            // Finding the text at position 0 is a prefix test: the box may continue after the
            // expected words. Index i selects the first or the second box's wording.
            EXPECT_EQ(KeyOf(box->text.Get()).rfind(texts[i], 0), 0u) << KeyOf(box->text.Get());
            EXPECT_EQ(KeyOf(box->okText.Get()), "Отмена");
            EXPECT_EQ(KeyOf(box->cancelText.Get()), "Начать удаление");
            if (c.answers[i] == kOk) box->CloseOk();
            // Deleting is the cancel button here, so kDelete maps to CloseCancel.
            if (c.answers[i] == kDelete) box->CloseCancel();
            if (c.answers[i] == kDismiss) box->Close();
        }
        world.Frames(30);
        EXPECT_FALSE(BoxOpen()) << "no further box";
        // A confirmed deletion has two effects, a status event and a support chat opened with a
        // prefilled message and a tag. A declined one must have neither.
        if (c.sent) {
            EXPECT_EQ(Events(), (std::vector<std::string>{"ProfileResetRequestSend"}));
            EXPECT_EQ(chat->shown, (std::vector<std::pair<std::string, std::string>>{
                                       {"Хочу удалить мой аккаунт (текст сообщения в саппорт)", "tmwt: req: delete acc (auto)"}}));
        } else {
            EXPECT_TRUE(Events().empty());
            EXPECT_TRUE(chat->shown.empty());
        }
        screen->Close();
        world.Frames(30);
    }
}

// Three conditions must hold together. Levels 5 and 6 sit on either side of the threshold, a
// collected award suppresses the indication even at level 10, and an opening one hour ago is too
// recent while one two days ago is not.
TEST_F(SocialLoginScreenTest, TheIndicationWantsLevelSixNoAwardAndADaySinceTheLastOpening) {
    const korv::Timestamp now = korv::Timestamp::Now();
    const struct {
        const char* name;
        std::int32_t level;
        bool collected;
        std::optional<korv::Timestamp> opened;
        bool shown;
    } cases[] = {
        {"never opened at level 6", 6, false, std::nullopt, true},
        {"level 5", 5, false, std::nullopt, false},
        {"award collected", 10, true, std::nullopt, false},
        {"opened an hour ago", 10, false, now - korv::Duration::Hours(1), false},
        {"opened two days ago", 10, false, now - korv::Duration::Days(2), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        profile.inventory.level = c.level;
        extra.oneTimeAwards.Set(static_cast<std::int32_t>(OneTimeAward::LogIn), c.collected);
        // Cleared in each case, so that a case without a time really means never opened and does
        // not inherit the previous entry.
        LastScreenOpenTimer::Instance().clear();
        if (c.opened) LastScreenOpenTimer::Set(SocialLoginScreen::kOpenTimerKey, *c.opened);
        EXPECT_EQ(SocialLoginScreen::ShouldShowLogInIndication(), c.shown);
    }
    // Level 10, no award and no recorded opening would give a shown indication. The false result
    // after Open therefore comes from the time that opening stores.
    LastScreenOpenTimer::Instance().clear();
    profile.inventory.level = 10;
    extra.oneTimeAwards.Set(static_cast<std::int32_t>(OneTimeAward::LogIn), false);
    Open();
    EXPECT_FALSE(SocialLoginScreen::ShouldShowLogInIndication()) << "opening the screen records its time";
}

// This button is built directly on the canvas, outside the sign-in screen. A set flag gives the
// connected caption and disables the button; a cleared flag offers to connect and enables it
// again.
TEST_F(SocialLoginScreenTest, PlayServiceButtonFollowsItsProfileFlag) {
    engine::core::SceneObject& object = Part("PlayService", canvas);
    auto& service = object.Add<PlayServiceButton>();
    service.text = &Part("Caption", object).Add<LText>();
    service.button = &object.Add<engine::ui::Button>();
    for (const bool set : {true, false}) {
        extra.SetFlag(ProfileFlag::GameCenterEnabled, set);
        // Refresh follows the flag change because it brings the caption and the button in line
        // with the flag's current value.
        service.Refresh(ProfileFlag::GameCenterEnabled);
        EXPECT_EQ(KeyOf(service.text.Get()), set ? "Подключено" : "Подключить");
        EXPECT_EQ(service.button.Get()->interactable, !set);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
