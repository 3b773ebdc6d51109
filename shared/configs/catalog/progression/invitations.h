#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/economy/binary_search.h"
#include "shared/profile/platform_store.h"

namespace tamrows::configs {

// Friend invitations: what inviter and invitee get, and who may invite or be invited (one loaded).
class InvitationData : public GameItemSingleton<InvitationData> {
public:
    // Paid to the inviter for every new invitee.
    ItemStack eachFriendReward;
    // Ascending by key: paid when the invitee count reaches exactly key.
    std::vector<Dependency<std::vector<ItemStack>>> milestoneRewards;
    // The most invitees that count.
    std::int32_t limit = 0;
    // The inviter's level needed to invite.
    std::int32_t requireLevel = 5;
    // The level the invitee must reach to collect the welcome reward.
    std::int32_t rewardLevel = 0;
    std::vector<ItemStack> inviteeReward;
    // Placed between the player id and the campaign name in a campaign link.
    std::string linkCampaignSuffix;
    // The stores on which invitations are enabled (flags).
    PlatformStore stores = static_cast<PlatformStore>(0);
    // The least time between two automatic showings of the invite screen.
    korv::Duration screenShowDelay = korv::Duration::Hours(12);
    // The oldest account age at which a player can still become an invitee.
    korv::Duration maxInviteeDuration = korv::Duration::Days(14);
    // The highest level at which a player can still become an invitee.
    std::int32_t maxInviteeLevel = 10;

    // The base of the shared link: linkChina in the Chinese build, else link.
    const std::string& activeLink() const noexcept;
    // The link a player shares: activeLink followed by the player's id, and for a campaign (the
    // double-bonus campaign "offerDouble") further by linkCampaignSuffix and the campaign's name.
    std::string InviteLink(const std::string& playerId, const std::optional<std::string>& campaign = std::nullopt) const;

    // True for a test account (Status.cheater); otherwise whether the player's store is among
    // stores. Against the current profile.
    bool IsEnabledOnCurrentPlatform() const;
    // The player has fewer than limit invitees (the "Friends" module's facts; none without them) and
    // at least the level requireLevel.
    bool IsInvitationAvailable() const;
    // Both of the above.
    bool IsEnabledAndAvailable() const { return IsEnabledOnCurrentPlatform() && IsInvitationAvailable(); }

    BOOST_DESCRIBE_CLASS(InvitationData, (GameItemSingleton<InvitationData>),
                         (eachFriendReward, milestoneRewards, limit, requireLevel, rewardLevel, inviteeReward, linkCampaignSuffix,
                          stores, screenShowDelay, maxInviteeDuration, maxInviteeLevel),
                         (), (link, linkChina))

private:
    // The base of the shared link for the regular and the Chinese build (configured values).
    std::string link;
    std::string linkChina;
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::InvitationData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::InvitationData)
