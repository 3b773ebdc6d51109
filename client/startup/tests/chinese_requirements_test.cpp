/*
 * Tests the identity, deletion, sign-in and purchase steps of ChineseRequirements against fake
 * services and a fake identity screen. The checks return tasks that stay pending until an accepted
 * entry or an explicit result settles them, so the tests start a check, feed it entries and look
 * at the task in between. The installed instance, the Debug flag and Initialization::state are
 * shared static state that steers the outcome, which is why tests set them before acting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/startup/chinese_requirements.h"
#include "client/startup/initialization.h"
#include "client/startup/tests/support/startup_world.h"
#include "shared/runtime/build_version.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

// The identity screen: records the errors it shows and its closing.
struct FakeScreen final : ChineseRequirements::IRealIdScreen {
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void Close() override { ++closes; }
    std::vector<std::string> errors;
    int closes = 0;
};

// Eighteen digits that pass the local check; several identity cases below are variations of it.
constexpr const char* kValidId = "110101199003074578";

class ChineseRequirementsTest : public StartupWorld {
protected:
    void SetUp() override {
        StartupWorld::SetUp();
        // With Debug off and nothing installed, Instance() throws, as
        // ProductionBuildsMustInstallAnImplementation shows, so the other tests need it on.
        korv::BuildVersion::Debug = true;
    }
    ChineseRequirements& requirements() { return ChineseRequirements::Instance(); }
};

TEST_F(ChineseRequirementsTest, TheLocalCheckWantsAPlausibleNameAndIdentityNumber) {
    struct Case {
        std::string name;
        std::string govId;
        bool passes;
    };
    // Names pass with 2 to 20 characters, counted as characters and not bytes: the two Chinese
    // characters take six bytes yet count as two. Numbers need 17 digits and then a digit or a
    // capital X. Both 8 and X pass after the same 17 digits, so the check looks at the form and
    // not at a checksum.
    const Case cases[] = {
        {"张三", kValidId, true},
        {"张三", "11010119900307457X", true},
        {"ab", kValidId, true},
        {std::string(20, 'n'), kValidId, true},
        {"张三", "11010119900307457x", false},
        {"张三", "1101011990030745X", false},
        {"张三", "1101011990030745781", false},
        {"张三", "11010119900307A578", false},
        {"张三", "", false},
        {"张", kValidId, false},
        {std::string(21, 'n'), kValidId, false},
        {"", kValidId, false},
        // Characters beyond the basic plane count twice; a broken byte counts once.
        {std::string("\xF0\x9F\x98\x80"), kValidId, true},
        {std::string("\xF0"), kValidId, false},
        {std::string("\xFF\xFF"), kValidId, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + c.govId);
        // A new screen for each case, so the errors compared below come from this entry alone.
        FakeScreen screen;
        EXPECT_EQ(requirements().MockupReadlIdCheck(c.name, c.govId, screen), c.passes);
        // A refused entry shows exactly one error, whichever of the two fields was wrong.
        EXPECT_EQ(screen.errors, c.passes ? std::vector<std::string>{} : std::vector<std::string>{ChineseRequirements::RidCheckFails});
    }
}

TEST_F(ChineseRequirementsTest, AConfirmedPlayerSkipsTheIdentityScreenNextTime) {
    StartUp().GetResult();
    auto first = requirements().DoRealIdCheck();
    // The count is taken again at the end of the test; staying at 1 proves that the second check
    // did not open the screen.
    EXPECT_EQ(services->Count("RealId prestart"), 1u);
    FakeScreen screen;
    // Too short a number: the task stays pending and the screen stays open, so the player can try
    // again.
    requirements().InputUserRealId("张三", "12345", screen);
    EXPECT_FALSE(first.IsCompleted()) << "a wrong entry changes nothing";
    EXPECT_EQ(screen.closes, 0);
    requirements().InputUserRealId("张三", kValidId, screen);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.GetResult());
    EXPECT_EQ(screen.closes, 1);
    // The confirmation is remembered under the player's id, which lets the next check complete at
    // once.
    EXPECT_EQ(ChineseRequirements::Preferences().GetString(ChineseRequirements::LastConfirmedPlayerKey), "player-1");

    auto second = requirements().DoRealIdCheck();
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_TRUE(second.GetResult());
    EXPECT_EQ(services->Count("RealId prestart"), 1u);
}

TEST_F(ChineseRequirementsTest, TheDeletionConfirmationAnswersWhatThePlayerDid) {
    auto left = requirements().CheckDeleteUserAccount();
    EXPECT_TRUE(services->Called("RealId confirm"));
    // False stands for leaving without confirming. The task completes normally with that answer;
    // it does not fault.
    requirements().SetValidationResult(false);
    ASSERT_TRUE(left.IsCompleted());
    EXPECT_FALSE(left.GetResult());

    auto confirmed = requirements().CheckDeleteUserAccount();
    FakeScreen screen;
    // A refused entry does not answer the deletion question; only the valid one below completes it
    // with true.
    requirements().ValidateAccount("张三", "bad", screen);
    EXPECT_FALSE(confirmed.IsCompleted());
    requirements().ValidateAccount("张三", kValidId, screen);
    ASSERT_TRUE(confirmed.IsCompleted());
    EXPECT_TRUE(confirmed.GetResult());
    // Nothing is pending any more.
    requirements().SetValidationResult(false);
}

TEST_F(ChineseRequirementsTest, AMinorIsStoppedDuringStartUpAndAfterIt) {
    // Differs from the base only in the age answer, so a valid identity still passes the local
    // check and is stopped afterwards.
    struct Minor final : ChineseRequirements {
        bool IsAdult() override { return false; }
    };
    StartUp().GetResult();
    // Installed after StartUp has finished, so the failure comes from the check below and not from
    // the start itself.
    ChineseRequirements::SetInstance(std::make_shared<Minor>());
    // Boxes wait for an answer from the test, so nothing that follows a button press runs here.
    services->holdDialogs = true;

    // During start-up the pending check fails with the account error.
    Initialization::state = InitializationState::Initialization;
    auto check = requirements().DoRealIdCheck();
    FakeScreen screen;
    requirements().InputUserRealId("张三", kValidId, screen);
    ASSERT_TRUE(check.IsFaulted());
    // GetResult rethrows the task's exception; FAIL catches the case where nothing is thrown.
    try {
        check.GetResult();
        FAIL() << "the check passed";
    } catch (const ChineseAccountException& error) {
        EXPECT_EQ(error.errorType(), korv::ErrorType::AccountInvalid);
        EXPECT_EQ(std::dynamic_pointer_cast<korv::localization::Lkey<>>(error.localizedMessage)->placeholder(),
                  "Yo must be 18 or older to play");
    }
    EXPECT_TRUE(logger->Contains("Stopping game with error: "));
    // Lets the queued status event go out before the sent requests are read.
    Frames();
    const auto events = SentWithMethod("SendEvent");
    ASSERT_FALSE(events.empty());
    Status::SendEvent body;
    korv::Serialization::Deserialize(*events.back()->Data, body);
    EXPECT_EQ(body.action, "ChineseStartError");
    EXPECT_EQ(body.detail, "non_adult");
    // During start-up the error reaches the caller through the task, so no dialog may appear as
    // well.
    EXPECT_TRUE(services->dialogs.empty());

    // Once start-up completed the error goes to the error dialogs, then re-initialises.
    Initialization::state = InitializationState::Normal;
    requirements().StopWithError(ChineseRequirements::MustBeAdultToPlay, "non_adult");
    EXPECT_EQ(DialogLines(), (std::vector<std::string>{"box: Account error / Yo must be 18 or older to play / Reload game"}));
}

TEST_F(ChineseRequirementsTest, APartnerPromptKeepsItsOwnTexts) {
    Initialization::state = InitializationState::Normal;
    services->holdDialogs = true;
    // An ordinary account error has the title "Account error" and the button "Reload game"; this
    // prompt replaces both with its own.
    requirements().StopWithError(ChineseRequirements::LorvaneSdkPrompt("Header", "Body", "Button"), "sdk");
    EXPECT_EQ(DialogLines(), (std::vector<std::string>{"box: Header / Body / Button"}));
    (void)requirements().ShowMessageBoxPrompt(ChineseRequirements::LorvaneSdkPrompt("H2", "B2", "K2"));
    // The direct prompt appears although the first box is still unanswered; back() picks the newer
    // one.
    EXPECT_EQ(DialogLines().back(), "box: H2 / B2 / K2");
}

TEST_F(ChineseRequirementsTest, ProductionBuildsMustInstallAnImplementation) {
    korv::BuildVersion::Debug = false;
    try {
        ChineseRequirements::Instance();
        FAIL() << "no error";
    } catch (const NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "Production versions should install ChineseRequirements Instance");
    }
    // The base class itself is enough for production, as long as it has been installed explicitly.
    auto installed = std::make_shared<ChineseRequirements>();
    ChineseRequirements::SetInstance(installed);
    EXPECT_EQ(&ChineseRequirements::Instance(), installed.get());
}

TEST_F(ChineseRequirementsTest, BaseOperationsOfSignInAndPurchase) {
    // Signed out beforehand, so that ChineseLogin has a reason to call the partner's login.
    services->partnerSignedIn = false;
    requirements().ChineseLogin().GetResult();
    EXPECT_TRUE(services->Called("PartnerLogin"));
    auto purchase = requirements().InitiatePurchase("gems_1");
    ASSERT_TRUE(purchase.IsCompleted());
    EXPECT_TRUE(purchase.GetResult());
    EXPECT_TRUE(services->Called("Purchase gems_1"));
    // The base answers yes to both questions; an implementation with an age rule overrides
    // IsAdult, as Minor does above.
    EXPECT_TRUE(requirements().IsAdult());
    EXPECT_TRUE(requirements().BeforeEnterGamePrompts());
}

}  // namespace
}  // namespace tamrows::client::testing
