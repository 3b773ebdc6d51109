/*
 * Drives the terms screen and the account warning through a headless GUI: it shows a screen, runs
 * frames until it is on top, presses its buttons and checks the answer, the opened addresses and
 * whether the screen is still there. The fixture builds both screens by hand and points the SDK
 * host at made-up document addresses. The edition flag, the locale and the SDK host are
 * process-wide, so the fixture's destructor puts them back.
 */
#include "client/account/tos_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "engine/platform/sharing.h"
#include "engine/ui/controls.h"
#include "shared/localization/locale.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client::testing {
namespace {

// Waits twice: first until the screen is shown, then for its answer. The cast to the base class
// selects the screen's own bool result for the second wait. The answer is true for declined.
korv::Task<bool> TosAnswerOf(bool canDecline) {
    TosScreen* screen = co_await TosScreen::Show(canDecline).ShowTask();
    co_return co_await static_cast<UIScreen<bool>&>(*screen);
}

class TermsScreensTest : public PopupTest {
protected:
    TermsScreensTest() {
        InstallWidgetGuiServices(GuiServices::Current());
        MobileNative::Reset();
        // Points into this fixture's world, so the destructor must replace the SDK host before the
        // base class takes the world down.
        SdkHost::Current().host = &world.gui.host();
        SdkHost::Current().settings = [] {
            SdkSettings settings;
            settings.privacyPolicyRuPage = "https://maker.invalid/privacy/ru";
            settings.privacyPolicyEnPage = "https://maker.invalid/privacy/en";
            settings.termsOfUsePage = "https://maker.invalid/terms";
            settings.partnerPrivacyPolicyPage = "https://partner.invalid/privacy";
            settings.partnerTermsOfUsePage = "https://partner.invalid/terms";
            return settings;
        };
        tos = &Screen<TosScreen>("Tos", [this](TosScreen& s, engine::core::SceneObject& o) {
            s.acceptButton = &ButtonPart("Accept", o);
            s.declineButton = &ButtonPart("Decline", o);
            s.privacyPolicyButton = &ButtonPart("Privacy", o);
            s.termsOfUseButton = &ButtonPart("Terms", o);
        });
        warning = &Screen<AccountWarningScreen>("Warning", [this](AccountWarningScreen& s, engine::core::SceneObject& o) {
            s.okButton = &ButtonPart("Ok", o);
        });
    }
    ~TermsScreensTest() override {
        korv::BuildVersion::Chinese = partner_;
        korv::localization::Locale::SetLocale(locale_);
        MobileNative::Reset();
        SdkHost::Current() = SdkHost();
    }
    engine::core::SceneObject& ButtonPart(const std::string& name, engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = world.gui.Object(name, &parent);
        object.Add<engine::ui::UiRect>();
        object.Add<engine::ui::Button>();
        return object;
    }
    // Invokes the button's handler directly, with no pointer input or hit test, so it proves the
    // wiring made in OnCreated rather than the layout.
    static void Click(const engine::core::ObjectRef<engine::core::SceneObject>& button) {
        button.Get()->Get<engine::ui::Button>()->onClick.Invoke();
    }
    // Gives every address opened since the world was made, in order. The cast to a reference
    // throws if the host has another kind of browser, instead of yielding null.
    std::vector<std::string> Opened() {
        return dynamic_cast<engine::platform::HeadlessBrowser&>(world.gui.host().Browser()).Opened();
    }
    static void UseLocale(const std::string& iso) {
        auto locale = std::make_shared<korv::localization::Locale>("Locale " + iso);
        locale->isoCode = iso;
        korv::localization::Locale::SetLocale(locale);
    }

    TosScreen* tos = nullptr;
    AccountWarningScreen* warning = nullptr;

private:
    // Both values are read while the members are initialised, before the constructor body or a
    // test can change them, so the destructor restores what was there before.
    bool partner_ = korv::BuildVersion::Chinese;
    std::shared_ptr<korv::localization::Locale> locale_ = korv::localization::Locale::current();
};

TEST_F(TermsScreensTest, TheDeclineButtonShowsOnlyWhenDecliningIsAllowedAndTheButtonsGiveTheAnswer) {
    // Outside the partner edition the decline button is hidden at start-up, so the player can only accept.
    const struct {
        bool canDecline;
        bool decline;
        // The rows share one screen object. The first hides the decline button and the second must
        // show it again, so an implementation that only ever hides it would fail here.
        bool declineShown;
    } cases[] = {{false, false, false}, {true, false, true}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.canDecline << c.decline);
        const korv::Task<bool> answer = TosAnswerOf(c.canDecline);
        world.Frames(3);
        ASSERT_EQ(world.controller->GetTopScreen<TosScreen>(), tos);
        EXPECT_EQ(tos->declineButton.Get()->ActiveSelf(), c.declineShown);
        // Neither a click outside nor the back key may end the screen; the frames that follow give
        // a wrongly started close time to show.
        tos->OutsideClick();
        tos->OnBackButtonPress();
        world.Frames(3);
        ASSERT_EQ(world.controller->GetTopScreen<TosScreen>(), tos) << "only the buttons end the screen";
        Click(c.decline ? tos->declineButton : tos->acceptButton);
        world.Frames(10);
        // Must hold before GetResult is read: the answer exists only once a button has closed the
        // screen.
        ASSERT_TRUE(answer.IsCompleted());
        EXPECT_EQ(answer.GetResult(), c.decline);
        EXPECT_FALSE(tos->Owner().ActiveInHierarchy());
    }
}

TEST_F(TermsScreensTest, TheDocumentLinksFollowTheEditionAndTheLocale) {
    // With the locale "ru" the privacy link opens the Russian page; with any other locale the English page.
    const struct {
        bool partner;
        std::string iso;
        std::string privacy, terms;
    } cases[] = {
        {false, "ru", "https://maker.invalid/privacy/ru", "https://maker.invalid/terms"},
        {false, "en", "https://maker.invalid/privacy/en", "https://maker.invalid/terms"},
        {false, "de", "https://maker.invalid/privacy/en", "https://maker.invalid/terms"},
        {true, "ru", "https://partner.invalid/privacy", "https://partner.invalid/terms"},
    };
    (void)TosScreen::Show(false);
    // The screen is opened once and stays open for all rows, which works because edition and
    // locale are read again at each click.
    world.Frames(3);
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        korv::BuildVersion::Chinese = c.partner;
        UseLocale(c.iso);
        Click(tos->privacyPolicyButton);
        Click(tos->termsOfUseButton);
        expected.push_back(c.privacy);
        expected.push_back(c.terms);
    }
    // Compares the whole history: four rows with two clicks each give eight addresses, so a
    // missing, extra or swapped one fails. In the last row the partner page wins although the
    // locale is "ru".
    EXPECT_EQ(Opened(), expected);
    EXPECT_EQ(world.controller->GetTopScreen<TosScreen>(), tos) << "the links keep the screen open";
}

TEST_F(TermsScreensTest, OkOnTheAccountWarningCompletesTheWaitAndTheWarningStays) {
    // Pressing OK on the account warning completes the wait; the warning stays visible until the restart replaces it.
    (void)AccountWarningScreen::Show();
    world.Frames(3);
    ASSERT_EQ(world.controller->GetTopScreen<AccountWarningScreen>(), warning);
    // Must come before the click: Result installs the callback that OK runs, and an earlier press
    // would not be remembered.
    const korv::Task<void> pressed = warning->Result();
    warning->OutsideClick();
    warning->OnBackButtonPress();
    world.Frames(3);
    EXPECT_FALSE(pressed.IsCompleted());
    ASSERT_EQ(world.controller->GetTopScreen<AccountWarningScreen>(), warning) << "a click outside dismisses nothing";
    Click(warning->okButton);
    world.Frames(10);
    EXPECT_TRUE(pressed.IsCompleted());
    EXPECT_EQ(world.controller->GetTopScreen<AccountWarningScreen>(), warning);
    EXPECT_TRUE(warning->Owner().ActiveInHierarchy());
}

}  // namespace
}  // namespace tamrows::client::testing
