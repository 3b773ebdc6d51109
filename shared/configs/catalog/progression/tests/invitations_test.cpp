/*
 * Pins when a player may invite friends, how the invite link is built, and how the double-invite
 * offer depends on both. The fixture's invitation allows two stores and ten invitees, and its
 * player stands exactly at the required level, so each test moves one condition across its border.
 * The offer test calls Init on the invitation before it asks the offer for its requirement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/configs/catalog/progression/invitations.h"
#include "shared/configs/catalog/progression/tests/support/progression_world.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::configs {
namespace {

constexpr korv::Timestamp kNow{50'000'000};

class InvitationsTest : public ::testing::Test {
protected:
    InvitationsTest() {
        invitation.limit = 10;
        // The stores are bit flags joined into one mask, and a player's store is allowed when its
        // bit is in the mask.
        invitation.stores = static_cast<PlatformStore>(static_cast<std::int32_t>(PlatformStore::GooglePlay) |
                                                       static_cast<std::int32_t>(PlatformStore::AppStore));
        world.inventory().level = 5;
    }

    testing::ProgressionProfile world{kNow};
    InvitationData invitation;
};

// A cheater account passes on a store outside the mask, as the two Amazon rows show. A store value
// of 0 has no bit to match, so it is refused.
TEST_F(InvitationsTest, OnlyListedStoresOrTestAccountsCanInvite) {
    const struct {
        PlatformStore store;
        bool cheater;
        bool enabled;
    } cases[] = {
        {PlatformStore::GooglePlay, false, true},
        {PlatformStore::AppStore, false, true},
        {PlatformStore::Amazon, false, false},
        {PlatformStore::Amazon, true, true},
        {static_cast<PlatformStore>(0), false, false},
    };
    for (const auto& c : cases) {
        world.status().pstore = c.store;
        world.status().cheater = c.cheater;
        EXPECT_EQ(invitation.IsEnabledOnCurrentPlatform(), c.enabled)
            << static_cast<std::int32_t>(c.store) << " cheater " << c.cheater;
    }
}

// The limit is exclusive: with a limit of 10, nine invitees leave one more invitation, while 10
// and 11 both end it, so going past the limit does not open invitations again. The level is
// inclusive, with 5 enough and 4 too low.
TEST_F(InvitationsTest, InvitationsEndAtTheLimitAndNeedTheLevel) {
    world.status().pstore = PlatformStore::GooglePlay;
    const struct {
        std::size_t invitees;
        std::int32_t level;
        bool available;
    } cases[] = {{0, 5, true}, {9, 5, true}, {10, 5, false}, {11, 5, false}, {0, 4, false}};
    for (const auto& c : cases) {
        // The same name is repeated on purpose, since the size of the list is what counts against
        // the limit.
        world.friends.invitees.assign(c.invitees, "friend");
        world.inventory().level = c.level;
        EXPECT_EQ(invitation.IsInvitationAvailable(), c.available) << c.invitees << " at level " << c.level;
        EXPECT_EQ(invitation.IsEnabledAndAvailable(), c.available) << c.invitees << " at level " << c.level;
    }
    world.status().pstore = PlatformStore::Amazon;
    world.friends.invitees.clear();
    EXPECT_FALSE(invitation.IsEnabledAndAvailable()) << "available but not on this store";
}

TEST_F(InvitationsTest, CampaignLinkAppendsTheSuffixAndTheCampaign) {
    // The link is set through its config field, the way a loaded value arrives, and is read back
    // through activeLink.
    korv::ConfigType::Of<InvitationData>().FindField("link")->set(&invitation, korv::ConfigValueTraits<std::string>::Get("https://invite/"));
    invitation.linkCampaignSuffix = "&c=";
    EXPECT_EQ(invitation.activeLink(), "https://invite/");
    // The code goes straight after the link with no separator added, and the campaign suffix
    // appears only when a campaign is passed. With one, the parts are link, code, suffix,
    // campaign, in that order.
    EXPECT_EQ(invitation.InviteLink("p42"), "https://invite/p42");
    EXPECT_EQ(invitation.InviteLink("p42", DoubleInviteBonusOffer::CampaignName), "https://invite/p42&c=offerDouble");
}

// With invitations open, a wait of 1 day after a click 3 hours ago is a time requirement 21 hours
// away; without a wait nothing blocks; with invitations used up or off the store the double-invite
// offer closes.
TEST_F(InvitationsTest, TheDoubleInviteOfferWaitsAfterTheLastClickWhileInvitationsAreOpen) {
    world.status().pstore = PlatformStore::GooglePlay;
    // With a limit of 1, a single friend is enough to use the invitations up further down.
    invitation.limit = 1;
    invitation.Init();
    world.friends.lastClick = kNow - korv::Duration::Hours(3);
    DoubleInviteBonusOffer offer;
    offer.minTimeAfterLastInvite = korv::Duration::Days(1);
    EXPECT_EQ(offer.requirement(), Requirement::Time(kNow + korv::Duration::Hours(21)));
    // The last click is still 3 hours old here, so it is the zero wait alone that lifts the time
    // requirement.
    offer.minTimeAfterLastInvite = korv::Duration::Zero;
    EXPECT_TRUE(offer.requirement().met());
    world.friends.invitees = {"friend"};
    EXPECT_EQ(offer.requirement(), Requirement::Closed());
    // The friend is removed again so that the store is the only reason left for the offer to be
    // closed.
    world.friends.invitees.clear();
    world.status().pstore = PlatformStore::Amazon;
    EXPECT_EQ(offer.requirement(), Requirement::Closed());
    EXPECT_FALSE(offer.HasLastChance(OfferInfo()));
    EXPECT_TRUE(offer.isNonMonetizationOffer());
}

}  // namespace
}  // namespace tamrows::configs
