#include "client/account/settings/friends_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/account/settings/tests/support/friends_world.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

constexpr const char* kInviteLink = "tmw://start?deep_link_value=invite&deep_link_sub1=inviter-7&deep_link_sub2=spring";

// A link activates the invitation only for a player who can be invited and whose own id it does not
// carry; the link may come before the system starts or while it runs. An activated invitation
// waits for the gift's level, then offers the gift popup once.
TEST_F(FriendsTest, InviteeAnInvitationLinkActivatesOnceAndWaitsForTheGiftLevel) {
    struct Case {
        const char* name;
        std::string link;
        std::int32_t level;
        std::int32_t ageDays;
        bool linkAfterStart;
        bool activated;
    };
    const std::string own = "tmw://start?deep_link_value=invite&deep_link_sub1=client";
    const Case cases[] = {
        {"invitable", kInviteLink, 1, 1, false, true},
        {"link while running", kInviteLink, 1, 1, true, true},
        {"the player's own id", own, 1, 1, false, false},
        {"no inviter id", "tmw://start?deep_link_value=invite&deep_link_sub1=", 1, 1, false, false},
        {"another link value", "tmw://start?deep_link_value=gift&deep_link_sub1=inviter-7", 1, 1, false, false},
        {"maxInviteeLevel + 1", kInviteLink, 11, 1, false, false},
        {"maxInviteeLevel + 1, link while running", kInviteLink, 11, 1, true, false},
        {"account maxInviteeDuration old", kInviteLink, 1, 14, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeepLinkSystem::ResetProcessState();
        AutoScreens::ResetAll();
        sender->sent.clear();
        friends = modules::Friends();
        profile.inventory.level = c.level;
        profile.inventory.NotifyChanges();
        status.created = korv::Timestamp(clock.now - c.ageDays * 86400);
        if (!c.linkAfterStart) DeepLinkSystem::OnDeepLinkReceived(c.link);
        FriendsSystem& system = StartSystem();
        if (c.linkAfterStart) DeepLinkSystem::OnDeepLinkReceived(c.link);
        // A second link changes nothing once an invitation is active.
        if (c.activated) DeepLinkSystem::OnDeepLinkReceived("tmw://start?deep_link_value=invite&deep_link_sub1=inviter-8");
        world.Frames(2);

        const auto activations = Sent<modules::Friends::ActivateInvitation>();
        ASSERT_EQ(activations.size(), c.activated ? 1u : 0u);
        EXPECT_EQ(system.InvitationActive, c.activated);
        if (!c.activated) {
            EXPECT_FALSE(friends.invitedBy.has_value());
            continue;
        }
        EXPECT_EQ(activations[0]->fromId, "inviter-7");
        EXPECT_EQ(activations[0]->campaign, "spring");
        EXPECT_EQ(friends.invitedBy, "inviter-7") << "the shared rule recorded the inviter";
        EXPECT_TRUE(Queued<FriendsSystem::ClaimInviteeReward>().empty()) << "below the gift's level";
        profile.inventory.level = invitations->rewardLevel;
        profile.inventory.NotifyChanges();
        world.Frames(2);
        ASSERT_EQ(Queued<FriendsSystem::ClaimInviteeReward>().size(), 1u);
        EXPECT_EQ(Queued<FriendsSystem::ClaimInviteeReward>()[0], system.claimInviteeReward);
        EXPECT_EQ(system.claimInviteeReward->screenPriority(), 50);
    }
}

// After a restart with an inviter recorded and the gift untaken the system waits for the level at
// once, without a link; a taken gift offers nothing.
TEST_F(FriendsTest, InviteeARestartWithAnInviterWaitsForTheLevelAtOnce) {
    struct Case {
        const char* name;
        bool taken;
        std::int32_t level;
        bool queued;
    };
    const Case cases[] = {
        {"at the gift's level", false, 3, true},
        {"below it", false, 2, false},
        {"gift taken", true, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoScreens::ResetAll();
        friends.invitedBy = "inviter-7";
        friends.inviteRewardTaken = c.taken;
        profile.inventory.level = c.level;
        FriendsSystem& system = StartSystem();
        EXPECT_EQ(system.InvitationActive, !c.taken);
        EXPECT_EQ(Queued<FriendsSystem::ClaimInviteeReward>().size(), c.queued ? 1u : 0u);
        EXPECT_TRUE(Sent<modules::Friends::ActivateInvitation>().empty());
    }
}

// The gift popup shows what the claim's answer brought; a refused claim ends the popup with its
// error and shows nothing.
TEST_F(FriendsTest, InviteeTheGiftShowsTheAnswersRewardsAndARefusedClaimEndsThePopup) {
    friends.invitedBy = "inviter-7";
    profile.inventory.level = 3;
    FriendsSystem& system = StartSystem();
    std::vector<ShownScreen> shown = Play(system.claimInviteeReward->ShowScreen());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rewards, std::vector<ItemStack>{ItemStack::Money(20)});
    EXPECT_EQ(shown[0].header, "Подарок приглашенному");
    EXPECT_EQ(shown[0].description, "Получите подарок приглашенному");
    EXPECT_TRUE(friends.inviteRewardTaken);

    // The same popup again: the rule refuses the second claim.
    korv::Task<void> again = system.claimInviteeReward->ShowScreen();
    std::vector<ShownScreen> none;
    EXPECT_ANY_THROW(none = Play(std::move(again)));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(reward->state(), UIScreen<>::State::None) << "no reward screen opened";
}

// An activation the backend refuses still leaves the client waiting for the level; the claim it
// offers then is refused in its turn and shows nothing.
TEST_F(FriendsTest, InviteeARefusedActivationStillWaitsForTheLevel) {
    sender->runLocally = false;
    profile.inventory.level = 1;
    DeepLinkSystem::OnDeepLinkReceived(kInviteLink);
    FriendsSystem& system = StartSystem();
    ASSERT_EQ(sender->pending.size(), 1u);
    Refuse("refused");
    world.Frames(2);
    EXPECT_TRUE(system.InvitationActive);
    profile.inventory.level = 3;
    profile.inventory.NotifyChanges();
    world.Frames(2);
    ASSERT_EQ(Queued<FriendsSystem::ClaimInviteeReward>().size(), 1u);
    sender->runLocally = true;
    std::vector<ShownScreen> shown;
    EXPECT_ANY_THROW(shown = Play(system.claimInviteeReward->ShowScreen()));
    EXPECT_TRUE(shown.empty());
}

// The invitee mails at initialisation: each new invitee shows the per-friend reward with the
// sender's avatar and nick, a milestone reached shows its rewards headed by the new count, and the
// invitation screen follows; a second mail of the same invitee shows nothing; at the limit the
// mails are accepted in one request without screens.
TEST_F(FriendsTest, InviterTheMailsFoundAtStartShowTheirRewards) {
    struct Case {
        const char* name;
        std::vector<std::string> invitedBefore;
        std::vector<std::string> senders;
        std::vector<std::vector<ItemStack>> rewards;  // of the reward screens, in order
        std::vector<std::string> headers;  // as shown: the milestone's count
        bool inviteScreen;
        std::size_t invitedAfter;
    };
    const Case cases[] = {
        {"one short of a milestone", {"f1"}, {"f2"}, {{ItemStack::Money(10)}, {ItemStack::Cash(5)}},
         {"", "2"}, true, 2},
        {"no milestone", {}, {"f1"}, {{ItemStack::Money(10)}}, {""}, true, 1},
        {"the same invitee again", {"f1"}, {"f1"}, {}, {}, false, 1},
        {"two new ones", {"f1", "f2"}, {"f3", "f4"}, {{ItemStack::Money(10)}, {ItemStack::Money(10)}, {ItemStack::Cash(9)}},
         {"", "", "4"}, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoScreens::ResetAll();
        friends = modules::Friends();
        friends.invited = c.invitedBefore;
        mailbox.mailbox.Clear();
        for (const std::string& from : c.senders) MailFrom(from, "Nick " + from);
        StartSystem();
        const auto popups = Queued<FriendsSystem::ShowInvited>();
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0]->screenPriority(), 30);
        EXPECT_EQ(popups[0]->invited.size(), c.senders.size());

        const std::vector<ShownScreen> shown = Play(popups[0]->ShowScreen());
        std::vector<std::vector<ItemStack>> rewards;
        std::vector<std::string> headers;
        for (const ShownScreen& s : shown) {
            if (s.kind != "reward") continue;
            rewards.push_back(s.rewards);
            headers.push_back(s.headerShown);
            const bool perFriend = s.header == "Подарок за приглашение";
            EXPECT_EQ(s.avatar, perFriend) << s.header;
            if (perFriend) {
                EXPECT_EQ(s.description, "Кажется [name] в восторге от игры!");
                EXPECT_EQ(s.descriptionShown.rfind("Nick ", 0), 0u) << s.descriptionShown;
            } else {
                EXPECT_EQ(s.header, "Друзей приглашено: [count]");
                EXPECT_EQ(s.description, "Цель достигнута");
            }
        }
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(headers, c.headers);
        EXPECT_EQ(!shown.empty() && shown.back().kind == "invite", c.inviteScreen);
        EXPECT_EQ(friends.invited.size(), c.invitedAfter);
        EXPECT_EQ(mailbox.mailbox.Count(), 0) << "every mail was accepted";
    }
}

TEST_F(FriendsTest, InviterAtTheLimitTheMailsAreAcceptedWithoutScreens) {
    friends.invited = {"f1", "f2", "f3", "f4", "f5"};
    MailFrom("f6", "Six");
    MailFrom("f7", "Seven");
    StartSystem();
    EXPECT_TRUE(Queued<FriendsSystem::ShowInvited>().empty());
    const auto accepts = Sent<modules::Mailbox::AcceptMail>();
    ASSERT_EQ(accepts.size(), 1u);
    EXPECT_EQ(accepts[0]->guids, (std::vector<std::string>{"mail-1", "mail-2"}));
    EXPECT_EQ(mailbox.mailbox.Count(), 0);
    EXPECT_EQ(friends.invited.size(), 5u) << "nothing paid past the limit";
    EXPECT_EQ(profile.inventory.money(), 0);
}

// The nick of a mail is the player's own text: it reaches the reward screen through the filter,
// and a missing one shows as "-".
TEST_F(FriendsTest, InviterAMissingNickShowsTheFiltersDash) {
    auto mail = std::make_shared<modules::FriendInvitedMail>();
    mailbox.AddToMailboxGeneratedMessage(mail, "mail-x", "f1");
    StartSystem();
    const auto popups = Queued<FriendsSystem::ShowInvited>();
    ASSERT_EQ(popups.size(), 1u);
    const std::vector<ShownScreen> shown = Play(popups[0]->ShowScreen());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].descriptionShown, "-");
}

}  // namespace
}  // namespace tamrows::client::testing
