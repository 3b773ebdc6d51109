/*
 * Lets a player share a personal invitation link and shows what invited friends bring. The
 * settings entry at the end checks level and invitation limit before it calls Show. Once open,
 * FirstRefresh derives the next milestone from the invited count, while Refresh works out the
 * double bonus again on each pass. Refresh leaves its answer in isDouble, and InviteFriendClick
 * builds the link from that flag, so a press shares the campaign the last refresh found. The click
 * handlers are bound once in OnCreated and test IsOpen before they act.
 */
#include "client/account/settings/invite_friend_screen.h"

#include <memory>
#include <utility>

#include "client/account/account_services.h"
#include "client/account/settings/settings_screen.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/ltime_left.h"
#include "client/sdk/plugins/attribution/external_analytics.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/content/content_types.h"
#include "engine/host/host.h"
#include "shared/configs/catalog/progression/invitations.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/localization/lstring_values.h"
#include "shared/modules/social/friends.h"
#include "shared/profile/status.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

using korv::localization::Lkey;
using korv::localization::StaticKeyClass;
using korv::localization::StaticKeyField;

std::shared_ptr<Lkey<>> InviteScreenKeyCopy(const Lkey<>& key) { return std::make_shared<Lkey<>>(key); }

// Gives null both for an object that is gone and for one without a UiRect, so a caller gets one
// kind of missing anchor.
engine::ui::UiRect* InviteScreenRectOf(const engine::core::ObjectRef<engine::core::SceneObject>& object) {
    engine::core::SceneObject* o = object.Get();
    return o != nullptr ? o->Get<engine::ui::UiRect>() : nullptr;
}

std::int32_t InviteScreenInvitedCount() {
    return static_cast<std::int32_t>(korv::Module<modules::Friends>::InstanceReadonly().invited.size());
}

}  // namespace

// The key names are plain text beside the members they refer to, so renaming a member does not
// rename its key.
StaticKeyClass InviteFriendScreen::KeyClass() {
    StaticKeyClass type;
    type.name = "InviteFriendScreen";
    type.fields = {StaticKeyField::Key("InviteFriendsTitle", InviteFriendsTitle),
                   StaticKeyField::Key("InvinteFriendMessage", InvinteFriendMessage),
                   StaticKeyField::Key("InvinteFriendAttributeHint", InvinteFriendAttributeHint),
                   StaticKeyField::Key("InviteText", InviteText)};
    return type;
}

bool InviteFriendScreen::IsOpen() const { return !shouldClose && !IsCompleted(); }

GUIPromise<InviteFriendScreen> InviteFriendScreen::Show() {
    auto opened = std::make_shared<Status::SendEvent>();
    opened->action = "WindowsOpened";
    opened->detail = "InviteFriendScreen";
    korv::RequestClientExtensions::Run(*opened);
    return ShowRaw<InviteFriendScreen>();
}

bool InviteFriendScreen::IsDoubleBonusActive(korv::Timestamp& ends) {
    // Cleared first so that a value left in the caller's variable cannot pass for an offer's end.
    ends = korv::Timestamp::Null;
    const std::optional<DoubleInviteOfferState> offer = AccountServices::Current().doubleInviteOffer();
    if (!offer) return false;
    ends = offer->ends;
    // The active flag alone is not enough: an offer still marked active stops counting once its
    // end has passed. `ends` is filled even when the result is false, so callers test the result
    // before using it.
    return offer->active && !offer->ends.Passed();
}

std::string InviteFriendScreen::InviteLink(bool isDouble) {
    const configs::InvitationData* invitations = configs::InvitationData::Instance();
    const korv::Profile* profile = korv::Profile::current();
    // A missing profile also gives an empty link, as there is no id to put in it.
    if (invitations == nullptr || profile == nullptr) return {};
    return invitations->InviteLink(profile->id(), isDouble ? std::optional<std::string>(kDoubleCampaign) : std::nullopt);
}

void InviteFriendScreen::OnCreated() {
    UIScreen<>::OnCreated();
    inviteClick_.Listen(inviteButtonControl, [this] { InviteFriendClick(); });
    nextRewardsClick_.Listen(nextRewardsAnchor, [this] { ShowNextRewards(); });
    // The rect is looked up at the click, not captured here, so the hint gets the anchor as it is
    // at that moment.
    againClick_.Listen(inviteAgainLink, [this] { InviteAgainLinkClick(InviteScreenRectOf(inviteAgainLink)); });
}

void InviteFriendScreen::FirstRefresh() {
    // Dropped before anything else, so the branches without a next milestone leave it empty. That
    // hides the anchor below and makes ShowNextRewards do nothing.
    nextInviteMilestone.reset();
    const configs::InvitationData* invitations = configs::InvitationData::Instance();
    const std::int32_t count = InviteScreenInvitedCount();
    if (invitations == nullptr || invitations->milestoneRewards.empty()) {
        // No goals: a full bar under the invitee count.
        progress.SetProgressMax(std::make_shared<korv::localization::Lprimitive>(std::to_string(count)));
    } else {
        // The scan relies on keys in ascending order, since it stops at the first one above the
        // count. With keys 3, 5 and 10 and a count of 5, it passes 3 and 5 and picks 10, so the
        // bar shows 5 of 10.
        const auto& milestones = invitations->milestoneRewards;
        // The first milestone above the count; the ones up to it are reached.
        std::size_t next = 0;
        while (next < milestones.size() && milestones[next].key <= count) ++next;
        if (next < milestones.size()) {
            nextInviteMilestone = milestones[next];
            progress.SetProgress(static_cast<float>(count), static_cast<float>(milestones[next].key));
        } else {
            // Past the last milestone the bar is full at that key: with a last key of 10 and 12
            // friends it shows 10 of 10.
            const auto last = static_cast<float>(milestones.back().key);
            progress.SetProgress(last, last);
        }
    }
    ShowPart(nextRewardsAnchor, nextInviteMilestone.has_value());
    UIScreen<>::FirstRefresh();
    // Comes last because the tooltip needs both the milestone chosen above and the anchor that
    // ShowPart has just made visible.
    if (nextInviteMilestone) ShowNextRewards();
}

void InviteFriendScreen::Refresh() {
    UIScreen<>::Refresh();
    korv::Timestamp ends;
    isDouble = IsDoubleBonusActive(ends);
    ShowPart(doubleIcon, isDouble);
    ShowPart(doubleWidget, isDouble);
    if (isDouble) {
        // A refresh at the offer's end lets IsDoubleBonusActive find it over, which hides the
        // widget and takes the campaign out of the next link without any action by the player.
        refreshTimer().Schedule(ends);
        if (LText* label = doubleTimer.Get()) label->SetText(std::make_shared<LTimeLeft>(ends));
    }
    if (ItemStackView* view = rewardForEach.Get()) {
        if (const configs::InvitationData* invitations = configs::InvitationData::Instance()) view->SetData(invitations->eachFriendReward);
    }
}

void InviteFriendScreen::InviteFriendClick() {
    if (!IsOpen()) return;
    korv::RequestClientExtensions::Run(*std::make_shared<modules::Friends::InviteButtonClick>());
    // Held by reference: setting statSent below must change the record that Get handed out, not a
    // local copy.
    InviteSendInfo& info = InviteFriendEvent::Get();
    const korv::Timestamp created = korv::Module<Status>::InstanceReadonly().created;
    // A Null creation time is ruled out before the sum is made from it. With the default 48 hours,
    // an account created on Monday at noon qualifies until Wednesday at noon.
    if (!info.statSent && !created.IsNull() && !(created + sendAFEventDuration).Passed()) {
        // The flag is set only after the event was handed to an analytics instance, so a press
        // without one leaves a later press free to send it.
        if (ExternalAnalytics* analytics = ExternalAnalytics::Instance()) {
            analytics->SendInviteFriendAfEvent();
            info.statSent = true;
        }
    }
    const std::string link = InviteLink(isDouble);
    const korv::localization::LStringPtr text = InviteText[std::make_shared<korv::localization::Lprimitive>(link)];
    // If the localized text has no value, the bare link is shared instead. The result of sharing
    // is dropped, so nothing here depends on whether the player went through with it.
    if (engine::host::Host* host = SdkHost::Current().host) (void)host->Share().Share(text->Text().value_or(link));
}

void InviteFriendScreen::ShowNextRewards() {
    // The milestone is tested too, because the button is bound whether or not there is one, and
    // the next line dereferences it.
    if (!IsOpen() || !nextInviteMilestone) return;
    AwardToolTip::Show(nextInviteMilestone->value, InviteScreenKeyCopy(GlobalKeys::Reward), InviteScreenRectOf(nextRewardsAnchor));
}

void InviteFriendScreen::InviteAgainLinkClick(engine::ui::UiRect* target) {
    if (!IsOpen()) return;
    (void)TextTooltip::Show(InviteScreenKeyCopy(InvinteFriendAttributeHint), target);
}

// ---- The settings screen's invitation entry ----

void SettingsScreen::DoOpenInvites() {
    const configs::InvitationData* invitations = configs::InvitationData::Instance();
    if (invitations == nullptr || korv::Profile::current() == nullptr) return;
    // The required level itself is enough: with requireLevel 5, level 4 gets the warning and level
    // 5 goes on.
    if (Inventory::InstanceReadonly().level < invitations->requireLevel) {
        (void)MessageBoxPopup::Show(std::make_shared<MessageBoxPopupParams>(GlobalKeys::RequireLevelLong[invitations->requireLevel],
                                                                            InviteScreenKeyCopy(GlobalKeys::Warning)));
        return;
    }
    // The limit counts friends already invited, so with a limit of 10 the screen opens at 9 and
    // the message appears at 10.
    if (InviteScreenInvitedCount() >= invitations->limit) {
        (void)MessageBoxPopup::Show(std::make_shared<MessageBoxPopupParams>(InviteScreenKeyCopy(FriendInviteLimitMessage),
                                                                            InviteScreenKeyCopy(FriendInviteLimitHeader)));
        return;
    }
    (void)InviteFriendScreen::Show();
}

void RegisterInviteFriendScreenTypes(engine::content::ContentTypes& types) {
    types.Component<InviteFriendScreen>("InviteFriendScreen");
}

}  // namespace tamrows::client
