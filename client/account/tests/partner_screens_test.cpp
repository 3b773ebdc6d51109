/*
 * Tests two account screens on a popup stage: an identity form that hands a name and an id number
 * to a replaceable compliance service, and a sign-in screen that closes once the sign-in succeeds.
 * Each fixture builds its screen from bare scene objects in the constructor and puts shared static
 * state back in the destructor. The tests click, type and click outside, then run frames so that
 * fades and pending work can finish before they check. Service and server answers come from the
 * test, which can therefore inspect a screen while a request is still open.
 */
#include "client/account/partner_screens.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/account/social_login.h"
#include "client/account/tests/support/test_sign_in_plugins.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "engine/host/host.h"
#include "engine/ui/controls.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/cheat.h"
#include "shared/profile/status.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client::testing {
namespace {

// The compliance service as the screen meets it: records each submission and keeps the screen
// it was given, answering nothing until the test does.
class RecordingRequirements final : public ChineseRequirements {
public:
    // The prefix tells the two entry points apart, so a test can see which one the mode of the
    // screen led to.
    void InputUserRealId(const std::string& name, const std::string& govId, IRealIdScreen& screen) override {
        submitted.push_back("pre-start " + name + " " + govId);
        last = &screen;
    }
    void ValidateAccount(const std::string& name, const std::string& realId, IRealIdScreen& screen) override {
        submitted.push_back("deletion " + name + " " + realId);
        last = &screen;
    }
    std::vector<std::string> submitted;
    // Not owned, and null until the first submission. A test calls ShowError through it to play
    // the service's late answer.
    IRealIdScreen* last = nullptr;
};

class PartnerScreensTest : public PopupTest {
protected:
    PartnerScreensTest() {
        korv::Logger::SetCurrent(logger);
        profile.Add(status);
        // Makes the stage's host the SDK's host, the same one whose clipboard the tests read back.
        SdkHost::Current().host = &world.gui.host();
        ChineseRequirements::SetInstance(requirements);
        realId = &Screen<ChinaRealIdScreen>("RealId", [this](ChinaRealIdScreen& s, engine::core::SceneObject& o) {
            s.userName = &Part("Name", o).Add<engine::ui::TextInput>();
            s.userRealId = &Part("Id", o).Add<engine::ui::TextInput>();
            s.description = &Part("Description", o).Add<LText>();
            s.error = &Part("Error", o).Add<LText>();
            engine::core::SceneObject& ok = Part("Ok", o);
            ok.Add<engine::ui::Button>();
            // Holds the scene object, not the button on it, which is why ClickOk looks the Button
            // up first.
            s.okButton = &ok;
        });
    }
    // The service, the SDK host and the debug flag are static, so they would otherwise carry over
    // into the next test. A null instance takes the recorder out.
    ~PartnerScreensTest() override {
        ChineseRequirements::SetInstance(nullptr);
        SdkHost::Current() = SdkHost();
        korv::BuildVersion::Debug = debug_;
    }
    engine::core::SceneObject& Part(const std::string& name, engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = world.gui.Object(name, &parent);
        object.Add<engine::ui::UiRect>();
        return object;
    }
    void OpenRealId(bool deletion) {
        (void)ChinaRealIdScreen::Show(deletion);
        // Gives the opening time to finish, so that a test starts from a settled screen on top.
        world.Frames(30);
        ASSERT_EQ(world.controller->GetTopScreen<ChinaRealIdScreen>(), realId);
    }
    void ClickOk() {
        // Fires the button's event directly, with no pointer input, so the click counts wherever
        // the button lies on the stage.
        realId->okButton.Get()->Get<engine::ui::Button>()->onClick.Invoke();
        world.Frames(2);
    }
    void Type(const std::string& name, const std::string& id) {
        realId->userName.Get()->SetText(name);
        realId->userRealId.Get()->SetText(id);
    }
    std::string Clipboard() { return world.gui.host().Clipboard().Get(); }
    std::size_t IdentityRequests() const {
        std::size_t count = 0;
        // The cast gives null for other message types, and the comparison adds 0 or 1, so
        // unrelated messages don't disturb the count.
        for (const auto& request : sender->sent) count += dynamic_cast<Cheat::ChineseGenerateFakeRidAndPassport*>(request.get()) != nullptr;
        return count;
    }
    // Gives the localization key behind a label, so the tests don't depend on a translation. A
    // label with no localized string, or with one that has no key, gives its raw text instead.
    static std::string KeyOf(const LText* label) {
        const korv::localization::LStringPtr& shown = label->locale();
        const korv::localization::ILkey* key = shown ? shown->keySource() : nullptr;
        return key != nullptr ? key->debugValue() : label->RawText();
    }

    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    std::shared_ptr<RecordingRequirements> requirements = std::make_shared<RecordingRequirements>();
    // The profile refers to this object, so setting cheater between clicks changes how the screen
    // treats the player from then on.
    Status status;
    ChinaRealIdScreen* realId = nullptr;

private:
    // Read while the fixture is built, before a test body can change the flag, so the destructor
    // can write the old value back.
    bool debug_ = korv::BuildVersion::Debug;
};

TEST_F(PartnerScreensTest, TheFirstRefreshExplainsTheModeWithNoErrorShown) {
    for (const bool deletion : {false, true}) {
        SCOPED_TRACE(deletion);
        OpenRealId(deletion);
        EXPECT_EQ(KeyOf(realId->description.Get()), deletion ? "Real ID check delete account" : "Real ID check pre start game");
        // The whole label object must be off; an empty text alone would not pass.
        EXPECT_FALSE(realId->error.Get()->Owner().ActiveSelf());
        EXPECT_FALSE(realId->inProgress);
        // Both passes use the same screen object, so it has to be closed, with its frames run,
        // before the other mode opens it.
        realId->Close();
        world.Frames(30);
    }
}

TEST_F(PartnerScreensTest, OkSubmitsOncePerCheckAndAgainAfterAnError) {
    // Two quick OK clicks submit once; after an error, OK submits again.
    for (const bool deletion : {false, true}) {
        SCOPED_TRACE(deletion);
        // The recorder serves both passes; without this, the second would still hold the two
        // entries of the first.
        requirements->submitted.clear();
        OpenRealId(deletion);
        Type("Li Lei", "11010519491231002X");
        ClickOk();
        // The recorder has not answered yet, so the first check is still running and this click
        // must add nothing.
        ClickOk();
        const std::string mode = deletion ? "deletion" : "pre-start";
        ASSERT_EQ(requirements->submitted, (std::vector<std::string>{mode + " Li Lei 11010519491231002X"}));
        // The recorder kept a pointer to the interface part of the screen, so the screen is
        // converted to that type before the two are compared.
        ASSERT_EQ(requirements->last, static_cast<ChineseRequirements::IRealIdScreen*>(realId));
        // An error ends the running check. The next OK is then accepted and brings the count to 2:
        // one submission before the error and one after.
        requirements->last->ShowError(ChineseRequirements::RidCheckFails);
        EXPECT_TRUE(realId->error.Get()->Owner().ActiveSelf());
        EXPECT_EQ(realId->error.Get()->RawText(), ChineseRequirements::RidCheckFails);
        ClickOk();
        EXPECT_EQ(requirements->submitted.size(), 2u);
        realId->Close();
        world.Frames(30);
    }
}

TEST_F(PartnerScreensTest, TheBaseServiceClosesTheScreenOnAPlausibleEntry) {
    // Replaces the recorder with the base service, which judges the entry itself, so the test
    // needs to give no answer.
    ChineseRequirements::SetInstance(std::make_shared<ChineseRequirements>());
    OpenRealId(false);
    Type("Li", "123");
    ClickOk();
    EXPECT_EQ(world.controller->GetTopScreen<ChinaRealIdScreen>(), realId) << "an implausible entry keeps the screen";
    EXPECT_TRUE(realId->error.Get()->Owner().ActiveSelf());
    // The same open screen takes this second entry, which works only if the error ended the first
    // check; otherwise this OK would be ignored like a double click.
    Type("Li Lei", "11010519491231002X");
    ClickOk();
    world.Frames(30);
    EXPECT_FALSE(realId->visible());
}

TEST_F(PartnerScreensTest, AClickOutsideInDeletionModeCompletesThePendingConfirmationWithFalse) {
    auto base = std::make_shared<ChineseRequirements>();
    ChineseRequirements::SetInstance(base);
    // The confirmation is requested before the screen opens, on the very instance the screen will
    // use, so the click outside finds a pending task to complete.
    const korv::Task<bool> confirmed = base->CheckDeleteUserAccount();
    OpenRealId(true);
    realId->OutsideClick();
    world.Frames(30);
    // Stops here if the task is still open, so that GetResult is asked only for a finished answer.
    ASSERT_TRUE(confirmed.IsCompleted());
    EXPECT_FALSE(confirmed.GetResult());
    EXPECT_FALSE(realId->visible());
}

TEST_F(PartnerScreensTest, AClickOutsideInPreStartModeCopiesTheIdOrFillsATestIdentity) {
    // A click outside in pre-start mode copies the profile id for an ordinary player and does not
    // fill the fields; a test account with an empty name gets the QA identity; a failed request
    // leaves the fields empty.
    enum class Answer { None, Identity, Failure };
    const struct {
        const char* name;
        bool cheater;
        std::string typedName;
        Answer answer;
        std::size_t requests;
        std::string clipboard, shownName, shownId;
    } cases[] = {
        {"ordinary player", false, "", Answer::None, 0, "client", "", ""},
        {"test account", true, "", Answer::Identity, 1, "", "Zhang San", "110105199001010011"},
        {"test account, request fails", true, "", Answer::Failure, 1, "", "", ""},
        {"test account with a name", true, "Li", Answer::None, 0, "", "Li", ""},
    };
    // Opened once for all rows, since a click outside leaves this mode open. Each row therefore
    // resets the sent messages, the clipboard and both fields itself.
    OpenRealId(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sender->sent.clear();
        status.cheater = c.cheater;
        (void)world.gui.host().Clipboard().Set("");
        Type(c.typedName, "");
        realId->OutsideClick();
        // The second click comes before any answer. For a test account with an empty name it must
        // not send again, so the count stays 1; for an ordinary player it only copies the same id
        // once more.
        realId->OutsideClick();
        world.Frames(2);
        EXPECT_EQ(IdentityRequests(), c.requests) << "one request at a time";
        if (c.answer == Answer::Identity) {
            Cheat::ChineseFakePassport passport;
            passport.name = "Zhang San";
            passport.rin = "110105199001010011";
            korv::SharedMessage answer;
            // The identity travels as serialized message data, so the screen has to decode it
            // before it can fill the fields.
            answer.Data = korv::Serialization::Serialize(passport);
            sender->Answer(answer);
        } else if (c.answer == Answer::Failure) {
            // The row before ended with an answered request. That this row can send one at all
            // shows that an answer lets the next request through.
            Refuse("The test identity service returned no adult identity");
        }
        world.Frames(2);
        EXPECT_EQ(Clipboard(), c.clipboard);
        EXPECT_EQ(realId->userName.Get()->text(), c.shownName);
        EXPECT_EQ(realId->userRealId.Get()->text(), c.shownId);
        EXPECT_EQ(world.controller->GetTopScreen<ChinaRealIdScreen>(), realId) << "pre-start mode stays open";
    }
    EXPECT_TRUE(logger->Contains("no adult identity")) << "the failure is logged";
}

class PartnerLoginScreenTest : public PopupTest {
protected:
    PartnerLoginScreenTest() {
        apple = &TestSignInWithApple::Install();
        platform->facts.platform = DevicePlatform::IPhone;
        UserDeviceInfo::SetPlatform(platform);
        login = &Screen<ChinaLoginScreen>("PartnerLogin", [this](ChinaLoginScreen& s, engine::core::SceneObject& o) {
            engine::core::SceneObject& object = world.gui.Object("Apple", &o);
            object.Add<engine::ui::UiRect>();
            auto& button = AddRead<SocialLoginButton>(object);
            button.type = AuthPlatform::Gamecenter;
            // Type and login are both set to the Apple sign-in, so a click on the button ends in
            // the answer that the test gave the double.
            button.login = &SocialLogin::Apple();
            s.signInButton = &button;
        });
    }
    ~PartnerLoginScreenTest() override {
        SignInWithApple::Install(nullptr);
        UserDeviceInfo::SetPlatform(nullptr);
        korv::BuildVersion::Debug = debug_;
    }
    korv::Task<void> Open() {
        // The task is taken as the screen is shown, before any frame runs, so a close at any later
        // moment completes it.
        korv::Task<void> closed = ChinaLoginScreen::Show().CloseTask();
        world.Frames(30);
        // An EXPECT, because an ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(world.controller->GetTopScreen<ChinaLoginScreen>(), login);
        return closed;
    }

    std::shared_ptr<FakeDevicePlatform> platform = std::make_shared<FakeDevicePlatform>();
    TestSignInWithApple* apple = nullptr;
    ChinaLoginScreen* login = nullptr;

private:
    bool debug_ = korv::BuildVersion::Debug;
};

TEST_F(PartnerLoginScreenTest, TheScreenStaysUntilTheAppleSignInSucceeds) {
    const korv::Task<void> closed = Open();
    apple->answer = false;
    login->signInButton.Get()->Click();
    world.Frames(30);
    EXPECT_FALSE(closed.IsCompleted()) << "a failed sign-in keeps the player on the screen";
    EXPECT_TRUE(login->visible());
    // The second click goes to the same button on the same open screen, so a failed sign-in must
    // leave the button usable.
    apple->answer = true;
    login->signInButton.Get()->Click();
    world.Frames(30);
    EXPECT_TRUE(closed.IsCompleted());
    EXPECT_FALSE(login->visible());
}

TEST_F(PartnerLoginScreenTest, AClickOutsideClosesTheScreenOnlyInDebugBuilds) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        korv::BuildVersion::Debug = debug;
        const korv::Task<void> closed = Open();
        login->OutsideClick();
        // Tries the second way out as well. In the debug pass it reaches a screen that the click
        // outside has already told to close.
        login->OnBackButtonPress();
        world.Frames(30);
        EXPECT_EQ(closed.IsCompleted(), debug);
        // Neither way out closed the screen in this pass, so it is closed by code; the debug pass
        // then starts with a fresh opening.
        if (!debug) login->Close();
        world.Frames(30);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
