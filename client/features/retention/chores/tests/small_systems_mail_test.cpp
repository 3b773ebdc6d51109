/*
 * Follows mail from the player's mailbox to the popups that wait in AutoScreens::ShowLaterQueue,
 * along with the sign-in reward that uses the same queue. A pass over the mailbox only queues
 * popups; they open once a main screen exists and CheckShowScreens runs, and the award is granted
 * when the accept request is played. Most tests stop after the first step and inspect the queue,
 * while one goes through to the player's money. The queue, the temporary events and the plug-in
 * registry are static, so each table row builds its own PopupChoresWorld.
 */
#include "client/features/retention/chores/small_systems.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/account/settings/migration_screens.h"
#include "client/features/retention/chores/start_up_popups.h"
#include "client/features/retention/chores/tests/support/popup_chores_world.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "client/sdk/plugins/plugin_types.h"
#include "shared/configs/catalog/world/home_scene_migration.h"
#include "shared/framework/core/duration.h"

namespace tamrows::client::testing {
namespace {

// A Facebook plug-in signed in while `signedIn`.
class SignedInFaceBook final : public FaceBook {
public:
    static std::string ClassName() { return "SignedInFaceBook"; }
    bool IsInitialized() const override { return true; }
    bool IsLoggedIn() const override { return signedIn; }
    // Set through the reference that registration returns, before the chore asks for the sign-in
    // state.
    bool signedIn = false;
};

using configs::ItemStack;

// What one pass over a mailbox of a single mail queued, by the popup's kind.
std::string QueuedKind() {
    // The empty queue is ruled out before front() is called, which would be undefined on it. More
    // than one popup is reported as "several", so a mail that queues an extra popup fails its row
    // even if the first popup is right.
    if (AutoScreens::ShowLaterQueue.empty()) return "nothing";
    const IShowLaterScreen* first = AutoScreens::ShowLaterQueue.front().get();
    if (AutoScreens::ShowLaterQueue.size() != 1) return "several";
    if (dynamic_cast<const SmallSystems::AcceptAdminAward*>(first)) return "AcceptAdminAward";
    if (dynamic_cast<const SmallSystems::AcceptAdminIAPAward*>(first)) return "AcceptAdminIAPAward";
    if (dynamic_cast<const SmallSystems::AcceptXsollaPayment*>(first)) return "AcceptXsollaPayment";
    if (dynamic_cast<const ClientMigrationDisplaySequence*>(first)) return "ClientMigrationDisplaySequence";
    return "other";
}

TEST(SmallSystemsMail, EachMailKindGoesToItsPopup) {
    constexpr std::int32_t kLogin = 1'704'067'200;
    struct Case {
        const char* name;
        // A factory instead of a ready mail, so the mail is made only when its row runs and its
        // world already exists.
        std::function<std::shared_ptr<configs::MailMessage>()> mail;
        const char* queued;
        bool reminderIcon;
    };
    // The offer-wall mail shares the popup of the operator's award. A migration is compared with
    // the last login: at 1704067200, the same second, it queues its display sequence, while 3600
    // seconds earlier it queues nothing and leaves only the reminder icon.
    const Case cases[] = {
        {"operator's award", [] { return std::make_shared<modules::AdminAwardMail>(); }, "AcceptAdminAward", false},
        {"offer-wall reward: an award mail", [] { return std::make_shared<modules::OfferWallAwardMail>(); }, "AcceptAdminAward", false},
        {"granted purchase", [] { return std::make_shared<modules::AdminIAPAwardMail>(); }, "AcceptAdminIAPAward", false},
        {"web-shop payment", [] { return std::make_shared<modules::XsollaWebPaymentMail>(); }, "AcceptXsollaPayment", false},
        {"profile flag", [] { return std::make_shared<modules::SetProfileFlagMail>(); }, "nothing", false},
        {"migration at this login",
         [] {
             auto mail = std::make_shared<configs::MigrationCompleteMail>();
             mail->migrationTime = korv::Timestamp(kLogin);
             return mail;
         },
         "ClientMigrationDisplaySequence", false},
        {"migration at an earlier login: only the reminder",
         [] {
             auto mail = std::make_shared<configs::MigrationCompleteMail>();
             mail->migrationTime = korv::Timestamp(kLogin - 3'600);
             return mail;
         },
         "nothing", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupChoresWorld w;
        // Set before the pass, because the migration rows are decided against this time.
        w.status.lastAuth = korv::Timestamp(kLogin);
        w.Mail(c.mail(), "mail-1");
        // No main screen: what the pass queues stays in the queue.
        SmallSystems::AutoProcessMailbox();
        EXPECT_EQ(QueuedKind(), c.queued);
        // Checked in every row, so a mail of another kind that raised the reminder would fail too.
        EXPECT_EQ(TemporaryEventSystem::Current().GetVisibleEvents().size(), c.reminderIcon ? 1u : 0u);
    }
}

TEST(SmallSystemsMail, AWebShopPaymentIsLoggedWithoutItsReceipt) {
    PopupChoresWorld w;
    auto mail = std::make_shared<modules::XsollaWebPaymentMail>();
    mail->PackageId = "tamrows.gems_50";
    mail->OrderId = 31;
    mail->TransactionId = 7001;
    // 4.5 is exact in binary, so the logged amount has no rounding digits.
    mail->AmountUsd = 4.5f;
    mail->Receipt = "receipt-secret-4f9c";
    mail->PurchaseContents = std::vector<std::string>{"50_cash", "1_box"};
    w.Mail(mail, "shop-1");
    SmallSystems::AutoProcessMailbox();
    EXPECT_TRUE(w.world.Logged("[XSolla] Got web-shop payment: package tamrows.gems_50, order 31, transaction 7001, amount USD 4.5, "
                               "purchase contents: 50_cash, 1_box"));
    // Looks for the receipt in all that was logged, not only in the payment line above.
    EXPECT_FALSE(w.world.Logged("receipt-secret-4f9c"));
}

// Kept as the rule stands: a later pass queues the same mail again as a new popup; once the first
// accept settled it, the second awards nothing and shows no screen.
TEST(SmallSystemsMail, AMailQueuedByTwoPassesIsRewardedOnce) {
    PopupChoresWorld w;
    auto mail = std::make_shared<modules::AdminAwardMail>();
    mail->awards = {ItemStack::Money(5)};
    w.Mail(mail, "award-1");
    SmallSystems::AutoProcessMailbox();
    SmallSystems::AutoProcessMailbox();
    // A pass does not mark the mail as handled, so the queue holds two separate popups for one
    // mail.
    ASSERT_EQ(PopupChoresWorld::Queued<SmallSystems::AcceptAdminAward>().size(), 2u);

    w.OpenMainScreen();
    AutoScreens::CheckShowScreens();
    w.world.Frames(3);
    // Playing the accept request settles the mail and grants the award, and only then does the
    // reward screen come up. Closing it lets the next popup have its turn.
    w.PlayLocally();
    ASSERT_EQ(w.Top(), w.reward);
    w.CloseTop();
    AutoScreens::CheckShowScreens();
    w.world.Frames(3);
    // The count covers the whole test, one request from each popup. The second is still sent; it
    // is playing it that finds the mail settled.
    ASSERT_EQ(w.world.Sent<modules::Mailbox::AcceptMail>().size(), 2u);
    w.PlayLocally();
    EXPECT_EQ(w.Top(), w.hud);
    // One award of 5. A second grant would make it 10.
    EXPECT_EQ(w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count, 5);
}

TEST(SmallSystemsMail, RefreshingProcessesTheMailboxOnlyAfterAnAnsweredRefresh) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "answered");
        PopupChoresWorld w;
        w.Mail(std::make_shared<modules::AdminAwardMail>(), "award-1");
        // The task is held without waiting for it, so the test can look at the queue while the
        // request is still open.
        korv::Task<void> refresh = SmallSystems::RefreshMail();
        ASSERT_EQ(w.world.Sent<modules::Mailbox::RefreshMail>().size(), 1u);
        // The mail has been in the mailbox since before the refresh, so an empty queue proves that
        // processing waits for the answer.
        EXPECT_TRUE(AutoScreens::ShowLaterQueue.empty()) << "nothing before the answer";
        if (refused) {
            w.Refuse("refresh refused");
        } else {
            w.world.AnswerRequests();
            w.world.Frames(3);
        }
        ASSERT_TRUE(refresh.IsCompleted());
        // A refusal reaches the caller as a faulted task, and the mail already in the mailbox is
        // left unprocessed.
        EXPECT_EQ(refresh.IsFaulted(), refused);
        EXPECT_EQ(PopupChoresWorld::Queued<SmallSystems::AcceptAdminAward>().size(), refused ? 0u : 1u);
    }
}

TEST(SmallSystemsMail, TheSignInRewardIsQueuedWhileASocialSignInIsActiveAndTheAwardIsNotCollected) {
    struct Case {
        const char* name;
        bool signedIn, collected, queued;
    };
    const Case cases[] = {
        {"signed in, not collected", true, false, true},
        {"signed in, collected", true, true, false},
        {"not signed in", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupChoresWorld w;
        // The registry outlives a row, so it is cleared before the fake is registered and again at
        // the end. A signed-in plug-in would otherwise carry over into the next row.
        OptionalPluginBase::ResetRegistry();
        OptionalPlugin<FaceBook>::RegisterImplementation<SignedInFaceBook>().signedIn = c.signedIn;
        w.extra.oneTimeAwards.Set(static_cast<std::int32_t>(OneTimeAward::LogIn), c.collected);
        SmallSystems::CheckLogIn();
        const auto queued = PopupChoresWorld::Queued<SmallSystems::CollectOneTimeReward>();
        ASSERT_EQ(queued.size(), c.queued ? 1u : 0u);
        if (c.queued) {
            EXPECT_EQ(queued[0]->oneTimeAward, OneTimeAward::LogIn);
            // The popup holds the text through a base type. The cast checks that it is a
            // localisation key without arguments, whose placeholder can then be compared whatever
            // locale is loaded.
            const auto* text = dynamic_cast<const korv::localization::Lkey<>*>(queued[0]->rewardText.get());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->placeholder(), "Награда за сохранение прогресса");
        }
        OptionalPluginBase::ResetRegistry();
    }
}

}  // namespace
}  // namespace tamrows::client::testing
