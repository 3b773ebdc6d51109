#include "shared/modules/social/friends.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/configs/catalog/progression/invitations.h"
#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/social/tests/support/social_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::modules::testing {
namespace {

using configs::ItemStack;
using configs::testing::FailureOf;

// Invitations pay 10 Money per invitee and 5 Cash more at the second, up to three invitees from
// level 2; an invitee below level 5 whose account is at most 14 days old gets 20 Money. The
// double-invite bonus offer runs.
class FriendsTest : public ::testing::Test {
protected:
    FriendsTest() {
        invitations->eachFriendReward = ItemStack::Money(10);
        invitations->milestoneRewards = {{2, {ItemStack::Cash(5)}}};
        invitations->limit = 3;
        invitations->requireLevel = 2;
        invitations->inviteeReward = {ItemStack::Money(20)};
        invitations->maxInviteeLevel = 4;
        invitations->maxInviteeDuration = korv::Duration::Days(14);
        world.extraItems = {invitations, bonusOffer};
        world.Load();
        world.inventory().level = 2;
    }
    Friends& friends() { return world.profile->GetModule<Friends>(false); }
    void Activate(std::optional<std::string> from, std::optional<std::string> campaign = "spring") {
        Friends::ActivateInvitation request;
        request.fromId = std::move(from);
        request.campaign = std::move(campaign);
        world.Run(request, friends());
    }
    std::string Claim() {
        Friends::ClaimInviteeReward request;
        return FailureOf([&] { world.Answer<Inventory::RewardsResponse>(request, friends()); });
    }
    void AcceptGift(const std::string& sender, std::optional<std::string> campaign) {
        configs::testing::InRequest(7, [&] { friends().AcceptInvitationGift(sender, campaign); });
    }

    SocialWorld world;
    std::shared_ptr<configs::InvitationData> invitations = MakeItem<configs::InvitationData>(0x300, "invitations");
    std::shared_ptr<configs::DoubleInviteBonusOffer> bonusOffer = MakeItem<configs::DoubleInviteBonusOffer>(0x301, "double");
};

// The first invitation the player can accept is recorded; a later one, the player's own link, a
// player above the level limit or an account older than the limit change nothing.
TEST_F(FriendsTest, OnlyTheFirstAcceptableInvitationIsRecorded) {
    struct Case {
        const char* name;
        bool ownLink;
        std::int32_t level;
        korv::Duration age;
        bool recorded;
    };
    const Case cases[] = {
        {"acceptable", false, 4, korv::Duration::Days(14) - korv::Duration::Seconds(1), true},
        {"own link", true, 1, korv::Duration(), false},
        {"level too high", false, 5, korv::Duration(), false},
        // The limit has passed once its very second is reached.
        {"account at the limit", false, 1, korv::Duration::Days(14), false},
        {"account too old", false, 1, korv::Duration::Days(14) + korv::Duration::Seconds(1), false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        world.Load();
        world.inventory().level = row.level;
        world.profile->AdvanceTime(row.age);
        Activate(row.ownLink ? world.profile->id() : "inviter-1");
        EXPECT_EQ(friends().invitedBy.has_value(), row.recorded);
        EXPECT_EQ(world.TakeStats("invite_activate").size(), row.recorded ? 1u : 0u);
    }
    world.Load();
    Activate("inviter-1");
    Activate("inviter-2", "autumn");
    EXPECT_EQ(friends().invitedBy, "inviter-1");
    EXPECT_EQ(friends().inviterCampaign, "spring");
}

// The invitee reward needs a recorded inviter and is paid once.
TEST_F(FriendsTest, TheInviteeRewardIsPaidOnceAfterAnInvitation) {
    EXPECT_EQ(Claim(), "Cannot claim invite reward");
    Activate("inviter-1");
    EXPECT_EQ(Claim(), "");
    EXPECT_TRUE(friends().inviteRewardTaken);
    EXPECT_EQ(world.inventory().money(), 20);
    EXPECT_EQ(Claim(), "Cannot claim invite reward");
    EXPECT_EQ(world.inventory().money(), 20);
}

// Each invitee's gift is paid once, twice the amount for the double-bonus campaign, with the
// milestone reward at the second invitee; once the limit is reached the bonus offer ends and
// further gifts pay nothing.
TEST_F(FriendsTest, EachInviteeGivesOneGiftDoubledForTheBonusCampaign) {
    configs::testing::InRequest(3, [&] {
        world.profile->GetModule<Offers>(false).DoStartOffer(bonusOffer, nullptr, std::nullopt, korv::Duration::Days(1), 0);
    });
    ASSERT_EQ(world.profile->GetModule<Offers>(false).GetState(*bonusOffer), configs::OfferState::Active);
    struct Case {
        const char* sender;
        std::optional<std::string> campaign;
        std::int32_t money, cash;
    };
    const Case cases[] = {
        {"friend-1", std::nullopt, 10, 0},
        {"friend-1", "offerDouble", 10, 0},
        {"friend-2", "offerDouble", 30, 5},
        {"friend-3", "offerdouble", 40, 5},
        {"friend-4", "offerDouble", 40, 5},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.sender) + " " + row.campaign.value_or("-"));
        AcceptGift(row.sender, row.campaign);
        EXPECT_EQ(world.inventory().money(), row.money);
        EXPECT_EQ(world.inventory().cash(), row.cash);
    }
    EXPECT_EQ(friends().invited, (std::vector<std::string>{"friend-1", "friend-2", "friend-3"}));
    const std::vector<std::string> gifts = world.TakeStats("referral_gift");
    ASSERT_EQ(gifts.size(), 3u);
    EXPECT_NE(gifts[1].find("friend-2"), std::string::npos);
    EXPECT_EQ(world.profile->GetModule<Offers>(false).GetState(*bonusOffer), configs::OfferState::Ended);
}

// The invite button notes the time; the module is stored field by field in its declared order.
TEST_F(FriendsTest, TheInviteButtonIsNotedAndTheModuleStoredFieldByField) {
    world.profile->AdvanceTime(korv::Duration::Minutes(5));
    Friends::InviteButtonClick click;
    world.Run(click, friends());
    EXPECT_EQ(friends().lastInviteClick, SocialWorld::start + korv::Duration::Minutes(5));
    EXPECT_EQ(world.TakeStats("push_button").size(), 1u);

    Activate("inviter-1");
    EXPECT_EQ(Claim(), "");
    AcceptGift("friend-1", std::nullopt);
    const ::tamrows::testing::StoredDocument stored(korv::Serialization::Serialize(friends()));
    using Element = ::tamrows::testing::StoredElement;
    EXPECT_EQ(stored.Elements(), (std::vector<Element>{{"lastInviteClick", BSON_TYPE_INT32},
                                                        {"invitedBy", BSON_TYPE_UTF8},
                                                        {"inviterCampaign", BSON_TYPE_UTF8},
                                                        {"invited", BSON_TYPE_ARRAY},
                                                        {"inviteRewardTaken", BSON_TYPE_BOOL}}));
    EXPECT_EQ(stored.Elements({"invited"}), (std::vector<Element>{{"0", BSON_TYPE_UTF8}}));
    const configs::IFriendsFacts* facts = configs::IFriendsFacts::Current();
    ASSERT_NE(facts, nullptr);
    EXPECT_EQ(facts->invited(), friends().invited);
    EXPECT_EQ(facts->lastInviteClick(), friends().lastInviteClick);
}

}  // namespace
}  // namespace tamrows::modules::testing
