#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

namespace detail {

// The facts accessors that share a name with the module's persisted fields (`invited`,
// `lastInviteClick`): the module's fields hide these names in its own scope, so the accessors are
// implemented here and forwarded to the module.
class FriendsFactsNames : public configs::IFriendsFacts {
public:
    const std::vector<std::string>& invited() const final { return Invitees(); }
    korv::Timestamp lastInviteClick() const final { return LastInviteButtonClick(); }

protected:
    virtual const std::vector<std::string>& Invitees() const = 0;
    virtual korv::Timestamp LastInviteButtonClick() const = 0;
};

}  // namespace detail

// The player's friend invitations, both ways: as an invitee, the inviter recorded once and the
// invitee reward; as an inviter, the players whose invitation gifts were accepted (one gift per
// invitee). The invitation rules read it through IFriendsFacts. A profile module: changed only
// inside its requests and the invitation mail's acceptance, on the profile's thread.
class Friends : public korv::Module<Friends>, public detail::FriendsFactsNames {
public:
    static constexpr std::string_view kModuleName = "Friends";

    // When the player last pressed the invite button.
    korv::Timestamp lastInviteClick;
    // The player id of the inviter and the campaign of the invitation link.
    std::optional<std::string> invitedBy;
    std::optional<std::string> inviterCampaign;
    // The ids of the invitees whose invitation gifts the player accepted, in acceptance order.
    std::vector<std::string> invited;
    bool inviteRewardTaken = false;

    // No inviter is recorded, the level is not above the invitations' maxInviteeLevel and the
    // account is not older than their maxInviteeDuration; false without loaded invitation settings.
    bool CanBeInvited() const;

    // The effect of accepting an invitee's invitation mail (sent when that player claimed the
    // invitee reward): while invitations are available and `senderId` is not among `invited`, the
    // id is added and the gift paid (eachFriendReward under FriendInvite, twice the amount for the
    // double-bonus campaign "offerDouble", and the milestone reward of the new invitee count), and
    // "ReferralGift" is sent; once invitations are no longer available, the double-invite bonus
    // offer is cancelled. A second mail of the same invitee, or one while invitations are not
    // available, changes nothing. Inside a request.
    void AcceptInvitationGift(const std::string& senderId, const std::optional<std::string>& campaign);

    // Requests -----------------------------------------------------------------------------------
    // Records the inviter of an invitation link once, unless the player cannot be invited or the
    // link is the player's own; sends "InviteActivate".
    class ActivateInvitation : public Request<> {
    public:
        std::optional<std::string> fromId;
        std::optional<std::string> campaign;
        void Process(Friends& module) override;
        BOOST_DESCRIBE_CLASS(ActivateInvitation, (Request<>), (fromId, campaign), (), ())
    };
    // Pays the invitee reward once an inviter is recorded ("Cannot claim invite reward" before
    // that or a second time).
    class ClaimInviteeReward : public Request<Inventory::RewardsResponse> {
    public:
        void Process(Friends& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(ClaimInviteeReward, (Request<Inventory::RewardsResponse>), (), (), ())
    };
    // Notes the invite button's press and sends "PushButton".
    class InviteButtonClick : public Request<> {
    public:
        void Process(Friends& module) override;
        BOOST_DESCRIBE_CLASS(InviteButtonClick, (Request<>), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(Friends, (), (lastInviteClick, invitedBy, inviterCampaign, invited, inviteRewardTaken), (), ())

protected:
    const std::vector<std::string>& Invitees() const override { return invited; }
    korv::Timestamp LastInviteButtonClick() const override { return lastInviteClick; }
};

}  // namespace tamrows::modules

#define TAMROWS_FRIENDS_TRAITS(Type) KORV_PUBLIC_SET_SERIALIZATION(Type)
TAMROWS_FRIENDS_TRAITS(tamrows::modules::Friends)
TAMROWS_FRIENDS_TRAITS(tamrows::modules::Friends::ActivateInvitation)
TAMROWS_FRIENDS_TRAITS(tamrows::modules::Friends::ClaimInviteeReward)
TAMROWS_FRIENDS_TRAITS(tamrows::modules::Friends::InviteButtonClick)
#undef TAMROWS_FRIENDS_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::Friends)
KORV_EXTERN_SERIALIZER(tamrows::modules::Friends::ActivateInvitation)
KORV_EXTERN_SERIALIZER(tamrows::modules::Friends::ClaimInviteeReward)
KORV_EXTERN_SERIALIZER(tamrows::modules::Friends::InviteButtonClick)
