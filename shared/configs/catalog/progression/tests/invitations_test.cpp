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
        invitation.stores = static_cast<PlatformStore>(static_cast<std::int32_t>(PlatformStore::GooglePlay) |
                                                       static_cast<std::int32_t>(PlatformStore::AppStore));
        world.inventory().level = 5;
    }

    testing::ProgressionProfile world{kNow};
    InvitationData invitation;
};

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

TEST_F(InvitationsTest, InvitationsEndAtTheLimitAndNeedTheLevel) {
    world.status().pstore = PlatformStore::GooglePlay;
    const struct {
        std::size_t invitees;
        std::int32_t level;
        bool available;
    } cases[] = {{0, 5, true}, {9, 5, true}, {10, 5, false}, {11, 5, false}, {0, 4, false}};
    for (const auto& c : cases) {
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
    korv::ConfigType::Of<InvitationData>().FindField("link")->set(&invitation, korv::ConfigValueTraits<std::string>::Get("https://invite/"));
    invitation.linkCampaignSuffix = "&c=";
    EXPECT_EQ(invitation.activeLink(), "https://invite/");
    EXPECT_EQ(invitation.InviteLink("p42"), "https://invite/p42");
    EXPECT_EQ(invitation.InviteLink("p42", DoubleInviteBonusOffer::CampaignName), "https://invite/p42&c=offerDouble");
}

}  // namespace
}  // namespace tamrows::configs
