#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/gui/core/auto_screens.h"
#include "client/kernel/callback_token.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/system.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::modules {
class FriendInvitedMail;
}

namespace tamrows::client {

// The friend invitations on the client, both ways. As an invitee: an invitation link (the deep
// link "invite" with the inviter's id) activates the invitation once, then the gift popup waits for
// the invitee reward's level; after a restart with an inviter recorded and the gift untaken it waits
// at once. As an inviter: the invitee mails found at initialisation are accepted one by one with
// their reward screens (or all at once without screens once invitations are not available), and
// the energy bank's triggers open the invitation screen or fade in the main screen's reminder. A
// client system of the default order, made anew on every initialisation event. Main thread.
class FriendsSystem final : public System<FriendsSystem> {
public:
    template <class... T>
    using Lkey = korv::localization::Lkey<T...>;
    static inline Lkey<> InviteeRewardHeader = "Подарок приглашенному";
    static inline Lkey<> InviteeRewardMessage = "Получите подарок приглашенному";
    static inline Lkey<> InviterRewardHeader = "Подарок за приглашение";
    static inline Lkey<korv::localization::LStringPtr> InviterRewardMessage = "Кажется [name] в восторге от игры!";
    static inline Lkey<> MilestoneHeader = "Цель достигнута";
    static inline Lkey<std::int32_t> MilestoneDescription = "Друзей приглашено: [count]";
    static korv::localization::StaticKeyClass KeyClass();

    // The invitee's one-time gift popup (user-action priority): claims the invitee reward and shows
    // the answer's rewards; a refused claim ends the popup with the request's error.
    class ClaimInviteeReward final : public IShowLaterScreen {
    public:
        korv::Task<void> ShowScreen() override;
        std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::UserAction); }
    };

    // The inviter's popup of the invitee mails found at initialisation (reward priority).
    class ShowInvited final : public IShowLaterScreen {
    public:
        // One held mail: its envelope's guid and what its reward screen shows of the sender. Kept as
        // copies, since accepting a mail removes its envelope from the mailbox.
        struct Invite {
            std::string guid;
            std::shared_ptr<const configs::AvatarBody> avatar;
            std::optional<std::string> nick;
        };

        explicit ShowInvited(std::vector<Invite> mails) : invited(std::move(mails)) {}

        // Accepts the mails one at a time, in order, while invitations are available, each with
        // the reward screen of its first reward (the sender's avatar and filtered nick) and, when
        // the answer brings more, the milestone screen of the rest; then, when any reward screen
        // showed and invitations are still available, the invitation screen.
        korv::Task<void> ShowScreen() override;
        std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Reward); }

        std::vector<Invite> invited;
    };

    // What a held mail keeps of a FriendInvitedMail (an empty guid outside an envelope).
    static ShowInvited::Invite InviteOf(const modules::FriendInvitedMail& mail);

    FriendsSystem();

    // The invitee's wait or the link's listening, the inviter's mails, the energy bank's triggers
    // (see the class comment); then the base set-up.
    void Init() override;
    // Stops listening to the deep links and drops the level wait.
    void Dispose() override;

    // Activates the invitation of the current deep link when all hold: no invitation is active,
    // the player can be invited, the link's value is "invite" and its inviter id ("deep_link_sub1")
    // is neither empty nor the player's own. Sends Friends.ActivateInvitation (not awaited), stops
    // listening and waits for the gift's level.
    void ListenForInviteDeepLink();
    // The energy offers' trigger: while invitations are enabled and available, opens the invitation
    // screen when its last automatic opening is at least screenShowDelay old (then marks it now),
    // else fades in the main screen's reminder.
    static void ListenBankScreenClose();
    // The energy bank's closing: below full normal energy, with invitations enabled and available
    // and the main screen's reminder hidden, fades the reminder in and out again after 10 s.
    static void ShowInviteFriendAnnoyance();

    // An invitation is activated and the invitee gift is pending.
    bool InvitationActive = false;
    // The gift popup, made once per system.
    std::shared_ptr<ClaimInviteeReward> claimInviteeReward = std::make_shared<ClaimInviteeReward>();

    // The key of the invitation screen's last automatic opening in LastScreenOpenTimer.
    static constexpr const char* kScreenTimerKey = "InviteFriendScreen";
    // The reminder's delay before it fades out again.
    static constexpr float kAnnoyanceSeconds = 10;

private:
    void WaitForInviteeGift();
    void OfferInvitedMails();

    korv::Subscription deepLinkSubscription_;
    CallbackToken levelWait_;
};

// Declares the friends system to the reflection start-up pass, so the system manager creates it on
// every initialisation event; the settings library's registration calls it.
void RegisterFriendsSystemTypes(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
