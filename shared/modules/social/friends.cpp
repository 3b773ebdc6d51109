/*
 * Follows an invitation across two profiles. On the invitee's side, activation stores the inviter
 * and campaign, and the later claim pays the invitee and mails the inviter; on the inviter's side,
 * accepting the gift adds the sender to the invited list and pays for it. The claim depends on
 * activation having stored an inviter, since that id is the mail's address.
 */
#include "shared/modules/social/friends.h"

#include <algorithm>

#include "shared/configs/catalog/progression/invitations.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/runtime/profile.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/mail/personal_mail.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/inventory_facts.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"

namespace tamrows::modules {

bool Friends::CanBeInvited() const {
    const configs::InvitationData* settings = configs::InvitationData::Instance();
    // This tests whether an inviter is stored, not who it is, so the first recorded inviter also
    // closes the way to later links.
    if (settings == nullptr || invitedBy) return false;
    korv::Profile& profile = *korv::Profile::current();
    if (IInventoryFacts::Of(profile).Level() > settings->maxInviteeLevel) return false;
    const Status& status = profile.GetModule<Status>(true);
    return !(status.created + settings->maxInviteeDuration).Passed();
}

void Friends::AcceptInvitationGift(const std::string& senderId, const std::optional<std::string>& campaign) {
    const configs::InvitationData* settings = configs::InvitationData::Instance();
    if (settings == nullptr || !settings->IsInvitationAvailable()) return;
    if (std::find(invited.begin(), invited.end(), senderId) != invited.end()) return;
    // The id is added before the count is taken and before availability is asked again, so both
    // steps see the new invitee.
    invited.push_back(senderId);
    const auto count = static_cast<std::int32_t>(invited.size());
    const TransactionInfo transaction(&TransactionSource::FriendInvite);
    configs::ItemStack gift = settings->eachFriendReward;
    // The gift is a local copy, so doubling it leaves the loaded settings unchanged. An absent
    // campaign compares unequal and pays the single amount.
    if (campaign == configs::DoubleInviteBonusOffer::CampaignName) gift.amount *= 2;
    transaction.Award(gift);
    for (const auto& milestone : settings->milestoneRewards) {
        // Equality pays a milestone just when the count reaches it: with two invitees stored, the
        // next makes the count 3 and pays entries keyed 3, not those keyed 2 again.
        if (milestone.key == count) transaction.Award(milestone.value);
    }
    StatEvent("ReferralGift").Field("inviter_player_id", senderId).Field("inviter_campaign", campaign).Field("gift_number", count).Send();
    // The offer stays while more invitations can be accepted; it is cancelled only when this gift
    // has used up the availability checked at the start.
    if (settings->IsInvitationAvailable()) return;
    if (const configs::DoubleInviteBonusOffer* offer = configs::DoubleInviteBonusOffer::Instance()) {
        Offers::Instance().DoCancelOffer(*offer);
    }
}

void Friends::ActivateInvitation::Process(Friends& module) {
    // A refused activation returns quietly and leaves the stored inviter as it was, whereas a
    // refused claim reports a failure.
    if (!module.CanBeInvited()) return;
    if (fromId == korv::Profile::current()->id()) return;
    module.invitedBy = fromId;
    module.inviterCampaign = campaign;
    StatEvent("InviteActivate").Field("inviter_player_id", fromId).Field("inviter_campaign", campaign).Send();
}

void Friends::ClaimInviteeReward::Process(Friends& module, Inventory::RewardsResponse&) {
    // Both conditions are tested before the flag changes and before invitedBy is dereferenced for
    // the mail.
    if (module.inviteRewardTaken || !module.invitedBy) Fail("Cannot claim invite reward");
    module.inviteRewardTaken = true;
    if (const configs::InvitationData* settings = configs::InvitationData::Instance()) {
        TransactionInfo(&TransactionSource::FriendInvite).Award(settings->inviteeReward);
    }
    // The inviter's gift comes with the mail, accepted on the inviter's profile.
    auto mail = std::make_shared<FriendInvitedMail>();
    mail->campaign = module.inviterCampaign;
    mail->created = Status::InstanceReadonly().created;
    mail->Send(*module.invitedBy);
}

void Friends::InviteButtonClick::Process(Friends& module) {
    module.lastInviteClick = korv::Timestamp::Now();
    StatEvent("PushButton").SetInitiator("client").DetailSingle("InviteFriendScreen").Send();
}

}  // namespace tamrows::modules
