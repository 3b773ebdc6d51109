/*
 * Drives the settings screen through its public methods against a request sender that holds
 * requests until a test answers them. A test opens the screen, calls a click handler, looks at
 * what was sent and whether the controller is locked, then answers or refuses and checks the
 * result. The fixture replaces several process-wide hooks (device platform, logger,
 * re-initialisation, tooltip template), so the tests depend on its destructor to undo those that
 * point back into it. Effects run over frames, so a check comes after enough frames have been
 * played for the step before it.
 */
#include "client/account/settings/settings_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/account/tos_screen.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/kernel/user_device_info.h"
#include "client/presentation/main_audio.h"
#include "client/presentation/tests/support/presentation_world.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text_input.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/profile/status_reporting.h"
#include "shared/profile/status_requests.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client::testing {
namespace {

// The settings screen as its scene holds it: the shown-or-hidden blocks, the switches, the promo
// field with its apply button, a social grid of six links and a message box; every
// re-initialisation is recorded.
class SettingsScreenTest : public PopupTest {
protected:
    SettingsScreenTest() {
        UserDeviceInfo::SetPlatform(platform);
        korv::Logger::SetCurrent(logger);
        profile.Add(extra);
        // The hook records the reason and returns an already completed task, so code that waits
        // for a restart carries on at once and no real restart happens. It captures this fixture,
        // which is why the destructor has to clear it.
        SettingsReInitialize() = [this](const std::string& reason) {
            restarts.push_back(reason);
            return korv::Task<void>::Completed();
        };
        screen = &Screen<SettingsScreen>("Settings", [this](SettingsScreen& s, engine::core::SceneObject& o) {
            s.buttonLocale = &Part("Locale", o);
            s.buttonSignIn = &Part("SignIn", o);
            s.buttonDeleteAccount = &Part("Delete", o);
            s.promoCodes = &Part("Promo", o);
            s.vibration = &Part("Vibration", o).Add<CheckButton>();
            s.music = &Part("Music", o).Add<CheckButton>();
            s.pushNotifications = &Part("Push", o).Add<CheckButton>();
            // The field and its apply button are children of the promo block, so hiding that one
            // object takes both out of view on platforms without promo codes.
            s.promoCode = &Part("Field", *s.promoCodes.Get()).Add<engine::ui::TextInput>();
            s.applyPromoCodeButton = &Part("Apply", *s.promoCodes.Get()).Add<engine::ui::Button>();
            s.idText = &Part("Id", o).Add<LText>();
            engine::core::SceneObject& grid = Part("Grid", o);
            s.socialGrid = &grid.Add<engine::ui::GridGroup>();
            for (int i = 0; i < 6; ++i) links.push_back(&Part("Link" + std::to_string(i), grid));
            for (const char* tab : {"SettingsTab", "NewsTab", "SocialTab"}) s.tabs.emplace_back(&Part(tab, o).Add<Tab>());
        });
        box = &world.LoadedScreen<MessageBoxPopup>("Box");
        box->header = &Part("Header", box->Owner()).Add<LText>();
        box->text = &Part("Text", box->Owner()).Add<LText>();
        tos = &world.LoadedScreen<TosScreen>("Tos");
        // The text tooltip's template, copied for each refusal.
        engine::core::SceneObject& tipTemplate = Part("Tip", canvas);
        // The template stays inactive so that it is not itself a visible tooltip. OpenTips also
        // leaves it out by pointer, so a count of one there means one copy was opened.
        tipTemplate.SetActive(false);
        tip = &tipTemplate.Add<TextTooltip>();
        tip->text = &Part("TipText", tipTemplate).Add<LText>();
        // Registered under the type's own key, which the destructor erases again. The map outlives
        // the fixture, so an entry left behind would point at a tooltip that is gone.
        GUIProvider::LoadedUIElements()[typeid(TextTooltip)] = tip;
    }
    // What is reset here is static state that would otherwise leak into the next test. The edition
    // flag goes back to false even when a test stops early on a fatal assertion, because the
    // fixture is still destroyed.
    ~SettingsScreenTest() override {
        UserDeviceInfo::SetPlatform(nullptr);
        korv::BuildVersion::Chinese = false;
        SettingsReInitialize() = nullptr;
        GUIProvider::LoadedUIElements().erase(typeid(TextTooltip));
    }
    engine::core::SceneObject& Part(const std::string& name, engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = world.gui.Object(name, &parent);
        object.Add<engine::ui::UiRect>();
        return object;
    }
    void Open(bool news = false) {
        (void)SettingsScreen::Show(news);
        // Thirty frames let the opening finish before the top screen is checked. A failed ASSERT
        // returns from this helper only, so the calling test runs on after it.
        world.Frames(30);
        ASSERT_EQ(world.controller->GetTopScreen<SettingsScreen>(), screen);
    }
    static bool Shown(const engine::core::SceneObject* object) { return object != nullptr && object->ActiveSelf(); }
    bool Locked() const { return world.controller->locked(); }
    void Refuse() {
        // A refusal is an ordinary answer carrying a typed error, not a missing answer. The three
        // frames afterwards let the code waiting on the request resume, so callers can check the
        // lock straight away.
        korv::SharedMessage answer;
        answer.Error = std::make_shared<korv::SharedError>();
        answer.Error->Type = korv::ErrorType::PrerequisitesError;
        answer.Error->Message = "refused";
        sender->Answer(answer);
        world.Frames(3);
    }
    void AnswerOk() {
        sender->Answer(korv::SharedMessage());
        world.Frames(3);
    }
    // Answers the waiting promo-code claim with a result and its rewards.
    void AnswerClaim(modules::ClaimPromoCodeResult result, std::vector<configs::ItemStack> rewards = {}) {
        // The oldest waiting request must be the claim. If it is another type the cast gives null
        // and the assertion leaves before anything is popped, so the queue stays as it was.
        auto claim = std::dynamic_pointer_cast<modules::Mailbox::ClaimPromoCode>(sender->pending.front());
        ASSERT_NE(claim, nullptr);
        sender->pending.pop_front();
        claim->response = std::make_shared<modules::Mailbox::ClaimPromoCodeResponse>();
        claim->response->result = result;
        claim->response->rewards = std::move(rewards);
        // The response is filled in before this call because completing the request may resume the
        // code that reads it. The qualified name calls the base class's Success directly, passing
        // by any version the claim's own class declares.
        claim->korv::RequestBase<void>::Success(korv::SharedMessage());
        world.Frames(30);
    }
    static std::string KeyOf(const LText* label) {
        // Compares localisation keys, not displayed text, so the expectations hold whatever
        // language is loaded. A missing label, locale or key source gives an empty string instead
        // of a crash.
        return label != nullptr && label->locale() && label->locale()->keySource() ? label->locale()->keySource()->debugValue() : "";
    }
    // The text tooltips opened (copies of the template) anywhere in the screen's hierarchy.
    std::vector<TextTooltip*> OpenTips() const {
        // The search starts from the topmost ancestor because a tooltip need not be placed under
        // the settings screen itself.
        engine::core::SceneObject* root = &screen->Owner();
        while (root->Parent() != nullptr) root = root->Parent();
        std::vector<TextTooltip*> open;
        for (TextTooltip* t : root->FindAllInChildren<TextTooltip>(true)) {
            if (t != tip) open.push_back(t);
        }
        return open;
    }
    // The music volume of the sound manager's mixer: 0 dB on, -100 dB off.
    float MusicVolume(const MainAudio& audio) const { return *audio.mixer->Parameter("MusicVolume"); }
    template <class T>
    std::vector<T*> Sent() const {
        // Matches come back in sending order as plain pointers into the sender's list. They are
        // good only while that list keeps the requests, so fetch them again after clearing it.
        std::vector<T*> found;
        for (const auto& request : sender->sent) {
            if (auto* r = dynamic_cast<T*>(request.get())) found.push_back(r);
        }
        return found;
    }

    std::shared_ptr<FakeDevicePlatform> platform = std::make_shared<FakeDevicePlatform>();
    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    ProfileExtra extra;
    // Reasons in the order they came. Tests compare the whole list, so a second, unwanted restart
    // fails them as well as a missing one.
    std::vector<std::string> restarts;
    std::vector<engine::core::SceneObject*> links;
    // These four point at objects living in the test's scene; the fixture never deletes them.
    SettingsScreen* screen = nullptr;
    MessageBoxPopup* box = nullptr;
    TosScreen* tos = nullptr;
    TextTooltip* tip = nullptr;
};

TEST_F(SettingsScreenTest, BlocksFollowTheEditionAndThePlatform) {
    const struct {
        const char* name;
        bool partner;
        DevicePlatform device;
        bool deleteShown, localeAndSignInShown, vibrationShown, promoShown;
    } cases[] = {
        {"partner edition on Android", true, DevicePlatform::Android, true, false, false, true},
        {"Android", false, DevicePlatform::Android, false, true, false, true},
        {"iPhone", false, DevicePlatform::IPhone, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Edition and device are set before the opening, since the blocks are checked on a freshly
        // opened screen. In these rows the delete button follows the edition and is the opposite
        // of locale and sign-in, while vibration and promo codes follow the device: the iPhone row
        // shows vibration and hides promo codes.
        korv::BuildVersion::Chinese = c.partner;
        platform->facts.platform = c.device;
        Open();
        EXPECT_EQ(Shown(screen->buttonDeleteAccount.Get()), c.deleteShown);
        EXPECT_EQ(Shown(screen->buttonLocale.Get()), c.localeAndSignInShown);
        EXPECT_EQ(Shown(screen->buttonSignIn.Get()), c.localeAndSignInShown);
        EXPECT_EQ(Shown(&screen->vibration.Get()->Owner()), c.vibrationShown);
        EXPECT_EQ(Shown(screen->promoCodes.Get()), c.promoShown);
        screen->Close();
        // The closing has to finish before the next row, or its Open would meet a screen still on
        // its way out.
        world.Frames(30);
    }
}

TEST_F(SettingsScreenTest, TheSocialGridWidensToThreeColumnsAboveFourLinks) {
    Open();
    const struct {
        int visible;
        int columns;
        float width;
    } cases[] = {{4, 2, 660}, {5, 3, 440}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.visible);
        // Links are switched before the tab is selected, as selecting it is what lays out the
        // grid. The total width stays the same: four links give 2 columns of 660, five give 3 of
        // 440, both 1320. The second round selects a tab that is already selected and still
        // expects a new layout.
        for (int i = 0; i < 6; ++i) links[i]->SetActive(i < c.visible);
        screen->SetSelected(SettingsScreen::kSocialTab);
        EXPECT_EQ(screen->socialGrid.Get()->columns, c.columns);
        EXPECT_EQ(screen->socialGrid.Get()->cellSize.x, c.width);
    }
}

// Turning music off sends the flag under the lock and switches the music control off only after an
// accepted answer; a refusal releases the lock and leaves the music on.
TEST_F(SettingsScreenTest, MusicSwitchesOffOnlyAfterAnAcceptedAnswer) {
    MainAudio& audio = AddMainAudio(world.gui.host().Table());
    Open();
    const struct {
        const char* name;
        bool accepted;
        float volume;
    } cases[] = {{"refused", false, 0}, {"accepted", true, -100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the earlier round's requests lets the count below be exactly one. The refused
        // case has to come first: after the accepted one the volume is -100, and the check that
        // music still plays before the answer could not hold.
        sender->sent.clear();
        screen->ToggleMusic(false);
        world.Frames(70);
        const auto flags = Sent<ProfileExtra::SetFlagRequest>();
        ASSERT_EQ(flags.size(), 1u);
        EXPECT_EQ(flags[0]->flag, ProfileFlag::MusicDisabled);
        // The flag is stored in the negative, so switching music off with false sends
        // MusicDisabled as true.
        EXPECT_TRUE(flags[0]->value);
        EXPECT_TRUE(Locked());
        EXPECT_EQ(MusicVolume(audio), 0) << "the music plays on until the answer";
        if (c.accepted) {
            AnswerOk();
        } else {
            Refuse();
        }
        EXPECT_FALSE(Locked());
        world.Frames(70);
        EXPECT_EQ(MusicVolume(audio), c.volume);
    }
}

TEST_F(SettingsScreenTest, PushNotificationsAreSentWithoutALock) {
    Open();
    // Push notifications are sent without a lock and without waiting.
    screen->TogglePushNotifications(false);
    world.Frames(2);
    // The request is still unanswered here, so a free controller shows that this switch, unlike
    // the music one, does not hold the screen while it waits.
    EXPECT_FALSE(Locked());
    const auto after = Sent<ProfileExtra::SetFlagRequest>();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]->flag, ProfileFlag::PushNotificationsDisabled);
    EXPECT_TRUE(after[0]->value);
}

TEST_F(SettingsScreenTest, TheNewsButtonLandsOnTheNewsTabWithOneEvent) {
    Open(true);
    EXPECT_EQ(screen->selected(), SettingsScreen::kNewsTab);
    int news = 0;
    for (auto* event : Sent<Status::SendEvent>()) {
        // Detail and action are both optional; an absent action reads as an empty string and
        // simply does not match. The count must be one, so landing directly on the news tab may
        // not report the opening twice.
        if (event->detail.value_or("") == SettingsScreen::kNewsEvent && event->action.value_or("") == "WindowsOpened") ++news;
    }
    EXPECT_EQ(news, 1);
}

TEST_F(SettingsScreenTest, PromoCodesAreSentTrimmedInUpperCaseAndAFailureReleasesTheLock) {
    Open();
    engine::ui::Button* apply = screen->applyPromoCodeButton.Get();
    // The button state is refreshed by calling the update by hand, first with the field empty and
    // then with text in it.
    screen->UpdatePromocode();
    EXPECT_FALSE(apply->interactable);
    screen->promoCode.Get()->SetText("  localplay ");
    screen->UpdatePromocode();
    EXPECT_TRUE(apply->interactable);
    screen->ApplyPromocode();
    world.Frames(2);
    // A second press before the answer claims nothing more.
    screen->ApplyPromocode();
    world.Frames(2);
    const auto claims = Sent<modules::Mailbox::ClaimPromoCode>();
    ASSERT_EQ(claims.size(), 1u);
    // Trimming and upper-casing apply to the sent code alone: "  localplay " goes out as
    // "LOCALPLAY", while the field still holds the typed text with its spaces after the refusal,
    // ready for another try.
    EXPECT_EQ(claims[0]->code.value_or(""), "LOCALPLAY");
    EXPECT_TRUE(Locked());
    Refuse();
    EXPECT_FALSE(Locked());
    EXPECT_NE(world.controller->GetTopScreen<MessageBoxPopup>(), box);
    EXPECT_EQ(screen->promoCode.Get()->text(), "  localplay ");
}

TEST_F(SettingsScreenTest, EachClaimResultShowsItsText) {
    using R = modules::ClaimPromoCodeResult;
    const struct {
        R result;
        const char* text;
    } cases[] = {
        {R::NotFound, "Промо-код не найден или давно протух"},
        {R::ConditionsNotMet, "Этот промо-код не для вас"},
        {R::NoMoreActivations, "Достигнут лимит активаций промокода"},
        {R::Overdue, "Время действия промо-кода истекло"},
        {R::AlreadyClaimed, "Вы уже применяли этот промо-код"},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        screen->promoCode.Get()->SetText("localplay");
        screen->ApplyPromocode();
        world.Frames(2);
        // The request itself succeeds here and the refusal travels in the result value, a
        // different path from Refuse, where the request fails with an error.
        AnswerClaim(c.result);
        // A refusal: the text in a tooltip, the field kept, no box.
        const auto tips = OpenTips();
        ASSERT_EQ(tips.size(), 1u);
        EXPECT_EQ(KeyOf(tips[0]->text.Get()), c.text);
        EXPECT_NE(world.controller->GetTopScreen<MessageBoxPopup>(), box);
        EXPECT_EQ(screen->promoCode.Get()->text(), "localplay");
        EXPECT_FALSE(Locked());
        // The tooltip is closed and given time to go, because the next round again expects to find
        // exactly one.
        tips[0]->Close();
        world.Frames(60);
    }
}

TEST_F(SettingsScreenTest, AClaimWithRewardsShowsThemUnderTheSuccessText) {
    // The reward screen is added in this test, with just the header that is checked. A success
    // with rewards goes to it, whereas the same result without rewards goes to the message box.
    RewardScreen& rewards = Screen<RewardScreen>("Rewards", [this](RewardScreen& s, engine::core::SceneObject& o) {
        s.header = &Part("Header", o).Add<LText>();
    });
    Open();
    screen->promoCode.Get()->SetText(" localplay ");
    screen->ApplyPromocode();
    world.Frames(2);
    AnswerClaim(modules::ClaimPromoCodeResult::Success, {configs::ItemStack::Money(25)});
    ASSERT_EQ(world.controller->GetTopScreen<RewardScreen>(), &rewards);
    EXPECT_EQ(KeyOf(rewards.header.Get()), "Промо-код успешно применен");
    EXPECT_TRUE(OpenTips().empty());
    EXPECT_EQ(screen->promoCode.Get()->text(), "");
    EXPECT_FALSE(screen->applyPromoCodeButton.Get()->interactable) << "the emptied field cannot be applied again";
    EXPECT_FALSE(Locked());
}

TEST_F(SettingsScreenTest, AnOfferOnlyCodeShowsTheSuccessTextHeadedCompleted) {
    Open();
    screen->promoCode.Get()->SetText("offer");
    screen->ApplyPromocode();
    world.Frames(2);
    // No rewards are passed, so the list is empty and there is nothing for a reward screen to
    // show; the success text goes into the message box instead.
    AnswerClaim(modules::ClaimPromoCodeResult::Success);
    ASSERT_EQ(world.controller->GetTopScreen<MessageBoxPopup>(), box);
    EXPECT_EQ(box->header.Get()->locale()->keySource()->debugValue(), "Completed");
    EXPECT_EQ(box->text.Get()->locale()->keySource()->debugValue(), "Промо-код успешно применен");
    EXPECT_EQ(screen->promoCode.Get()->text(), "");
    EXPECT_FALSE(Locked());
}

TEST_F(SettingsScreenTest, TheDeletionBoxClosedByTheBackKeyKeepsTheAccount) {
    Open();
    screen->DeleteAccountClick();
    world.Frames(30);
    ASSERT_EQ(world.controller->GetTopScreen<MessageBoxPopup>(), box);
    // The back key is neither of the box's answers here: no deletion request is sent and nothing
    // restarts.
    box->OnBackButtonPress();
    world.Frames(30);
    EXPECT_TRUE(Sent<Status::DeleteUserAccount>().empty());
    EXPECT_TRUE(restarts.empty());
}

TEST_F(SettingsScreenTest, DeletingOutsideThePartnerEditionStillReinitialisesAfterTheAnswer) {
    Open();
    screen->DeleteAccountClick();
    world.Frames(30);
    // In this box the cancel choice is the one that deletes. Closing it this way sends the
    // request, so swapping the two buttons would change which press removes an account.
    box->CloseCancel();
    world.Frames(3);
    ASSERT_EQ(Sent<Status::DeleteUserAccount>().size(), 1u);
    // The restart must wait for the answer; restarting on the mere sending would already have
    // recorded a reason here.
    EXPECT_TRUE(restarts.empty());
    AnswerOk();
    EXPECT_EQ(restarts, std::vector<std::string>{"delete_account"});
}

TEST_F(SettingsScreenTest, TheTermsWarningClosedByTheBackKeyCountsAsDeclining) {
    Open();
    screen->ShowTosScreenWithDecline();
    world.Frames(30);
    ASSERT_EQ(world.controller->GetTopScreen<TosScreen>(), tos);
    tos->DeclineClick();
    world.Frames(30);
    ASSERT_EQ(world.controller->GetTopScreen<MessageBoxPopup>(), box);
    // Unlike the deletion box, this one treats the back key as a real choice: the request goes out
    // and a restart follows its answer.
    box->OnBackButtonPress();
    world.Frames(3);
    const auto accepted = Sent<Status::AcceptTos>();
    ASSERT_EQ(accepted.size(), 1u);
    // Declining uses the same request as accepting, with version 0 standing for no accepted terms.
    EXPECT_EQ(accepted[0]->version, 0);
    EXPECT_TRUE(restarts.empty());
    AnswerOk();
    EXPECT_EQ(restarts, std::vector<std::string>{"tos_decline"});
}

TEST_F(SettingsScreenTest, ARefusedResetStays) {
    Open();
    screen->DoResetProfile();
    world.Frames(2);
    Refuse();
    EXPECT_TRUE(restarts.empty());
    // The second attempt shows that a refusal leaves the screen usable. The single entry at the
    // end comes from this accepted reset, as the refused one recorded nothing.
    screen->DoResetProfile();
    world.Frames(2);
    AnswerOk();
    EXPECT_EQ(restarts, std::vector<std::string>{"profile_reset"});
}

TEST_F(SettingsScreenTest, AClickOnAClosedScreenDoesNothing) {
    Open();
    screen->Close();
    world.Frames(30);
    // Counted after the closing, because opening the screen sends requests of its own, such as the
    // window event. What follows must add nothing to that number.
    const std::size_t before = sender->sent.size();
    screen->ToggleMusic(false);
    screen->ApplyPromocode();
    screen->DoResetProfile();
    world.Frames(2);
    EXPECT_EQ(sender->sent.size(), before);
}

}  // namespace
}  // namespace tamrows::client::testing
