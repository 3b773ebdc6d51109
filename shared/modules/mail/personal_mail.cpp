/*
 * Fills player-to-player mail on the sending side and handles an invitation gift on the receiving
 * side. OnBeforeSend copies the sender's look and nick into the message; the recipient's profile
 * later runs OnReceived, which may turn the mail away, and OnAccepted, which passes on the gift.
 * The sender's id is read from the envelope.
 */
#include "shared/modules/mail/personal_mail.h"

#include "shared/configs/catalog/progression/invitations.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/module.h"
#include "shared/modules/social/friends.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/profile/status.h"

namespace tamrows::modules {

void PersonalMailMessage::OnBeforeSend() {
    if (!korv::ModuleBase::ModuleExists("Roleplaying")) return;
    const Roleplaying& sender = Roleplaying::InstanceReadonly();
    avatar = sender.character ? sender.character->Clone() : nullptr;
    nick = sender.nick;
}

void FriendInvitedMail::OnReceived(bool& processed) {
    const std::string sender = envelope && envelope->senderId ? *envelope->senderId : std::string();
    korv::Logger::Current().Log("Friend invite message received from " + sender + " (campaign " + campaign.value_or("") +
                                ", created " + std::to_string(created.value) + ")");
    const configs::InvitationData* settings = configs::InvitationData::Instance();
    if (settings == nullptr || !settings->IsInvitationAvailable()) return;
    // The comparison is strict: with `created` 1000, a profile created at 999 passes and one
    // created at 1000 does not. An early return leaves `processed` as the caller set it.
    if (created != korv::Timestamp::Null && !(Status::InstanceReadonly().created < created)) return;
    PersonalMailMessage::OnReceived(processed);
}

void FriendInvitedMail::OnAccepted() {
    const std::string sender = envelope && envelope->senderId ? *envelope->senderId : std::string();
    Friends::Instance().AcceptInvitationGift(sender, campaign);
}

}  // namespace tamrows::modules
