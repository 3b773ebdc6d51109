#pragma once

#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/core/mail_message.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/serializer_instance.h"

// The mail players send each other: it carries the sender's avatar and nick. Inside requests, on
// the profile's thread.
namespace tamrows::modules {

// The base of mail from another player.
class PersonalMailMessage : public configs::MailMessage {
public:
    // The sender's avatar and nickname, copied from the sender's Roleplaying module when sent.
    std::shared_ptr<configs::AvatarBody> avatar;
    std::optional<std::string> nick;

    // Copies the sending player's avatar (a clone) and nick; nothing without a Roleplaying module.
    void OnBeforeSend() override;

    BOOST_DESCRIBE_CLASS(PersonalMailMessage, (configs::MailMessage), (avatar, nick), (), ())
};

// An invited player claimed the invitee reward: the inviter's gift.
class FriendInvitedMail : public PersonalMailMessage {
public:
    // The invitation campaign ("offerDouble" doubles the gift).
    std::optional<std::string> campaign;
    // The invited player's account creation time; Null for none.
    korv::Timestamp created;

    std::string type() const override { return "FriendInvitedMail"; }
    // Logged; enters the mailbox only while invitations are available and, when `created` is set,
    // the invited account is younger than the player's own profile.
    void OnReceived(bool& processed) override;
    // Friends::AcceptInvitationGift with the sender and the campaign.
    void OnAccepted() override;

    BOOST_DESCRIBE_CLASS(FriendInvitedMail, (PersonalMailMessage), (campaign, created), (), ())
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::PersonalMailMessage)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::FriendInvitedMail)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::FriendInvitedMail)
