/*
 * Drives friend invitations for both the invited player and the inviter. Init looks at the Friends
 * module and either waits for the gift's level or tries the deep link, then handles the held mails
 * and registers the energy triggers. Popups go through AutoScreens, and their ShowScreen
 * coroutines claim or accept on the shared modules before showing what the answer brought.
 * InvitationActive ties the invitee steps together: once set, further links are ignored. Dispose
 * drops the link subscription and the level wait.
 */
#include "client/account/settings/friends_system.h"

#include <utility>

#include "client/account/deep_link_system.h"
#include "client/account/settings/invite_friend_screen.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/kernel_stores.h"
#include "client/kernel/trigger_system.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/visuals/content/state_animation.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/popups/reward_screen.h"
#include "shared/configs/catalog/progression/invitations.h"
#include "shared/economy/inventory.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/modules/mail/personal_mail.h"
#include "shared/modules/social/friends.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/obscene_filter.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

using korv::localization::Lkey;
using korv::localization::StaticKeyClass;
using korv::localization::StaticKeyField;

std::shared_ptr<Lkey<>> FriendsKeyCopy(const Lkey<>& key) { return std::make_shared<Lkey<>>(key); }

// The result may be null, so callers test it before use.
const configs::InvitationData* FriendsInvitations() { return configs::InvitationData::Instance(); }

// Decides about the invited mails and their popup; the energy triggers go by the
// enabled-and-available test instead.
bool FriendsInvitationAvailable() {
    const configs::InvitationData* invitations = FriendsInvitations();
    return invitations != nullptr && invitations->IsInvitationAvailable();
}

bool FriendsEnabledAndAvailable() {
    const configs::InvitationData* invitations = FriendsInvitations();
    return invitations != nullptr && invitations->IsEnabledAndAvailable();
}

// The trigger listeners, made once so that a second registration finds them equal.
const Action& FriendsBankOffersListener() {
    // Captures nothing and calls a static method, so the listener does not depend on a particular
    // system object. Dispose therefore leaves it registered.
    static const Action listener([] { FriendsSystem::ListenBankScreenClose(); });
    return listener;
}

const Action& FriendsBankCloseListener() {
    static const Action listener([] { FriendsSystem::ShowInviteFriendAnnoyance(); });
    return listener;
}

// Finishes when the screen has closed: ShowInvited awaits that, while the energy trigger starts it
// and moves on.
korv::Task<void> FriendsOpenInviteScreen() { co_await InviteFriendScreen::Show().CloseTask(); }

}  // namespace

StaticKeyClass FriendsSystem::KeyClass() {
    StaticKeyClass type;
    type.name = "FriendsSystem";
    // A new key of this class needs an entry here too, or the static key pass does not receive it.
    type.fields = {StaticKeyField::Key("InviteeRewardHeader", InviteeRewardHeader),
                   StaticKeyField::Key("InviteeRewardMessage", InviteeRewardMessage),
                   StaticKeyField::Key("InviterRewardHeader", InviterRewardHeader),
                   StaticKeyField::Key("InviterRewardMessage", InviterRewardMessage),
                   StaticKeyField::Key("MilestoneHeader", MilestoneHeader),
                   StaticKeyField::Key("MilestoneDescription", MilestoneDescription)};
    return type;
}

FriendsSystem::FriendsSystem() = default;

FriendsSystem::ShowInvited::Invite FriendsSystem::InviteOf(const modules::FriendInvitedMail& mail) {
    ShowInvited::Invite invite;
    if (mail.envelope != nullptr) invite.guid = mail.envelope->guid;
    invite.avatar = mail.avatar;
    invite.nick = mail.nick;
    return invite;
}

void FriendsSystem::Init() {
    const modules::Friends& friends = korv::Module<modules::Friends>::InstanceReadonly();
    // An inviter recorded with the gift untaken means the activation happened earlier, so no link
    // is needed. A player who fits neither branch gets no invitee handling.
    if (!friends.inviteRewardTaken && friends.invitedBy) {
        WaitForInviteeGift();
    } else if (friends.CanBeInvited()) {
        // The link already present is tried first. If it activates an invitation, InvitationActive
        // is set and the subscription below is skipped.
        ListenForInviteDeepLink();
        DeepLinkSystem* links = DeepLinkSystem::Instance();
        if (!InvitationActive && links != nullptr) {
            // The callback holds a plain `this`, which is why Dispose has to drop the
            // subscription.
            deepLinkSubscription_ = links->deepLinkChanged.Subscribe([this] { ListenForInviteDeepLink(); });
        }
    }
    OfferInvitedMails();
    if (TriggerSystem* triggers = TriggerSystem::Instance()) {
        triggers->AddTriggerListener(Trigger::EnergyOffersShow, FriendsBankOffersListener());
        triggers->AddTriggerListener(Trigger::EnergyBankScreenClose, FriendsBankCloseListener());
    }
    System<FriendsSystem>::Init();
}

void FriendsSystem::Dispose() {
    deepLinkSubscription_ = {};
    // Unregistered before the token is cleared, as the token is what identifies the waiting
    // callback.
    levelWait_.UnregisterCallback();
    levelWait_ = {};
}

void FriendsSystem::OfferInvitedMails() {
    // Read only: looking for the mails changes nothing of the module.
    modules::Mailbox& mailbox = korv::Module<modules::Mailbox>::InstanceReadonly();
    const std::vector<modules::FriendInvitedMail*> mails = mailbox.GetMailOfType<modules::FriendInvitedMail>();
    if (mails.empty()) return;
    if (FriendsInvitationAvailable()) {
        std::vector<ShowInvited::Invite> invites;
        // Copies are taken now because the popup runs later, when the mail objects may no longer
        // be there.
        for (const modules::FriendInvitedMail* mail : mails) invites.push_back(InviteOf(*mail));
        AutoScreens::ShowLater(std::make_shared<ShowInvited>(std::move(invites)), true, false);
        return;
    }
    // Invitations are over: the mails go in one request, which pays nothing, without screens.
    const std::vector<const configs::MailMessage*> messages(mails.begin(), mails.end());
    korv::RequestClientExtensions::Run(*modules::Mailbox::GenerateAcceptMailRequest(messages));
}

void FriendsSystem::ListenForInviteDeepLink() {
    if (InvitationActive) return;
    if (!korv::Module<modules::Friends>::InstanceReadonly().CanBeInvited()) return;
    // A missing value compares unequal to "invite", so having no link also returns here.
    if (DeepLinkSystem::DeepLinkValue() != std::optional<std::string>("invite")) return;
    const std::optional<std::string> inviter = DeepLinkSystem::DeepLinkArgument();
    if (!inviter || inviter->empty()) return;
    const korv::Profile* profile = korv::Profile::current();
    // Without a current profile this comparison is skipped, and the request goes out with the
    // link's id.
    if (profile != nullptr && *inviter == profile->id()) return;
    // The link's values only fill the request: the shared rule decides whether the invitation holds.
    auto activate = std::make_shared<modules::Friends::ActivateInvitation>();
    activate->fromId = inviter;
    activate->campaign = DeepLinkSystem::DeepLinkArgument2();
    korv::RequestClientExtensions::Run(*activate);
    // Makes the activation a one-time step: later link changes no longer reach this system.
    deepLinkSubscription_ = {};
    // A refused activation still waits: the later claim is refused in its turn.
    WaitForInviteeGift();
}

void FriendsSystem::WaitForInviteeGift() {
    // Set before the checks below, so later links are ignored even when no level wait can be
    // registered.
    InvitationActive = true;
    GameCallbacks* callbacks = GameCallbacks::Instance();
    const configs::InvitationData* invitations = FriendsInvitations();
    if (callbacks == nullptr || invitations == nullptr) return;
    // The callback holds the popup by shared pointer and not the system, so queuing it needs no
    // live `this`.
    levelWait_ = callbacks->WaitForLevel(invitations->rewardLevel, Action([popup = claimInviteeReward] {
        AutoScreens::ShowLater(popup, true, false);
    }));
}

void FriendsSystem::ListenBankScreenClose() {
    const configs::InvitationData* invitations = FriendsInvitations();
    if (invitations == nullptr || !invitations->IsEnabledAndAvailable()) return;
    // With a delay of two hours and a last opening at 12:00, a trigger at 13:00 falls through to
    // the reminder, and one at 14:30 opens the screen.
    if ((LastScreenOpenTimer::Get(kScreenTimerKey) + invitations->screenShowDelay).Passed()) {
        // Marked before the screen opens, so a trigger arriving while it is still open already
        // sees the new time.
        LastScreenOpenTimer::SetCurrent(kScreenTimerKey);
        RunLogged(FriendsOpenInviteScreen());
        return;
    }
    ShowInviteFriendAnnoyance();
}

void FriendsSystem::ShowInviteFriendAnnoyance() {
    if (korv::Profile::current() == nullptr) return;
    const EnergyWrapper energy = Inventory::InstanceReadonly().Energy(configs::EnergyType::Normal);
    // Energy of 19 out of 20 goes on; 20 out of 20, or more than the maximum, shows no reminder.
    if (energy.count() >= energy.max() || !FriendsEnabledAndAvailable()) return;
    MainScreen* main = MainScreen::Current();
    engine::core::SceneObject* widget = main != nullptr ? main->inviteFriendWidget.Get() : nullptr;
    // An active widget means the reminder is already showing, so repeated triggers do not restart
    // its animation.
    if (widget == nullptr || widget->ActiveSelf()) return;
    StateAnimation* fade = widget->Get<StateAnimation>();
    if (fade == nullptr) return;
    fade->EnableAndFadeIn();
    // Not awaited: the method returns at once, and the fade-out follows after the delay.
    AwaitableExtensions::Eat(fade->FadeOutAndDisable(kAnnoyanceSeconds));
}

korv::Task<void> FriendsSystem::ClaimInviteeReward::ShowScreen() {
    auto claim = std::make_shared<modules::Friends::ClaimInviteeReward>();
    // The claim comes before the screen, so the screen shows what was granted. A refusal leaves
    // the coroutine here and opens nothing.
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *claim;
    std::vector<configs::ItemStack> rewards = response ? response->rewards : std::vector<configs::ItemStack>{};
    co_await RewardScreen::Show(std::move(rewards), FriendsKeyCopy(InviteeRewardHeader), FriendsKeyCopy(InviteeRewardMessage),
                                RewardAnimation::Box)
        .CloseTask();
}

korv::Task<void> FriendsSystem::ShowInvited::ShowScreen() {
    bool shown = false;
    for (const Invite& invite : invited) {
        // Asked again for each invite, because invitations can end while the previous screens are
        // open. The remaining mails are then left unaccepted.
        if (!FriendsInvitationAvailable()) break;
        auto accept = std::make_shared<modules::Mailbox::AcceptMail>();
        accept->guids.push_back(invite.guid);
        const std::shared_ptr<Inventory::RewardsResponse> response = co_await *accept;
        // An answer without rewards shows nothing and does not count towards opening the
        // invitation screen at the end.
        if (!response || response->rewards.empty()) continue;
        shown = true;
        const std::vector<configs::ItemStack>& rewards = response->rewards;
        // The first reward goes with the sender's avatar and the rest to the milestone screen: an
        // answer of A, B, C shows A here, then B and C together. A single reward ends the round at
        // the size test below.
        auto gift = std::make_shared<RewardScreen::RewardScreenData>(std::vector<configs::ItemStack>{rewards.front()});
        gift->header = FriendsKeyCopy(InviterRewardHeader);
        // The nick is another player's text, so it passes the filter before it enters the message.
        gift->description = InviterRewardMessage[ObsceneFilter::ToFilteredUserInput(invite.nick)];
        gift->widget = RewardWidget::Avatar;
        gift->avatar = invite.avatar;
        co_await RewardScreen::Show(gift).CloseTask();
        if (rewards.size() < 2) continue;
        // Read after the accept has been answered and anew in each round, so the text carries the
        // module's count at that moment.
        const auto count = static_cast<std::int32_t>(korv::Module<modules::Friends>::InstanceReadonly().invited.size());
        // Kept as the game words it: the count heads the milestone screen, the goal line describes it.
        co_await RewardScreen::Show(std::vector<configs::ItemStack>(rewards.begin() + 1, rewards.end()), MilestoneDescription[count],
                                    FriendsKeyCopy(MilestoneHeader), RewardAnimation::Box)
            .CloseTask();
    }
    // Awaited as part of this popup, which therefore ends only after the invitation screen has
    // closed.
    if (shown && FriendsInvitationAvailable()) co_await FriendsOpenInviteScreen();
}

void RegisterFriendsSystemTypes(korv::TypeRegistrar& registrar) {
    // Passes the KeyClass function itself, which lets the key pass ask for the keys when it runs.
    RegisterSystem<FriendsSystem>(registrar, "FriendsSystem", "tamrows::client::FriendsSystem")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&FriendsSystem::KeyClass));
}

}  // namespace tamrows::client
