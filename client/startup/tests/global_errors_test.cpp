/*
 * Tests how GlobalErrors turns an error into dialogs, a re-initialisation or a dead end. A test
 * puts the client into the Normal state, raises an error, steps frames and then compares the
 * recorded dialog lines, service calls, sent requests and Initialization::state. Boxes are held,
 * so a test can look at the client while a prompt is open and then answer it through heldBoxes.
 * The state matters between errors: an open prompt suppresses the next error, so it is reset
 * before another is raised.
 */
#include <gtest/gtest.h>

#include <ios>
#include <string>
#include <vector>

#include "client/startup/chinese_requirements.h"
#include "client/startup/global_errors.h"
#include "client/startup/initialization.h"
#include "client/startup/tests/support/startup_world.h"
#include "shared/runtime/build_version.h"
#include "shared/localization/locale.h"

namespace tamrows::client::testing {
namespace {

using korv::ErrorType;

class GlobalErrorsTest : public StartupWorld {
protected:
    void SetUp() override {
        StartupWorld::SetUp();
        // Each box stays in heldBoxes until a test sets its result: true for the first button,
        // false for the other.
        services->holdDialogs = true;
    }
    // The dialogs one error shows (a final dialog appears on the next frame), from a playable
    // client.
    std::vector<std::string> DialogsOf(ErrorType type) {
        // The previous error may have left the client in a prompt state, in which a new error
        // would show nothing.
        Initialization::state = InitializationState::Normal;
        services->dialogs.clear();
        korv::SharedError error;
        error.Type = type;
        GlobalErrors::CriticalError(error);
        Frames(1);
        return DialogLines();
    }
    // A live connection whose last login answer carries a ban ending `fromNow` seconds from now
    // (none: a login answer without ban information).
    void BanEndingIn(std::optional<std::int32_t> fromNow) {
        // Started once and reused, so calls after the first only replace the login answer.
        if (!Connection::Instance()) Connection::Start(std::make_shared<RecordingTransport>()).GetResult();
        auto answer = std::make_shared<AuthResponseData>();
        if (fromNow) {
            answer->banInfo = std::make_shared<BanInfo>();
            // Stored as an absolute time; a negative fromNow therefore gives a ban that has
            // already ended.
            answer->banInfo->expiration = korv::Timestamp(korv::Timestamp::Now().value + *fromNow);
        }
        Connection::Instance()->lastAuthResponse = answer;
    }
};

// Dialog lines read as kind, title, text and then the buttons, separated by slashes.
constexpr const char* kGeneric = "critical: Something went wrong / Please reload the game / Reload game";

TEST_F(GlobalErrorsTest, EveryErrorTypeHasItsOutcome) {
    struct Case {
        ErrorType type;
        std::vector<std::string> dialogs;
    };
    // AccountInvalid without a message of its own gets the generic text;
    // PlainErrorsTakeTheirTypeFromTheirKind shows the account box that an exception with a message
    // gets. ConcurrentConnection has its own test because it shows no dialog here.
    const Case cases[] = {
        {ErrorType::Disconnected, {"critical: Disconnected / Check your internet connection and reload the game / Reload game"}},
        {ErrorType::AuthDesync, {"critical: Disconnected / Check your internet connection and reload the game / Reload game"}},
        {ErrorType::NoConnection, {"critical: No connection / Check your internet connection and reload the game / Reload game"}},
        {ErrorType::DemandReconnect, {"critical: Reload required / The game have to be reloaded / Reload game"}},
        {ErrorType::DataUpdate, {"critical: Reload required / The game have to be reloaded to apply updates / Reload game"}},
        {ErrorType::Maintenance, {"box: Maintenance in progress / The game is under a maintenance, come back later / Reload game"}},
        {ErrorType::AccountInvalid, {kGeneric}},
        {ErrorType::UserBanned, {"bluebox: Account suspended / This account is suspended, please contact support / Contact support"}},
        {ErrorType::UpdateRequired,
         {"bluebox: Update required / The game should be updated to the latest version / Go to store page / Contact support"}},
        {ErrorType::NoError, {kGeneric}},
        {ErrorType::NotEnoughResources, {kGeneric}},
        {ErrorType::UnknownException, {kGeneric}},
        {ErrorType::NullReferenceException, {kGeneric}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Cleared so that positions 0 to 2 below belong to this case's error.
        services->calls.clear();
        EXPECT_EQ(DialogsOf(c.type), c.dialogs);
        // For each of these types the camera, the tutorial and the locks are dealt with in this
        // order, before any other recorded call.
        EXPECT_EQ(services->calls.at(0), "StopCamera");
        EXPECT_EQ(services->calls.at(1), "SkipTutorial");
        EXPECT_EQ(services->calls.at(2), "UnlockAll");
    }
}

TEST_F(GlobalErrorsTest, ConcurrentConnectionShowsTheWarningThenReInitialises) {
    // This type shows a separate account warning, so the list of ordinary dialogs stays empty.
    EXPECT_TRUE(DialogsOf(ErrorType::ConcurrentConnection).empty());
    EXPECT_TRUE(services->Called("AccountWarning"));
    EXPECT_TRUE(services->Called("IndicatorOff"));
    Frames();
    ASSERT_EQ(Sent("reinit").size(), 1u);
    // A fixed reason, unlike the prompts, which send the name of the error type.
    EXPECT_EQ(Value(Sent("reinit")[0], "reason"), "concurrent_connection");
    // No button is needed: after the frames the client is playable again.
    EXPECT_EQ(Initialization::state, InitializationState::Normal);
}

TEST_F(GlobalErrorsTest, APromptReInitialisesWithTheErrorTypesNameAfterItsButton) {
    DialogsOf(ErrorType::Maintenance);
    EXPECT_EQ(Initialization::state, InitializationState::ReInitializationPrompt);
    // A second error while the prompt is shown shows nothing.
    korv::SharedError again;
    again.Type = ErrorType::Disconnected;
    GlobalErrors::CriticalError(again);
    EXPECT_EQ(services->dialogs.size(), 1u);

    // Pressing the button is what starts the re-initialisation. The reason below is the first
    // error's type, so the suppressed Disconnected error left no trace.
    services->heldBoxes.at(0).SetResult(true);
    Frames();
    ASSERT_EQ(Sent("reinit").size(), 1u);
    EXPECT_EQ(Value(Sent("reinit")[0], "reason"), "Maintenance");
}

TEST_F(GlobalErrorsTest, PlainErrorsTakeTheirTypeFromTheirKind) {
    Initialization::state = InitializationState::Normal;
    // An exception that carries no error type becomes UnknownException and so gets the generic
    // dialog.
    GlobalErrors::CriticalError(std::make_exception_ptr(std::ios_base::failure("disk full")));
    EXPECT_EQ(korv::SharedError(std::make_exception_ptr(std::ios_base::failure("disk full"))).Type, ErrorType::UnknownException);
    EXPECT_EQ(DialogLines(), (std::vector<std::string>{kGeneric}));

    // The first error left its prompt open; without this reset the second one would be suppressed.
    Initialization::state = InitializationState::Normal;
    services->dialogs.clear();
    ChineseAccountException account(korv::localization::LString::FromText("Not allowed"));
    // Replaces the default "Reload game" button, while the title stays "Account error".
    account.localizedButton = korv::localization::LString::FromText("Retry");
    GlobalErrors::CriticalError(std::make_exception_ptr(account));
    EXPECT_EQ(DialogLines(), (std::vector<std::string>{"box: Account error / Not allowed / Retry"}));
}

TEST_F(GlobalErrorsTest, BanTextShowsTheTimeOnlyWithinThreeHundredDays) {
    using korv::localization::Locale;
    // Has to come first, because the keys are dereferenced to fill the locale below.
    korv::localization::StaticLocalization::LocalizeStaticKeys(GlobalErrors::KeyClass());
    auto locale = std::make_shared<Locale>("English");
    locale->locale = {{*GlobalErrors::BanMessage.key(), "Suspended"}, {*GlobalErrors::BanMessageTimer.key(), "Suspended for [time]"}};
    Locale::SetLocale(locale);
    const std::int32_t day = 86400;
    struct Case {
        std::optional<std::int32_t> fromNow;
        std::string text;
    };
    // The limit of 300 days is 25,920,000 seconds. 299 days are 25,833,600 and show the time; 301
    // days are 26,006,400 and fall back to the plain text, as do an ended ban and an answer
    // without ban information.
    const Case cases[] = {
        {std::nullopt, "Suspended"},
        {-10, "Suspended"},
        {301 * day, "Suspended"},
        {299 * day, "Suspended for " + std::to_string(299 * day) + "s"},
        {60, "Suspended for 60s"},
    };
    // Checked before the loop, since the first BanEndingIn call starts a connection.
    EXPECT_EQ(GlobalErrors::BanText()->ToString(), "Suspended") << "no connection";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BanEndingIn(c.fromNow);
        EXPECT_EQ(GlobalErrors::BanText()->ToString(), c.text);
    }
    // SetLocale acts globally, so the substitute texts are replaced before other tests run.
    Locale::SetLocale(std::make_shared<Locale>("None"));
}

TEST_F(GlobalErrorsTest, PartnerEditionBanPromptsAndReInitialises) {
    // The same error type gives a support box and a dead client in the other edition; here it is a
    // prompt whose button reloads the game.
    korv::BuildVersion::Chinese = true;
    EXPECT_EQ(DialogsOf(ErrorType::UserBanned),
              (std::vector<std::string>{"critical: Account suspended / This account is suspended, please contact support / Reload game"}));
    EXPECT_EQ(Initialization::state, InitializationState::ReInitializationPrompt);
}

TEST_F(GlobalErrorsTest, FinalDialogsComeBackAfterEveryPress) {
    DialogsOf(ErrorType::UpdateRequired);
    // Unlike a reload prompt, a final dialog leaves the client dead, and pressing a button does
    // not change that.
    EXPECT_EQ(Initialization::state, InitializationState::Dead);
    services->heldBoxes.at(0).SetResult(true);
    Frames(1);
    EXPECT_TRUE(services->Called("OpenUrl https://store.invalid/google-play"));
    // The answered box is kept in the list and a new one is added, so the sizes count how often
    // the dialog has appeared.
    ASSERT_EQ(services->heldBoxes.size(), 2u);
    services->heldBoxes.at(1).SetResult(false);
    Frames(1);
    EXPECT_TRUE(services->Called("SupportChat - -"));
    EXPECT_EQ(services->heldBoxes.size(), 3u);
    EXPECT_EQ(services->dialogs.size(), 3u);

    // Resets the state and clears the dialogs but not heldBoxes, which is why the new box is
    // reached through back().
    DialogsOf(ErrorType::UserBanned);
    // Without a second button every press is the support chat about the ban.
    services->heldBoxes.back().SetResult(false);
    Frames(1);
    // The ban chat carries a prepared text, whereas the chat from the update dialog above was
    // opened without one.
    EXPECT_TRUE(services->Called("SupportChat - tmwt: req: ban (auto)"));
    EXPECT_EQ(Initialization::state, InitializationState::Dead);
}

}  // namespace
}  // namespace tamrows::client::testing
