#include "shared/modules/mail/personal_mail.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/invitations.h"
#include "shared/modules/mail/tests/support/mail_world.h"
#include "shared/modules/social/friends.h"

namespace tamrows::modules {
namespace {

using testing::MailWorld;

class PersonalMailTest : public ::testing::Test {
protected:
    PersonalMailTest() {
        auto invitations = configs::testing::MakeItem<configs::InvitationData>(0x40, "invitations");
        invitations->limit = 5;
        invitations->requireLevel = 1;
        invitations->eachFriendReward = configs::ItemStack::Cash(2);
        world.extraItems.push_back(invitations);
        world.Load();
    }
    // An invitation mail from the invitee "friend-1" whose account was created at `created`.
    std::shared_ptr<quarnel::pmb::PMBMessage> Invited(korv::Timestamp created, const char* campaign) {
        FriendInvitedMail mail;
        mail.created = created;
        mail.campaign = campaign;
        return world.Post(mail);
    }

    MailWorld world;
};

// An invitation mail enters the mailbox only from an account younger than the player's own
// profile; accepting it pays the gift once per invitee, doubled for the bonus campaign.
TEST_F(PersonalMailTest, InvitationMailPaysTheInvitersGiftOncePerInvitee) {
    const korv::Timestamp younger(world.status().created.value + 60);
    const auto doubled = Invited(younger, "offerDouble");
    const auto older = Invited(world.status().created, "plain");
    world.CheckMail();
    EXPECT_TRUE(world.mailbox().mailbox.ContainsKey(doubled->Id.ToString()));
    EXPECT_FALSE(world.mailbox().mailbox.ContainsKey(older->Id.ToString()));
    EXPECT_EQ(world.box->marked, (std::vector<korv::Guid>{doubled->Id, older->Id}));

    world.Accept({doubled->Id.ToString()});
    EXPECT_EQ(world.inventory().cash(), 4);
    EXPECT_EQ(world.profile->GetModule<Friends>(true).invited, std::vector<std::string>{"friend-1"});
    const auto again = Invited(younger, "offerDouble");
    world.CheckMail();
    world.Accept({again->Id.ToString()});
    EXPECT_EQ(world.inventory().cash(), 4) << "one gift per invitee";
}

}  // namespace
}  // namespace tamrows::modules
