/*
 * Builds the invite link to share and answers whether the current player may invite. Both checks
 * read the current profile anew at each call and answer false without one.
 */
#include "shared/configs/catalog/progression/invitations.h"

#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/profile.h"
#include "shared/profile/inventory_facts.h"
#include "shared/profile/status.h"

namespace tamrows::configs {

const std::string& InvitationData::activeLink() const noexcept { return korv::BuildVersion::Chinese ? linkChina : link; }

std::string InvitationData::InviteLink(const std::string& playerId, const std::optional<std::string>& campaign) const {
    std::string result = activeLink() + playerId;
    // An engaged but empty campaign still adds the suffix; only nullopt leaves the link at base
    // and player id.
    if (campaign) result += linkCampaignSuffix + *campaign;
    return result;
}

bool InvitationData::IsEnabledOnCurrentPlatform() const {
    korv::Profile* profile = korv::Profile::current();
    if (!profile) return false;
    const Status& status = profile->GetModule<Status>(true);
    // Flags must overlap: a store value of 4 passes against stores 6 (4 & 6 = 4), while 1 gives 0.
    return status.cheater || (static_cast<std::int32_t>(status.pstore) & static_cast<std::int32_t>(stores)) != 0;
}

bool InvitationData::IsInvitationAvailable() const {
    korv::Profile* profile = korv::Profile::current();
    if (!profile) return false;
    const IFriendsFacts* friends = IFriendsFacts::Of(*profile);
    const auto invitees = friends ? static_cast<std::int64_t>(friends->invited().size()) : 0;
    // The limit is exclusive: with limit 10, 9 invitees pass and 10 do not.
    return invitees < limit && IInventoryFacts::Of(*profile).Level() >= requireLevel;
}

}  // namespace tamrows::configs
