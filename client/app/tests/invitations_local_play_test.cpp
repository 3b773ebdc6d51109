// Friend invitations in the client program over local play. An invitee: the launch link carries
// "deep_link_value" "invite" with an inviter's id, the local server records the invitation, and at
// the sample's reward level (0) the gift popup claims the invitee reward and shows it. An
// inviter: local play drops mail between players, so the test puts a FriendInvitedMail into the
// stored profile's mailbox between two runs; the next start accepts it with the reward screen.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/account/settings/friends_system.h"
#include "client/account/settings/invite_friend_screen.h"
#include "client/app/client_app.h"
#include "client/app/tests/support/client_program_test.h"
#include "client/app/tests/support/start_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/network/contract/profile_files.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/widgets/popups/reward_screen.h"
#include "engine/host/host.h"
#include "shared/economy/inventory.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/modules/mail/personal_mail.h"
#include "shared/modules/social/friends.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {
namespace {

class InvitationsLocalPlayTest : public testing::ClientProgramTest {
protected:
    InvitationsLocalPlayTest() : ClientProgramTest("invitations-local-play") {}

    // What a run saw: the reward screens' header keys' source texts and stacks, and the Friends
    // module at the end.
    struct Seen {
        ClientRunResult result;
        std::vector<std::string> headers;
        std::vector<std::vector<configs::ItemStack>> rewards;
        std::optional<std::string> invitedBy, inviterCampaign;
        std::vector<std::string> invited;
        bool inviteRewardTaken = false;
        bool mainScreen = false;
    };

    // Runs the client until the main screen has been free for `settle` frames after the last reward
    // screen closed (each reward screen is closed once open), at most `frames`.
    Seen Run(ClientOptions options, std::uint64_t settle = 240) {
        Seen seen;
        std::uint64_t quietSince = 0;
        seen.result = ClientApp::Run(options, [&](engine::host::Host& host) {
            testing::HoldResearchTour(host);
            host.Attach(engine::loop::Phase::FrameHooks, [&] {
                testing::CloseStartPopup();
                testing::SkipStartTutorial();
                testing::CloseConversionScreen();
                const std::uint64_t frame = host.Frame();
                ScreenController* screens = ScreenController::Instance();
                UIScreen<>* top = screens != nullptr ? screens->currentTopScreen() : nullptr;
                if (auto* reward = dynamic_cast<RewardScreen*>(top);
                    reward != nullptr && reward->state() == UIScreen<>::State::Normal && !reward->shouldClose) {
                    const LText* header = reward->header.Get();
                    const korv::localization::ILkey* key = header != nullptr && header->text() ? header->text()->keySource() : nullptr;
                    seen.headers.push_back(key != nullptr ? key->debugValue() : "");
                    std::vector<configs::ItemStack> stacks;
                    for (ItemStackView* view : reward->awardList.Elements()) stacks.push_back(view->stack());
                    seen.rewards.push_back(stacks);
                    reward->Close();
                    quietSince = 0;
                    return;
                }
                if (dynamic_cast<MainScreen*>(top) == nullptr || top->state() != UIScreen<>::State::Normal) {
                    // The invitation screen that follows the inviter's gifts closes like a player would.
                    if (dynamic_cast<InviteFriendScreen*>(top) != nullptr && top->state() == UIScreen<>::State::Normal &&
                        !top->shouldClose) {
                        top->Close();
                    }
                    quietSince = 0;
                    return;
                }
                seen.mainScreen = true;
                if (quietSince == 0) quietSince = frame;
                if (frame >= quietSince + settle) {
                    if (korv::Profile::current() != nullptr) {
                        const modules::Friends& friends = modules::Friends::InstanceReadonly();
                        seen.invitedBy = friends.invitedBy;
                        seen.inviterCampaign = friends.inviterCampaign;
                        seen.invited = friends.invited;
                        seen.inviteRewardTaken = friends.inviteRewardTaken;
                    }
                    host.Loop().app.Quit();
                }
            });
        });
        return seen;
    }
};

TEST_F(InvitationsLocalPlayTest, AnInviteeThroughALinkActivatesAndClaimsAtTheRewardLevel) {
    ClientOptions options = LocalRun(6000);
    options.launchUrl = "tmw://start?deep_link_value=invite&deep_link_sub1=inviter-1&deep_link_sub2=spring";
    const Seen seen = Run(options);
    ASSERT_EQ(seen.result.exitCode, 0) << seen.result.failure;
    EXPECT_EQ(seen.result.desyncs, 0);
    ASSERT_TRUE(seen.mainScreen);
    EXPECT_EQ(seen.invitedBy, "inviter-1");
    EXPECT_EQ(seen.inviterCampaign, "spring");
    EXPECT_TRUE(seen.inviteRewardTaken);
    std::size_t gifts = 0;
    for (std::size_t i = 0; i < seen.headers.size(); ++i) {
        if (seen.headers[i] != "Подарок приглашенному") continue;
        ++gifts;
        // The sample's invitee reward: 3 gems.
        EXPECT_EQ(seen.rewards[i], (std::vector<configs::ItemStack>{configs::ItemStack::Cash(3)}));
    }
    EXPECT_EQ(gifts, 1u);
}

TEST_F(InvitationsLocalPlayTest, AnInviterAcceptsAStoredInviteeMailWithTheRewardScreen) {
    // The first start makes the player's profile.
    const Seen first = Run(LocalRun(6000), 30);
    ASSERT_EQ(first.result.exitCode, 0) << first.result.failure;
    ASSERT_TRUE(first.mainScreen);

    // Into the stored profile: level 5 (the sample's level to invite) and a mail of invitee "friend-9".
    const quarnel::zeph::ProfileFiles files(folder / "run" / "profiles");
    const std::shared_ptr<korv::ProfileData> stored = files.Load("local-player");
    ASSERT_NE(stored, nullptr);
    Inventory inventory;
    modules::Mailbox mailbox;
    ASSERT_NE((*stored)["Inventory"], nullptr);
    ASSERT_NE((*stored)["Mailbox"], nullptr);
    korv::Serialization::Populate(*(*stored)["Inventory"], typeid(Inventory), &inventory);
    korv::Serialization::Populate(*(*stored)["Mailbox"], typeid(modules::Mailbox), &mailbox);
    inventory.level = 5;
    auto mail = std::make_shared<modules::FriendInvitedMail>();
    mail->nick = "Nine";
    mail->avatar = std::make_shared<configs::AvatarBody>();
    mailbox.AddToMailboxGeneratedMessage(mail, "invite-mail-9", "friend-9");
    stored->Set("Inventory", korv::Serialization::Serialize(inventory));
    stored->Set("Mailbox", korv::Serialization::Serialize(mailbox));
    files.Save(*stored);

    const Seen second = Run(LocalRun(6000));
    ASSERT_EQ(second.result.exitCode, 0) << second.result.failure;
    EXPECT_EQ(second.result.desyncs, 0);
    EXPECT_EQ(second.invited, std::vector<std::string>{"friend-9"});
    ASSERT_FALSE(second.headers.empty());
    EXPECT_EQ(second.headers[0], "Подарок за приглашение");
    // The sample's reward per friend: 10 coins.
    EXPECT_EQ(second.rewards[0], (std::vector<configs::ItemStack>{configs::ItemStack::Money(10)}));
}

}  // namespace
}  // namespace tamrows::client
